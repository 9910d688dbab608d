/*
 * Turns the state of the start-up into text and pictures, without changing that state. A Screen is
 * built for each call and draws either the cleaning screen or the status screen, where the
 * cabinet's role selects the block of check lines. A line's value is an index into a table of
 * words, which gives both its text and its colour. Texts are placed on a grid of cells and reach
 * the canvas as pixels. The canvas draws in the order of the calls, so the check lines come first,
 * then the prompts, then the update page on top.
 */
#include "APP/Mode/StartUp/StartUpScreen.h"

#include <algorithm>
#include <cstdio>
#include <span>

#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/StartUp/StartUpTexts.h"
#include "APP/Mode/TestMode/Resources/TestModePictures.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

using namespace StartUpText;
using Color = StartUpCanvas::Color;
using Status = StartUpStatus;
using Sys::VersionInfo;

constexpr int kGridLeft = 32;  // Pixels, like the next three.
constexpr int kGridTop = 60;
constexpr int kCellWidth = 20;
constexpr int kCellHeight = 24;
// The results share this column, to the right of the labels that begin at column 1 or 2.
constexpr int kStatusColumn = 21;
// Bit 5 of the frame counter: a blinking text is visible for 32 frames and then hidden for 32.
constexpr int kBlinkBit = 0x20;

// A longer serial is cut to this length and a shorter one is not drawn.
constexpr size_t kSerialLength = 12;
constexpr size_t kMaxVersionLength = 16;
// Full-width glyphs, so that a digit fills one cell. The index is the digit's value, and the same
// table serves decimal and hexadecimal output.
constexpr const char* kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７",
                                   "８", "９", "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ"};
// A bar that turns by an eighth of a circle from one glyph to the next.
constexpr const char* kSpinner[] = {"／", "―", "＼", "｜"};

// The position is in cells. DrawLine uses the same y for the result, so label and result cannot
// drift apart.
struct Label {
    int x;
    int y;
    Id id;
};

/// The texts of a line stand in the order of its values.
struct Word {
    Id id;
    Color color = Color::White;
};

// Marks the words that report a problem or need attention, which keeps the tables below short.
constexpr Word Red(Id id) {
    return {id, Color::Red};
}

// In these tables the place of a word is its meaning. Whoever adds or moves a value of the status
// type must change the table in the same way, or the lines show the wrong text without any error
// from the compiler.
constexpr Word kBootWords[] = {{kChecking}, {kFirstStart}, {kRepeatedStart}};
constexpr Word kRoleWords[] = {{kChecking}, {kDriveRole}, {kTerminalRole}, Red(kUnknownRole)};
constexpr Word kWarningWords[] = {Red(kStartingWarning), Red(kWheelWarning)};
constexpr Word kJvsWords[] = {{kChecking}, {kOk}, Red(kNg), Red(kCounterDisconnected)};
constexpr Word kCameraWords[] = {{kChecking}, {kOk}, {kOff}};
constexpr Word kDeviceWords[] = {{kChecking}, {kOk}, Red(kOff), Red(kNg)};
// The first four words match kDeviceWords, and the vender's own result follows them. The next
// table is built in the same way.
constexpr Word kVenderWords[] = {{kChecking}, {kOk}, Red(kOff), Red(kNg), Red(kVenderEmpty)};
constexpr Word kVenderReaderWords[] = {{kChecking}, {kOk}, Red(kOff), Red(kNg), Red(kCardEjected)};
constexpr Word kTouchWords[] = {{kChecking}, {kOk}, Red(kNg)};
constexpr Word kPrinterWords[] = {{kChecking},       {kOk}, Red(kOff), Red(kNg), Red(kCardLeft), Red(kCleaningDue),
                                  Red(kNoTouchPanel)};
constexpr Word kClockWords[] = {{kChecking}, {kConfirmed}, Red(kNg)};
constexpr Word kOnlineWords[] = {{kChecking}, {kOk}, Red(kNg), Red(kOffline)};
constexpr Word kUpdateWords[] = {{kChecking},    {kUpToDate}, {kUpToDateWhileBusy}, {kDownloading},
                                 {kUpdateReady}, Red(kOff),   Red(kOffline)};
constexpr Word kEventSyncWords[] = {{kChecking}, {kConfirmed}, Red(kNg), Red(kRevisionMismatch)};
// Offline stands here twice because two different values share the text and differ in colour
// alone.
constexpr Word kGameServerWords[] = {{kChecking}, {kOnline}, {kOffline}, Red(kOffline)};
constexpr Word kDriveWords[] = {{kNotConnected}, {kConfirmed}};
constexpr Word kRouterWords[] = {{kChecking}, {kOk}, Red(kOff)};

constexpr Label kCommonLabels[] = {{1, 1, kTitle}, {1, 3, kBootKindLabel}, {1, 4, kRoleLabel}, {2, 28, kVersionLabel}};
// Indexed by pcbId, so there must be at least kDriveCount entries.
constexpr Id kDriveLabels[] = {kDrive1Label, kDrive2Label, kDrive3Label, kDrive4Label};

// Says which line of which board's status text goes to which row.
struct BoardText {
    int y;
    int node;
    int line;
};
constexpr int kBoardColumn = 41;
// Board 0 has two lines in rows 3 and 4, board 1 has three in rows 6 to 8, and row 5 stays empty
// between them.
constexpr BoardText kBoardTexts[] = {{3, 0, 0}, {4, 0, 1}, {6, 1, 0}, {7, 1, 1}, {8, 1, 2}};

/// One row below the other.
constexpr Id kReadyNotice[] = {kReady1, kReady2, kReady3, kReady4};
constexpr Id kApplyingNotice[] = {kApplying1, kApplying2, kApplying3, kApplying4};
// Leaves out the third row. The rows are counted while drawing, so the last text moves up from row
// 13 to row 12 and no gap remains.
constexpr Id kApplyingNoticeCN[] = {kApplying1, kApplying2, kApplying4};
constexpr Id kDownloadNotice[] = {kDownload1, kDownload2, kDownload3};
constexpr Id kDownloadNoticeCN[] = {kDownload1, kDownload2};

const char* GetText(Id id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// Null for anything but a decimal digit. The callers treat that differently: a serial shows a
// question mark in its place, a version text ends there.
const char* GetDigit(char character) {
    return character >= '0' && character <= '9' ? kDigits[character - '0'] : nullptr;
}

VersionInfo::LocaleKind GetLocale() {
    return VersionInfo::GetInstance().GetLocale();
}

/// Empty for a cabinet that is not on the link.
std::string GetLinkedSerial(size_t pcbId) {
    const auto slots = NetService::GetInstance()->GetNetworkStatus().slots;
    // The bounds check covers a pcbId without a slot. The empty text that results is too short for
    // DrawSerial, which then draws nothing.
    return pcbId < slots.size() ? slots[pcbId].serial : std::string();
}

/// Positions are cells, unless a name says otherwise.
class Screen {
public:
    // Both references are kept, not copied, so a Screen must not outlive the call that made it.
    Screen(const Status& status, StartUpCanvas& canvas) : m_status(status), m_canvas(canvas) {}

    void DrawStatusScreen() {
        // Without a known cabinet kind the common labels are left out, but the common results are
        // still drawn.
        if (m_place.kind != CabinetKind::None) {
            DrawCommonLabels();
        }
        DrawCommonStatus();
        // Until the role is decided neither branch applies, and only the common part is visible.
        if (m_status.role == Status::Role::Drive) {
            DrawDriveStatus();
        } else if (m_status.role == Status::Role::Terminal) {
            DrawTerminalStatus();
        }
        // Prompts and update page come after the check lines because they are laid over them.
        DrawPrompts();
        if (m_status.updateScreen != Status::UpdateScreen::Hidden) {
            DrawUpdateScreen();
        }
    }

    void DrawCleaningScreen() {
        DrawMessage(20, 1, kCleaningTitle);
        DrawMessage(24, 3, kUnitStatusLabel);
        DrawMessage(25, 24, kCleaningFooter);
        // Taken once, so the three bytes shown in a frame come from the same reading.
        const auto unit = Sys::Device::MgCard::GetStatusChars();
        DrawHexByte(32, unit.first);
        DrawHexByte(36, unit.second);
        DrawHexByte(40, unit.third);

        switch (m_status.cleaning) {
        // Asking for the card and waiting for it look the same to the operator.
        case Status::Cleaning::AskCard:
        case Status::Cleaning::WaitCard:
            DrawMessage(18, 8, kCleaningCardNeeded);
            DrawBlinking(18, 9, kInsertCleaningCard);
            DrawMessage(18, 10, kEnterCancels);
            break;
        case Status::Cleaning::Clean:
            DrawBlinking(18, 8, kCleaningRuns);
            DrawBlinking(18, 9, kPleaseWait);
            break;
        case Status::Cleaning::WaitTaken:
            DrawMessage(18, 8, kCleaningDone);
            DrawBlinking(18, 9, kTakeCleaningCard);
            break;
        case Status::Cleaning::Error:
            // Fills row 8 with the code and its text, so the blinking hint goes to row 9.
            DrawUnitError();
            DrawBlinking(18, 9, kEnterLeaves);
            break;
        // Other values leave just the title, the status bytes and the footer.
        default:
            break;
        }
    }

private:
    // For the rare text that does not fit the grid, such as the download percentage.
    void DrawTextAt(int pixelX, int pixelY, const char* text) { m_canvas.DrawText(pixelX, pixelY, Color::White, text); }

    void DrawTextCell(int x, int y, const char* text, Color color = Color::White) {
        // The cell in column 21 and row 3 starts at pixel 21 * 20 + 32 = 452 across and 3 * 24 +
        // 60 = 132 down.
        m_canvas.DrawText(x * kCellWidth + kGridLeft, y * kCellHeight + kGridTop, color, text);
    }

    void DrawMessage(int x, int y, Id id, Color color = Color::White) { DrawTextCell(x, y, GetText(id), color); }

    void DrawBlinking(int x, int y, Id id, Color color = Color::White) {
        // Visible for counter values 0 to 31, hidden for 32 to 63, and so on. The counter has to
        // advance for this: the update steps do that themselves, and StartUp::draw does it for the
        // cleaning texts.
        if ((m_status.frames & kBlinkBit) == 0) {
            DrawMessage(x, y, id, color);
        }
    }

    void DrawStatus(int y, std::span<const Word> words, auto value) {
        // A value without a word draws nothing. That includes negative values, since the
        // conversion to size_t makes them larger than any table.
        if (const auto index = static_cast<size_t>(value); index < words.size()) {
            DrawMessage(kStatusColumn, y, words[index].id, words[index].color);
        }
    }

    void DrawLine(const Label& label, std::span<const Word> words, auto value) {
        DrawMessage(label.x, label.y, label.id);
        DrawStatus(label.y, words, value);
    }

    void DrawHexByte(int x, uint8_t byte) {
        // The high half comes first: 0xA7 gives index 10 and then index 7, drawn as A and 7 in
        // neighbouring cells of row 3.
        DrawTextCell(x, 3, kDigits[byte >> 4]);
        DrawTextCell(x + 1, 3, kDigits[byte & 0xF]);
    }

    /// Nothing for a text that is too short to be a serial number.
    void DrawSerial(std::string_view serial, int x, int y) {
        if (serial.size() < kSerialLength) {
            return;
        }
        std::string text;
        for (size_t index = 0; index < kSerialLength; ++index) {
            const char* digit = GetDigit(serial[index]);
            // The hyphen goes before the seventh character, so 012345678901 appears as
            // 012345-678901 in full-width glyphs.
            text += index == kSerialLength / 2 ? "－" : "";
            text += digit != nullptr ? digit : "？";
        }
        DrawTextCell(x, y, text.c_str());
    }

    void DrawOwnSerial(const Label& label) {
        DrawMessage(label.x, label.y, label.id);
        DrawSerial(m_place.serial.View(), kStatusColumn, label.y);
    }

    void DrawVersionText(std::string_view text, int x, int y) {
        // Draws one glyph per cell and stops at the first character that is neither a digit nor a
        // point: 1.02.03-a appears as 1.02.03. Texts beyond 16 characters are cut.
        for (const char character : text.substr(0, kMaxVersionLength)) {
            const char* glyph = character == '.' ? "．" : GetDigit(character);
            if (glyph == nullptr) {
                return;
            }
            DrawTextCell(x++, y, glyph);
        }
    }

    void DrawVersion(int x, int y) { DrawVersionText(VersionInfo::GetInstance().GetVersionText(), x, y); }

    void DrawCommonLabels() {
        for (const Label& label : kCommonLabels) {
            DrawMessage(label.x, label.y, label.id);
        }
    }

    void DrawCommonStatus() {
        DrawStatus(3, kBootWords, m_status.bootKind);
        DrawStatus(4, kRoleWords, m_status.role);
        DrawVersion(10, 28);
        for (const BoardText& text : kBoardTexts) {
            // The text is used within this statement, so the string that holds it lives long
            // enough.
            DrawTextCell(kBoardColumn, text.y, Sys::Device::JvioControl::GetStatusText(text.node, text.line).c_str());
        }
        // This line has no good result to show. It appears, label included, only if the check has
        // failed.
        if (m_status.savedRecords == Status::Check::Failed) {
            DrawMessage(1, 24, kSavedRecordsLabel);
            DrawMessage(kStatusColumn, 24, kSavedRecordsDamaged, Color::Red);
        }
        DrawStatus(27, kWarningWords, m_status.warning);
        if (m_status.spinner != Status::kSpinnerHidden) {
            // Multiplying before dividing keeps the integer division from always giving zero. The
            // spinner stays below kSpinnerFrames, so the index runs from 0 to 3, and halfway
            // through the cycle it is 2. The hidden value must be excluded first, as it is not a
            // frame.
            DrawTextCell(56, 28, kSpinner[m_status.spinner * std::size(kSpinner) / Status::kSpinnerFrames]);
        }
    }

    void DrawDriveStatus() {
        DrawMessage(2, 5, kSeatLabel);
        // The seat is shown counting from one, so pcbId 0 appears as 1. A pcbId outside the drives
        // leaves the place empty.
        if (m_place.pcbId >= 0 && m_place.pcbId < Status::kDriveCount) {
            DrawTextCell(kStatusColumn, 5, kDigits[m_place.pcbId + 1]);
        }
        DrawOwnSerial({2, 6, kSerialLabel});
        DrawLine({1, 8, kJvsLabel}, kJvsWords, m_status.jvs);
        DrawLine({1, 9, kCameraLabel}, kCameraWords, m_status.camera);
        DrawLine({1, 10, kForceFeedbackLabel}, kDeviceWords, m_status.forceFeedback);
        DrawLine({1, 11, kIcCardLabel}, kDeviceWords, m_status.icCard);
        DrawLine({1, 12, kVenderLabel}, kVenderWords, m_status.vender);
        DrawLine({1, 13, kVenderIcCardLabel}, kVenderReaderWords, m_status.venderIcCard);
        DrawLine({1, 15, kClockLabel}, kClockWords, m_status.clock);
        DrawLine({1, 16, kOnlineLabel}, kOnlineWords, m_status.online);
        DrawLine({1, 17, kUpdateLabel}, kUpdateWords, m_status.update);
        DrawLine({2, 18, kEventSyncLabel}, kEventSyncWords, m_status.eventSync);
        DrawMessage(2, 19, kTerminalSerialLabel);
        // The terminal's serial follows the event synchronisation: it is drawn once that has
        // succeeded, and after a failure the place stays empty.
        if (m_status.eventSync == Status::EventSync::Checking) {
            DrawMessage(kStatusColumn, 19, kChecking);
        } else if (m_status.eventSync == Status::EventSync::Good) {
            DrawSerial(GetLinkedSerial(SystemInfoRequestData::kTerminalSlot), kStatusColumn, 19);
        }
        DrawLine({1, 21, kGameServerLabel}, kGameServerWords, m_status.gameServer);
    }

    void DrawTerminalStatus() {
        DrawOwnSerial({2, 5, kTerminalSerialLabel});
        DrawLine({1, 6, kJvsLabel}, kJvsWords, m_status.jvs);
        DrawLine({1, 8, kClockLabel}, kClockWords, m_status.clock);
        DrawLine({1, 9, kOnlineLabel}, kOnlineWords, m_status.online);
        DrawLine({1, 10, kUpdateLabel}, kUpdateWords, m_status.update);
        DrawLine({1, 11, kGameServerLabel}, kGameServerWords, m_status.gameServer);
        for (int pcbId = 0; pcbId < Status::kDriveCount; ++pcbId) {
            // The drives take rows 13 to 16 in the order of their pcbId.
            const int y = 13 + pcbId;
            DrawLine({2, y, kDriveLabels[pcbId]}, kDriveWords, m_status.drives[pcbId]);
            if (m_status.drives[pcbId] == Status::Drive::Present) {
                // Column 29 leaves room for the result word, which begins at column 21.
                DrawSerial(GetLinkedSerial(pcbId), 29, y);
            }
        }
        // The router line exists for this locale alone. Elsewhere row 18 stays empty and the lines
        // below keep their places.
        if (GetLocale() == VersionInfo::KIND_JP) {
            DrawLine({1, 18, kRouterLabel}, kRouterWords, m_status.router);
        }
        DrawLine({1, 19, kTouchPanelLabel}, kTouchWords, m_status.touchPanel);
        DrawLine({1, 20, kIcCardLabel}, kDeviceWords, m_status.icCard);
        DrawLine({1, 21, kVenderLabel}, kVenderWords, m_status.vender);
        DrawLine({1, 22, kCardPrinterLabel}, kPrinterWords, m_status.cardPrinter);
    }

    // The flags are independent, so more than one prompt can be drawn, the later over the earlier.
    void DrawPrompts() {
        if (m_status.showsTerminalWait) {
            // The picture has to come before its texts, or it would cover them.
            m_canvas.DrawPicture(kPictureDialog);
            DrawMessage(24, 12, kTerminalWait1);
            DrawMessage(24, 14, kTerminalWait2);
        }
        if (m_status.showsRemoveCard) {
            m_canvas.DrawPicture(kPictureTakeCard);
        }
        if (m_status.showsCleaningPrompt) {
            m_canvas.DrawPicture(kPictureCleaningPrompt);
            DrawBlinking(20, 9, kCleaningPrompt1, Color::Red);
            DrawBlinking(18, 10, kCleaningPrompt2, Color::Red);
        }
    }

    void DrawUpdateScreen() {
        const bool isChinese = GetLocale() == VersionInfo::KIND_CN;
        using Notice = std::span<const Id>;
        // The locale matters for the Applying and download pages, whose Chinese notices are one
        // row shorter. The default case is the download, as the caller has already excluded
        // Hidden.
        switch (m_status.updateScreen) {
        case Status::UpdateScreen::Ready:
            DrawUpdatePage(m_place.kind == CabinetKind::Drive ? kPictureDriveUpdate : kPictureTerminalUpdate,
                           kReadyNotice);
            break;
        case Status::UpdateScreen::Applying:
            DrawUpdatePage(kPictureApplying, isChinese ? Notice(kApplyingNoticeCN) : Notice(kApplyingNotice));
            break;
        default:
            DrawUpdatePage(kPictureDownloading, isChinese ? Notice(kDownloadNoticeCN) : Notice(kDownloadNotice));
            DrawDownloadPercent();
            break;
        }
    }

    void DrawUpdatePage(uint32_t picture, std::span<const Id> notice) {
        m_canvas.DrawPicture(picture);
        // The packed number is taken apart first, so that the new version can be written in the
        // form that DrawVersionText understands.
        const auto version =
            VersionInfo::SplitVersion(VersionInfo::GetInstance().FromPackedVersion(m_status.updateVersion));
        char text[2 * kMaxVersionLength];
        // Minor and patch are padded to two digits: 1, 2 and 3 become 1.02.03. The size argument
        // keeps a longer text within the buffer.
        std::snprintf(text, sizeof(text), "%d.%02d.%02d", version.major, version.minor, version.patch);
        DrawTextCell(21, 5, "Ｒｅｖ．");
        // The running version stands on the left and the one to be installed on the right.
        DrawVersion(25, 5);
        DrawTextCell(34, 5, "Ｒｅｖ．");
        DrawVersionText(text, 38, 5);

        int y = 10;
        for (const Id id : notice) {
            DrawBlinking(8, y++, id, Color::Red);
        }
    }

    void DrawDownloadPercent() {
        constexpr int kSignX = 752;
        constexpr int kY = 548;
        DrawTextAt(kSignX, kY, "％");
        // Limits the number to three digits and keeps a negative value from producing a negative
        // index.
        int rest = std::clamp(m_status.downloadPercent, 0, 999);
        int x = kSignX;
        // Writes from right to left, starting beside the sign: for 45 the 5 goes to x 732 and the
        // 4 to x 712. The test comes last, so that zero is drawn as one digit.
        do {
            x -= kCellWidth;
            DrawTextAt(x, kY, kDigits[rest % 10]);
            rest /= 10;
        } while (rest > 0);
    }

    void DrawUnitError() {
        // Copied once, so the number and the text below describe the same error even if the unit's
        // state changes meanwhile.
        const boost::system::error_code error = Sys::Device::MgCard::GetErrorCode();
        DrawTextCell(18, 8, "Ｅ");
        unsigned rest = error.value();
        // Always four digits, in columns 19 to 22 and filled from the right: 57 appears as 0057.
        // Of a larger value the last four digits are shown.
        for (int x = 22; x > 18; --x) {
            DrawTextCell(x, 8, kDigits[rest % 10]);
            rest /= 10;
        }
        // A failed card read has its own wording in this locale. Other errors use the common
        // message text.
        if (error == Sys::Error::VenderError::CardRead && GetLocale() == VersionInfo::KIND_JP) {
            DrawMessage(24, 8, kCardReadErrorJP);
        } else {
            DrawTextCell(24, 8, GetErrorMessageText(error).c_str());
        }
    }

    const Status& m_status;
    StartUpCanvas& m_canvas;
    const PlaceInfo& m_place = GameInfo::GetInstance().GetPlaceInfo();
};

}  // namespace

void DrawStartUpScreen(const StartUpStatus& status, StartUpCanvas& canvas) {
    Screen screen(status, canvas);
    // The cleaning takes over the whole screen, so no check line, prompt or update page is drawn
    // while it is shown.
    if (status.cleaning == Status::Cleaning::Hidden) {
        screen.DrawStatusScreen();
    } else {
        screen.DrawCleaningScreen();
    }
}

}  // namespace Mode
