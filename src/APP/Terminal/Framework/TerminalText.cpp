#include "APP/Terminal/Framework/TerminalText.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Text/Encoding.h"
#include "APP/System/Version/VersionInfo.h"

namespace tlayout {
namespace {

/// The message of each ranking entry's first word.
constexpr std::int32_t kEntryMessages[] = {26064, 80002, 26066, 26067, 26068, 26069, 26070, 26071, 26072, 26073};
constexpr int kLastAreaIcon = 9;
constexpr int kSwappedPlaceKind = 2;

bool isEventMode() {
    return Sys::Setting::GameSetting::GetInstance().Get().mEventMode != Sys::Setting::kEventOff;
}

int roundedUpDivision(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

}  // namespace

std::string toFullWidth(std::string_view text) {
    std::string out;
    appendFullWidth(text, out);
    return out;
}

void appendFullWidth(std::string_view text, std::string& out) {
    out += Sys::Utility::AsciiToFullWidth(text);
}

std::string intToFullWidth(std::int32_t value) {
    return toFullWidth(std::to_string(static_cast<std::uint32_t>(value)));
}

std::string groupThousands(std::int32_t value) {
    const std::string digits = std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index != 0 && (digits.size() - index) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[index];
    }
    return value < 0 ? "-" + grouped : grouped;
}

std::string makeDistanceText(std::int32_t value) {
    return toFullWidth(groupThousands(value) + " km");
}

std::string makePrefixedNumberText(std::string_view prefix, std::int32_t value) {
    return std::string(prefix) + std::to_string(static_cast<std::uint32_t>(value));
}

std::uint16_t splitUtf8EncStr(std::string_view text, std::vector<std::string>& out) {
    Sys::Printf(Sys::kLogInfoT, "splitUtf8EncStr target[%.*s]\n", static_cast<int>(text.size()), text.data());
    std::size_t position = 0;
    while (position < text.size()) {
        const auto lead = static_cast<unsigned char>(text[position]);
        std::size_t bytes = 4;
        if (lead < 0x80) {
            bytes = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            bytes = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            bytes = 3;
        }
        if (position + bytes > text.size()) {
            // A character cut short by the end of the text is no character.
            break;
        }
        out.emplace_back(text.substr(position, bytes));
        Sys::Printf(Sys::kLogInfoT, "splitUtf8EncStr size[%zu] start[%zu] byte[%zu] char[%s]\n", text.size(), position,
                    bytes, out.back().c_str());
        position += bytes;
    }
    return static_cast<std::uint16_t>(position);
}

void setIndexedText(CPageTextMap& table, std::string_view name, std::uint16_t index, std::string_view value) {
    table[std::string(name) + std::to_string(index)] = std::string(value);
}

std::string getMessageTextOfEntry(std::uint16_t entry) {
    const std::int32_t message = entry < std::size(kEntryMessages) ? kEntryMessages[entry] : kEntryMessages[0];
    return Sys::MessageDBManager::GetInstance().GetMessageText(message);
}

int getAreaIconId(int area) {
    int icon = area >= 1 && area <= kLastAreaIcon ? area : 0;
    if (static_cast<int>(Mode::GameInfo::GetInstance().GetPlaceInfo().kind) == kSwappedPlaceKind) {
        if (area == 3) {
            icon = 5;
        } else if (area == 5) {
            icon = 3;
        }
    }
    Sys::Printf(Sys::kLogInfoT, "**** AreaID:%d IconID:%d", area, icon);
    return icon;
}

int isFreePlay() {
    if (isEventMode()) {
        return 0;
    }
    return Mode::GameInfo::GetInstance().GetEventSetting().freePlay ? 1 : 0;
}

int getCardPrice() {
    return isFreePlay() != 0 ? 0 : Mode::GameInfo::GetInstance().GetEventSetting().cardCost;
}

int getCardPriceCoins() {
    const int chute = getCoinChute();
    const int price = getCardPrice();
    return chute == 0 || price == 0 ? 0 : roundedUpDivision(price, chute);
}

int getCredits() {
    return Mode::GameInfo::GetInstance().GetCredit();
}

int getCoinChute() {
    return Mode::GameInfo::GetInstance().GetEventSetting().coinChute;
}

int getMissingCredits() {
    const int missing = getCardPrice() - getCredits();
    return missing > 0 ? missing : 0;
}

int getMissingCoins() {
    const int chute = getCoinChute();
    const int missing = getMissingCredits();
    return chute == 0 || missing == 0 ? 0 : roundedUpDivision(missing, chute);
}

bool isClosingTime() {
    return Mode::GameInfo::GetInstance().GetCloseTimes().IsInClosingWindow();
}

bool isOfflineMode() {
    return Mode::GameInfo::GetInstance().GetNetworkStatus().GetOfflineMode();
}

bool isIcCardRwEnabled() {
    return Mode::GameInfo::GetInstance().GetCabinetSetting().mIcCardRw;
}

bool isMgCardRwEnabled() {
    return Mode::GameInfo::GetInstance().GetDeviceSettings().mMgCardRw;
}

bool isIcCardVenderEnabled() {
    return !isEventMode() && Mode::GameInfo::GetInstance().GetDeviceSettings().mIcCardVender;
}

bool isJapaneseLocale() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

std::uint32_t terminalNow() {
    return static_cast<std::uint32_t>(Mode::GameInfo::GetInstance().GetTime());
}

}  // namespace tlayout
