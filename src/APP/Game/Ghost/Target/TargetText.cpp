/*
 * Builds the texts of the target menus and writes list rows into the numbered text slots of the
 * layout. The text makers take a string from the caller, fill it from the message database, often
 * with numbers or names put in, and return a pointer into it, which holds until that string
 * changes or goes away. Format feeds Set, which applies the byte limit. Bad indexes fall back to a
 * first entry or an empty text. SetSlotTexts and SetRankingTexts combine a TargetGhostCarData list
 * with these makers and send the results to the layout by name.
 */
#include "APP/Game/Ghost/Target/TargetText.h"

#include <algorithm>

#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"

namespace TargetText {
namespace {

constexpr size_t kShortBuffer = 255;  ///< A format with one number fills at most this many bytes.
// Limit for texts that take several values or a name.
constexpr size_t kLongBuffer = 511;

// These two, kAreaTextRow and kShopTextRow are positions in kRows. Adding or removing a row before
// them shifts their blocks, so they must be changed together with the table.
constexpr int kDataTextGeneral = 12;  ///< Rows of the general data texts; those of special cars start at 1.
constexpr int kDataTextSpecial = 1;
constexpr int kAreaTextRow = 79;
constexpr int kMessagePlateName = 80658;
constexpr int kMessagePlateNameOwned = 80661;
// The first of seven consecutive message ids, one per weekday; MakeWeekdayText adds the weekday to
// it.
constexpr int kMessageSunday = 80192;
constexpr int kMessagePrefix = 80326;
constexpr int kMessageSearchCount = 80327;
constexpr int kMessageManyFound = 80328;
constexpr int kMessageDataNumber = 80329;
constexpr int kMessageDataTenThousands = 80330;
constexpr int kMessageNumber = 80331;
constexpr int kMessageDateSuffix = 80332;
constexpr int kMessageSearchTenThousands = 80334;
constexpr int kMessageDate4 = 80461;
constexpr int kMessageDate5 = 80471;
constexpr int kMessageDateWeekday = 80472;
constexpr int kMessageDateWeekdayTwin = 80473;
constexpr int kMessageAreaName = 80541;
constexpr int kMessageDigits = 80586;
constexpr int kMessageHours = 80594;
constexpr int kMessageDays = 80595;
constexpr int kMessageStickerCount = 80597;
constexpr int kMessageCrown = 80479;
constexpr int kMostFound = 10000;
constexpr int kTenThousand = 10000;
// Highest number of ten thousands shown, so amounts from 1,000,000 up read the same as 990,000.
constexpr int kMostTenThousands = 99;
constexpr int kMostStickers = 999;
constexpr int kAllRegionsAbroad = 99;

// clang-format off
constexpr Row kRows[kRowCount] = {
    {50065, ""},
    {80105, "data_text01"}, {80106, "data_text01"}, {80107, "data_text01"}, {80108, "data_text01"},
    {80109, "data_text01"}, {80110, "data_text01"}, {80111, "data_text01"}, {80112, "data_text01"},
    {80113, "data_text01"}, {80114, "data_text01"}, {80115, "data_text01"},
    {80116, "data_text01"}, {80117, "data_text01"}, {80118, "data_text01"}, {80119, "data_text01"},
    {80120, "data_text01"}, {80121, "data_text01"}, {80122, "data_text01"}, {80123, "data_text01"},
    {80124, "data_text01"}, {80125, "data_text01"}, {80115, "data_text01"},
    {52091, "data_text02"}, {52089, "data_text02"}, {52090, "data_text02"}, {52093, "data_text02"},
    {52104, "data_text02"}, {50070, "data_text02"}, {52092, "data_text02"}, {52088, "data_text02"},
    {80326, "data_text00"},
    {28051, "sub_txt00"}, {28053, "sub_txt00"},
    {80327, "srch_num00"}, {80328, "srch_num00"},
    {80329, "data_text00"}, {80330, "data_text00"},
    {80331, "data_text01"},
    {80332, "srch_date00"}, {50064, "srch_date00"}, {80333, "srch_date00"},
    {80327, "srch_num00"}, {80334, "srch_num00"},
    {29016, "text sub_txt00"},
    {29000, "sub_txt00"}, {29016, "sub_txt00"},
    {20017, "course_title00"},
    {19008, "mode_name00"},
    {50049, "cmn_cnctmsg_00"},
    {17006, "cmn_cnctmsg_01"},
    {50068, "user_shogo00_00"}, {50069, "user_shogo00_01"},
    {80403, ""}, {80461, ""}, {26001, ""}, {80707, ""}, {80594, ""}, {80595, ""}, {80707, ""}, {80594, ""},
    {80595, ""}, {80541, ""}, {80586, ""}, {80471, ""}, {80192, ""}, {80193, ""}, {80194, ""}, {80195, ""},
    {80196, ""}, {80197, ""}, {80198, ""}, {80472, ""}, {80473, ""}, {80474, ""}, {54000, ""}, {54001, ""},
    {80479, ""}, {26013, ""},
    {26003, ""}, {26004, ""}, {26005, ""}, {26006, ""}, {26007, ""}, {26008, ""}, {26009, ""}, {26010, ""},
    {26011, ""}, {26012, ""},
    // The shop texts of the prefecture indexes 0 to 49; those of Tokyo and Kanagawa (12, 13) are not used.
    {26014, ""}, {26015, ""}, {26016, ""}, {26017, ""}, {26018, ""}, {26019, ""}, {26020, ""}, {26021, ""},
    {26022, ""}, {26023, ""}, {26024, ""}, {26025, ""}, {26026, ""}, {26029, ""}, {26031, ""}, {26032, ""},
    {26033, ""}, {26034, ""}, {26036, ""}, {26035, ""}, {26038, ""}, {26037, ""}, {26039, ""}, {26040, ""},
    {26041, ""}, {26042, ""}, {26043, ""}, {26044, ""}, {26045, ""}, {26046, ""}, {26047, ""}, {26048, ""},
    {26049, ""}, {26050, ""}, {26051, ""}, {26052, ""}, {26053, ""}, {26054, ""}, {26055, ""}, {26056, ""},
    {26057, ""}, {26058, ""}, {26059, ""}, {26060, ""}, {26061, ""}, {26062, ""}, {26063, ""}, {80667, ""},
    {80667, ""}, {80596, ""},
    {29014, ""}, {53001, ""}, {54002, ""}, {80667, ""}, {80596, ""}, {80597, ""}, {26083, ""}, {26084, ""},
    {50049, ""}, {26085, ""}, {80598, ""}, {80599, ""}, {80658, ""}, {80661, ""},
};
// clang-format on
constexpr int kShopTextRow = 89;
// Prefecture indexes count from 0 and region ids from 1, which is why GetPrefectureName uses 13
// and 14 for the same two.
constexpr int kTokyoIndex = 12;
constexpr int kKanagawaIndex = 13;
constexpr int kMessageTokyoShops = 80667;
constexpr int kMessageKanagawaShops = 80596;

// MakeListedText indexes this list directly, so the order matters, and the first message is its
// fallback.
constexpr int kListedMessages[] = {52091, 52089, 52090, 52093, 52104, 50070, 52092, 52088, 80326};

const char* Message(std::int32_t id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// `value` may view `text` itself, as when MakeAreaNameText shortens its own result, so it has to
// be read before `text` is overwritten. The default limit sets no bound.
const char* Set(std::string& text, std::string_view value, size_t limit = std::string::npos) {
    text = common::CutUtf8(value, limit);
    return text.c_str();
}

// Arguments are listed in the order in which the message uses them. The limit counts the finished
// text, not the single arguments.
const char* Format(std::string& text, std::int32_t message, std::initializer_list<common::FormatArgument> arguments,
                   size_t limit = kShortBuffer) {
    return Set(text, common::FormatMessageText(Message(message), arguments), limit);
}

bool IsPrefecture(int prefecture) {
    return prefecture >= 0 && prefecture < kPrefectureCount;
}

bool IsArea(int area) {
    return area >= 0 && area < kAreaCount;
}

// Makes layout names with a slot number of two digits: stem "user_name" and slot 3 give
// "user_name03".
std::string Numbered(const char* stem, int slot) {
    return common::FormatMessageText("%s%02d", {stem, slot});
}

}  // namespace

// A bad row number gives row 0, so the reference is always valid.
const Row& GetRow(int row) {
    return kRows[row >= 0 && row < kRowCount ? row : 0];
}

// Returns the message database's own text without a copy, unlike GetMessage, which stores it in
// the caller's string.
const char* GetRowText(int row) {
    return Message(GetRow(row).message);
}

const char* MakeEmptyText(std::string& text) {
    return Set(text, "");
}

// A null source comes back as null and leaves `text` unchanged, so a caller can tell a missing
// text from an empty one.
const char* CopyText(std::string& text, const char* source) {
    return source ? Set(text, source) : nullptr;
}

const char* GetMessage(std::string& text, std::int32_t message) {
    return Set(text, Message(message));
}

// Returns the message as it is stored, with nothing filled in. Flags other than 1 all choose the
// same message.
const char* MakePlateNameFormat(std::string& text, int flag) {
    return GetMessage(text, flag == 1 ? kMessagePlateNameOwned : kMessagePlateName);
}

const char* MakeWeekdayText(std::string& text, int weekday) {
    constexpr int kDays = 7;
    // Weekday 3 gives message 80195; a value outside 0 to 6 shows Sunday.
    return GetMessage(text, kMessageSunday + (weekday >= 0 && weekday < kDays ? weekday : 0));
}

// Kind 0 takes the general texts and kind 1 those of special cars; other kinds ask the play state
// which car is in use. Both blocks hold 11 rows, 1 to 11 and 12 to 22, so one index fits either:
// index 2 gives row 3 (message 80107) for special cars and row 14 (80118) otherwise.
const char* MakeDataText(std::string& text, int index, int kind) {
    constexpr int kDataTexts = 11;
    const int safeIndex = index >= 0 && index < kDataTexts ? index : 0;
    bool special = kind == 1;
    if (kind != 0 && kind != 1) {
        special = Mode::GameInfo::GetInstance().IsSpecialCar();
    }
    return Set(text, GetRowText((special ? kDataTextSpecial : kDataTextGeneral) + safeIndex));
}

const char* MakeListedText(std::string& text, int index) {
    const int count = static_cast<int>(std::size(kListedMessages));
    return GetMessage(text, kListedMessages[index >= 0 && index < count ? index : 0]);
}

const char* MakePrefixedText(std::string& text, std::string_view suffix) {
    // `text` is overwritten before the suffix is read, so the suffix must not point into it.
    text = Message(kMessagePrefix);
    text += suffix;
    return text.c_str();
}

const char* MakeSearchCountText(std::string& text, int count) {
    // -1 is what TargetSearchCountTable holds when the server had no counts. A count of 0 is a
    // real result and is printed.
    if (count == -1) {
        return MakeEmptyText(text);
    }
    // 10,000 is still printed as a number; from 10,001 on, a fixed message without a number
    // replaces it.
    return count > kMostFound ? GetMessage(text, kMessageManyFound) : Format(text, kMessageSearchCount, {count});
}

const char* MakeDataNumberText(std::string& text, int number) {
    if (number < kTenThousand) {
        return Format(text, kMessageDataNumber, {number});
    }
    // The division drops the rest: 25,000 shows 2, and 1,234,567 gives 123, which is capped to 99.
    // Numbers up to 9,999 are printed whole above.
    return Format(text, kMessageDataTenThousands, {std::min(number / kTenThousand, kMostTenThousands)});
}

// Switches to units at 10,000, where MakeSearchCountText still prints the number, and so keeps
// showing a rough size for large counts.
const char* MakeSearchCountTenThousandText(std::string& text, int count) {
    if (count < kTenThousand) {
        return Format(text, kMessageSearchCount, {count});
    }
    return Format(text, kMessageSearchTenThousands, {std::min(count / kTenThousand, kMostTenThousands)});
}

const char* MakeNumberText(std::string& text, int number) {
    return Format(text, kMessageNumber, {number});
}

const char* MakeHoursText(std::string& text, int hours) {
    return Format(text, kMessageHours, {hours});
}

const char* MakeDaysText(std::string& text, int days) {
    return Format(text, kMessageDays, {days});
}

const char* MakeDate4Text(std::string& text, int a, int b, int c, int d) {
    return Format(text, kMessageDate4, {a, b, c, d}, kLongBuffer);
}

const char* MakeDate5Text(std::string& text, int a, int b, int c, int d, int e) {
    return Format(text, kMessageDate5, {a, b, c, d, e}, kLongBuffer);
}

const char* MakeDateWeekdayText(std::string& text, int year, int month, int day, std::string_view weekday, int hour,
                                int minute, bool second) {
    // Both messages receive the same six values in the same order, so their placeholders have to
    // stay alike.
    return Format(text, second ? kMessageDateWeekdayTwin : kMessageDateWeekday,
                  {year, month, day, weekday, hour, minute}, kLongBuffer);
}

const char* MakeDigitNumberText(std::string& text, int number) {
    // Held in a local because the argument below is only a view, which must stay valid while the
    // message is filled.
    const std::string digits = Mode::MenuStrUtil().FormatNumber(number, 0);
    return Format(text, kMessageDigits, {std::string_view(digits)});
}

// Counts of 0 and 1 show nothing, 2 to 999 show the number, and larger ones stay at 999.
const char* MakeStickerCountText(std::string& text, int count) {
    constexpr int kFewest = 2;
    if (count < kFewest) {
        return MakeEmptyText(text);
    }
    return Format(text, kMessageStickerCount, {std::min(count, kMostStickers)});
}

const char* MakeAreaNameText(std::string& text, std::string_view name, int area) {
    // Formatted before `text` is touched, so that a name which views `text` is read in time.
    std::string formatted = common::FormatMessageText(Message(kMessageAreaName), {name});
    text = IsArea(area) ? GetRowText(kAreaTextRow + area) : "";
    text += formatted;
    // The limit covers area text and name together, so a long name is what gets shortened. A bad
    // area leaves only the name.
    return Set(text, text, kLongBuffer);
}

const char* MakeRegionNameText(std::string& text, int regionId) {
    return Set(text, Mode::GameInfo::GetRegionName(regionId, -1));
}

const char* MakeDateTimeText(std::string& text, std::time_t time) {
    text = Mode::MenuStrUtil().FormatDateTime(time);
    text += Message(kMessageDateSuffix);
    return text.c_str();
}

const char* MakePlayerNameText(std::string& text) {
    return Set(text, Mode::GameInfo::GetInstance().GetUserData().name.View());
}

// Outside the Japanese locale, region ids below 99 give an empty text, while 99 and above keep the
// region passed in. In the Japanese locale the region is kept for every id.
const char* MakeRegionText(std::string& text, std::string_view region, int regionId) {
    const bool abroad = Sys::VersionInfo::GetInstance().GetLocale() != Sys::VersionInfo::KIND_JP;
    return Set(text, abroad && regionId < kAllRegionsAbroad ? "" : region);
}

const char* GetPrefectureName(std::string& text, int prefecture) {
    constexpr int kTokyo = 13;
    constexpr int kKanagawa = 14;
    constexpr int kFirstExtra = 47;
    constexpr int kKanagawaExtra = 49;
    if (!IsPrefecture(prefecture)) {
        return MakeEmptyText(text);
    }
    // Indexes 0 to 46 map to region ids 1 to 47. The extra indexes repeat two prefectures: 47 and
    // 48 give id 13, and 49 gives id 14. The name is requested for KIND_JP whatever the current
    // locale is.
    const int region = prefecture < kFirstExtra ? prefecture + 1 : prefecture == kKanagawaExtra ? kKanagawa : kTokyo;
    return Set(text, Mode::GameInfo::GetRegionName(region, Sys::VersionInfo::KIND_JP));
}

// Indexes 12 and 13 skip their table rows and use the messages that the extra indexes 47 to 49
// have in theirs. Each of the two prefectures thus shows the same shop text under all its indexes.
const char* GetPrefectureShopText(std::string& text, int prefecture) {
    if (prefecture == kTokyoIndex) {
        return GetMessage(text, kMessageTokyoShops);
    }
    if (prefecture == kKanagawaIndex) {
        return GetMessage(text, kMessageKanagawaShops);
    }
    return IsPrefecture(prefecture) ? Set(text, GetRowText(kShopTextRow + prefecture)) : MakeEmptyText(text);
}

const char* MakeAreaCrownName(std::string& text, int area, int prefecture) {
    const std::string areaText = IsArea(area) ? GetRowText(kAreaTextRow + area) : "";
    const std::string crown = Message(kMessageCrown);
    // Decides the word order by region code, whereas MakeRegionText goes by locale; these are
    // separate settings of VersionInfo. Domestic texts put the crown last, others put it first.
    const bool domestic = Sys::VersionInfo::GetInstance().GetRegionCode() == Sys::VersionInfo::REGION_JP;
    if (prefecture == kNoPrefecture) {
        text = domestic ? areaText + crown : crown + areaText;
        return text.c_str();
    }
    // A string of its own, because GetPrefectureShopText overwrites the one it is given, and
    // `text` takes the joined result.
    std::string shop;
    GetPrefectureShopText(shop, prefecture);
    text = domestic ? areaText + "・" + shop + crown : crown + areaText + " " + shop;
    return text.c_str();
}

namespace {

// Texts that replace the entry's own shop and region. They are views, so the strings behind them
// must live until SetSlot returns.
struct SlotValues {
    std::string_view shop;
    std::string_view region;
};

// A slot outside the layout is ignored, but an index outside the list is not: the list then
// returns empty texts, and these are written to the slot.
void SetSlot(const TargetGhostCarData& list, int slot, int index, const SlotValues* prefecture) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    AddMenuLayoutText(Numbered("user_name", slot), list.GetName(index));
    AddMenuLayoutText(Numbered("_sc_shop_name", slot), prefecture ? prefecture->shop : list.GetShopName(index));
    AddMenuLayoutText(Numbered("administrative_divisions", slot),
                      prefecture ? prefecture->region : list.GetRegionNameText(index));
    // The play date and the horsepower text come from one buffer of the list, so each is passed on
    // before the next is made. Fetching both first would leave two pointers to the same text.
    AddMenuLayoutText(Numbered("_sc_play_date", slot), list.GetPlayDateText(index));
    AddMenuLayoutText(Numbered("user_car_status00_", slot), list.GetHorsePowerText(index));
    AddMenuLayoutText(Numbered("_sc_team_name", slot), list.GetTeamName(index));
}

}  // namespace

void SetSlotTexts(const TargetGhostCarData& list, int slot, int index) {
    SetSlot(list, slot, index, nullptr);
}

// Shows the shop and region of the given prefecture in place of those of the car's last play; the
// other texts still come from the entry.
void SetSlotTexts(const TargetGhostCarData& list, int slot, int index, int prefecture) {
    std::string shop;
    std::string region;
    // Two strings are needed, as both calls return pointers into the string they fill.
    const SlotValues values{GetPrefectureShopText(shop, prefecture), GetPrefectureName(region, prefecture)};
    SetSlot(list, slot, index, &values);
}

// The name and region of slot 00 come from the list's first entry, whatever `indexes` says. The
// array then chooses the entry for the ramp, horsepower and play date of each slot: with 2 at
// position 0, slot 00 shows those of entry 2.
void SetRankingTexts(const TargetGhostCarData& list, const std::array<int, kSlotCount>& indexes) {
    AddMenuLayoutText("user_name00", list.GetName(0));
    AddMenuLayoutText("administrative_divisions00", list.GetRegionNameText(0));
    for (int i = 0; i < kSlotCount; ++i) {
        const int index = indexes[static_cast<size_t>(i)];
        // -1 skips the slot, so nothing is written to it. Other indexes outside the list write
        // empty texts and the location of ramp 0.
        if (index == -1) {
            continue;
        }
        const TargetGhost_Car_data* entry = list.GetItem(index);
        const int ramp = entry ? entry->ramp : 0;
        AddMenuLayoutText(Numbered("ramp_name", i),
                          Mode::GameInfo::GetLocationText(Mode::GameInfo::GetTargetStageEntry(ramp).rampLocation));
        AddMenuLayoutText(Numbered("user_car_status00_", i), list.GetHorsePowerText(index));
        AddMenuLayoutText(Numbered("play_date", i), list.GetPlayDateText(index));
    }
}

// Levels 0 to 5 pass through; anything else, above or below, becomes 1.
int GetContentLevelKind() {
    const int level = Sys::VersionInfo::GetInstance().GetContentLevel();
    return level >= 0 && level <= 5 ? level : 1;
}

// Here only a negative level becomes 1. High levels are cut to 3, so a capped level of 5 gives 3.
int GetCappedContentLevelKind() {
    const int level = Sys::VersionInfo::GetInstance().GetContentLevelCapped();
    return level < 0 ? 1 : std::min(level, 3);
}

}  // namespace TargetText
