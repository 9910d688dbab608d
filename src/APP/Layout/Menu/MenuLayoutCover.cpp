/*
 * Keeps one header and one footer movie on show by switching draw states and writing numbers into
 * movie variables, and composes a line of text that sets credits against a price. In the cover,
 * the stored header index and footer flags decide which movies later calls reach, so SetHeaderType
 * and SetFooterType come before the setters, In and Out. The credit part is a chain of steps, one
 * call per update: wait for loading, refresh the text until a stop is requested, then report the
 * end.
 */
#include "APP/Layout/Menu/MenuLayoutCover.h"

#include <algorithm>
#include <cstdio>

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/System/Log/Log.h"
#include "common/Text.h"

namespace {

constexpr const char* kFooterNames[] = {"COM/CMN_FOOTER00", "COM/CMN_FOOTER01"};
constexpr const char* kHeaderNames[] = {"COM/CMN_HEADER00", "COM/CMN_HEADER01", "COM/CMN_HEADER02", "COM/CMN_HEADER03"};
// SetFooterKey writes all four slots, zeros included, so a short set overwrites what a longer one
// left behind.
constexpr const char* kKeyVariables[] = {"key_select00", "key_select01", "key_select02", "key_select03"};

/// Keys whose button is the VIEW or the VS button, which blink while they are offered.
constexpr int kViewKeys[] = {5, 9, 11, 12, 23};
constexpr int kVsKeys[] = {8, 10, 15};

constexpr int kPlayerHeader = 1;
constexpr int kSubTextHeader = 3;

constexpr int kCreditTextEntry = 1;

}  // namespace

// Indexed by the set number given to SetFooterKey. Unused slots are 0, and the width class follows
// the number of keys: 0 for up to one, 1 for two, 2 for three or four. Set 9 has four keys and so
// is class 2.
const std::array<MenuLayoutCover::KeySet, MenuLayoutCover::kKeySetCount> MenuLayoutCover::kKeySets = {{
    {{0, 0, 0, 0}, 0},  {{1, 2, 0, 0}, 1},    {{1, 2, 0, 0}, 1},    {{1, 3, 2, 0}, 2},   {{2, 0, 0, 0}, 0},
    {{1, 11, 2, 0}, 2}, {{1, 12, 2, 0}, 2},   {{9, 7, 0, 0}, 1},    {{9, 7, 8, 0}, 2},   {{9, 7, 10, 1}, 2},
    {{1, 12, 2, 0}, 2}, {{1, 16, 17, 18}, 2}, {{13, 0, 0, 0}, 0},   {{20, 2, 0, 0}, 1},  {{19, 0, 0, 0}, 0},
    {{7, 0, 0, 0}, 0},  {{1, 2, 6, 0}, 2},    {{1, 21, 17, 18}, 2}, {{22, 23, 0, 0}, 1},
}};

// ---- Cover --------------------------------------------------------------------------------------------------------

MenuLayoutCover::MenuLayoutCover() {
    for (int footer = 0; footer < kFooterCount; ++footer) {
        m_footers[footer].SetNames(kFooterNames[footer]);
    }
    for (int header = 0; header < kHeaderCount; ++header) {
        m_headers[header].SetNames(kHeaderNames[header]);
    }
    AddMovies(m_footers);
    AddMovies(m_headers);
}

void MenuLayoutCover::Create() {
    CreateMovies(false);
    for (FlashCommonCmnLayout& footer : m_footers) {
        footer.SetDrawEnable(true);
    }
}

// An index outside 0 to 3, such as -1, turns all headers off. CurrentHeader then gives null, so
// the header setters do nothing.
void MenuLayoutCover::SetHeaderType(int header) {
    m_niHeader = header;
    for (int index = 0; index < kHeaderCount; ++index) {
        m_headers[index].SetDrawEnable(index == header);
    }
}

void MenuLayoutCover::In() {
    // SetFooterType only stores its flag, so the draw states are switched here, before the chosen
    // footer is played in.
    if (m_bFooterShown) {
        m_footers[m_bFooterType ? 1 : 0].SetDrawEnable(true);
        m_footers[m_bFooterType ? 0 : 1].SetDrawEnable(false);
        CurrentFooter().In();
    }
    if (FlashCommonCmnLayout* header = CurrentHeader()) {
        header->In();
    }
}

void MenuLayoutCover::Out() {
    // ApplyLamps only switches blinking on, so it has to be ended here, even when the footer is
    // hidden.
    LedManager::SetViewLampBlink(false);
    LedManager::SetVsLampBlink(false);
    if (m_bFooterShown) {
        m_footers[m_bFooterType ? 0 : 1].SetDrawEnable(false);
        for (FlashCommonCmnLayout& footer : m_footers) {
            footer.Out();
        }
    }
    if (FlashCommonCmnLayout* header = CurrentHeader()) {
        header->Out();
    }
}

// Parts not in use count as finished: with the footer hidden and no valid header the answer is
// true, so a waiting screen is not held up.
bool MenuLayoutCover::IsInEnd() const {
    if (m_bFooterShown && !CurrentFooter().IsInEnd()) {
        return false;
    }
    return !IsHeader(m_niHeader) || m_headers[m_niHeader].IsInEnd();
}

bool MenuLayoutCover::IsOutEnd() const {
    if (m_bFooterShown && !CurrentFooter().IsOutEnd()) {
        return false;
    }
    return !IsHeader(m_niHeader) || m_headers[m_niHeader].IsOutEnd();
}

void MenuLayoutCover::SetTitle(int title) {
    if (FlashCommonCmnLayout* header = CurrentHeader()) {
        menu::SetInt(*header, "title_txt00", title);
    }
}

void MenuLayoutCover::SetHeaderColor(int color) {
    FlashCommonCmnLayout* header = CurrentHeader();
    // Without content nothing changes, the remembered colour included, so a later SetFooterKey
    // with -1 still uses the earlier one.
    if (header != nullptr && menu::HasContent(*header)) {
        m_niHeaderColor = color;
        menu::SetInt(*header, "header_color00", color);
    }
}

void MenuLayoutCover::SetTimeCountdown(int count) {
    if (FlashCommonCmnLayout* header = CurrentHeader()) {
        menu::SetInt(*header, "time_countdown00", count);
    }
}

void MenuLayoutCover::SetSubInfo(int info, int icon) {
    if (FlashCommonCmnLayout* header = CurrentHeader()) {
        menu::SetInt(*header, "sub_info00", info);
        menu::SetInt(*header, "sub_icon00", icon);
    }
}

void MenuLayoutCover::ApplyLamps(const KeySet& set) {
    // The span lets one lambda test both key lists despite their different lengths. Empty slots
    // never match, as 0 is in neither list. Set 8 holds 9 and 8, so both lamps blink; set 1 holds
    // 1 and 2 and starts neither.
    const auto has = [&](std::span<const int> keys) {
        return std::ranges::any_of(set.keys, [&](int key) { return std::ranges::find(keys, key) != keys.end(); });
    };
    if (has(kViewKeys)) {
        LedManager::SetViewLampBlink(true);
    }
    if (has(kVsKeys)) {
        LedManager::SetVsLampBlink(true);
    }
}

// A colour passed in is applied to the footer and header but not stored, so m_niHeaderColor keeps
// its value for the next call with -1.
void MenuLayoutCover::SetFooterKey(int set, int color) {
    if (color == -1) {
        color = m_niHeaderColor;
    }
    FlashCommonCmnLayout& footer = CurrentFooter();
    if (menu::HasContent(footer)) {
        if (set < 0 || set >= kKeySetCount) {
            return;
        }
        const KeySet& keys = kKeySets[set];
        ApplyLamps(keys);
        for (int key = 0; key < 4; ++key) {
            menu::SetInt(footer, kKeyVariables[key], keys.keys[key]);
        }
        // Packs two values into one number: width classes run from 0 to 2, so a step of 3 per
        // colour keeps the combinations apart. Class 2 with colour 1 gives 5, class 0 with colour
        // 2 gives 6.
        menu::SetInt(footer, "footer_color00", keys.widthClass + 3 * color);
        if (FlashCommonCmnLayout* header = CurrentHeader(); header != nullptr && menu::HasContent(*header)) {
            menu::SetInt(*header, "header_color00", color);
        }
    }
    ShowCurrentFooter();
    // Must follow ShowCurrentFooter, which sets m_bFooterShown; in the reverse order set 0 would
    // bring the footer back.
    if (set == 0) {
        CurrentFooter().SetDrawEnable(false);
        m_bFooterShown = false;
    }
}

void MenuLayoutCover::ShowCurrentFooter() {
    m_footers[m_bFooterType ? 1 : 0].SetDrawEnable(true);
    m_footers[m_bFooterType ? 0 : 1].SetDrawEnable(false);
    m_bFooterShown = true;
}

void MenuLayoutCover::SetUserInfo(int set) {
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    const Mode::UserData& user = game.GetUserData();
    const int color = menu::GetGameModeColor();
    // Caught before SetFooterKey because the key table has no row for -1.
    if (set == kHideFooter) {
        CurrentFooter().SetDrawEnable(false);
        m_bFooterShown = false;
    } else {
        SetFooterKey(set, color);
    }
    AddMenuLayoutText("user_name00", user.name.c_str());
    AddMenuLayoutText("user_class00", user.classInfo.mClassName.c_str());
    SetMenuLayoutTextList(user.titles.current.code, "user_shogo00", "user_shogo00_00", "user_shogo00_01");

    Mode::MenuStrUtil strings;
    // Addresses the player header directly, so it is filled in even while another header is
    // current.
    if (FlashCommonCmnLayout& header = m_headers[kPlayerHeader]; menu::HasContent(header)) {
        menu::SetInt(header, "header_color00", color);
        const Mode::MenuStrUtil::RankClass rank = strings.ClassifyRankCode(user.classInfo.mClassID);
        menu::SetInt(header, "class_select00", rank.group);
        menu::SetInt(header, "class_select01", rank.index);
    }
    AddMenuLayoutText("user_spec00", strings.GetHorsePowerString(user.carId, user.tuning.power, user.tuning.handling));
}

// Resets the flags but not the draw states or the lamps: footer 0 is switched on by the next In,
// and blinking ends in Out.
void MenuLayoutCover::Reset() {
    m_niHeaderColor = 0;
    m_bFooterShown = true;
    m_bHeaderLock = false;
    m_bFooterType = false;
    for (FlashCommonCmnLayout& footer : m_footers) {
        footer.ResetInOutNow();
    }
    for (FlashCommonCmnLayout& header : m_headers) {
        header.ResetInOutNow();
    }
    for (int header = 0; header < kHeaderCount; ++header) {
        menu::SetInt(m_headers[header], "time_countdown00", ScriptCommonMenu::kNoCountdown);
        menu::SetInt(m_headers[header], "sub_info00", 0);
        menu::SetInt(m_headers[header], "sub_icon00", 0);
    }
    menu::SetString(m_headers[kSubTextHeader], "sub_txt00", " ");
}

// ---- Credit -------------------------------------------------------------------------------------------------------

MenuLayoutCredit::MenuLayoutCredit() {
    AddMovie(m_movie);
}

// Free play takes precedence over the kind and shows no numbers. Otherwise the kind picks the
// price, and kGame or an unknown kind keeps gameCost.
std::string MenuLayoutCredit::ComposeText(int kind) {
    const Mode::CreditRecord& credits = Mode::GameInfo::GetInstance().GetEventSetting();
    if (credits.freePlay) {
        return menu::Message(50034);
    }
    int needed = credits.gameCost;
    switch (kind) {
    case kContinue:
        needed = credits.continueCost;
        break;
    case kCard:
        needed = credits.cardCost;
        break;
    case kCourseCharge:
        needed = credits.fullCourseCost;
        break;
    default:
        break;
    }
    char numbers[2][16];
    // Padding and cap keep counts from 0 upwards at two digits: 150 credits against a price of 3
    // show as 99 and 03.
    std::snprintf(numbers[0], sizeof numbers[0], "%02d", std::min(credits.GetCredit(), kShownMax));
    std::snprintf(numbers[1], sizeof numbers[1], "%02d", std::min(needed, kShownMax));
    const std::string text = std::string(menu::Message(50035)) + " " + numbers[0] + menu::Message(50036) + numbers[1];
    return std::string(common::CutUtf8(text, kMaxTextBytes));
}

void MenuLayoutCredit::Compose() {
    std::string text = ComposeText(m_niKind);
    // Runs on each update of the main phase, so the comparison avoids rewriting an unchanged text.
    if (text != m_text) {
        m_text = std::move(text);
        SetStrMenuLayoutText(kCreditTextEntry, m_text);
    }
}

void MenuLayoutCredit::Create() {
    m_movie.SetNames("COM/CMN_CREDIT00", kDummyLayoutName);
    LayoutScreen::Create();
    m_text.clear();
    Compose();
}

void MenuLayoutCredit::SetKind(int kind) {
    m_niKind = kind;
    // An empty m_text differs from any line with numbers, so the next Compose writes the text for
    // the new kind.
    m_text.clear();
}

void MenuLayoutCredit::ModeInit() {
    if (m_movie.IsLoading()) {
        return;
    }
    m_movie.SetUpdateEnable(true);
    Sys::Printf(Sys::kLogInfoD, "  MenuLayoutCredit::　init end 　\n");
    m_pStep = &MenuLayoutCredit::ModeMain;
}

// Moves one phase per call, so after a stop request is seen, SetEnd follows two updates later. The
// phase set by Hold has no case here: the text freezes and a stop request is not looked at.
void MenuLayoutCredit::ModeMain() {
    switch (m_niSubState) {
    case menu::kPhaseIn:
        m_niSubState = menu::kPhaseMain;
        break;
    case menu::kPhaseMain:
        Compose();
        if (m_bStopRequest) {
            m_niSubState = menu::kPhaseOut;
        }
        break;
    case menu::kPhaseOut:
        m_niSubState = menu::kPhaseIn;
        m_pStep = &MenuLayoutCredit::ModeEnd;
        break;
    default:
        break;
    }
}

void MenuLayoutCredit::ModeEnd() {
    // m_pStep stays on this step, so later updates come back here; the check keeps the log to one
    // line.
    if (!IsEnd()) {
        Sys::Printf(Sys::kLogInfoD, "  MenuLayoutCredit:: END \n");
    }
    SetEnd(true);
}
