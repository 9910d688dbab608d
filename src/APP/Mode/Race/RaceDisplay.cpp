#include "APP/Mode/Race/RaceDisplay.h"

#include "APP/Game/Race/RaceManager.h"
#include "APP/Layout/Hud/Screens/RaceCourseLoading.h"
#include "APP/Layout/Hud/Screens/RaceStoryLoading.h"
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

/// The loading screens of the race HUD.
template <class Screen>
class CourseLoadingScreen final : public RaceLoadingScreen {
public:
    void Create() override { m_screen.Create(); }
    void Remove() override { m_screen.Remove(); }
    void Update() override { m_screen.UpdateFlash(); }
    void Draw() override { m_screen.Draw(); }
    bool IsLoading() override { return m_screen.IsLoading(); }
    void In() override { m_screen.In(); }
    void Out() override { m_screen.Out(); }
    void SetLoadEnd() override { m_screen.SetLoadWait(); }
    int GetSceneInOut() override { return m_screen.GetInOutState(); }

private:
    Screen m_screen;
};

std::unique_ptr<RaceLoadingScreen> MakeLoadingScreen(RaceConsoleKind kind) {
    switch (kind) {
    case kRaceConsoleTimeAttack:
        return std::make_unique<CourseLoadingScreen<RaceLayoutTimeAttackLoading>>();
    case kRaceConsoleBattle:
        return std::make_unique<CourseLoadingScreen<RaceLayoutBattleLoading>>();
    case kRaceConsoleTarget:
        return std::make_unique<CourseLoadingScreen<RaceLayoutTargetLoading>>();
    default:
        return nullptr;
    }
}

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
    if (!parts.loading) {
        parts.loading = MakeLoadingScreen(kind);
    }
    if (kind == kRaceConsoleStory && !parts.storyTips) {
        parts.storyTips = std::make_unique<RaceLayoutStoryTips>();
    }
    if (kind == kRaceConsoleStory && !parts.storyLoading) {
        parts.storyLoading = std::make_unique<RaceLayoutStorySuspendLoading>();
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
