/*
 * Drives the magnetic card unit through MgCard and turns a card of the previous title into the two
 * car records of the take-over. An operation that begins with isErrorBefore answers 0 while an
 * error stands; a test then decides between 1 and 2 from the unit's status, and a command passes
 * its outcome through commandResult. The state they share, the error included, lives in MgCard,
 * and clearState clears the error there. A card image is decoded by clK527CardData, copied into
 * Q7pCarRecord and from there converted into Q7p2Q8CarRecord.
 */
#include "APP/Terminal/Framework/MgCardWrapper.h"

#include <algorithm>

#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/PreviousCard/clK527CardData.h"
#include "APP/Game/Car/Tables/PrevCarConversion.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Text/Encoding.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "common/Text.h"

namespace tlayout {
namespace {

using Sys::kLogErrorT;
using Sys::kLogInfoT;
using Sys::Device::MgCard;

// Shared by waitRead and writeDtor, so that a card is written with the same track code it was read
// with.
constexpr int kTrackCode = MgCard::kAllTracks;
/// The cars of the card's last codes, whose dress-up parts and team sticker this title cannot show.
constexpr std::uint32_t kFirstPartlessCode = 232;
constexpr std::uint32_t kLastPartlessCode = 242;
constexpr std::uint8_t kPrintPosition = 1;
constexpr std::string_view kPrintIndent = "            ";
constexpr std::string_view kUsedWord = "USED";
/// The most that the unit prints at once.
constexpr std::size_t kPrintBytes = 243;
/// 引継済 in Shift-JIS.
constexpr char kUsedWordJapanese[] = "\x88\xF8\x8C\x70\x8D\xCF";

// Called ahead of a command or test, so that a unit already in error gets no new command and its
// status is not taken for an answer.
bool isErrorBefore() {
    return MgCard::IsError();
}

/// A command's own answer, or 0 when the enabled unit fell into error with it.
int commandResult(bool started) {
    // The argument is evaluated before this body runs, so the command has already been issued when
    // the error is looked up. With the printer disabled, an error is passed over here and the
    // command's own answer stands.
    if (MgCard::GetPrinterEnable() && MgCard::IsError()) {
        return kMgDeviceError;
    }
    return started ? kMgYes : kMgNo;
}

// Both ends belong to the range: 232 and 242 are partless, 231 and 243 are not.
bool isPartlessCode(std::uint32_t code) {
    return code >= kFirstPartlessCode && code <= kLastPartlessCode;
}

clK527CardData decode(std::span<const std::uint8_t> image) {
    return clK527CardData(common::ByteSpan(image.data(), image.size()));
}

std::string nameOf(const clK527CardData& card) {
    std::wstring wide;
    for (const char16_t unit : card.getName()) {
        wide += static_cast<wchar_t>(unit);
    }
    return Sys::Utility::WideToUtf8(wide);
}

}  // namespace

int CMCard::isCardInserted() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    const bool inside = MgCard::IsFirstStatus1To3();
    // Tested again after the query, so that an error which came up with it is answered as 0 and
    // not as a missing card.
    if (MgCard::IsError()) {
        return kMgDeviceError;
    }
    return inside ? kMgYes : kMgNo;
}

int CMCard::isCardOut() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    return MgCard::IsFirstStatus0() ? kMgYes : kMgNo;
}

int CMCard::isBusy() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    const bool ready = MgCard::IsReady();
    if (MgCard::IsError()) {
        return kMgDeviceError;
    }
    // The device is asked whether it is ready, so the answer is turned round: ready gives 2, not
    // busy.
    return ready ? kMgNo : kMgYes;
}

int CMCard::failedCommand() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    const bool failed = MgCard::IsThirdStatus2();
    // An error found after the query outranks the reply: a failed command on a unit in error gives
    // 0, not 1.
    const int result = MgCard::IsError() ? kMgDeviceError : (failed ? kMgYes : kMgNo);
    Sys::Printf(kLogInfoT, "CMCard::failedCommand() %d\n", result);
    return result;
}

int CMCard::nothing() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    const MgCard::Status status = MgCard::GetStatusChars();
    Sys::Printf(kLogInfoT, "CMCard::nothing() rps %x %x %x\n", status.first, status.second, status.third);
    // Two status triples count as idle: 0, 0, 4 and 1, 0, 0. They are compared as characters, so
    // the log line above shows the first one as 30 30 34.
    const bool idleWithout = status.first == '0' && status.second == '0' && status.third == '4';
    const bool idleWith = status.first == '1' && status.second == '0' && status.third == '0';
    return idleWithout || idleWith ? kMgYes : kMgNo;
}

// No error check comes first, so a read failure can still be recognised while the unit is in
// error; the answer is 1 or 2, never 0.
int CMCard::occuredReadError() {
    const MgCard::Status status = MgCard::GetStatusChars();
    if (status.second == '1' || (status.second >= 'Q' && status.second <= 'V')) {
        Sys::Printf(kLogErrorT, "CMCard::occuredReadError() rps %x %x %x\n", status.first, status.second, status.third);
        return kMgYes;
    }
    return kMgNo;
}

// Works while the unit is in error, as occuredReadError does. The two look for different values of
// the second character, so one status cannot give 1 to both.
int CMCard::occuredWriteError() {
    const MgCard::Status status = MgCard::GetStatusChars();
    if (status.second == '2') {
        Sys::Printf(kLogErrorT, "CMCard::occuredWriteError() rps %x %x %x\n", status.first, status.second,
                    status.third);
        return kMgYes;
    }
    return kMgNo;
}

int CMCard::getStatusChars(char* first, char* second, char* third) {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    const MgCard::Status status = MgCard::GetStatusChars();
    if (first == nullptr && second == nullptr && third == nullptr) {
        return kMgNo;
    }
    if (first != nullptr) {
        *first = status.first;
    }
    if (second != nullptr) {
        *second = status.second;
    }
    if (third != nullptr) {
        *third = status.third;
    }
    return kMgYes;
}

// The device's own number, which does not follow the 0, 1, 2 of MgResult and is handed out even
// while an error stands.
int CMCard::getErrorCode() {
    return MgCard::GetErrorCode().value();
}

int CMCard::waitRead() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    // The unit's flag characters are inverted: this sends the data '0', '1', '6'.
    return commandResult(MgCard::ReadData(true, false, kTrackCode));
}

int CMCard::eject() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    return commandResult(MgCard::Eject());
}

int CMCard::cancel() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    // The two log lines frame the command: a log that stops after this one shows that the call did
    // not return.
    Sys::Printf(kLogInfoT, "CMCard::cancel() sendCancelCommand()\n");
    const int result = commandResult(MgCard::Cancel());
    Sys::Printf(kLogInfoT, "CMCard::cancel() return\n");
    return result;
}

int CMCard::updateRWState() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    MgCard::RequestStatus();
    return commandResult(true);
}

// The card is decoded, flagged and encoded anew, so the bytes written are the encoder's and not a
// patched copy of the image.
int CMCard::writeDtor(std::span<const std::uint8_t> image) {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    clK527CardData card = decode(image);
    card.setDtor(true);
    const clK527CardData::Image& written = card.encode();
    // The shorter length counts: nothing past the encoded card is read, and no more is written
    // than the caller handed in.
    const std::size_t size = std::min(image.size(), written.size());
    return commandResult(MgCard::WriteData(common::ByteSpan(written.data(), size), kTrackCode, false));
}

int CMCard::printSetting() {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    return commandResult(MgCard::Transport('2', '1', '0', '0'));
}

// The layout is indent, used word, carriage return, indent, text, carriage return. With USED, the
// part before the text takes 12 + 4 + 1 + 12 = 29 bytes, which leaves 243 - 29 - 1 = 213 for the
// text, the 1 being the closing carriage return. The six bytes of the Japanese word leave 211.
std::string CMCard::makeSucceededLine(std::string_view text, bool japanese) {
    std::string line(kPrintIndent);
    line += japanese ? std::string_view(kUsedWordJapanese) : kUsedWord;
    line += '\r';
    line += kPrintIndent;
    // The unit prints at most kPrintBytes: a longer code is cut, rather than the print refused.
    line += common::CutUtf8(text, kPrintBytes - line.size() - 1);
    line += '\r';
    return line;
}

int CMCard::printSucceeded(std::string_view text) {
    if (isErrorBefore()) {
        return kMgDeviceError;
    }
    return commandResult(MgCard::PrintText(makeSucceededLine(text, isJapaneseLocale()), kPrintPosition, true, true));
}

int CMCard::chkReadData(std::span<std::uint8_t> buffer) {
    // Tested before the copy, so a read longer than the buffer is refused whole and leaves the
    // buffer untouched.
    if (buffer.size() < static_cast<std::size_t>(MgCard::GetDataSize())) {
        Sys::Printf(kLogErrorT, "CMCard::chkReadData() ERROR unknown data\n");
        return kMgDeviceError;
    }
    MgCard::CopyData(buffer);
    // The copy has been made by now, so after a 0 from here the caller must go by the answer and
    // not by the buffer's contents.
    if (MgCard::GetPrinterEnable() && MgCard::IsError()) {
        return kMgDeviceError;
    }
    return kMgYes;
}

void CMCard::clearState() {
    MgCard::ClearError();
}

// These numbers are not MgResult: 1 refuses the card. Validity is judged first, so a code below 15
// on an invalid card still gives 1.
int CMCard::judgeSuccessionCard(std::span<const std::uint8_t> image) {
    const clK527CardData card = decode(image);
    if (!judgeValidSuccessionData(card)) {
        return 1;
    }
    return card.IsCarCodeBelow15() ? 3 : 2;
}

// Assigns every field, so a reused record keeps nothing of an earlier card. Flags become 1 or 0.
void fillQ7pCarRecord(const clK527CardData& card, Q7pCarRecord& record) {
    record.name = nameOf(card);
    record.mark = card.mark;
    record.hasZolt2NoLosePoint = card.hasZolt2NoLosePoint ? 1 : 0;
    record.id1 = card.niId1;
    record.id2 = card.niId2;
    record.tunePower = card.tunePower;
    record.tuneHandling = card.tuneHandling;
    record.dress = card.dress;
    record.renewal = card.renewal;
    record.carClass = card.carClass;
    record.odoCount = card.odoCount;
    record.joinPlayCount = card.joinPlayCount;
    record.joinStarCount = card.joinStarCount;
    record.hasStoryNoLosePoint = card.hasStoryNoLosePoint ? 1 : 0;
    record.hasStoryLose = card.hasStoryLose ? 1 : 0;
    record.targetPlayCount = card.targetPlayCount;
    record.targetWinCount = card.targetWinCount;
    record.storySuccessiveVictoryCount = card.storySuccessiveVictoryCount;
    record.hasStoryNoLosePoint2 = card.hasStoryNoLosePoint2 ? 1 : 0;
    record.hasStoryClearPoint = card.hasStoryClearPoint ? 1 : 0;
    record.zoltCoin = card.zoltCoin;
    record.storySuccessiveVictoryCountMax = card.storySuccessiveVictoryCountMax;
    record.storyClearCount = card.storyClearCount;
    record.modelIndex = card.carCode;
    record.m_uiCustomColor = card.customColor;
    record.m_uiWheel = card.wheel;
    record.m_uiAero = card.aero;
    record.m_uiMirror = card.aeroMirror;
    record.m_uiBonnet = card.bonnet;
    record.m_uiWing = card.wing;
    record.m_uiNeon = card.neon;
    record.m_uiVinyl = card.vinyl;
}

void convertQ7pCar(const Q7pCarRecord& previous, Q7p2Q8CarRecord& converted, const std::string& name, bool teamMember) {
    const int code = static_cast<int>(previous.modelIndex);
    // Whatever is not set below ends as 0, such as the parts of a partless car, tunePower, plate
    // and level. The argument name must not refer to converted.name, which this line empties
    // before it is read.
    converted = {};
    converted.name = name;
    converted.manufacturer = convPrevCarManufacturer(code);
    converted.model = convPrevCarModel(code);
    converted.visualModel = convPrevCarVisualModel(code);
    converted.defaultColor = convPrevCarDefaultColor(code);
    // The first codes carried no dress-up parts, nor do the last ones here.
    constexpr std::uint32_t kFirstDressedCode = 15;
    // Codes 15 to 231 and those from 243 on get their parts converted. Code 14 fails the first
    // test and code 232 the second, and both keep the zeros of the reset.
    if (previous.modelIndex >= kFirstDressedCode && !isPartlessCode(previous.modelIndex)) {
        converted.m_uiCustomColor = convPrevUnchanged(static_cast<int>(previous.m_uiCustomColor));
        converted.m_uiWheel = convPrevWheel(static_cast<int>(previous.m_uiWheel));
        // The card keeps wheel and colour in one value, so both lookups take m_uiWheel; the vinyl
        // is split the same way into sticker and sticker colour.
        converted.m_uiWheelColor = convPrevWheelColor(static_cast<int>(previous.m_uiWheel));
        converted.m_uiAero = convPrevUnchanged(static_cast<int>(previous.m_uiAero));
        converted.m_uiBonnet = convPrevBonnet(static_cast<int>(previous.m_uiBonnet));
        converted.m_uiWing = convPrevWing(static_cast<int>(previous.m_uiWing));
        converted.m_uiMirror = convPrevUnchanged(static_cast<int>(previous.m_uiMirror));
        converted.m_uiSticker = convPrevVinylSticker(static_cast<int>(previous.m_uiVinyl));
        converted.m_uiStickerColor = convPrevVinylStickerColor(static_cast<int>(previous.m_uiVinyl));
        converted.m_uiNeon = convPrevUnchanged(static_cast<int>(previous.m_uiNeon));
    }
    if (previous.modelIndex >= kFirstDressedCode) {
        Sys::Printf(Sys::kLogInfo, "a_rQ7p.m_uiCustomColor:%d\n", previous.m_uiCustomColor);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p.m_uiWheel:%d\n", previous.m_uiWheel);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p.m_uiAero:%d\n", previous.m_uiAero);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p.m_uiBonnet:%d\n", previous.m_uiBonnet);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p.m_uiWing:%d\n", previous.m_uiWing);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p.m_uiMirror:%d\n", previous.m_uiMirror);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p.m_uiVinyl:%d\n", previous.m_uiVinyl);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p.m_uiNeon:%d\n", previous.m_uiNeon);
        for (const char* line : {"\n", "||\n", "VV\n", "\n"}) {
            Sys::Printf(Sys::kLogInfo, "%s", line);
        }
        // Only marks the case in the log; the parts were already left at 0 above.
        if (isPartlessCode(previous.modelIndex)) {
            Sys::Printf(Sys::kLogInfo, "--R35 Process DressupParts Reset--\n");
            Sys::Printf(Sys::kLogInfo, "--R35 Process DressupParts Reset End--\n");
        }
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiCustomColor:%d\n", converted.m_uiCustomColor);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiWheel:%d\n", converted.m_uiWheel);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiWheelColor:%d\n", converted.m_uiWheelColor);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiAero:%d\n", converted.m_uiAero);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiBonnet:%d\n", converted.m_uiBonnet);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiWing:%d\n", converted.m_uiWing);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiMirror:%d\n", converted.m_uiMirror);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiSticker:%d\n", converted.m_uiSticker);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiStickerColor:%d\n", converted.m_uiStickerColor);
        Sys::Printf(Sys::kLogInfo, "a_rQ7p2Q8.m_uiNeon:%d\n", converted.m_uiNeon);
    }
    // Independent of the lower limit for parts: a team member's car of code 0 to 14 gets the
    // sticker, one of 232 to 242 does not.
    converted.teamSticker = teamMember && !isPartlessCode(previous.modelIndex);
}

void readQ7pCarRecord(std::span<const std::uint8_t> image, Q7pCarRecord& record) {
    fillQ7pCarRecord(decode(image), record);
}

// The record is filled first because the conversion reads it. The answer is 1 in every case:
// whether the card may be taken over is judgeSuccessionCard's question and is not asked here.
int readSuccessionCar(std::span<const std::uint8_t> image, Q7pCarRecord& record, Q7p2Q8CarRecord& converted,
                      const std::string& name, bool teamMember) {
    readQ7pCarRecord(image, record);
    convertQ7pCar(record, converted, name, teamMember);
    return 1;
}

}  // namespace tlayout
