/*
 * Turns numbers, times, dates and car figures into menu text, and loads and unloads one font for
 * the screens. Numbers are first built as plain characters and then exchanged, one by one, for
 * message texts; dates and hours skip that exchange. The text methods return their result and also
 * leave it in m_text, so GetText shows the latest one. For the font the order is LoadFont,
 * UpdateFont each frame until IsFontLoaded, then ReleaseFont.
 */
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Time/DateTime.h"
#include "common/Text.h"

namespace Mode {
namespace {

struct DigitText {
    char character;
    int messageId;
};

// The ids are not one run ('1' is 50004, '2' is 36006), so a character's id is looked up and not
// computed.
constexpr DigitText kDigitTexts[] = {
    {'0', 50003}, {'1', 50004}, {'2', 36006}, {'3', 36007}, {'4', 36008}, {'5', 50005},
    {'6', 50006}, {'7', 50007}, {'8', 50008}, {'9', 50009}, {'-', 50032}, {',', 50033},
};

enum Message : int {
    kSpecialPower = 50000,
    kSpecialJoin = 50037,
    kSpecialHandling = 50001,
    kHorsePowerUnit = 80001,
    kNoTimeAscii = 50030,
    kNoTimeTypographic = 50031,
};

/// By balance index, from all handling to all power.
constexpr int kHorsePowerBalance[] = {50010, 50011, 50013, 50014, 50015};
// Both balance tables need five entries, as the index is clamped to 0 to 4 before use.
constexpr int kTuneBalance[] = {80321, 80322, 80323, 80324, 80325};

/// Code ranges of the class plate, from the novice class down to the best.
struct RankRow {
    int first;
    int last;
    int group;
    bool hasIndex;
};
// The ranges join without overlap from 2 to 47, so a code matches at most one row.
constexpr RankRow kRankRows[] = {
    {47, 47, 0, false}, {38, 46, 1, true}, {29, 37, 2, true}, {20, 28, 3, true}, {11, 19, 4, true}, {2, 10, 5, true},
};

constexpr std::size_t kMaxMessageBytes = 255;
// Printed through %s with data(), which works because the view covers a whole literal with its
// closing null.
constexpr std::string_view kSeparatorLine = " --------------------------------------------------------------\n";

const char* Message(int id) {
    return Sys::MessageDBManager::GetInstance().GetMessageText(id);
}

// Characters outside the table are dropped without notice, so separators such as ' or / must not
// go through here.
std::string ToDigitTexts(std::string_view plain) {
    std::string text;
    for (const char character : plain) {
        const auto digit = std::ranges::find(kDigitTexts, character, &DigitText::character);
        if (digit != std::end(kDigitTexts)) {
            text += Message(digit->messageId);
        }
    }
    return text;
}

std::string Plain(int value, int width) {
    // A width of 3 builds "%03d", so 7 becomes 007; a minus sign counts towards the width.
    if (width < 1) {
        return std::to_string(value);
    }
    return common::FormatMessageText("%0" + std::to_string(width) + "d", {value});
}

Mode::SettingInfo Tuned(int carId, int power, int handling) {
    Mode::SettingInfo setting;
    setting.carId = carId;
    setting.power = power;
    setting.handling = handling;
    setting.CalcHorsePower();
    return setting;
}

}  // namespace

MenuStrUtil::~MenuStrUtil() = default;

std::string MenuStrUtil::FormatNumber(int value, int width) {
    m_text = ToDigitTexts(Plain(value, width));
    return m_text;
}

std::string MenuStrUtil::FormatNumberWithComma(int value) {
    const std::string plain = std::to_string(value);
    // The sign is set apart so that it does not count as a digit: -1234567 has 7 digits and gets
    // commas where 6 and 3 remain, giving -1,234,567, while -123 gets none.
    const std::size_t digitsStart = value < 0 ? 1 : 0;
    std::string grouped = plain.substr(0, digitsStart);
    const std::size_t digits = plain.size() - digitsStart;
    for (std::size_t i = 0; i < digits; ++i) {
        if (i > 0 && (digits - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += plain[digitsStart + i];
    }
    m_text = ToDigitTexts(grouped);
    return m_text;
}

std::string MenuStrUtil::FormatTime(int milliseconds, int style) {
    const bool ascii = (style & 0xFF) != 0;
    if (milliseconds < 0) {
        m_text = common::CutUtf8(Message(ascii ? kNoTimeAscii : kNoTimeTypographic), kMaxMessageBytes);
        return m_text;
    }
    // 83456 gives 83456 / 60000 = 1 minute, 83 - 60 = 23 seconds and a rest of 456, shown as
    // 1'23"456. Minutes do not roll over into hours.
    const int minutes = milliseconds / 60000;
    const std::string minuteText = ToDigitTexts(Plain(minutes, 0));
    const std::string secondText = ToDigitTexts(Plain(milliseconds / 1000 - minutes * 60, 2));
    const std::string thousandthText = ToDigitTexts(Plain(milliseconds % 1000, 3));
    const std::string_view first = ascii ? "'" : "\u2019";
    const std::string_view second = ascii ? "\"" : "\u201D";
    m_text = minuteText;
    m_text.append(first).append(secondText).append(second).append(thousandthText);
    return m_text;
}

std::string MenuStrUtil::FormatDateTime(std::time_t time) {
    std::tm local{};
    Sys::Utility::LocalTime(&time, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    m_text = common::FormatMessageText("%4d/%02d/%02d %02d:%02d", {local.tm_year + 1900, local.tm_mon + 1,
                                                                   local.tm_mday, local.tm_hour, local.tm_min});
    return m_text;
}

std::string MenuStrUtil::FormatDate(std::time_t time) {
    std::tm local{};
    Sys::Utility::LocalTime(&time, &local);
    m_text = common::FormatMessageText("%4d.%02d.%02d", {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    return m_text;
}

std::string MenuStrUtil::FormatHour(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    m_text = common::FormatMessageText("%02d", {local.tm_hour});
    return m_text;
}

MenuStrUtil::RankClass MenuStrUtil::ClassifyRankCode(int levelCode) {
    // Reset first, so that a code outside the table leaves group 6 and index -1. Code 40 falls in
    // 38 to 46 and gives group 1, index 2.
    m_rank = {};
    for (const RankRow& row : kRankRows) {
        if (levelCode >= row.first && levelCode <= row.last) {
            m_rank = {.group = row.group, .index = row.hasIndex ? levelCode - row.first : -1};
        }
    }
    return m_rank;
}

std::string MenuStrUtil::GetHorsePowerString(int carId, int power, int handling) {
    const Mode::SettingInfo setting = Tuned(carId, power, handling);
    if (Mode::GameInfo::GetInstance().IsSpecialCarOrCurrent(carId)) {
        // Gathered in a local string, because each FormatNumber call overwrites m_text.
        std::string text = Message(kSpecialPower);
        text += FormatNumber(power, 0);
        text.append(Message(kSpecialJoin)).append(Message(kSpecialHandling));
        text += FormatNumber(handling, 0);
        m_text = text;
        return m_text;
    }
    std::string text = FormatNumber(setting.horsePower, 0);
    text += Message(kHorsePowerUnit);
    text += Message(kHorsePowerBalance[std::clamp(setting.balance, 0, 4)]);
    m_text = text;
    return m_text;
}

std::string MenuStrUtil::GetTuneBalanceString(int power, int handling) {
    const Mode::SettingInfo setting = Tuned(Mode::kNoCar, power, handling);
    m_text = Message(kTuneBalance[std::clamp(setting.balance, 0, 4)]);
    return m_text;
}

int MenuStrUtil::GetBgmSelectNumber() {
    // The numbers 1 to 5 give 4, 5, 3, 2 and 1; any other number gives 0, and the range test keeps
    // the index inside the table.
    constexpr int kSelectByNumber[] = {0, 4, 5, 3, 2, 1};
    const int number = Mode::GameInfo::GetInstance().GetUserBgmNumber();
    return number >= 1 && number <= 5 ? kSelectByNumber[number] : 0;
}

int MenuStrUtil::GetSeatNumber() {
    constexpr int kSeats = 3;
    const int pcbId = Sys::Setting::GameSetting::GetInstance().Get().mPcbId;
    return pcbId >= 0 && pcbId < kSeats ? pcbId + 1 : 0;
}

void MenuStrUtil::LoadFont(int font) {
    // A load under way swallows further calls, so the font is not requested twice.
    if (m_bFontLoading) {
        return;
    }
    if (font != kMenuFont) {
        Sys::Printf(Sys::kLogWarning, " MenuStrUtil::LoadFont %d !!!!\n", font);
        return;
    }
    // Marked even when the font is already loaded, since ReleaseFont does nothing without this
    // mark.
    m_fontsInUse[kMenuFont] = true;
    if (Sys::Font::IsLoaded(kMenuFont)) {
        m_bFontLoading = false;
        m_bFontLoaded = true;
        return;
    }
    Sys::Printf(Sys::kLogInfo, "%s", kSeparatorLine.data());
    Sys::Printf(Sys::kLogInfo, " MenuStrUtil::LoadFont %d \n", font);
    Sys::Font::Load(kMenuFont);
    m_bFontLoading = true;
    m_bFontLoaded = false;
    m_niFont = kMenuFont;
}

void MenuStrUtil::UpdateFont() {
    if (!m_bFontLoading) {
        return;
    }
    Sys::Font::Update();
    // Runs to the end once per load, in the frame in which loading stops, because the cleared flag
    // turns later calls away.
    if (!Sys::Font::IsLoading(m_niFont)) {
        m_bFontLoaded = true;
        m_bFontLoading = false;
        Sys::Printf(Sys::kLogInfo, " MenuStrUtil::LoadFont success %d \n", m_niFont);
        Sys::Font::SetFont(m_niFont);
    }
}

void MenuStrUtil::ReleaseFont() {
    if (!m_fontsInUse[kMenuFont]) {
        return;
    }
    // A screen that goes while its font loads would otherwise leave the font loaded for good.
    m_fontsInUse[kMenuFont] = false;
    m_bFontLoading = false;
    // True here means that no load is awaited, as at construction, so a screen polling
    // IsFontLoaded is not held up after a release.
    m_bFontLoaded = true;
    Sys::Font::Unload(kMenuFont);
    Sys::Printf(Sys::kLogInfo, " MenuStrUtil::ReleaseFont %d ----------------------------------\n", kMenuFont);
    Sys::Printf(Sys::kLogInfo, "%s", kSeparatorLine.data());
}

}  // namespace Mode
