/*
 * Builds the name of the meter's movie from two tables, runs that movie, and answers its scripts
 * with native functions that read the race library at the moment of the call. Those functions get
 * no object, so they share the lamp limit and the view with the class through file-level
 * variables: MakeMoviePath sets the limit, Create primes the view, GetView raises the change flag
 * and Draw clears it. The gear display works the other way round: its Update pushes the gear into
 * the movie.
 */
#include "APP/Layout/Hud/RaceLayoutMeter.h"

#include <cstdio>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"
#include "ostrel/Context.h"

namespace {

// The two parts of a movie name. The number tells apart meters that share a name, such as the
// three RX_7 rows 4, 5 and 45.
struct MeterRow {
    int number;
    const char* name;
};

/// The meters of the cars' own, by the race library's car model; any other model shows the first row's default.
struct CarMeterRow {
    int carModel;
    MeterRow meter;
};

constexpr MeterRow kDefaultMeter = {17, "SKYLINE_GT_R"};

// Searched by car model, not indexed, so gaps are allowed: models 57 to 61 have no row and get the
// default meter.
constexpr CarMeterRow kCarMeters[] = {
    {4, {59, "CTR_964"}},
    {5, {60, "RGT_997"}},
    {6, {61, "RK_COUPE"}},
    {7, {6, "RX_8"}},
    {8, {4, "RX_7"}},
    {9, {5, "RX_7"}},
    {10, {7, "EUNOSCOSMO"}},
    {11, {8, "ATENZA"}},
    {12, {9, "ROADSTER"}},
    {13, {45, "RX_7"}},
    {14, {44, "COSMOSPORTS"}},
    {15, {13, "LANCER_EVO8MR"}},
    {16, {11, "LANCER_EVO6"}},
    {17, {10, "LANCER_EVO3"}},
    {18, {15, "GTO"}},
    {19, {14, "LANCER_EVO9"}},
    {20, {12, "LANCER_EVO5"}},
    {21, {16, "LANCER_EVOX"}},
    {22, {46, "STARION"}},
    {23, {17, "SKYLINE_GT_R"}},
    {24, {18, "SKYLINE_GT_R"}},
    {25, {19, "SKYLINE_GT_R"}},
    {26, {26, "FAIRLADY_Z"}},
    {27, {23, "FAIRLADY_Z"}},
    {28, {22, "FAIRLADY_Z"}},
    {29, {21, "FAIRLADY_Z"}},
    {30, {20, "FAIRLADY_Z"}},
    {31, {24, "SILVIA"}},
    {32, {25, "180SX"}},
    {33, {28, "SKYLINE_GT_R"}},
    {34, {27, "SKYLINE_GT_R"}},
    {35, {48, "SKYLINE370GT"}},
    {36, {49, "FUGA"}},
    {37, {30, "IMPREZA_STI_C"}},
    {38, {29, "IMPREZA_STI"}},
    {39, {32, "LEGACY_B4"}},
    {40, {34, "ALCYONE_SVX"}},
    {41, {31, "IMPREZA_STI_F"}},
    {42, {35, "IMPREZA_WRX_STI"}},
    {43, {50, "LEGACY_B4"}},
    {44, {36, "SUPRA_80"}},
    {45, {37, "SUPRA"}},
    {46, {38, "MR_2"}},
    {47, {39, "CHASER"}},
    {48, {43, "ARISTO"}},
    {49, {40, "CELSIOR"}},
    {50, {51, "CROWN"}},
    {51, {54, "SPRINTER_TRUENO"}},
    {52, {52, "CELICA_XX"}},
    {53, {53, "2000GT"}},
    {54, {58, "CAMARO"}},
    {55, {55, "CORVETTE_ZR1"}},
    {56, {57, "CORVETTE_C3"}},
    {62, {33, "R2"}},
    {63, {41, "COROLLA"}},
    {64, {47, "PAJERO_EVO"}},
    {65, {42, "HI_ACE"}},
};

/// The common meters, by the player's meter setting 1 to 4, with the steps of their shift lamp.
struct CommonMeterRow {
    MeterRow meter;
    int lampLimit;
};

// Indexed by the setting minus 1, so the order of the rows is part of their meaning.
constexpr CommonMeterRow kCommonMeters[] = {
    {{63, "RACE_METER"}, 1},
    {{64, "RACE_METER_YELLOW"}, 7},
    {{65, "RACE_METER_RED"}, 7},
    {{62, "SPECIAL_METER"}, 1},
};

// What the movie's functions need; they are plain functions, so these belong to the one meter there is.
int g_lampLimit = 1;
// Raised by GetView when the view differs from the last one seen, cleared by the next Draw of a
// visible meter.
int g_viewChanged = 0;
int g_view = 0;

bool ReadMeter(rk::SMeterInfo& meter) {
    return rkGetMeterInfo(&meter);
}

// Besides answering the script, this is where a change of view is noticed. Without a reading it
// pushes no result and leaves the stored view alone.
void GetView(ostrel::VM& vm) {
    rk::SMeterInfo meter;
    if (!ReadMeter(meter)) {
        return;
    }
    const int view = meter.eView == rk::EView::Third ? 1 : 0;
    if (view != g_view) {
        g_viewChanged = 1;
        g_view = view;
    }
    ostrel::Context::push_result(vm, ostrel::Value(static_cast<ostrel::si32>(view)));
}

void GetSpeedRate(ostrel::VM& vm) {
    rk::SMeterInfo meter;
    if (ReadMeter(meter)) {
        ostrel::Context::push_result(vm, ostrel::Value(meter.fSpeed));
    }
}

void GetTachoRate(ostrel::VM& vm) {
    rk::SMeterInfo meter;
    if (ReadMeter(meter)) {
        ostrel::Context::push_result(vm, ostrel::Value(meter.fTacho));
    }
}

void GetBoostRate(ostrel::VM& vm) {
    rk::SMeterInfo meter;
    if (ReadMeter(meter)) {
        // Maps a boost of -1 to 2 onto 0 to 1: -1 gives 0, 0.5 gives 0.5, 2 gives 1. Values beyond
        // that range are not clamped.
        ostrel::Context::push_result(vm, ostrel::Value((meter.fBoost + 1.0f) / 3.0f));
    }
}

void GetIndicatorLamp(ostrel::VM& vm) {
    rk::SMeterInfo meter;
    if (!ReadMeter(meter)) {
        return;
    }
    // With limit 7, level 9 becomes 7 and level 3 stays 3. Only a lamp at its limit follows the
    // blink and drops to 0 in the off phase; lower steps are lit steadily.
    int lamp = meter.nShiftLampLevel < g_lampLimit ? meter.nShiftLampLevel : g_lampLimit;
    // The full lamp blinks with the race library's blink.
    if (lamp == g_lampLimit && !meter.bShiftLamp) {
        lamp = 0;
    }
    ostrel::Context::push_result(vm, ostrel::Value(static_cast<ostrel::si32>(lamp)));
}

constexpr ostrel::NativeEntry kMeterFunctions[] = {
    {"get_view", GetView},
    {"get_speed_rate", GetSpeedRate},
    {"get_tacho_rate", GetTachoRate},
    {"get_boost_rate", GetBoostRate},
    {"get_indicator_lamp", GetIndicatorLamp},
    {},
};

// The count-down counts as started, so the meter is visible before the cars may go.
bool IsRaceStarted() {
    rk::SSeqState state;
    rkGetState(&state);
    return state.eState == rk::ERaceState::CountDown || state.eState == rk::ERaceState::Run;
}

/// The gearbox of the player's car: 0 has four gears, 3 seven.
int GetPlayerGearType() {
    return getCarGearType(Mode::GameInfo::GetInstance().GetCarID(0));
}

}  // namespace

// Choice 0 takes the car's own meter: model 7 at night gives "RACE/06N_RX_8". Choice 2 by day
// gives "RACE/64D_RACE_METER_YELLOW" and lamp limit 7. Any choice outside 0 to 4 gives the default
// meter with limit 1.
std::string RaceLayoutMeter::MakeMoviePath(int meterChoice, int carModel, bool night) {
    // Reset first, or a limit of 7 from an earlier meter would stay in force for a car's own
    // meter.
    g_lampLimit = 1;
    MeterRow meter = kDefaultMeter;
    if (meterChoice == 0) {
        for (const CarMeterRow& row : kCarMeters) {
            if (row.carModel == carModel) {
                meter = row.meter;
            }
        }
    } else if (meterChoice >= 1 && meterChoice <= static_cast<int>(std::size(kCommonMeters))) {
        meter = kCommonMeters[meterChoice - 1].meter;
        g_lampLimit = kCommonMeters[meterChoice - 1].lampLimit;
    }
    char path[64];
    std::snprintf(path, sizeof path, "RACE/%02d%s_%s", meter.number, night ? "N" : "D", meter.name);
    return path;
}

int RaceLayoutMeter::GetLampLimit() {
    return g_lampLimit;
}

void RaceLayoutMeter::Create() {
    const Mode::GameInfo& info = Mode::GameInfo::GetInstance();
    const std::string path =
        MakeMoviePath(info.GetUserData().setting.meter, info.GetRaceSetting().myCar.eCarType, info.IsNight());
    Sys::Printf(Sys::kLogInfo, "MeterFileName:%s\n", path.c_str());
    m_Flash.SetNames(path);
    m_Flash.Create();
    m_Flash.SetUpdateEnable(true);
    m_Flash.SetDrawEnable(false);
    // Forgets the former movie, so that RegisterFunctions lends the functions to the new one.
    m_pLentTo = nullptr;
    m_bShow = 0;
    g_viewChanged = 0;
    rk::SMeterInfo meter;
    if (ReadMeter(meter)) {
        // Starts from the present view, so that the movie's first get_view is not taken for a
        // change and costs no frame.
        g_view = meter.eView == rk::EView::Third ? 1 : 0;
    }
}

void RaceLayoutMeter::RegisterFunctions() {
    ostrel::Content* const content = m_Flash.GetContent();
    // Content may still be null; UpdateFlash calls this at each step, so the functions are lent as
    // soon as it exists.
    if (content != nullptr && content != m_pLentTo) {
        content->set_object("ostrel", kMeterFunctions);
        m_pLentTo = content;
    }
}

void RaceLayoutMeter::UpdateFlash() {
    RegisterFunctions();
    m_Flash.Update();
}

void RaceLayoutMeter::Update() {
    rk::SRaceStatus status;
    // Runs once per Create. The movie gets its boost flag and an extra step before drawing is
    // enabled, so its first visible frame already has them; the regular step below follows in the
    // same frame.
    if (HasContent() && rkGetRaceStatus(&status) && IsRaceStarted() && m_bShow == 0) {
        RegisterFunctions();
        SetInt("boost_show00", Mode::GameInfo::GetInstance().GetUserData().tuning.power > 0 ? 1 : 0);
        UpdateFlash();
        m_Flash.SetDrawEnable(true);
        m_bShow = 1;
    }
    UpdateFlash();
}

void RaceLayoutMeter::Draw() {
    if (m_bShow == 0) {
        return;
    }
    // Clearing the flag here limits the gap to a single frame.
    if (g_viewChanged != 0) {
        g_viewChanged = 0;
        return;
    }
    m_Flash.Draw();
}

void RaceLayoutGearShift::Create() {
    CreateMovie("RACE/000_CMN_RACE_SHIFT_00");
    m_bShow = 0;
}

void RaceLayoutGearShift::Update() {
    rk::SMeterInfo meter;
    if (HasContent() && rkGetMeterInfo(&meter)) {
        SetGear(meter.nGear);
    }
    UpdateFlash();
}

// Limits only upwards: with gear type 2 the top gear is 6, so 7 is written as 6. A gear type
// outside 0 to 3 is treated as a four-speed box.
void RaceLayoutGearShift::SetGear(int gear) {
    if (!HasContent()) {
        return;
    }
    constexpr int kTopGears[] = {4, 5, 6, 7};
    const int gearType = GetPlayerGearType();
    const int topGear = gearType >= 0 && gearType <= 3 ? kTopGears[gearType] : 4;
    SetInt("get_gear", gear > topGear ? topGear : gear);
    // Gearbox and transmission are written only on the first call after Create. The extra step
    // lets the movie take them in before m_bShow allows Draw.
    if (m_bShow == 0) {
        SetInt("get_shift_base", gearType);
        const auto transmission = Mode::GameInfo::GetInstance().GetRaceSetting().eTransMission;
        SetInt("get_atmt", transmission == rk::ETransmission::MT ? 1 : 0);
        UpdateFlash();
        m_bShow = 1;
    }
}

void RaceLayoutGearShift::Draw() {
    if (m_bShow != 0) {
        m_Flash.Draw();
    }
}
