/*
 * Supplies the race display with its parts through a factory function. InstallRaceConsoles
 * registers MakeParts, which builds for a given kind a console and a challenger guide. Both are
 * thin adapters: they turn the display's interface into calls on the console manager and on the
 * guide's layout, and convert its int flags to bool and back.
 */
#include "APP/Mode/Race/Console/RaceConsoles.h"

#include <memory>

#include "APP/Game/Console/BattleConsole.h"
#include "APP/Game/Console/ConsoleManager.h"
#include "APP/Game/Console/StoryConsole.h"
#include "APP/Game/Console/TargetConsole.h"
#include "APP/Game/Console/TimeAttackConsole.h"
#include "APP/Layout/Hud/RaceLayoutIntruder.h"
#include "APP/Mode/Race/RaceDisplay.h"

namespace Mode {
namespace {

/// The console manager with one mode's console, which outlives the manager's Terminate.
class ModeRaceConsole final : public RaceConsole {
public:
    ModeRaceConsole(int kind, std::unique_ptr<ConsoleStrategyInterface> console)
        : m_niKind(kind), m_pConsole(std::move(console)) {}

    // The manager gets a plain pointer; the ownership stays with m_pConsole.
    void Start() override { m_manager.Start(m_niKind, m_pConsole.get(), 1); }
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
    // Goes to the console itself and not through the manager, so it relies on a console being
    // there. MakeParts makes this object only when it has one.
    void SetSpecialFinish(bool on) override { m_pConsole->SetModeFinishEvent(on ? 1 : 0); }

private:
    int m_niKind;
    // Must stay declared above m_manager, because members are destroyed in reverse order.
    std::unique_ptr<ConsoleStrategyInterface> m_pConsole;
    ConsoleManager m_manager;  ///< Goes first, while the console is still there.
};

class ModeIntruderGuide final : public RaceIntruderGuide {
public:
    void Reset() override { m_guide.Reset(); }
    void Update() override { m_guide.Update(); }
    void Close() override { m_guide.Cancel(); }
    void ResetVersusMessage() override { m_guide.ResetMessage(); }

private:
    RaceLayoutIntruderGuid m_guide;
};

// A kind outside the four gives null.
std::unique_ptr<ConsoleStrategyInterface> MakeConsole(RaceConsoleKind kind) {
    switch (kind) {
    case kRaceConsoleStory:
        return std::make_unique<StoryConsole>();
    case kRaceConsoleTimeAttack:
        return std::make_unique<TimeAttackConsole>();
    case kRaceConsoleBattle:
        return std::make_unique<BattleConsole>();
    case kRaceConsoleTarget:
        return std::make_unique<TargetConsole>();
    }
    return nullptr;
}

RaceDisplayParts MakeParts(RaceConsoleKind kind) {
    RaceDisplayParts parts;
    // For an unknown kind parts.console stays empty, while the guide is made in every case.
    if (std::unique_ptr<ConsoleStrategyInterface> console = MakeConsole(kind)) {
        parts.console = std::make_unique<ModeRaceConsole>(kind, std::move(console));
    }
    parts.guide = std::make_unique<ModeIntruderGuide>();
    return parts;
}

}  // namespace

void InstallRaceConsoles() {
    InstallRaceDisplays(MakeParts);
}

}  // namespace Mode
