/*
 * Creates, steps, draws and removes the HUD elements shared by the race modes. The manager calls
 * InitConsole first, which settles m_bNoCreate; when that is set, loading, updating, drawing and
 * removal do nothing. Update reports a retirement decided by the wrong-way element, and also
 * watches for a high-speed pass through one spot of the course. Drawing is split in two so that
 * the mode's console can be layered between, with the meter going into one half or the other by
 * the player's view.
 */
#include "APP/Layout/Hud/Console/CommonConsole.h"

#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Layout/Hud/Console/ConsoleStrategyInterface.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

namespace {

// The high-speed spot of the course, for a title.
constexpr int kSpeedSpotArea = 53;
constexpr float kSpeedSpotStart = 1744000.0f;  ///< Millimetres into the area.
constexpr float kSpeedSpotEnd = 1854000.0f;
constexpr float kSpeedSpotSpeed = 270.0f;  ///< km/h.

rk::ERaceState GetRaceState() {
    rk::SSeqState state;
    rkGetState(&state);
    return state.eState;
}

// Suspend counts as well as Run: in both, the elements of the earlier start are taken to exist
// already.
bool IsResumed(rk::ERaceState state) {
    return state == rk::ERaceState::Run || state == rk::ERaceState::Suspend;
}

bool IsRaceView() {
    return Game::RaceManager::GetSceneType() == RaceManager::kSceneRace;
}

}  // namespace

int CommonConsole::GetPlayerView() {
    rk::SMeterInfo meter;
    // Other view values than 1 fold to 0, so callers need to handle just two views.
    if (!rkGetMeterInfo(&meter)) {
        return 1;
    }
    return static_cast<int>(meter.eView) == 1 ? 1 : 0;
}

void CommonConsole::InitConsole(int kind, int create) {
    m_kind = kind;
    const rk::ERaceState state = GetRaceState();
    m_bNoCreate = create == 0 ? 1 : 0;
    Sys::Printf(Sys::kLogInfoD, "CommonConsole::%s bNoneCreate:%d ePlayState:%d\n", "InitConsole", m_bNoCreate,
                static_cast<int>(state));
    if (IsResumed(state)) {
        // Cleared even if the caller passed 0 for create, since the kept elements would otherwise
        // be neither updated nor drawn.
        m_bNoCreate = 0;
    } else if (m_bNoCreate == 0) {
        m_meter.Create();
        m_gearShift.Create();
        m_gearShift.UpdateFlash();
        m_reverseGuid.Create();
        m_reverseGuid.UpdateFlash();
        m_raceStart.Create();
        m_raceStart.UpdateFlash();
        m_raceBasic.Create();
        m_raceBasic.UpdateFlash();
        m_beforeFinish.Create();
        m_beforeFinish.UpdateFlash();
    }
    // Also reset for a resumed race, so that the manager sees the HUD as hidden and applies its
    // display and sound settings again.
    m_bShown = 0;
    m_bStrategyBusy = 0;
    m_bRetireHonourDone = 0;
}

int CommonConsole::IsLoading() {
    if (IsResumed(GetRaceState()) || m_bNoCreate != 0) {
        return 0;
    }
    // Stepping comes before the questions, so all six advance even though the loop below stops at
    // the first one that still loads.
    m_meter.UpdateFlash();
    m_raceBasic.UpdateFlash();
    m_gearShift.UpdateFlash();
    m_reverseGuid.UpdateFlash();
    m_raceStart.UpdateFlash();
    m_beforeFinish.UpdateFlash();

    struct Step {
        bool loading;
        const char* doneText;  ///< Filled in with the operation's name.
    };
    const Step steps[] = {
        {m_meter.IsLoading(), "@--, CommonConsole::%s Loading... Meter ok. \n"},
        {m_raceBasic.IsLoading(), "@--, CommonConsole::%s Loading... RaceBasic ok. \n"},
        {m_gearShift.IsLoading(), "@--, CommonConsole::%s Loading... GearShift ok. \n"},
        {m_reverseGuid.IsLoading(), "@--, CommonConsole::%s Loading... ReverseGuid ok. \n"},
        {m_raceStart.IsLoading(), "@--, CommonConsole::%s Loading... RaceStart ok. \n"},
        {m_beforeFinish.IsLoading(), "@--, CommonConsole::%s Loading... BeforeFinish ok. \n"},
    };
    // The log names the elements up to the first that still loads. If the last line is RaceBasic,
    // GearShift is the one being waited for.
    for (const Step& step : steps) {
        if (step.loading) {
            return 1;
        }
        Sys::Printf(Sys::kLogInfoD, step.doneText, "IsLoading");
    }
    return 0;
}

void CommonConsole::CheckSpeedSpot() {
    if (GetRaceState() != rk::ERaceState::Run) {
        return;
    }
    rk::SPlayerArea area;
    rk::SMeterInfo meter;
    // The stretch is 110 m long, both ends included, and exactly 270 km/h is enough. The meter is
    // read only inside it. The flag is set again on each frame that qualifies.
    if (rkGetPlayerArea(&area) && area.eAreaId == kSpeedSpotArea && area.fAZ >= kSpeedSpotStart &&
        area.fAZ <= kSpeedSpotEnd && rkGetMeterInfo(&meter) && meter.fSpeed >= kSpeedSpotSpeed) {
        Mode::HonorProc::SetSpeedSpotFlag();
    }
}

int CommonConsole::Update() {
    if (m_bNoCreate != 0) {
        return 0;
    }
    m_meter.Update();
    m_gearShift.Update();
    m_reverseGuid.Update();
    m_raceStart.Update();
    m_raceBasic.Update();
    m_beforeFinish.Update();
    CheckSpeedSpot();
    // The manager sets m_bStrategyBusy before this call. While it is nonzero a decided retirement
    // is held back, so the mode's console can reach its finish phase first.
    if (m_reverseGuid.IsRetireDecided() && m_bStrategyBusy == 0) {
        // The result stays 1 on later frames during the fade, but the honours must be checked
        // once. The target race's own check goes before the retire check.
        if (m_bRetireHonourDone == 0) {
            if (m_kind == kConsoleTarget) {
                Mode::HonorProc::CheckTargetHonor();
            }
            Mode::HonorProc::CheckRetireHonor();
            m_bRetireHonourDone = 1;
        }
        return 1;
    }
    return 0;
}

void CommonConsole::DrawFront() {
    if (m_bNoCreate != 0 || !IsRaceView()) {
        return;
    }
    // Paired with DrawMain, which takes the other view, so the meter is drawn once per frame.
    if (m_bShown != 0 && GetPlayerView() == 0) {
        m_meter.Draw();
    }
}

void CommonConsole::DrawMain() {
    if (m_bNoCreate != 0 || !IsRaceView() || m_bShown == 0) {
        return;
    }
    if (GetPlayerView() == 1) {
        m_meter.Draw();
    }
    m_raceBasic.Draw();
    m_gearShift.Draw();
    m_reverseGuid.Draw();
    m_raceStart.Draw();
    m_beforeFinish.Draw();
}

void CommonConsole::DrawUpdateText() {
    if (m_bShown != 0) {
        m_raceBasic.DrawText();
    }
}

void CommonConsole::Term() {
    if (m_bNoCreate != 0) {
        return;
    }
    const auto remove = [](auto& element) {
        // An element already being removed is left alone, so a second Term doesn't remove it
        // twice.
        if (!element.IsRemoving()) {
            element.Remove();
            element.UpdateFlash();
        }
    };
    // Reverse order of creation.
    remove(m_beforeFinish);
    remove(m_raceBasic);
    remove(m_raceStart);
    remove(m_reverseGuid);
    remove(m_gearShift);
    remove(m_meter);
}

void CommonConsole::SetSEEnable(int flag) {
    if (m_bNoCreate != 0) {
        return;
    }
    // The meter and the gear display take no sound flag.
    m_reverseGuid.SetSEEnable(flag != 0);
    m_raceStart.SetSEEnable(flag != 0);
    m_raceBasic.SetSEEnable(flag != 0);
    m_beforeFinish.SetSEEnable(flag != 0);
}

void CommonConsole::SetTimeAttack() {
    // Relies on m_bNoCreate, so it has to follow InitConsole.
    if (m_bNoCreate != 0) {
        return;
    }
    m_raceBasic.m_bStop = 1;
    m_beforeFinish.m_bStop = 1;
}

void CommonConsole::SetRaceStartType(int type) {
    if (m_bNoCreate == 0) {
        m_raceStart.SetShiftMessage(type);
    }
}
