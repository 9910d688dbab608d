/*
 * Joins the common HUD elements and the mode's console, called the strategy, into one race
 * display. Each frame Update reads the engine's race state, sets what is shown and heard, steps
 * the common elements and then the strategy, and passes a finish through a fade to black. Drawing
 * is queued as callbacks that layer the two. A strategy may be absent, in which case the common
 * elements run alone. Start resets the once-per-race flags, and Terminate releases the elements
 * and their textures.
 */
#include "APP/Layout/Hud/Console/ConsoleManager.h"

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/Race/RaceEffectLink.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Game/Scene/SceneTable.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Console/CommonConsole.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Render.h"
#include "APP/System/Render/Resources.h"
#include "Vorna/vorna.h"

namespace {

/// The count-down starts at 4 s and falls by a frame's time: below this it is in its second frame.
constexpr float kRaceStartCountDown = 3.98f;
constexpr int kModeStateNewChallenger = 4;  ///< The link's ModeState_Vs_NewChallenger.
constexpr int kBeforeRaceTextureBank = 94;
/// The texture banks of the race display, released at its end.
constexpr int kRaceTextureBanks[] = {91, 92, 93, 94, 95, 96, 97, 98, 99};

// SlowDown and StopWait are left out: the race is ending there, but its sounds aren't cut by this
// test.
bool IsFinishedState(rk::ERaceState state) {
    return state == rk::ERaceState::TimeUp || state == rk::ERaceState::Retire || state == rk::ERaceState::Goal ||
           state == rk::ERaceState::Suspend;
}

void SetFireworksSound(int flag) {
    if (RaceEffectLink* effects = RaceEffectLink::Get()) {
        effects->SetFireworksSound(flag != 0);
    }
}

int GetOwnModeState() {
    // Without a link manager the state is 0, which differs from the new-challenger state.
    auto manager = Mode::NetManager::GetInstance();
    return manager != nullptr ? manager->GetModeState() : 0;
}

}  // namespace

ConsoleManager::ConsoleManager() : m_pCommon(std::make_unique<CommonConsole>()) {
    Sys::Printf(Sys::kLogInfo, "ConsoleManager CREATE :: [ ConsoleManager ]\n");
}

ConsoleManager::~ConsoleManager() {
    // Destroys the common elements before the log line, so the line marks the end of the teardown.
    m_pCommon.reset();
    Sys::Printf(Sys::kLogInfo, "ConsoleManager DELETE :: [ ConsoleManager ]\n");
}

void ConsoleManager::Start(int kind, ConsoleStrategyInterface* strategy, int createCommon) {
    m_pStrategy = strategy;
    m_kind = kind;
    // Comes before SetTimeAttack, which does nothing unless this call has left the elements
    // created.
    m_pCommon->InitConsole(kind, createCommon);
    if (m_pStrategy != nullptr) {
        m_pStrategy->InitConsole();
    }
    if (kind == kConsoleTimeAttack) {
        m_pCommon->SetTimeAttack();
    }
    // The race movies' text fields show the play's names, titles and the race's other texts.
    Sys::Flash::SetTextResolver(IsRaceLayoutTextKey, GetRaceLayoutText);
    // From here QueueDraw accepts draws.
    m_started = 1;
    m_phase.Set(0, 0.0f, 0.0f, nullptr);
    // These three flags make the fade, the texture release and the race-start call happen once per
    // Start, also when a story race goes on without Terminate.
    m_fadeStarted = 0;
    m_beforeRaceDeleted = 0;
    m_raceStartCalled = 0;
    SetFireworksSound(0);
}

void ConsoleManager::ApplyRaceStartType() {
    m_pCommon->SetRaceStartType(m_pStrategy != nullptr ? m_pStrategy->GetRaceStartType() : 0);
}

int ConsoleManager::IsLoading() {
    // Both are asked before the results are joined, so the common elements keep loading while the
    // strategy does.
    const int strategy = m_pStrategy != nullptr ? m_pStrategy->IsLoading() : 0;
    const int common = m_pCommon->IsLoading();
    return strategy != 0 || common != 0 ? 1 : 0;
}

void ConsoleManager::GetReadyLayout() {
    Sys::Printf(Sys::kLogInfo, "ConsoleManager::%s Call\n", "GetReadyLayout");
    if (m_pStrategy != nullptr) {
        m_pStrategy->GetReadyLayout();
    }
    QueueUpdateText();
}

void ConsoleManager::SetSoundPermissions(int commonSE, int strategySE, int fireworks) {
    m_pCommon->SetSEEnable(commonSE);
    if (m_pStrategy != nullptr) {
        m_pStrategy->SetSEEnable(strategySE);
    }
    SetFireworksSound(fireworks);
}

void ConsoleManager::SetDisplay(int shown, int race, int finish, int intro, int commonSE, int strategySE,
                                int fireworks) {
    // The common elements have one switch, while the strategy gets separate ones for race, finish
    // and introduction.
    m_pCommon->m_bShown = shown;
    if (m_pStrategy != nullptr) {
        m_pStrategy->SetRaceDisp(race);
        m_pStrategy->SetFinishDisp(finish);
        m_pStrategy->SetIntroDisp(intro);
    }
    SetSoundPermissions(commonSE, strategySE, fireworks);
}

// Compares the race state with the display flags already set and mostly acts on a difference, so
// settings aren't rewritten on each frame. The introduction scene goes first, whatever the race
// state; then come the running race and its end.
void ConsoleManager::SwitchDisplay(int stateValue) {
    const auto state = static_cast<rk::ERaceState>(stateValue);
    const bool racing = state == rk::ERaceState::CountDown || state == rk::ERaceState::Run;
    if (m_startScene == 1) {
        if (m_pStrategy != nullptr && m_pStrategy->IsIntroDisp() == 0) {
            // Battle and target races are the kinds whose console may sound during the
            // introduction.
            const int introSE = m_kind == kConsoleBattle || m_kind == kConsoleTarget ? 1 : 0;
            SetDisplay(0, 1, 0, 1, 0, introSE, 0);
        } else if (IsFinishedState(state)) {
            SetSoundPermissions(0, 0, 0);
        }
        return;
    }
    if (racing) {
        // A hidden common HUD means the race display isn't set up yet. Once shown, it and its
        // sounds are left as they are.
        if (m_pCommon->m_bShown == 0) {
            SetDisplay(1, 1, 0, 0, 1, 1, 1);
        }
        return;
    }
    const int finishShown = m_pStrategy != nullptr ? m_pStrategy->IsFinishDisp() : 0;
    if (finishShown == 0) {
        // StopWait counts as a time-up: the rest time is only read before the race starts, so it stays 0 here.
        const bool timeUp =
            state == rk::ERaceState::SlowDown || state == rk::ERaceState::TimeUp || state == rk::ERaceState::StopWait;
        if (timeUp) {
            // A time-up keeps the common HUD and leaves the finish display off. As the finish flag
            // is still 0, a later state such as Goal can still switch to the finish display below,
            // which hides the common HUD.
            SetDisplay(1, 1, 0, 0, 0, 0, 0);
        } else {
            SetDisplay(0, 1, 1, 0, 0, 0, 0);
        }
    } else if (IsFinishedState(state)) {
        SetSoundPermissions(0, 0, 0);
    }
}

int ConsoleManager::Update() {
    rk::SSeqState state;
    rkGetState(&state);
    if (m_raceStartCalled == 0) {
        rk::SRaceStatus status;
        // If the status can't be read, the call is tried again next frame. At 60 frames a second
        // the count goes 4, 3.983, 3.967, so the second step is the first below the limit.
        if (rkGetRaceStatus(&status) && state.eState == rk::ERaceState::CountDown &&
            status.fCountDown < kRaceStartCountDown) {
            if (m_pStrategy != nullptr) {
                m_pStrategy->RaceStart();
            }
            m_raceStartCalled = 1;
        }
    }
    // Comes before the elements are stepped, so they run with this frame's display settings.
    SwitchDisplay(static_cast<int>(state.eState));
    if (m_kind == kConsoleStory && m_pStrategy != nullptr) {
        m_pStrategy->UpdateEveryFrame();
    }
    // Must precede the common update, which reads it to decide whether a retirement may end the
    // display.
    m_pCommon->m_bStrategyBusy = m_pStrategy != nullptr ? m_pStrategy->IsNotFinishPhase() : 0;
    int result = m_pCommon->Update();
    // A retirement reported by the common elements skips the strategy's update, so the strategy
    // stands still while the screen fades.
    if (result == 0 && m_pStrategy != nullptr) {
        result = m_pStrategy->Update();
    }
    QueueUpdateText();
    return Fade(result);
}

// Delays a nonzero result until the screen is black. The first one starts the fade and returns 0;
// later frames return 0 until the fade ends, then the result unchanged. The caller must therefore
// keep reporting its result: a frame with 0 returns 0, even after the fade has ended.
int ConsoleManager::Fade(int result) {
    if (result == 0) {
        return 0;
    }
    if (m_fadeStarted == 0) {
        // Another fade, such as the mode's own, lets the finish through at once.
        if (!Sys::Fade::IsEnd()) {
            return result;
        }
        Sys::Fade::StartFade(Sys::Fade::kBlackOut);
        m_fadeStarted = 1;
        return 0;
    }
    return Sys::Fade::IsEnd() ? result : 0;
}

void ConsoleManager::DeleteBeforeRaceLayoutInfo() {
    if (m_beforeRaceDeleted != 0) {
        return;
    }
    Sys::Printf(Sys::kLogInfo,
                "@-@-@-@-@-@-@-@-@-@-@ ConsoleManager DeleteBeforeRaceLayoutInfo @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Util::SysTextureReleaseBank(kBeforeRaceTextureBank);
    if (m_pStrategy != nullptr) {
        m_pStrategy->DeleteBeforeRaceLayoutInfo();
    }
    // Start clears this, so the mode can call the method on each race frame at the cost of one
    // test.
    m_beforeRaceDeleted = 1;
    Sys::Printf(Sys::kLogInfo,
                "@-@-@-@-@-@-@-@-@-@-@ ConsoleManager DeleteBeforeRaceLayoutInfo End @-@-@-@-@-@-@-@-@-@-@\n");
}

void ConsoleManager::QueueUpdateText() {
    // The callback runs later in the frame and takes copies of the pointers. Clearing m_pStrategy
    // doesn't affect a draw already queued, so the strategy has to outlive it.
    ConsoleStrategyInterface* strategy = m_pStrategy;
    CommonConsole* common = m_pCommon.get();
    Sys::Render::PushDrawCallback(Game::kSceneText, [strategy, common] {
        common->DrawUpdateText();
        if (strategy != nullptr) {
            strategy->DrawUpdateText();
        }
    });
}

void ConsoleManager::QueueDraw(DrawKind kind) {
    if (m_started == 0) {
        return;
    }
    ConsoleStrategyInterface* strategy = m_pStrategy;
    CommonConsole* common = m_pCommon.get();
    // Layers from bottom to top: the full HUD draws the common front, the strategy's first layer,
    // the common main part and the strategy's second layer. The two step kinds draw one strategy
    // layer each and no common elements.
    Sys::Render::PushDrawCallback(Game::kSceneScreen, [kind, strategy, common] {
        if (kind == kDrawHud) {
            common->DrawFront();
        }
        if (strategy != nullptr && kind != kDrawStep2) {
            strategy->DrawStep1();
        }
        if (kind == kDrawHud) {
            common->DrawMain();
        }
        if (strategy != nullptr && kind != kDrawStep1) {
            strategy->DrawStep2();
        }
    });
}

void ConsoleManager::QueueHud() {
    QueueDraw(kDrawHud);
}

void ConsoleManager::QueueStep1() {
    QueueDraw(kDrawStep1);
}

void ConsoleManager::QueueStep2() {
    QueueDraw(kDrawStep2);
}

void ConsoleManager::Terminate() {
    // Cleared first, so no further HUD draw is queued while the elements go away.
    m_started = 0;
    Sys::Printf(Sys::kLogInfo, "ConsoleManager Terminate :: [ Terminate ] PhaseID:%d\n", m_phase.m_usPhaseID);
    if (m_pStrategy != nullptr) {
        m_pStrategy->Term();
    }
    m_pCommon->Term();
    // Dropped after its Term has run; the object stays with the mode.
    m_pStrategy = nullptr;
    // Released after the elements that show them were told to go. Bank 94 is included, which
    // covers a race that ends before DeleteBeforeRaceLayoutInfo has run.
    for (const int bank : kRaceTextureBanks) {
        Sys::Util::SysTextureReleaseBank(bank);
    }
}

bool ConsoleManager::IsSubViewVisible() const {
    if (GetOwnModeState() == kModeStateNewChallenger) {
        return false;
    }
    if (Game::RaceManager::GetSceneType() != RaceManager::kSceneRace) {
        return false;
    }
    rk::SMeterInfo meter;
    // The picture needs a valid meter record and the view from behind the car.
    if (!rkGetMeterInfo(&meter) || !meter.bValid || static_cast<int>(meter.eView) != 0) {
        return false;
    }
    rk::SPlayResult result;
    // A play result that can be read means the race is over, so the picture goes.
    return !rkGetPlayResult(&result);
}
