#include "APP/Mode/Race/RaceDisplay.h"

#include "APP/Game/Race/RaceManager.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/System/Log/Log.h"
#include "Vorna/vorna.h"

namespace Mode {
namespace {

RaceDisplayMaker& GetMaker() {
    static RaceDisplayMaker maker;
    return maker;
}

/// The count-down starts at 4 s; below this it is in its second frame.
constexpr float kRaceStartCountDown = 3.98f;

class PlainLoadingScreen final : public RaceLoadingScreen {
public:
    void Create() override { m_niInOut = kHidden; }
    void Remove() override { m_niInOut = kHidden; }
    void Update() override {}
    void Draw() override {}
    bool IsLoading() override { return false; }
    void In() override {
        Sys::Fade::StartFade(Sys::Fade::kBlackIn);
        m_niInOut = kShown;
    }
    void Out() override { m_niInOut = kHidden; }
    void SetLoadEnd() override {}
    int GetSceneInOut() override { return m_niInOut; }

private:
    int m_niInOut = kHidden;
};

class PlainIntruderGuide final : public RaceIntruderGuide {
public:
    void Reset() override {}
    void Update() override {}
    void Close() override {}
    void ResetVersusMessage() override {}
};

/// Starts the engine sounds with the count-down, and finishes with the race library's race, after a fade to black.
class PlainConsole final : public RaceConsole {
public:
    void Start() override {
        m_bRaceStarted = false;
        m_bFadeStarted = false;
    }
    void ApplyRaceStartType() override {}
    bool IsLoading() override { return false; }
    void GetReadyLayout() override {}

    bool Update() override {
        rk::SSeqState state;
        rkGetState(&state);
        if (rk::SRaceStatus status; !m_bRaceStarted && rkGetRaceStatus(&status) &&
                                    state.eState == rk::ERaceState::CountDown &&
                                    status.fCountDown < kRaceStartCountDown) {
            Game::RaceManager::RaceSoundStart(false);
            m_bRaceStarted = true;
        }
        if (!IsOver(state.eState)) {
            return false;
        }
        if (!m_bFadeStarted) {
            if (!Sys::Fade::IsEnd()) {
                return true;
            }
            Sys::Fade::StartFade(Sys::Fade::kBlackOut);
            m_bFadeStarted = true;
            return false;
        }
        return Sys::Fade::IsEnd();
    }

    void DeleteBeforeRaceLayoutInfo() override {}
    void QueueUpdateText() override {}
    void QueueHud() override {}
    void QueueStep1() override {}
    void QueueStep2() override {}
    void Terminate() override {}
    bool IsSubViewVisible() override { return false; }
    void SetStartScene(bool) override {}
    void SetSpecialFinish(bool) override {}

private:
    static bool IsOver(rk::ERaceState state) {
        using enum rk::ERaceState;
        return state == Retire || state == TimeUp || state == Goal || state == Defeat || state == Suspend;
    }

    bool m_bRaceStarted = false;
    bool m_bFadeStarted = false;
};

}  // namespace

void InstallRaceDisplays(RaceDisplayMaker maker) {
    GetMaker() = std::move(maker);
}

RaceDisplayParts MakeRaceDisplay(RaceConsoleKind kind) {
    RaceDisplayParts parts;
    if (GetMaker()) {
        parts = GetMaker()(kind);
    }
    if (!parts.loading && kind != kRaceConsoleStory) {
        Sys::Printf(Sys::kLogError, "Race display: this build has no loading screen for console %d\n", kind);
        parts.loading = std::make_unique<PlainLoadingScreen>();
    }
    if (!parts.guide) {
        parts.guide = std::make_unique<PlainIntruderGuide>();
    }
    if (!parts.console) {
        Sys::Printf(Sys::kLogError,
                    "Race display: this build has no race console %d; the race shows no HUD and ends with the race\n",
                    kind);
        parts.console = std::make_unique<PlainConsole>();
    }
    return parts;
}

}  // namespace Mode
