/*
 * Lets the player shift tune points between power and handling beside a picture of the car and the
 * chosen course, and wraps that screen in a flow with a cover and a countdown. Each class keeps a
 * pointer to its current step and runs that step once per update: the first waits for loading, the
 * later ones follow the animations, and the last sets the end flag. The tune values live in
 * GameInfo, not here; the movies only get copies of them. After loading, the car setting rests in
 * an idle step until its owner calls Start, while StartIn fills in the course and begins the
 * in-animation.
 */
#include "APP/Layout/Menu/MenuLayoutCarSetting.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/System/Log/Log.h"

namespace {

using Mode::GameInfo;
using Sys::Device::GameInput;

constexpr const char* kMotion = "Flash/MOTION/TuningRotationHeight02.MED";
constexpr int kRenderIndex = 0;

/// Courses above this one number their icons differently.
constexpr int kLastPairedCourse = 7;

}  // namespace

// ---- Car setting --------------------------------------------------------------------------------------------------

MenuLayoutCarSetting::MenuLayoutCarSetting() : m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_movie);
}

MenuLayoutCarSetting::~MenuLayoutCarSetting() = default;

// Up to course 7 two courses share an icon, so 6 and 7 both give 3. Above that each course has its
// own: 8 gives 4 and 9 gives 5, so the icon numbers go on without a gap.
int MenuLayoutCarSetting::CourseIcon(int course) {
    return course > kLastPairedCourse ? course - 4 : course / 2;
}

int MenuLayoutCarSetting::GetGameInfoVal(int kind) {
    const GameInfo& game = GameInfo::GetInstance();
    const Mode::SettingInfo& tuning = game.GetUserData().tuning;
    switch (kind) {
    case kTunePower:
        return tuning.power;
    case kTuneHandling:
        return tuning.handling;
    case kTuneTotal:
        return tuning.GetTotal();
    case kCourseIcon:
        return CourseIcon(game.GetCourseID());
    case kCourseSelect:
        return 1;
    case kHorsePower:
        return tuning.horsePower;
    case kCornering:
        return tuning.balance;
    case kOver30:
        return tuning.IsTotalOver30() ? 1 : 0;
    case kOver20:
        return tuning.IsTotalOver20() ? 1 : 0;
    default:
        Sys::Printf(Sys::kLogWarningD, "warning: GetGameInfoVal %d is no exists.  \n", kind);
        return -1;
    }
}

// Changes a copy of the tune settings and hands it to SetClassInfo. An unknown kind changes no
// value, but the copy is still stored after the warning.
void MenuLayoutCarSetting::SetGameInfoVal(int kind, int value) {
    GameInfo& game = GameInfo::GetInstance();
    Mode::SettingInfo tuning = game.GetUserData().tuning;
    if (kind == kTunePower) {
        tuning.power = value;
    } else if (kind == kTuneHandling) {
        tuning.handling = value;
    } else {
        Sys::Printf(Sys::kLogWarningD, "warning: SetGameInfoVal %d is no exists. no data set \n", kind);
    }
    game.SetClassInfo(tuning);
}

void MenuLayoutCarSetting::Create() {
    // Sampled once per Create, so both gauges keep the same limit while points move between them.
    m_bWideGauge = GetGameInfoVal(kOver30) != 0;
    m_movie.SetNames("MENU_D/B021/B021_02_SETTING00");
    m_movie.GetLoader().SetBank(menu::kBankSelect);
    LayoutScreen::Create();
    m_carWorks.Reset();
    m_carWorks.SetMotion(kMotion, 0);
    m_carWorks.SetMotionFrame(kMotionFrame);
    m_carWorks.SetRenderIndex(kRenderIndex);
    m_carWorks.SetLayoutTarget(&m_movie, kCarPicture);
    menu::SetPlayerCar(m_carWorks);
}

// The course values are written before In, so that the animation starts with them in place. This
// does not leave the idle step: the owner must also call Start before ModeMain watches the
// animation and reads the wheel.
void MenuLayoutCarSetting::StartIn() {
    const GameInfo& game = GameInfo::GetInstance();
    menu::SetInt(m_movie, "course_icon_select00", GetGameInfoVal(kCourseIcon));
    const Mode::TimeAttackCourseText text = GameInfo::GetTimeAttackCourseText(game.GetCourseID());
    AddMenuLayoutText("course_name00", text.courseName);
    AddMenuLayoutText("ramp_name00", text.sectionName);
    m_movie.In();
    m_niSubState = menu::kPhaseIn;
}

void MenuLayoutCarSetting::Remove() {
    LayoutScreen::Remove();
    m_carWorks.RemoveCars();
}

void MenuLayoutCarSetting::OnUpdate() {
    // The car is updated apart from m_pStep, so it keeps moving while the movie loads and while
    // the screen idles.
    m_carWorks.Update();
    (this->*m_pStep)();
}

// Only the volume that is shown is clamped; the stored value stays as it is. A power of 23 shows
// as 20 on the normal scale and as 23 on the wide one, and a negative value shows as 0.
void MenuLayoutCarSetting::WriteGauges() {
    const int limit = m_bWideGauge ? kWideGaugeMax : kGaugeMax;
    menu::SetInt(m_movie, "gauge_volume00", std::clamp(GetGameInfoVal(kTunePower), 0, limit));
    menu::SetInt(m_movie, "gauge_volume01", std::clamp(GetGameInfoVal(kTuneHandling), 0, limit));
}

void MenuLayoutCarSetting::WriteValues() {
    WriteGauges();
    menu::SetInt(m_movie, "power_select00", 0);
    menu::SetInt(m_movie, "power_num00", GetGameInfoVal(kHorsePower));
    menu::SetInt(m_movie, "cornering_select00", GetGameInfoVal(kCornering));
}

// Tries again each frame until the movie has loaded, then turns it on and writes the first values.
// Start replaces the current step whatever it is, so calling it before this has finished would
// skip the setup.
void MenuLayoutCarSetting::ModeInit() {
    if (m_movie.IsLoading()) {
        return;
    }
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    // Storing them back has the play state work out the horse power and the cornering class.
    SetGameInfoVal(kTunePower, GetGameInfoVal(kTunePower));
    SetGameInfoVal(kTuneHandling, GetGameInfoVal(kTuneHandling));
    menu::SetInt(m_movie, "key_select00", kKeyRight);
    menu::SetInt(m_movie, "course_select00", 1);
    // The same pair that ModeMain writes for a move to the right, to agree with kKeyRight above.
    menu::SetInt(m_movie, "gauge_select00", 0);
    menu::SetInt(m_movie, "gauge_select01", 1);
    WriteValues();
    Sys::Printf(Sys::kLogInfoD, "  MenuLayoutCarSetting::　init end 　\n");
    m_pStep = &MenuLayoutCarSetting::ModeIdle;
}

void MenuLayoutCarSetting::ModeMain() {
    switch (m_niSubState) {
    case menu::kPhaseIn:
        if (m_movie.IsInEnd()) {
            m_niSubState = menu::kPhaseMain;
        }
        break;
    case menu::kPhaseMain: {
        if (m_pInput == nullptr) {
            break;
        }
        GameInfo& game = GameInfo::GetInstance();
        const std::uint32_t repeat = m_pInput->GetCursorRepeat();
        int key = kKeyNone;
        bool moved = false;
        // Left is tested first and wins if both directions are set. When the play state reports no
        // move, neither the values nor the movie change, but key is still set, so the pedal is not
        // looked at in that frame.
        if ((repeat & GameInput::kCursorLeft) != 0) {
            key = kKeyLeft;
            moved = game.HandlingUp(false);
        } else if ((repeat & GameInput::kCursorRight) != 0) {
            key = kKeyRight;
            moved = game.PowerUp(false);
        }
        if (moved) {
            SetGameInfoVal(kTunePower, GetGameInfoVal(kTunePower));
            SetGameInfoVal(kTuneHandling, GetGameInfoVal(kTuneHandling));
            // The movie gets one update with no key before the real one is written. Without it, a
            // second move in the same direction would write the value that is already there, and
            // the movie would see no change.
            menu::SetInt(m_movie, "key_select00", kKeyNone);
            m_movie.Update();
            menu::SetInt(m_movie, "key_select00", key);
            WriteValues();
            menu::SetInt(m_movie, "gauge_select00", key == kKeyLeft ? 1 : 0);
            menu::SetInt(m_movie, "gauge_select01", key == kKeyLeft ? 0 : 1);
        } else if (key == kKeyNone && m_pInput->IsCursorPedal1Trigger()) {
            m_movie.Out();
            m_niSubState = menu::kPhaseOut;
        }
        break;
    }
    case menu::kPhaseOut:
        if (m_movie.IsOutEnd()) {
            m_niSubState = menu::kPhaseIn;
            Sys::Printf(Sys::kLogInfoD, "  MenuLayoutCarSetting:: END \n");
            m_pStep = &MenuLayoutCarSetting::ModeEnd;
        }
        break;
    default:
        break;
    }
}

void MenuLayoutCarSetting::ModeEnd() {
    SetEnd(true);
}

// ---- Course map ---------------------------------------------------------------------------------------------------

void MenuLayoutCourse::Create() {
    m_movie.SetNames("MENU_D/B021/B021_02_SETTING_MAP00");
    m_movie.GetLoader().SetBank(menu::kBankSelect);
    LayoutScreen::Create();
}

void MenuLayoutCourse::SetSel(int value) {
    menu::SetInt(m_movie, layout::kSelection, value);
}

int MenuLayoutCourse::GetSel(bool none) {
    return none ? -1 : GameInfo::GetInstance().GetCourseID();
}

void MenuLayoutCourse::ModeInit() {
    if (m_movie.IsLoading()) {
        return;
    }
    // Only updating is turned on here; drawing is left to the owner, unlike in the car setting.
    m_movie.SetUpdateEnable(true);
    SetSel(GameInfo::GetInstance().GetCourseID());
    Sys::Printf(Sys::kLogInfoD, "  MenuLayoutCourse::　init end 　\n");
    m_pStep = &MenuLayoutCourse::ModeMain;
}

void MenuLayoutCourse::ModeMain() {
    if (m_niSubState == menu::kPhaseIn) {
        m_niSubState = menu::kPhaseMain;
    } else if (m_niSubState == menu::kPhaseOut) {
        m_niSubState = menu::kPhaseIn;
        m_pStep = &MenuLayoutCourse::ModeEnd;
    }
}

void MenuLayoutCourse::ModeEnd() {
    if (!IsEnd()) {
        Sys::Printf(Sys::kLogInfoD, "  MenuLayoutCourse:: END \n");
    }
    SetEnd(true);
}

// ---- Car setting flow ---------------------------------------------------------------------------------------------

MenuCarSettingMode::MenuCarSettingMode() : m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_background);
    AddPart(m_carSetting);
    AddPart(m_cover);
}

MenuCarSettingMode::~MenuCarSettingMode() = default;

void MenuCarSettingMode::Create() {
    CreateMovies(true);
    // The count is set here but runs down only in the main phase of ModeMain, so loading and the
    // in-animation take no time from the player.
    m_countdown.Start(kCountdown);
    m_cover.SetTimeCountdown(kCountdown);
    m_cover.SetFooterKey(kKeySet, -1);
}

// The background movie comes first, then the car setting, and the cover last, so that the title
// and the countdown lie on top.
void MenuCarSettingMode::Draw() {
    LayoutScreen::Draw();
    m_carSetting.Draw();
    m_cover.Draw();
}

// A null function is allowed and skips that call. Otherwise it runs after the title and the colour
// are set, so what it changes on the cover is not overwritten by them.
void MenuCarSettingMode::SetHeader(int color, int title, void (MenuLayoutCover::*function)(int), int argument,
                                   std::uint16_t count) {
    m_cover.SetTitle(title);
    m_cover.SetHeaderColor(color);
    if (function != nullptr) {
        (m_cover.*function)(argument);
    }
    m_countdown.Start(count);
    m_cover.SetTimeCountdown(count);
}

void MenuCarSettingMode::ModeInit() {
    // The base class is named on purpose: this class's own IsLoading returns false at once, and
    // asking it would start the animations before the movies are there.
    if (LayoutScreen::IsLoading()) {
        return;
    }
    m_cover.In();
    m_carSetting.GetMovie().In();
    Sys::Printf(Sys::kLogInfoD, "CarSetting IN");
    Sys::Printf(Sys::kLogInfoD, "  MenuCarSettingMode::　init end 　\n");
    m_niSubState = menu::kPhaseIn;
    m_pStep = &MenuCarSettingMode::ModeMain;
}

void MenuCarSettingMode::ModeMain() {
    switch (m_niSubState) {
    case menu::kPhaseIn:
        if (m_cover.IsInEnd()) {
            m_niSubState = menu::kPhaseMain;
        }
        break;
    case menu::kPhaseMain: {
        m_countdown.Update();
        m_cover.SetTimeCountdown(m_countdown.GetCount());
        // Without an input device this is 0, so the countdown alone ends the screen.
        const std::uint32_t repeat = m_pInput != nullptr ? m_pInput->GetCursorRepeat() : 0;
        if (m_countdown.IsTimeUp() || (repeat & GameInput::kCursorAccel) != 0) {
            m_cover.Out();
            m_carSetting.GetMovie().Out();
            Sys::Printf(Sys::kLogInfoD, "CarSetting OUT");
            m_niSubState = menu::kPhaseOut;
        } else if ((repeat & GameInput::kCursorLeft) != 0) {
            Sys::Printf(Sys::kLogInfoD, "left\n");
        } else if ((repeat & GameInput::kCursorRight) != 0) {
            Sys::Printf(Sys::kLogInfoD, "right\n");
        }
        break;
    }
    case menu::kPhaseOut:
        // Both animations were started in the same frame but need not be equally long, so the flow
        // waits for the later one.
        if (m_cover.IsOutEnd() && m_carSetting.IsOutEnd()) {
            m_niSubState = menu::kPhaseIn;
            m_pStep = &MenuCarSettingMode::ModeEnd;
        }
        break;
    default:
        break;
    }
}

void MenuCarSettingMode::ModeEnd() {
    // This step runs again on further updates after the end, so the check keeps the log to one
    // line.
    if (!IsEnd()) {
        Sys::Printf(Sys::kLogInfoD, "  MenuCarSettingMode:: END \n");
    }
    SetEnd(true);
}
