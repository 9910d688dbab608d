// The texts of the target-battle screens: each function fills the caller's buffer, mostly from the message database,
// and returns the buffer's characters, which stay valid until the buffer changes. Message texts are data: numbers go
// in through the checked formatter, and a text longer than its buffer is cut at a character boundary. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

class TargetGhostCarData;

namespace TargetText {

inline constexpr int kRowCount = 153;        ///< Of the target text table.
inline constexpr int kPrefectureCount = 50;  ///< 47 prefectures, then Tokyo twice and Kanagawa once more.
inline constexpr int kAreaCount = 10;
inline constexpr int kSlotCount = 9;  ///< Rows of a list window.
inline constexpr int kNoPrefecture = -1;

/// One row of the target text table: a message and the menu text that shows it ("" for none).
struct Row {
    std::int32_t message;
    const char* name;
};

/// Rows outside the table give row 0.
const Row& GetRow(int row);
/// The message of a row.
const char* GetRowText(int row);

const char* MakeEmptyText(std::string& text);
const char* CopyText(std::string& text, const char* source);  ///< Null for a null source.
const char* GetMessage(std::string& text, std::int32_t message);

const char* MakePlateNameFormat(std::string& text, int flag);
const char* MakeWeekdayText(std::string& text, int weekday);  ///< 0 is Sunday.

/// Kind 0 the general texts, 1 those of special cars; any other kind follows the player's current car.
const char* MakeDataText(std::string& text, int index, int kind);
const char* MakeListedText(std::string& text, int index);  ///< 0 to 8.
const char* MakePrefixedText(std::string& text, std::string_view suffix);

const char* MakeSearchCountText(std::string& text, int count);  ///< "" for -1.
const char* MakeDataNumberText(std::string& text, int number);
const char* MakeSearchCountTenThousandText(std::string& text, int count);
const char* MakeNumberText(std::string& text, int number);
const char* MakeHoursText(std::string& text, int hours);
const char* MakeDaysText(std::string& text, int days);
const char* MakeDate4Text(std::string& text, int a, int b, int c, int d);
const char* MakeDate5Text(std::string& text, int a, int b, int c, int d, int e);
const char* MakeDateWeekdayText(std::string& text, int year, int month, int day, std::string_view weekday, int hour,
                                int minute, bool second = false);
const char* MakeDigitNumberText(std::string& text, int number);
const char* MakeStickerCountText(std::string& text, int count);  ///< "" below 2; at most 999.
const char* MakeAreaNameText(std::string& text, std::string_view name, int area);
const char* MakeRegionNameText(std::string& text, int regionId);
const char* MakeDateTimeText(std::string& text, std::time_t time);
const char* MakePlayerNameText(std::string& text);

/// Abroad, a region below 99 (a prefecture of Japan) is not shown.
const char* MakeRegionText(std::string& text, std::string_view region, int regionId);
const char* GetPrefectureName(std::string& text, int prefecture);      ///< "" outside 0 to 49.
const char* GetPrefectureShopText(std::string& text, int prefecture);  ///< "" outside 0 to 49.
/// The name of an area's crown, with the prefecture's shop text unless the prefecture is kNoPrefecture.
const char* MakeAreaCrownName(std::string& text, int area, int prefecture);

/// The six menu texts of a list window's slot, from entry `index` of the list.
void SetSlotTexts(const TargetGhostCarData& list, int slot, int index);
/// The same, with the shop and the region of a challenge's prefecture.
void SetSlotTexts(const TargetGhostCarData& list, int slot, int index, int prefecture);
/// The driver of entry 0, and for each position whose entry index is not -1 its ramp, car status and date.
void SetRankingTexts(const TargetGhostCarData& list, const std::array<int, kSlotCount>& indexes);

int GetContentLevelKind();        ///< 0 to 5; 1 for any other level.
int GetCappedContentLevelKind();  ///< 0 to 3; 1 for a negative level.

}  // namespace TargetText
