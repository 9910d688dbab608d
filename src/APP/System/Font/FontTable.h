// The bitmap fonts. Each is the pair of files data/Font/NAME.qot (its pages) and NAME.qfh (its glyph table).
#pragma once

namespace Sys::Font {

enum FontId : int {
    kSystem,
    k16x16,
    k28x28,
    k96x96,
    k20x20,
    k28x28Antique,
    k28x28Race,
    k8x10,
    k30x30Team,                   ///< The first of five styles.
    k96x96Team = k30x30Team + 5,  ///< The same five.
    k16x16Prefecture = k96x96Team + 5,
    k20x20Prefecture,
    k28x28Prefecture,
    kFontCount,
};

inline constexpr int kTeamStyleCount = k96x96Team - k30x30Team;

/// A font's pages lie in this texture bank plus its id.
inline constexpr int kFirstTextureBank = 29;

inline constexpr const char* kFontNames[kFontCount] = {
    "SYSTEM",
    "FONT_16X16",
    "FONT_28X28",
    "FONT_96X96",
    "FONT_20X20",
    "FONT_28X28_ANTQ",
    "FONT_28X28_RACE",
    "FONT_8X10",
    "FONT_30X30_TEAM_01",
    "FONT_30X30_TEAM_02",
    "FONT_30X30_TEAM_03",
    "FONT_30X30_TEAM_04",
    "FONT_30X30_TEAM_05",
    "FONT_96X96_TEAM_01",
    "FONT_96X96_TEAM_02",
    "FONT_96X96_TEAM_03",
    "FONT_96X96_TEAM_04",
    "FONT_96X96_TEAM_05",
    "FONT_16X16_PREFECTURE",
    "FONT_20X20_PREFECTURE",
    "FONT_28X28_PREFECTURE",
};

}  // namespace Sys::Font
