/*
 * Turns numbers, dates and car records into the captions and pictures of the terminal's pages, and
 * answers questions about credits, devices and settings. The text helpers build on each other:
 * digits are made in ASCII, grouped where needed and widened last, then stored in a page's table
 * under a name and an index. The car helpers write a whole row of such entries in one call. The
 * credit helpers keep no state of their own but read the play state at each call, so an answer
 * holds only until the credits or settings change.
 */
#include "APP/Terminal/Framework/TerminalText.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Loading/CarLogoTexlManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Base/LayoutFlash.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Text/Encoding.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace tlayout {
namespace {

/// The message of each ranking entry's first word.
constexpr std::int32_t kEntryMessages[] = {26064, 80002, 26066, 26067, 26068, 26069, 26070, 26071, 26072, 26073};
constexpr int kLastAreaIcon = 9;
// Indexed by the balance of a tuning, which makePowerText clamps to this table.
constexpr const char* kBalanceNames[] = {"ＨＧ", "Ｇ", "Ｂ", "Ｄ", "ＤＧ", "ＭＡＸ"};
constexpr std::int32_t kHorsePowerUnitMessage = 80001;
constexpr std::int32_t kDateMessage = 80719;
constexpr std::uint32_t kNoTexture = 0x7f000000;
// The kinds of row that setCarInfoTexAndSt tells apart when it chooses its keys; the two pop-up
// kinds share theirs.
constexpr int kTabKind = 20;
constexpr int kNameOnlyKind = 21;
constexpr int kPopUpKind = 22;
constexpr int kLargePopUpKind = 107;

/// The title's line, or a space where it has none.
std::string titleLine(std::uint32_t code, int line) {
    // Null and empty both become one space, so a title caption is never an empty text.
    const char* text = Mode::HonorProc::GetHonorText(code, line);
    return text != nullptr && *text != '\0' ? text : " ";
}

constexpr int kSwappedPlaceKind = 2;

bool isEventMode() {
    return Sys::Setting::GameSetting::GetInstance().Get().mEventMode != Sys::Setting::kEventOff;
}

// Expects a value of zero or more and a divisor above zero; callers rule out a zero divisor first.
// 7 by 3 gives (7 + 2) / 3 = 3.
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
    // The cast turns a negative value into a large number without a sign: -1 becomes ４２９４９６７２９５.
    return toFullWidth(std::to_string(static_cast<std::uint32_t>(value)));
}

std::string groupThousands(std::int32_t value) {
    // Widened to 64 bits before the sign is dropped, because the lowest 32-bit value has no
    // positive counterpart in 32 bits.
    const std::string digits = std::to_string(value < 0 ? -static_cast<std::int64_t>(value) : value);
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: in 1234567 that is at index 1 (six left) and index 4 (three left).
        if (index != 0 && (digits.size() - index) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[index];
    }
    return value < 0 ? "-" + grouped : grouped;
}

std::string makeDistanceText(std::int32_t value) {
    // Grouped in ASCII and widened as a whole, so the comma, the space and the unit become
    // full-width too.
    return toFullWidth(groupThousands(value) + " km");
}

std::string makePrefixedNumberText(std::string_view prefix, std::int32_t value) {
    return std::string(prefix) + std::to_string(static_cast<std::uint32_t>(value));
}

// The lead byte alone decides the length of a character; the bytes after it are not examined. A
// lead outside the ranges for one, two and three bytes counts as four.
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
    // Less than the size of the text when the last character was cut short: "ab" and a lone 0xE3
    // give two characters and the answer 2.
    return static_cast<std::uint16_t>(position);
}

void setIndexedText(CPageTextMap& table, std::string_view name, std::uint16_t index, std::string_view value) {
    // The index is not padded, so "text_num0" with 12 makes "text_num012".
    table[std::string(name) + std::to_string(index)] = std::string(value);
}

std::string makePowerText(int model, int powerTune, int handlingTune) {
    // Special cars show the two tuning values as they are, without a horsepower calculation.
    if (Mode::GameInfo::GetInstance().IsSpecialCarOrCurrent(model)) {
        return "Ｐ：" + intToFullWidth(powerTune) + "／" + "Ｈ：" + intToFullWidth(handlingTune);
    }
    // The model and both tuning values must be set before CalcHorsePower, and the horsepower and
    // balance are read only after it.
    Mode::SettingInfo tuning;
    tuning.carId = model;
    tuning.power = powerTune;
    tuning.handling = handlingTune;
    tuning.CalcHorsePower();
    // Held to the six names: a balance of -1 takes the first and one of 9 the last, ＭＡＸ.
    const std::size_t rank =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(tuning.balance, 0)), std::size(kBalanceNames) - 1);
    return intToFullWidth(tuning.horsePower) +
           Sys::MessageDBManager::GetInstance().GetMessageText(kHorsePowerUnitMessage) + kBalanceNames[rank];
}

std::string makeDateText(std::uint32_t seconds) {
    const Sys::Utility::DateTime date =
        Sys::Utility::DateTime::FromSeconds(Mode::GameInfo::ToTime_t(static_cast<std::time_t>(seconds)));
    const Sys::VersionInfo::LocaleKind locale = Sys::VersionInfo::GetInstance().GetLocale();
    std::string year;
    std::string month;
    std::string day;
    if (locale == Sys::VersionInfo::KIND_JP || locale == Sys::VersionInfo::KIND_CN) {
        // The menus' own digits.
        Mode::MenuStrUtil digits;
        year = digits.FormatNumber(date.GetYear(), 4);
        month = digits.FormatNumber(date.GetMonth(), 2);
        day = digits.FormatNumber(date.GetDay(), 2);
    } else {
        // Other locales get zero-padded digits from a plain format, so May is "05".
        year = common::FormatMessageText("%04d", {date.GetYear()});
        month = common::FormatMessageText("%02d", {date.GetMonth()});
        day = common::FormatMessageText("%02d", {date.GetDay()});
    }
    // The parts go in as finished texts, in the order year, month, day; the message decides how
    // they are laid out.
    return common::FormatMessageText(Sys::MessageDBManager::GetInstance().GetMessageText(kDateMessage),
                                     {year, month, day});
}

std::string getRegionNameText(int regionId) {
    const char* name = Mode::GameInfo::GetRegionName(regionId);
    // A std::string must not be built from a null pointer, so a region without a name becomes an
    // empty text.
    return name != nullptr ? name : "";
}

// The kind selects the set of keys and the index the row; the number is only the one shown to the
// player. The answer is the class of the car, which is not written to the table.
std::string setCarInfoTexAndSt(const pb::Car& car, CPageTextMap& table, int kind, std::uint16_t index,
                               std::uint16_t number) {
    const bool popUp = kind == kPopUpKind || kind == kLargePopUpKind;
    setIndexedText(table, popUp ? "text_num_pop0" : "text_num0", index, intToFullWidth(number));
    setIndexedText(table, popUp ? "text_name_pop0" : "text_name0", index, car.name());
    // A name-only row ends here, with the other captions of the table left as they were.
    if (kind == kNameOnlyKind) {
        return {};
    }
    const bool plain = kind == kTabKind;
    setIndexedText(table, plain ? "text_area0" : "text_area_pop0", index,
                   getRegionNameText(static_cast<int>(car.region_id())));
    setIndexedText(table, plain ? "text_power0" : "text_power_pop0", index,
                   makePowerText(static_cast<int>(car.visual_model()), static_cast<int>(car.tune_power()),
                                 static_cast<int>(car.tune_handling())));
    const Sys::Utility::DateTime played =
        Sys::Utility::DateTime::FromSeconds(Mode::GameInfo::ToTime_t(static_cast<std::time_t>(car.last_played_at())));
    char date[16];
    // A four-digit year makes ten characters, such as 2024.05.09, which fit the buffer with the
    // closing zero.
    const int length =
        std::snprintf(date, sizeof(date), "%04d.%02d.%02d", played.GetYear(), played.GetMonth(), played.GetDay());
    Sys::Printf(Sys::kLogInfoT, "setCarInfoTexAndSt()(1) %d\n", length);
    setIndexedText(table, plain ? "text_date0" : "text_date_pop0", index, date);
    const std::string title = plain ? "text_shogo0" : "text_shogo_pop0";
    setIndexedText(table, title, index, titleLine(car.title(), 0));
    // The second and third title lines hang on the key of the first: row 3 of the car tab fills
    // text_shogo03, text_shogo03_00 and text_shogo03_01.
    table[title + std::to_string(index) + "_00"] = titleLine(car.title(), 1);
    table[title + std::to_string(index) + "_01"] = titleLine(car.title(), 2);
    const int rankClass = Mode::GameInfo::GetClassName(static_cast<int>(car.level())).id;
    return rankClass == 0 ? "00" : std::to_string(rankClass);
}

std::string setCarInfoTexAndStById(const std::vector<pb::Car>& cars, std::uint32_t carId, CPageTextMap& table, int kind,
                                   std::uint16_t index, std::uint16_t number) {
    const auto found = std::ranges::find_if(cars, [carId](const pb::Car& car) { return car.car_id() == carId; });
    if (found == cars.end()) {
        Sys::Printf(Sys::kLogError, "setCarInfoTexAndStById(): no car %u\n", carId);
        return {};
    }
    return setCarInfoTexAndSt(*found, table, kind, index, number);
}

int setLayoutTexture(LayoutFlash& layout, std::string_view imageName, std::uint32_t texture) {
    const int image = GetMovieImageIndex(layout.GetDocument(), imageName);
    const auto textures = layout.GetTextureTable();
    // The sign is tested before the cast, since a negative index would turn into a huge one.
    if (image < 0 || static_cast<std::size_t>(image) >= textures.size()) {
        // A movie that draws fewer rows than a list fills (the ranking's lines beyond its view) has no picture for
        // them: nothing an operator can mend, so a warning for the developer.
        Sys::Printf(Sys::kLogWarning, "setLayoutTexture(): no picture %.*s\n", static_cast<int>(imageName.size()),
                    imageName.data());
        return -1;
    }
    textures[static_cast<std::size_t>(image)] = texture;
    return image;
}

std::int32_t setCarLogoTexture(LayoutFlash& layout, std::string_view imageName, const pb::Car& car, int size) {
    return setCarLogoTextureById(layout, imageName, static_cast<int>(car.visual_model()),
                                 static_cast<int>(car.default_color()), size);
}

// The answer comes from the model and colour alone, so it is the same whether or not a texture was
// loaded.
std::int32_t setCarLogoTextureById(LayoutFlash& layout, std::string_view imageName, int model, int colour, int size) {
    const CarDispManager* cars = CarDispManager::GetInstance();
    const int texture = cars != nullptr ? cars->GetCarLogoTex(model, colour, size, kMenuLogos) : -1;
    // A missing logo still writes to the picture, which would otherwise keep the logo of the car
    // shown before.
    setLayoutTexture(layout, imageName, texture < 0 ? kNoTexture : static_cast<std::uint32_t>(texture));
    return CarDispManager::GetCarLogoTexDefault(model, colour);
}

std::string getMessageTextOfEntry(std::uint16_t entry) {
    // Entry 9 takes the last message; entry 10 falls back to the first.
    const std::int32_t message = entry < std::size(kEntryMessages) ? kEntryMessages[entry] : kEntryMessages[0];
    return Sys::MessageDBManager::GetInstance().GetMessageText(message);
}

// Area 12 gives icon 0. The swap works on the area, not on the icon just chosen, so 3 and 5 change
// places without one undoing the other.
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

// Event mode overrides the free-play setting, so getCardPrice then answers the set cost even if
// free play is on.
int isFreePlay() {
    if (isEventMode()) {
        return 0;
    }
    return Mode::GameInfo::GetInstance().GetEventSetting().freePlay ? 1 : 0;
}

int getCardPrice() {
    return isFreePlay() != 0 ? 0 : Mode::GameInfo::GetInstance().GetEventSetting().cardCost;
}

// The chute value divides credits into coins: a price of 5 with a chute of 2 takes (5 + 1) / 2 = 3
// coins. Zero is tested first because it is the divisor.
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

// Never negative: 5 credits against a price of 3 leave 0 missing.
int getMissingCredits() {
    const int missing = getCardPrice() - getCredits();
    return missing > 0 ? missing : 0;
}

// Rounds the missing credits, not the whole price: at price 5, chute 2 and 3 credits held, 2 are
// missing and one coin is enough.
int getMissingCoins() {
    const int chute = getCoinChute();
    const int missing = getMissingCredits();
    return chute == 0 || missing == 0 ? 0 : roundedUpDivision(missing, chute);
}

// The play state itself decides whether the credits suffice, so callers must go by the answer. The
// purchase is not counted here; countCardPurchase does that.
bool useCreditCard() {
    if (!Mode::GameInfo::GetInstance().UseCardCredits()) {
        Sys::Printf(Sys::kLogError, "useCreditCard() [%d][%d]\n", getCredits(), getCardPrice());
        return false;
    }
    return true;
}

void countCardPurchase() {
    Mode::GameInfo::GetInstance().CountCardPurchase();
}

int getShopRegionId() {
    return Mode::GameInfo::GetInstance().GetPlaceInfo().regionId;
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

// Event mode turns the vender off whatever the device setting says.
bool isIcCardVenderEnabled() {
    return !isEventMode() && Mode::GameInfo::GetInstance().GetDeviceSettings().mIcCardVender;
}

bool isJapaneseLocale() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

// Not a rising scale: level 3 gives 0 although level 2 gives 1, so the levels cannot be compared
// by size.
int contentStage() {
    switch (Sys::VersionInfo::GetInstance().GetContentLevel()) {
    case 2:
        return 1;
    case 0:
    case 1:
    case 3:
        return 0;
    default:
        return 2;
    }
}

std::uint32_t terminalNow() {
    return static_cast<std::uint32_t>(Mode::GameInfo::GetInstance().GetTime());
}

}  // namespace tlayout
