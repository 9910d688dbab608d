/*
 * Puts together the screens that a race mode shows for its kind of race. MakeRaceDisplay asks the
 * installed maker first and then fills the parts still empty: with adapters, which turn calls on
 * the HUD classes into the interfaces that the modes drive, and for the story kind with its pages.
 * The maker is one shared object read at each call, so installing one affects only the race modes
 * constructed afterwards.
 */
#include "APP/Mode/Race/RaceDisplay.h"

#include "APP/Layout/Hud/Console/BattleConsole.h"
#include "APP/Layout/Hud/Console/ConsoleManager.h"
#include "APP/Layout/Hud/Console/StoryConsole.h"
#include "APP/Layout/Hud/Console/TargetConsole.h"
#include "APP/Layout/Hud/Console/TimeAttackConsole.h"
#include "APP/Layout/Hud/RaceLayoutIntruder.h"
#include "APP/Layout/Hud/Screens/RaceCourseLoading.h"
#include "APP/Layout/Hud/Screens/RaceStoryLoading.h"

namespace Mode {
namespace {

// Made on first use, so a call from another file's static set-up finds it constructed. Until a
// maker is installed it is empty, which MakeRaceDisplay tests as false.
RaceDisplayMaker& GetMaker() {
    static RaceDisplayMaker maker;
    return maker;
}

/// The loading screens of the race HUD, which this one is made of; it draws on the renderer's screen packet.
template <class Screen>
class CourseLoadingScreen final : public RaceLoadingScreen {
public:
    CourseLoadingScreen() { AddPart(m_screen); }

    void Draw() override { m_screen.Draw(); }
    void In() override { m_screen.In(); }
    void Out() override { m_screen.Out(); }
    void SetLoadEnd() override { m_screen.SetLoadWait(); }
    int GetSceneInOut() override { return m_screen.GetInOutState(); }

private:
    Screen m_screen;
};

// Null for the story kind, so RaceMode code that uses m_display.loading must not run in the story
// race unless a maker supplied a screen.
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

/// The challenger notice of the race HUD.
class IntruderGuide final : public RaceIntruderGuide {
public:
    void Reset() override { m_guide.Reset(); }
    void Update() override { m_guide.Update(); }
    void Close() override { m_guide.Cancel(); }
    void ResetVersusMessage() override { m_guide.ResetMessage(); }

private:
    RaceLayoutIntruderGuid m_guide;
};

// Never null: the default covers the target race and any value outside the enum, and
// ManagedConsole::SetSpecialFinish relies on that.
std::unique_ptr<ConsoleStrategyInterface> MakeStrategy(RaceConsoleKind kind) {
    switch (kind) {
    case kRaceConsoleStory:
        return std::make_unique<StoryConsole>();
    case kRaceConsoleTimeAttack:
        return std::make_unique<TimeAttackConsole>();
    case kRaceConsoleBattle:
        return std::make_unique<BattleConsole>();
    default:
        return std::make_unique<TargetConsole>();
    }
}

/// The console manager with the console of the race's kind.
class ManagedConsole final : public RaceConsole {
public:
    explicit ManagedConsole(RaceConsoleKind kind) : m_kind(kind), m_pStrategy(MakeStrategy(kind)) {}

    void Start() override { m_manager.Start(m_kind, m_pStrategy.get(), 1); }
    void ApplyRaceStartType() override { m_manager.ApplyRaceStartType(); }
    bool IsLoading() override { return m_manager.IsLoading() != 0; }
    void GetReadyLayout() override { m_manager.GetReadyLayout(); }
    bool Update() override { return m_manager.Update() != 0; }
    void DeleteBeforeRaceLayoutInfo() override { m_manager.DeleteBeforeRaceLayoutInfo(); }
    void QueueUpdateText() override { m_manager.QueueUpdateText(); }
    void QueueHud() override { m_manager.QueueHud(); }
    void QueueStep1() override { m_manager.QueueStep1(); }
    void QueueStep2() override { m_manager.QueueStep2(); }
    void Terminate() override { m_manager.Terminate(); }
    bool IsSubViewVisible() override { return m_manager.IsSubViewVisible(); }
    void SetStartScene(bool startScene) override { m_manager.SetStartScene(startScene ? 1 : 0); }
    // Goes to the console itself rather than through the manager, so it can be set before Start;
    // the story race does so just ahead of that call.
    void SetSpecialFinish(bool on) override { m_pStrategy->SetModeFinishEvent(on ? 1 : 0); }

private:
    const RaceConsoleKind m_kind;
    std::unique_ptr<ConsoleStrategyInterface> m_pStrategy;  ///< Outlives the manager's last use of it.
    // Declared after the strategy and therefore destroyed before it, so the raw pointer passed to
    // Start stays valid for the manager's whole life.
    ConsoleManager m_manager;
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
    // Only the story kind gets default pages; for the others both pointers stay as the maker left
    // them, null if there was none.
    if (kind == kRaceConsoleStory && !parts.storyTips) {
        parts.storyTips = std::make_unique<RaceLayoutStoryTips>();
    }
    if (kind == kRaceConsoleStory && !parts.storyLoading) {
        parts.storyLoading = std::make_unique<RaceLayoutStorySuspendLoading>();
    }
    if (!parts.guide) {
        parts.guide = std::make_unique<IntruderGuide>();
    }
    if (!parts.console) {
        parts.console = std::make_unique<ManagedConsole>(kind);
    }
    return parts;
}

}  // namespace Mode
