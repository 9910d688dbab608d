/*
 * Connects the mode flows to the menu screens: InstallMenuScreens fills the creator slots of
 * SubModeLinks and ScreenLinks, and the flows get their screens through those slots. Each adapter
 * class here owns one concrete screen and passes the flow's create, update, finish and remove
 * calls on to it. The creators must be installed before a flow asks for a screen.
 */
#include "APP/Layout/Menu/Links/MenuScreenInstall.h"

#include <memory>

#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Menu/MenuLayoutContinue.h"
#include "APP/Layout/Menu/MenuLayoutGetTitle.h"
#include "APP/Layout/Menu/MenuTimeAttackModeStart.h"
#include "APP/Mode/Entry/SubMode/SubModeFlows.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"

namespace {

// Without a host's common menu the screens leave the header and the footer to the menu scripts, and skip their calls
// on them.
const MenuCommonParts kNoCommonParts{};

// Returns a pointer that is never null. It points into the host's common menu when there is one,
// so that menu has to outlive the screen using it; the empty fallback has static lifetime.
const MenuCommonParts* PartsOf(const Mode::MenuDComMenu* common) {
    return common != nullptr ? &common->GetParts() : &kNoCommonParts;
}

class TimeAttackStart final : public Mode::TimeAttackFlow {
public:
    // The common menu is ignored on purpose: this flow runs with the empty parts even when the
    // host has one. The parts, net helper and script are set before Create so that they are in
    // place when the screens are built.
    void Start(ScriptCommonMenu* /*commonMenu*/, Mode::MenuNetUtil* net, LayoutScript* script) override {
        m_flow.SetCommonParts(&kNoCommonParts);
        m_flow.SetNetUtil(net);
        m_flow.SetScript(script);
        m_flow.Create();
    }
    void Update() override { m_flow.Update(); }
    bool IsLoading() override { return m_flow.IsLoading(); }
    bool IsEnd() const override { return m_flow.IsEnd(); }
    void Remove() override { m_flow.Remove(); }
    bool IsRemoving() const override { return m_flow.IsRemoving(); }

private:
    MenuTimeAttackModeStart m_flow;
};

/// The continue screen saves the play's results with server steps of its own, which need nothing but the play state.
class ContinueScreen final : public Mode::FlowScreen {
public:
    explicit ContinueScreen(const Mode::ScreenLinks::ContinueSetup& setup)
        : m_screen(MenuLayoutContinue::Setup{
              .cardUser = Mode::GameInfo::GetInstance().GetUserData().cardPlay,
              .backgroundCar = setup.background,
              .common = PartsOf(setup.commonMenu),
              .script = setup.menuScript,
              .net = &m_net,
          }) {}

    void Create() override { m_screen.Create(); }
    bool IsLoading() override { return m_screen.IsLoading(); }
    void Update() override { m_screen.Update(); }
    bool IsFinished() const override { return m_screen.IsEnd(); }
    void Remove() override { m_screen.Remove(); }

private:
    // Must stay declared before m_screen, whose set-up takes its address: members are built in
    // declaration order and destroyed in reverse, so the net helper exists for the whole life of
    // the screen.
    Mode::MenuNetUtil m_net;
    MenuLayoutContinue m_screen;
};

class TitleAwards final : public Mode::FlowScreen {
public:
    TitleAwards(const Mode::MenuDComMenu* common, std::span<const int, Mode::ScreenLinks::kTitleEntries> entries) {
        // The entries are told apart by position alone: 0 is the level-up, 1 to 3 the titles, 4
        // and 5 the spares, 6 the special one. Whoever fills the span has to keep this order.
        m_award.levelUp = entries[0];
        m_award.titles = {entries[1], entries[2], entries[3]};
        m_award.spare = {entries[4], entries[5]};
        m_award.special = entries[6];
        m_screen.SetCommonParts(PartsOf(common));
    }

    void Create() override { m_screen.Create(&m_award); }
    bool IsLoading() override { return m_screen.IsLoading(); }
    void Update() override { m_screen.Update(); }
    bool IsFinished() const override { return m_screen.IsEnd(); }
    void Remove() override { m_screen.CallRelease(); }

private:
    // Kept as a member because Create receives its address; a local would be gone once Create
    // returned.
    MenuLayoutGetTitle::Award m_award;
    MenuLayoutGetTitle m_screen;
};

}  // namespace

void InstallMenuScreens() {
    Mode::SubModeLinks::Get().createTimeAttack = [] { return std::make_unique<TimeAttackStart>(); };
    Mode::ScreenLinks& screens = Mode::ScreenLinks::Get();
    // Each call builds a new screen and hands its ownership to the caller.
    screens.createContinue = [](const Mode::ScreenLinks::ContinueSetup& setup) {
        return std::make_unique<ContinueScreen>(setup);
    };
    screens.createGetTitle = [](Mode::MenuDComMenu* common,
                                std::span<const int, Mode::ScreenLinks::kTitleEntries> entries) {
        return std::make_unique<TitleAwards>(common, entries);
    };
}
