// The texts that the game puts in place of its movies' text keys. Main thread only, but for the key tests.
//
// Menus add theirs by name, and draw after Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText).
// A race fills the same table by RaceText slot, and installs IsRaceLayoutTextKey and GetRaceLayoutText.
// Names and texts are cut to 255 bytes; a text that is handed out lasts until its entry is written again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kMaxLayoutTexts = 256;

void ResetMenuLayoutText();    ///< Leaves no text.
void InitMenuLayoutText();     ///< Leaves the default texts.
void KeepMenuLayoutText();     ///< Makes those present the defaults.
void RestoreMenuLayoutText();  ///< Drops those added since.

/// Replaces the text of a name that is present. A full table refuses even that.
void AddMenuLayoutText(std::string_view name, std::string_view text);
void SetStrMenuLayoutText(int index, std::string_view text);
/// The three lines of a title, under those of the names that are not null.
void SetMenuLayoutTextList(std::uint32_t titleCode, const char* name0, const char* name1, const char* name2);

/// The key itself when it has no text.
const char* GetMenuLayoutText(const char* key);
/// Static texts whose keys begin with "_s" are printed once and cached: see LayoutFlash::CleanFontCache.
bool IsMenuLayoutTextKey(const char* text);

/// The first slot of each run of the race's fields.
enum RaceText : int {
    kRaceTextSongName = 0,
    kRaceTextUserName = 1,
    kRaceTextUserTitle = 2,  ///< Three lines.
    kRaceTextUserCarStatus = 5,
    kRaceTextTeamName = 6,
    kRaceTextCachedTeamName = 7,
    kRaceTextRivalName = 8,    ///< For three rivals, like the next three.
    kRaceTextRivalTitle = 11,  ///< Three lines for each.
    kRaceTextRivalCarStatus = 20,
    kRaceTextRivalTeamName = 23,
    kRaceTextMarkerName = 26,  ///< Five.
    kRaceTextIntroName = 31,   ///< For four cars, like the next four.
    kRaceTextIntroTitle = 35,
    kRaceTextIntroTitleLine1 = 39,
    kRaceTextIntroTitleLine2 = 43,
    kRaceTextIntroCarStatus = 47,
    kRaceTextDistance = 51,
    kRaceTextPlayerCount = 52,
    kRaceTextPlayerFactor = 53,
    kRaceTextBonus = 54,
    kRaceTextTotal = 55,
    kRaceTextKm = 56,  ///< Four.
    kRaceTextKmDoubled = 60,
    kRaceTextJunctionLeft = 61,
    kRaceTextJunctionRight = 62,
    kRaceTextRegion = 63,  ///< For four cars, like the next two.
    kRaceTextPlayDate = 67,
    kRaceTextShopName = 71,
    kRaceTextCompetitionNumber = 75,
    kRaceTextRivalCharacter = 76,  ///< Three.
    kRaceTextEpisode = 79,
    kRaceTextEpisodeName = 80,
    kRaceTextTips = 81,  ///< Thirteen.
    kRaceTextCount = 94,
};

/// Writes an entry whether or not it is in use, and does not make it so.
void SetLayoutText(int index, std::string_view name, std::string_view text);
void SetLayoutTextList(int index0, int index1, int index2, std::uint32_t titleCode, const char* name0,
                       const char* name1, const char* name2);

/// The text in the key's slot, or a cut-in's dialogue. The key itself when it names neither.
const char* GetRaceLayoutText(const char* key);
bool IsRaceLayoutTextKey(const char* text);

/// The dialogue of "event_cutin_selif_00" to "_05" and of "race_cutin_selif_00" and "_01". It is not copied: its owner
/// sets null before it goes.
void SetEventCutinSelif(int number, const char* text);
void SetRaceCutinSelif(int number, const char* text);

/// Puts the name of the player's car in place of every "##PLAYER_CAR##". The result has at most 1023 bytes.
std::string ExpandPlayerCar(std::string_view text);
