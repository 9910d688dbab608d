// Numbers, times, dates and car figures as the menus show them. Every digit, minus sign and comma is a text of the
// message database, so each locale's messages choose the glyphs. Also looks after the one menu font that some screens
// load while they are shown. Main thread only.
#pragma once

#include <array>
#include <ctime>
#include <string>

namespace Mode {

class MenuStrUtil {
public:
    static constexpr int kMenuFont = 3;  ///< The only font that LoadFont takes.
    static constexpr int kFontCount = 21;

    /// A car's class as its plate shows it: a group of nine classes and the place in it.
    struct RankClass {
        int group = 6;   ///< 0 for the novice class, 6 for a code that is none.
        int index = -1;  ///< -1 where the group has no places.
    };

    virtual ~MenuStrUtil();

    /// Zero-padded to `width` characters, unless the width is below 1.
    std::string FormatNumber(int value, int width);
    /// With a comma before every group of three digits.
    std::string FormatNumberWithComma(int value);
    /// Minutes, seconds and thousandths; with a non-zero low byte of `style` they are joined by ' and ", else by the
    /// typographic marks. A negative time is the text for none.
    std::string FormatTime(int milliseconds, int style);
    /// The game's local time, in plain digits: "2024/01/31 09:05" and "2024.01.31".
    std::string FormatDateTime(std::time_t time);
    std::string FormatDate(std::time_t time);
    /// The hour in the system's own zone, without the game's clock offsets.
    std::string FormatHour(std::time_t time);

    RankClass ClassifyRankCode(int levelCode);
    /// For a special car its two tuning levels, else its horse power and balance.
    std::string GetHorsePowerString(int carId, int power, int handling);
    std::string GetTuneBalanceString(int power, int handling);

    /// What "bgm_select00" shows for the player's music collection, 0 to 5.
    static int GetBgmSelectNumber();
    /// 1 to 3 for the shop's first three cabinets, else 0.
    static int GetSeatNumber();

    void LoadFont(int font);
    /// Once a frame while the font loads.
    void UpdateFont();
    bool IsFontLoaded() const { return m_bFontLoaded; }
    /// Unloads the font if this object asked for it; a load still under way is called off.
    void ReleaseFont();

    const std::string& GetText() const { return m_text; }
    const RankClass& GetRankClass() const { return m_rank; }

private:
    RankClass m_rank;
    std::string m_text;  ///< The result of the last text operation.
    bool m_bFontLoaded = true;
    bool m_bFontLoading = false;
    std::array<bool, kFontCount> m_fontsInUse{};
    int m_niFont = 0;  ///< The one being loaded.
};

}  // namespace Mode
