/*
 * Lets the player put one more level into power or handling, then plays the result on the car. The
 * functions in namespace tuning hold the limits and pick the row of the step table;
 * MenuLayoutTuning shows a tentative step and books it when accepted, leaving the row in the
 * MenuStoryInfo record. MenuLayoutTuningEffect reads that record afterwards, with the settings
 * already raised, so its Build and SetUpCar have to work back to the levels before the step. Its
 * car moves through m_niCarState and m_niDelay, and polling IsCarReady, IsInEnd_PartsChange and
 * IsReleased is what drives those two on.
 */
#include "APP/Layout/Menu/MenuLayoutTuning.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Menu/MenuStoryInfo.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Texture/Texture.h"

namespace {

using Info = MenuStoryInfo;
using Mode::GameInfo;
using Sys::Device::GameInput;

// The stages of tuning: up to 20, up to 30, up to 32, and the most that one side takes in each.
constexpr int kBasicTotal = 20;
constexpr int kPracticeTotal = 30;
constexpr int kBasicSide = 10;
constexpr int kPracticeSide = 20;
constexpr int kTopSide = 22;
constexpr int kAlertLean = 2;  ///< Up to 20, a side may lead by this much.

constexpr int kCar50 = 50;
constexpr int kMenuBank = 92;      ///< The menus' default texture bank.
constexpr int kNoHeaderText = 52;  ///< The header's text frame when the row names none.

constexpr const char* kMotion = "Flash/MOTION/TuningRotationHeight02.MED";
constexpr const char* kCarPicture = "cmn_car_dummy00.tga";
constexpr const char* kPartsPicture = "cmn_dressp_02_01.tga";
constexpr const char* kPartsPack = "sim:data/Flash/MENU_D/B061/TunningParts.qot";

/// The camera's fixed frame by the parts window's icon.
int CameraFrame(int icon) {
    return icon == 4 ? 140 : icon == 5 ? 60 : 20;
}

// Gives a reference, not a copy, so what is read through it follows a level raised later.
// MenuLayoutTuningEffect::Build makes its own copy to work out the earlier figure.
const Mode::SettingInfo& Tuning() {
    return GameInfo::GetInstance().GetUserData().tuning;
}

std::string Digits(int index) {
    return std::to_string(index);
}

}  // namespace

namespace tuning {

// Tells whether `side` can take one more level while `other` stays. Both arguments are the levels
// before the step.
bool CanRaise(int side, int other) {
    const int total = side + other + 1;
    if (total > Info::kMaxTuning) {
        return false;
    }
    // The cap goes by the total after the step, so the step that crosses into a stage already has
    // that stage's wider cap. From 10 and 5 the total is 16 and the cap 10, so 11 is refused; from
    // 10 and 10 the total is 21 and the cap 20, so 11 is allowed.
    const int cap = total > kPracticeTotal ? kTopSide : total > kBasicTotal ? kPracticeSide : kBasicSide;
    return side + 1 <= cap;
}

// Takes the levels with the step already included. Up to level 10 each side has rows of its own,
// chosen by its level alone: power 5 gives row 4. Above 10 both sides share the rows counted by
// the total: 11 and 10 gives row 20 whichever side was raised.
int StepRow(int power, int handling, bool powerMode) {
    if (powerMode) {
        if (power > kBasicSide) {
            return power + handling - 1;
        }
        // The first power level is the one step whose row depends on the car.
        if (power == 1) {
            const int carId = GameInfo::GetInstance().GetUserData().carId;
            if (carId == kCar50) {
                return Info::kCar50FirstStepRow;
            }
            return Info::IsFirstStepSpecial(carId) ? Info::kFlaggedFirstStepRow : 0;
        }
        return power - 1;
    }
    return handling > kBasicSide ? power + handling - 1 : handling + Info::kFirstHandlingRow - 1;
}

// Returns 0 when power leads too far, 1 when handling does and -1 otherwise. The levels include
// the step: 8 and 5 differ by 3 and give 0, while 7 and 5 give -1. Above a total of 20 a lead of
// any size passes.
int IsAlert(int power, int handling) {
    Sys::Printf(Sys::kLogWarning, "MenuLayoutTuning::IsAlert( %d, %d )\n", power, handling);
    if (power + handling <= kBasicTotal && std::abs(power - handling) > kAlertLean) {
        if (power > handling) {
            Sys::Printf(Sys::kLogWarning, "ALERT_POWER\n");
            return 0;
        }
        Sys::Printf(Sys::kLogWarning, "ALERT_HANDLE\n");
        return 1;
    }
    Sys::Printf(Sys::kLogWarning, "ALERT_NONE\n");
    return -1;
}

}  // namespace tuning

// ---- Choosing the step --------------------------------------------------------------------------------------------

const MenuLayoutTuning::Steps::Row MenuLayoutTuning::kStepRows[] = {
    {kStart, &MenuLayoutTuning::ModeStart},
    {kApply, nullptr, &MenuLayoutTuning::ModeApply},
    {kIdle, &MenuLayoutTuning::ModeIdle},
    {kInput, &MenuLayoutTuning::ModeInput},
};

MenuLayoutTuning::MenuLayoutTuning()
    : m_steps(*this, "MenuLayoutTuning", kStepRows, kStart), m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_movie);
}

MenuLayoutTuning::~MenuLayoutTuning() = default;

void MenuLayoutTuning::Create() {
    // The special car is tested first, so a car for which both tests hold gets the special movie.
    const char* name = Info::IsSpecialCar()    ? "MENU_D/B061/B061_08_TUNING02"
                       : Info::IsChangingCar() ? "MENU_D/B061/B061_08_TUNING01"
                                               : "MENU_D/B061/B061_08_TUNING00";
    m_movie.SetNames(name);
    LayoutScreen::Create();
}

void MenuLayoutTuning::Reset() {
    for (const char* name : {"gauge_volume00", "gauge_volume01", "gauge_select00", "gauge_select01", "tuning_select00",
                             "gauge_volume_max00", "alert_select00"}) {
        menu::SetInt(m_movie, name, 0);
    }
    AddMenuLayoutText("tuning_info00", "");
    for (int line = 0; line < Info::kItemLines; ++line) {
        AddMenuLayoutText("tuning_msg00_0" + Digits(line), "");
    }
    // ModeApply raises a level only while the end flag is clear, so without this the next choice
    // would be accepted but not booked.
    SetEnd(false);
}

// The levels passed in already contain the tentative step, and the members keep them that way.
// Nothing reaches the user data before ModeApply.
void MenuLayoutTuning::Show(int power, int handling, bool powerMode) {
    m_niPower = power;
    m_niHandling = handling;
    m_bPowerMode = powerMode;
    menu::SetInt(m_movie, "gauge_select00", powerMode ? 0 : 1);
    menu::SetInt(m_movie, "gauge_select01", powerMode ? 1 : 0);
    menu::SetInt(m_movie, "gauge_volume00", power);
    menu::SetInt(m_movie, "gauge_volume01", handling);
    const int row = tuning::StepRow(power, handling, powerMode);
    char info[128];
    std::snprintf(info, sizeof info, "STEP %d %s", power + handling, Info::GetTuneStepName(row).c_str());
    AddMenuLayoutText("tuning_info00", info);
    int alert = 0;
    const int lean = tuning::IsAlert(power, handling);
    // A warning appears only if the step offered adds to the lead. With power far ahead, a
    // handling step narrows the gap and leaves the alert at 0.
    if (powerMode && lean == 0) {
        alert = 1;
    } else if (!powerMode && lean == 1) {
        alert = 2;
    }
    menu::SetInt(m_movie, "alert_select00", alert);
    menu::SetInt(m_movie, "tuning_select00", Info::GetTuneRow(row)[Info::kWordFrame]);
}

// Offers the first step and fills the texts for both choices. A level must still be free, since
// handling is taken without a test of its own whenever power is refused.
void MenuLayoutTuning::Build() {
    const int power = Tuning().power;
    const int handling = Tuning().handling;
    const int total = power + handling;
    bool powerUp = false;
    // Past 20, power is offered whenever its cap allows. Up to 20 the side that lags is preferred,
    // and power on a tie: 6 and 4 offers handling 5, 5 and 5 offers power 6.
    if (total > kBasicTotal) {
        menu::SetInt(m_movie, "gauge_volume_max00", total > kPracticeTotal ? 2 : total == kPracticeTotal ? 1 : 0);
        powerUp = tuning::CanRaise(power, handling);
    } else if (handling < power) {
        // Handling lags here, so power is offered only when handling cannot rise.
        powerUp = !tuning::CanRaise(handling, power);
    } else {
        powerUp = tuning::CanRaise(power, handling);
    }
    if (powerUp) {
        Show(power + 1, handling, true);
    } else {
        Show(power, handling + 1, false);
    }
    int powerRow = tuning::StepRow(power + 1, handling, true);
    int handlingRow = tuning::StepRow(power, handling + 1, false);
    // At most one of the two alerts can hold: the first needs power to lead by at least 2 already,
    // the second needs the same of handling. At 7 and 5 a power step would make 8 and 5, so the
    // power text gives way to the alert row.
    if (tuning::IsAlert(power + 1, handling) == 0) {
        powerRow = Info::kPowerAlertRow;
    } else if (tuning::IsAlert(power, handling + 1) == 1) {
        handlingRow = Info::kHandlingAlertRow;
    }
    for (int line = 0; line < Info::kItemLines; ++line) {
        AddMenuLayoutText("tuning_msg00_0" + Digits(line), Info::GetTuneItemText(powerRow, line));
        AddMenuLayoutText("tuning_msg01_0" + Digits(line), Info::GetTuneItemText(handlingRow, line));
    }
}

void MenuLayoutTuning::ModeStart() {
    // The step is left unchanged while the movie loads, so it is tried again until the load is
    // done.
    if (IsLoading()) {
        return;
    }
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    Go(kIdle);
}

void MenuLayoutTuning::ModeApply() {
    // The end flag guards the booking: should this step run again before a Reset, no second level
    // is taken.
    if (!IsEnd()) {
        if (m_bPowerMode) {
            Info::TunePowerUp(true);
        } else {
            Info::TuneHandleUp(true);
        }
        // The honor check comes after the raise, so that it can count the new level.
        Mode::HonorProc::CheckTuningHonor();
        // The shown levels include the step, which is what StepRow expects. The effect screen
        // takes its texts, icon, camera frame and new car from this row.
        Info::Get().m_nTuneRow = tuning::StepRow(m_niPower, m_niHandling, m_bPowerMode);
    }
    SetEnd(true);
    Go(kIdle);
}

void MenuLayoutTuning::ModeInput() {
    if (m_pInput == nullptr) {
        return;
    }
    if (m_pInput->IsMenuKey(GameInput::kCursorAccel)) {
        m_movie.PlaySEDecide();
        Go(kApply);
    } else if (m_pInput->IsMenuKey(GameInput::kCursorRight)) {
        // The shown handling includes the tentative step, so 1 is taken off to get back to the
        // real level before power is tested. With real levels 5 and 5 and handling 6 shown, this
        // asks CanRaise(5, 5) and then shows 6 and 5. The left key mirrors it.
        if (!m_bPowerMode && tuning::CanRaise(m_niPower, m_niHandling - 1)) {
            menu::PlayMove();
            Show(m_niPower + 1, m_niHandling - 1, true);
        }
    } else if (m_pInput->IsMenuKey(GameInput::kCursorLeft)) {
        if (m_bPowerMode && tuning::CanRaise(m_niHandling, m_niPower - 1)) {
            menu::PlayMove();
            Show(m_niPower - 1, m_niHandling + 1, false);
        }
    }
}

// ---- Showing the step on the car ----------------------------------------------------------------------------------

const MenuLayoutTuningEffect::Steps::Row MenuLayoutTuningEffect::kStepRows[] = {
    {kStart, &MenuLayoutTuningEffect::ModeStart},
    {kEnd, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::Finish},
    {kIdle, &MenuLayoutTuningEffect::ModeIdle},
    {kCarSetUp, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::SetUpCar},
    {kRelease, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::ReleaseCar},
    {kCarRebuild, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::RebuildCar},
    {kCarSet, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::SetCar},
    {kWait, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::Wait},
    {kCamera, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::StartCamera},
    {kInComplete, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::ModeInComplete},
    {kOutComplete, &MenuLayoutTuningEffect::ModeIdle, &MenuLayoutTuningEffect::OutComplete},
};

MenuLayoutTuningEffect::MenuLayoutTuningEffect()
    : m_steps(*this, "MenuLayoutTuningEffect", kStepRows, kStart), m_pInput(GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_main);
    AddMovie(m_complete);
    AddMovie(m_header);
}

MenuLayoutTuningEffect::~MenuLayoutTuningEffect() = default;

void MenuLayoutTuningEffect::Create() {
    LayoutScreen::Create();
    // A failed load is not fatal: Build then skips the parts picture and the rest of the screen
    // runs on.
    m_bPartsLoaded =
        Sys::Util::SysTextureLoadBankFile(kPartsPack, kPartsBank, kPartsPictures, QO::Texture::kNumberFromFirst) > 0;
    // Loading a bank makes it the default one; the menus' movies load into theirs.
    qoTextureSetDefaultBank(kMenuBank);
    if (!m_bPartsLoaded) {
        Sys::Printf(Sys::kLogWarning, "MenuLayoutTuningEffect: no parts pictures in %s\n", kPartsPack);
    }
}

void MenuLayoutTuningEffect::Remove() {
    // The movies go before the bank, because Build may have put one of the bank's pictures into
    // m_main.
    LayoutScreen::Remove();
    Sys::Util::SysTextureReleaseBank(kPartsBank);
    m_bPartsLoaded = false;
}

void MenuLayoutTuningEffect::OnUpdate() {
    // The car works are updated here only once the car is shown. While it loads, IsCarReady or
    // IsInEnd_PartsChange updates them instead.
    if (m_niCarState == kCarShown) {
        m_carWorks.ClearCameraSet();
        m_carWorks.Update();
        ShowCar();
    }
    // The count runs down to -1, one past zero: a start of 3 gives 2, 1, 0 and -1, so IsCameraEnd
    // answers true after four updates.
    if (m_niCamera >= 0) {
        --m_niCamera;
    }
    m_steps.Run();
}

void MenuLayoutTuningEffect::ShowCar() {
    if (!Game::MenuManager::Exists()) {
        // Without a menu scene no car is drawn, and the screen goes on without one.
        m_main.SetUpdateEnable(true);
        m_main.SetDrawEnable(true);
        return;
    }
    // Each early return below leaves m_main as it is, and OnUpdate tries again on the next frame.
    // SetUpCar hid the movie, so it appears only after the rendered car has replaced its dummy
    // picture.
    const int render = m_carWorks.GetTextureRenderID();
    if (render < 0 || m_main.IsLoading() || !menu::HasContent(m_main)) {
        return;
    }
    const TextureRender* texture = Game::MenuManager::GetTextureRender(render);
    if (texture == nullptr || texture->GetState() != TextureRender::State::Drawn) {
        return;
    }
    if (m_main.SetImage(kCarPicture, texture->GetTexture())) {
        m_main.SetUpdateEnable(true);
        m_main.SetDrawEnable(true);
    }
}

// The completion movie is left out of In, Out and their end tests; ModeInComplete brings it in
// separately.
void MenuLayoutTuningEffect::In() {
    m_main.In();
    m_header.In();
}

void MenuLayoutTuningEffect::Out() {
    m_main.Out();
    m_header.Out();
}

bool MenuLayoutTuningEffect::IsInEnd() const {
    return m_main.IsInEnd() && m_header.IsInEnd();
}

bool MenuLayoutTuningEffect::IsOutEnd() const {
    return m_main.IsOutEnd() && m_header.IsOutEnd();
}

// Reads the movie's variable anew at each call. Any value other than 1 counts as not reached, as
// in the next two tests.
bool MenuLayoutTuningEffect::IsFlashOut() const {
    return m_main.GetInt("get_scene_flag_flash_out") == 1;
}

bool MenuLayoutTuningEffect::IsPowerHandlingUp() const {
    return m_main.GetInt("power_handling_up_flag") == 1;
}

bool MenuLayoutTuningEffect::IsTuningFinish() const {
    return m_main.GetInt("tunning_finish_flag") == 1;
}

bool MenuLayoutTuningEffect::IsCameraEnd() {
    if (m_niCamera < 0) {
        m_niCamera = -1;
        return true;
    }
    return false;
}

// Hides the movie that shows the car's texture and starts the delay; the car itself is removed by
// IsReleased once the delay has run out. Leaving kCarShown also stops OnUpdate from drawing it
// again.
void MenuLayoutTuningEffect::ReleaseCar() {
    m_main.SetUpdateEnable(false);
    m_main.SetDrawEnable(false);
    m_niCarState = kCarRemoved;
    m_niDelay = kCarDelayFrames;
}

void MenuLayoutTuningEffect::SetCar() {
    menu::SetInt(m_main, "car_set_state00", 1);
}

void MenuLayoutTuningEffect::Wait() {
    menu::SetInt(m_main, "get_scene_flag_wait", 1);
}

void MenuLayoutTuningEffect::StartCamera() {
    m_niCamera = kCameraFrames;
    // The -1 replaces the fixed frame that SetUpCar chose for the part's icon.
    m_carWorks.SetMotionFrame(-1);
}

void MenuLayoutTuningEffect::ModeStart() {
    if (IsLoading()) {
        return;
    }
    for (FlashCommonInOut* movie : {&m_main, &m_complete, &m_header}) {
        movie->SetUpdateEnable(true);
        movie->SetDrawEnable(true);
    }
    Go(kIdle);
}

void MenuLayoutTuningEffect::Reset() {
    for (const char* name : {"parts_select00", "icon_close_txt00", "window_txt00", "pre_power_txt00", "cur_power_txt00",
                             "tunning_title_txt00", "car_set_state00", "gauge_volume00", "step_txt00",
                             "get_scene_flag_wait", "car_motion_flag", "power_select00"}) {
        menu::SetInt(m_main, name, 0);
    }
    for (int line = 0; line < Info::kPartLines; ++line) {
        AddMenuLayoutText("b0609_txt0" + Digits(line), "");
    }
    menu::SetInt(m_complete, "tunning_comp_select00", 0);
    menu::SetInt(m_complete, "power_select00", 0);
    for (const char* name : {"title_txt00", "header_color00", "step_txt00", "menu_txt00", "power_select00"}) {
        menu::SetInt(m_header, name, 0);
    }
    SetEnd(false);
}

// Needs ModeApply to have run: the record must name the step taken, and the settings must already
// contain it.
void MenuLayoutTuningEffect::Build() {
    const Info::Record& record = Info::Get();
    const Info::TuneRow& row = Info::GetTuneRow(record.m_nTuneRow);
    const bool powerStep = record.m_bPowerUp != 0;
    const bool special = Info::IsSpecialCar();
    const Mode::SettingInfo& now = Tuning();
    const int total = now.GetTotal();

    menu::SetInt(m_header, "title_txt00", powerStep ? 0 : 1);
    menu::SetInt(m_header, "header_color00", 1);
    // The frames count from zero, so a total of 13 selects frame 12.
    menu::SetInt(m_header, "step_txt00", total - 1);
    const int header = row[Info::kWordHeaderText];
    menu::SetInt(m_header, "menu_txt00", header >= 0 ? header : kNoHeaderText);
    menu::SetInt(m_header, "power_select00", special ? 1 : 0);

    // A special car shows its tuning total instead of horse power: at a total of 13 the figures
    // are 12 and 13.
    if (special) {
        m_niBefore = total - 1;
        m_niAfter = total;
    } else {
        // The play state works the horse power out as soon as a level rises, so the figure before the step is that of
        // the level before it.
        Mode::SettingInfo before = now;
        // After a handling step the power level was the same before, so the copy needs no change
        // for the earlier figure.
        if (powerStep) {
            before.power = record.m_nPowerBefore;
        }
        before.CalcHorsePower();
        m_niBefore = before.horsePower;
        // The new figure is worked out in the user data first and then read through a fresh call.
        Info::RecalcHorsePower();
        m_niAfter = Tuning().horsePower;
    }
    menu::SetInt(m_main, "pre_power_txt00", m_niBefore);
    menu::SetInt(m_main, "cur_power_txt00", m_niAfter);
    menu::SetInt(m_main, "tunning_title_txt00", special || powerStep ? 0 : 1);
    menu::SetInt(m_main, "window_txt00", 2);
    for (int line = 0; line < Info::kPartLines; ++line) {
        AddMenuLayoutText("b0609_txt0" + Digits(line), Info::GetTunePartText(record.m_nTuneRow, line));
    }
    int icon = row[Info::kWordIcon];
    // Icon 7 in the table stands for the car's drive type: type 2 becomes icon 1, type 1 becomes
    // icon 2, and the rest icon 0.
    if (icon == 7) {
        const int drive = Info::GetCarDriveType();
        icon = drive == 2 ? 1 : drive == 1 ? 2 : 0;
    }
    menu::SetInt(m_main, "icon_close_txt00", icon);
    menu::SetInt(m_main, "parts_select00", 0);
    // A negative picture number in the row means that the step has no picture. Others count from
    // kPartsPictures, the number at which Create loaded the pack.
    if (m_bPartsLoaded && menu::HasContent(m_main) && row[Info::kWordPicture] >= 0) {
        m_main.SetImage(kPartsPicture, kPartsPictures + static_cast<std::uint32_t>(row[Info::kWordPicture]));
    }
    menu::SetInt(m_main, "step_txt00", 0);
    menu::SetInt(m_main, "car_motion_flag", 0);
    menu::SetInt(m_main, "power_select00", special ? 1 : 0);
    menu::SetInt(m_main, "gauge_volume00", now.handling);
}

// Starts from a copy of the race car in slot 0 and replaces just the model and the two levels, so
// the car's other parts stay as the player has them and the stored car is not touched.
CarDispManager::MenuCarCreateParam MenuLayoutTuningEffect::CarParam(int carId, int power, int handling) const {
    k529::protobuf::Car car = GameInfo::GetInstance().GetRaceCarInfo(0).car;
    car.set_visual_model(static_cast<std::uint32_t>(carId));
    car.set_tune_power(static_cast<std::uint32_t>(power));
    car.set_tune_handling(static_cast<std::uint32_t>(handling));
    CarDispManager::MenuCarCreateParam param;
    param.setParamProCarIfAny(&car, false);
    return param;
}

// Puts up the car as it was before the step, so that the change can be seen. It ends hidden and
// loading, and IsCarReady has to be polled from then on.
void MenuLayoutTuningEffect::SetUpCar() {
    const Info::Record& record = Info::Get();
    const Mode::SettingInfo& now = Tuning();
    const bool powerStep = record.m_bPowerUp != 0;
    // The side that was raised takes its level from the record, the other its present one.
    const CarDispManager::MenuCarCreateParam param =
        CarParam(GameInfo::GetInstance().GetCarID(0), powerStep ? record.m_nPowerBefore : now.power,
                 powerStep ? now.handling : record.m_nHandleBefore);
    m_carWorks.Reset();
    m_carWorks.SetMotion(kMotion, Mode::MenuCarUtilEx::kFollowMode);
    m_carWorks.SetMotionFrame(CameraFrame(Info::GetTuneRow(record.m_nTuneRow)[Info::kWordIcon]));
    m_carWorks.SetCar(0, 0, &param);
    m_carWorks.SetRenderIndex(0);
    m_niDelay = kCarDelayFrames;
    m_main.SetUpdateEnable(false);
    m_main.SetDrawEnable(false);
    m_niCarState = kCarLoading;
}

// Advances the loading as well as reporting it, so it is meant to be called once a frame. After
// the load, a delay of 3 gives four more false answers before the car counts as shown. In other
// states it merely answers whether the car is shown.
bool MenuLayoutTuningEffect::IsCarReady() {
    if (m_niCarState != kCarLoading && m_niCarState != kCarDelay) {
        return m_niCarState == kCarShown;
    }
    m_carWorks.Update();
    // Without a menu scene the load is not waited for, and only the delay runs.
    if (Game::MenuManager::Exists() && m_carWorks.IsLoading()) {
        return false;
    }
    if (m_niDelay >= 0) {
        m_niCarState = kCarDelay;
        --m_niDelay;
        return false;
    }
    m_niCarState = kCarShown;
    return true;
}

// Gives the same car its new levels. A changing car goes on to kCarChange, where
// IsInEnd_PartsChange may swap it for another model; other cars are finished here.
void MenuLayoutTuningEffect::RebuildCar() {
    if (Info::IsSpecialCar()) {
        return;
    }
    const Mode::SettingInfo& now = Tuning();
    m_newCar = CarParam(GameInfo::GetInstance().GetCarID(0), now.power, now.handling);
    m_carWorks.ChangeCar(0, &m_newCar);
    m_niCarState = Info::IsChangingCar() ? kCarChange : kCarShown;
}

int MenuLayoutTuningEffect::NewCarOf(int carId, int tableCar) {
    // No change at this step, for every changing car.
    if (tableCar < 0) {
        return -1;
    }
    // Car 58 and cars 82 to 85 follow a line of their own: table cars 78 to 81 become 82 to 85,
    // and 57 to 77 become 58. So car 83 with table car 80 gets 84, while car 60 gets 80 itself.
    // For table cars 57 to 81 the result stays within this line, so later steps are mapped the
    // same way.
    if (carId != 58 && (carId < 82 || carId > 85)) {
        return tableCar;
    }
    if (tableCar >= 78 && tableCar <= 81) {
        return tableCar + 4;
    }
    return tableCar >= 57 && tableCar <= 77 ? 58 : tableCar;
}

// Swaps the car model one state per call and returns true when nothing is left to do. The path is
// change, removed, create, loading, delay, shown. The delay is counted here down to 0, not to -1
// as in IsCarReady.
bool MenuLayoutTuningEffect::IsInEnd_PartsChange() {
    if (m_niDelay > 0) {
        --m_niDelay;
    }
    const int carId = GameInfo::GetInstance().GetUserData().carId;
    const int newCar =
        Info::IsChangingCar() ? NewCarOf(carId, Info::GetTuneRow(Info::Get().m_nTuneRow)[Info::kWordNewCar]) : -1;
    // A car that does not change, or a step without a new car, is finished at once.
    if (newCar < 0) {
        m_niCarState = kCarShown;
        return true;
    }
    CarDispManager* display = CarDispManager::GetInstance();
    switch (m_niCarState) {
    case kCarChange:
        // The old car is removed only after the display has stopped drawing it. With no display
        // there is nothing to wait for.
        if (display == nullptr || display->IsMenuCarNoDraw(0)) {
            if (display != nullptr) {
                display->MenuCar_Remove(0);
            }
            m_niCarState = kCarRemoved;
            m_niDelay = kCarDelayFrames;
        }
        return false;
    case kCarRemoved:
        if (m_niDelay == 0) {
            m_niCarState = kCarCreate;
        }
        return false;
    case kCarCreate: {
        const Mode::SettingInfo& now = Tuning();
        m_newCar = CarParam(newCar, now.power, now.handling);
        // The works create the car in menu car slot 0 on their next update.
        m_carWorks.SetCar(0, 0, &m_newCar);
        const Mode::RaceCarInfo slot = GameInfo::GetInstance().GetRaceCarInfo(0);
        // Stores the new model with the aero and wheel values read from the race car in slot 0;
        // the wheel is reduced to whether there is one.
        Info::SetCarID(newCar, static_cast<int>(slot.car.aero()), slot.car.wheel() != 0);
        m_niCarState = kCarLoading;
        return false;
    }
    case kCarLoading:
        // OnUpdate leaves the works alone in this state, so the load would not proceed without
        // this call.
        m_carWorks.Update();
        if (display == nullptr || !display->IsLoading()) {
            m_niDelay = kCarDelayFrames;
            m_niCarState = kCarDelay;
        }
        return false;
    case kCarDelay:
        if (m_niDelay == 0) {
            m_niCarState = kCarShown;
        }
        return false;
    default:
        Sys::Printf(Sys::kLogInfo, "MenuLayoutTuningEffect::IsInEnd_PartsChange() \teCAR_STATE_CREATE_DRAW\n");
        return true;
    }
}

// To be polled after ReleaseCar in place of IsInEnd_PartsChange, which also acts on kCarRemoved
// and could go on to create a new car. The delay runs down to -1 before the cars are taken away,
// with m_main hidden meanwhile.
bool MenuLayoutTuningEffect::IsReleased() {
    if (m_niDelay >= 0) {
        --m_niDelay;
        return false;
    }
    // The works take their own texture render with their cars.
    m_carWorks.RemoveCars();
    m_niCarState = kCarNone;
    return true;
}

void MenuLayoutTuningEffect::ModeInComplete() {
    // The totals that end a stage choose the picture: 20 gives 1, 30 gives 2, and the maximum
    // gives 3, or 4 for a changing car.
    switch (Info::GetTuneComplete()) {
    case kPracticeTotal:
        menu::SetInt(m_complete, "tunning_comp_select00", 2);
        break;
    case Info::kMaxTuning:
        menu::SetInt(m_complete, "tunning_comp_select00", Info::IsChangingCar() ? 4 : 3);
        break;
    case kBasicTotal:
        menu::SetInt(m_complete, "tunning_comp_select00", 1);
        break;
    // Any other total is only logged: the picture number stays as it was, 0 after a Reset, and the
    // movie still comes in below.
    default:
        Sys::Printf(Sys::kLogWarning, " MenuLayoutTuningEffect::Mode_InComplete() \tno complete....\n");
        break;
    }
    menu::SetInt(m_complete, "power_select00", Info::IsSpecialCar() ? 1 : 0);
    m_complete.In();
}
