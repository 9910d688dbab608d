#include "APP/Mode/Debug/Dalvers/MiniGameDalvers.h"

#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Mode/Menu/Common/ScriptHost.h"

namespace Mode {
namespace {

constexpr MiniGameDalvers::Parameter kStartParameters[] = {
    {0, 0, 3, "whole_1st_select00"},
    {0, 0, MiniGameDalvers::kCourseCount - 1, "select_course00"},
};

/// The widths of zones 3, 2 and 1 on each course.
struct PrizeZones {
    int zone3;
    int zone2;
    int zone1;
};
constexpr PrizeZones kPrizeZones[MiniGameDalvers::kCourseCount] = {
    {184, 152, 72},  {144, 120, 120}, {352, 32, 32},  {168, 64, 176},
    {112, 112, 112}, {184, 184, 56},  {112, 208, 80}, {256, 40, 112},
};

constexpr const char* kPlateStates[] = {"n_plate_st00", "n_plate_st01", "n_plate_st02", "n_plate_st03"};
constexpr const char* kCarStop = "car_stop00";

}  // namespace

MiniGameDalvers::MiniGameDalvers() = default;

MiniGameDalvers::~MiniGameDalvers() {
    term();
}

void MiniGameDalvers::init() {
    m_selector.SetItems({"Aria", "Course", "START"});
    m_parameters = {kStartParameters[0], kStartParameters[1]};
    m_niHold = 0;
    m_niBrakePoint = kNoBrakePoint;
    m_bBrake = false;
    m_eState = kStateCreate;
}

void MiniGameDalvers::term() {
    if (!m_movie.IsRemoving()) {
        m_movie.Remove();
    }
    LayoutLayerMgr::GetInstance().Clear();
}

ModeId MiniGameDalvers::ctrl() {
    return Step(m_input.Read());
}

void MiniGameDalvers::draw() {
    if (m_eState >= kStateIntro && m_eState <= kStateReplay) {
        ScriptHost::QueueLayerDraw(false);
        m_movie.DrawUpdateText();
    }
}

void MiniGameDalvers::ApplyParameters() {
    m_bBrake = false;
    for (const Parameter& parameter : m_parameters) {
        m_movie.SetVariable(parameter.variable, ostrel::Value(parameter.value));
    }
    const PrizeZones& zones = kPrizeZones[m_parameters[kItemCourse].value];
    m_movie.SetVariable("prize_zone03", ostrel::Value(zones.zone3));
    m_movie.SetVariable("prize_zone02", ostrel::Value(zones.zone2));
    m_movie.SetVariable("prize_zone01", ostrel::Value(zones.zone1));
    m_movie.SetVariable("before_brake_point", ostrel::Value(m_niBrakePoint));
    m_movie.SetVariable(kCarStop, ostrel::Value(0));
    for (const char* plate : kPlateStates) {
        m_movie.SetVariable(plate, ostrel::Value(0));
    }
}

void MiniGameDalvers::EditValue(Selector_Dalvers::Code code) {
    const int item = m_selector.GetCursor();
    const bool raise = code == Selector_Dalvers::kCodeRaise;
    if (item == kItemStart || (!raise && code != Selector_Dalvers::kCodeLower)) {
        if (item != kItemStart) {
            m_niHold = 0;
        }
        return;
    }
    Parameter& parameter = m_parameters[item];
    if (raise ? parameter.value >= parameter.upper : parameter.value <= parameter.lower) {
        return;  // Nothing to change: the counter stays.
    }
    // At once when the key goes down, then every eighth frame while it is held.
    if (++m_niHold % kHoldPeriod == 1) {
        parameter.value += raise ? 1 : -1;
    }
}

void MiniGameDalvers::Leave() {
    m_eState = kStateLeaving;
    if (!m_movie.IsRemoving()) {
        m_movie.Remove();
    }
    m_movie.SetUpdateEnable(false);
    m_movie.SetDrawEnable(false);
}

ModeId MiniGameDalvers::Step(const PadWords& words) {
    const Selector_Dalvers::Code code = m_selector.Update(words);
    const bool startChosen = code == Selector_Dalvers::kCodeDecide && m_selector.GetCursor() == kItemStart;
    if ((code == Selector_Dalvers::kCodeExit && m_eState > kStateLoading) || m_eState == kStateLeaving) {
        Leave();
        return kModeDebugMenu;
    }
    switch (m_eState) {
    case kStateCreate:
        m_movie.SetNames(m_moviePath);
        m_movie.Create();
        m_movie.SetUpdateEnable(true);
        m_movie.SetDrawEnable(true);
        LayoutLayerMgr::GetInstance().Clear();
        LayoutLayerMgr::GetInstance().Regist([this] { m_movie.Draw(); }, LayoutLayerMgr::kUser2);
        m_eState = kStateLoading;
        break;
    case kStateLoading:
        if (!m_movie.IsLoading() && m_movie.IsCreated()) {
            m_selector.SetCursorEnabled(true);
            m_niHold = 0;
            m_eState = kStateSettings;
        }
        break;
    case kStateSettings:
    case kStateResult:
        if (startChosen) {
            m_selector.SetCursorEnabled(false);
            ApplyParameters();
            if (m_eState == kStateSettings) {
                m_movie.In();
                m_eState = kStateIntro;
            } else {
                m_movie.Out();
                m_eState = kStateReplay;
            }
        } else {
            EditValue(code);
        }
        break;
    case kStateIntro:
        if (m_movie.IsInEnd() && m_movie.GetInt("flg_Anime") == kAnimeRolling) {
            m_eState = kStateRun;
        }
        break;
    case kStateRun:
        if (m_movie.GetInt("flg_Anime") == kAnimeResult) {
            m_selector.SetCursorEnabled(true);
            m_niBrakePoint = m_movie.GetInt("get_brake_point");
            m_eState = kStateResult;
        } else if (m_movie.GetInt("enable_brake") == 1) {
            const bool braking = code == Selector_Dalvers::kCodeBack;
            if (braking && !m_bBrake) {
                m_bBrake = true;
                m_movie.SetVariable(kCarStop, ostrel::Value(1));
            } else if (!braking && m_bBrake) {
                m_bBrake = false;
                m_movie.SetVariable(kCarStop, ostrel::Value(0));
            }
        }
        break;
    case kStateReplay:
        if (m_movie.IsOutEnd()) {
            m_niHold = 0;
            ApplyParameters();
            m_movie.In();
            m_eState = kStateIntro;
        }
        break;
    default:
        break;
    }
    m_movie.Update();
    return kModeNone;
}

}  // namespace Mode
