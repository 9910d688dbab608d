/*
 * Wraps the menu's layout screens in the flow interfaces that the mode code drives, and registers
 * a factory for each. Nothing is built at installation: a factory call makes a new wrapper, which
 * owns its screen and is owned by the caller. Most methods just forward. What the wrappers add is
 * the way to the host's common menu, whose parts they pass to the screens, and for the story also
 * a shown flag that is carried both ways. Start or Create has to come before the calls made each
 * frame, since it creates the screen.
 */
#include "APP/Main/Links/MenuScreenInstall.h"

#include <memory>

#include "APP/Game/Exchange/MenuNetUtil.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Menu/MenuLayoutContinue.h"
#include "APP/Layout/Menu/MenuLayoutGetTitle.h"
#include "APP/Layout/Menu/MenuStoryModeEnd.h"
#include "APP/Layout/Menu/MenuStoryModeStart.h"
#include "APP/Layout/Menu/MenuTimeAttackModeStart.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/Entry/SubMode/SubModeFlows.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"

namespace {

// Without a host's common menu the screens leave the header and the footer to the menu scripts, and skip their calls
// on them.
const MenuCommonParts kNoCommonParts{};

// The answer is never null: without a common menu it points to the static empty parts, so a screen
// can read the parts without testing the pointer first.
const MenuCommonParts* PartsOf(const Mode::MenuDComMenu* common) {
    return common != nullptr ? &common->GetParts() : &kNoCommonParts;
}

class TimeAttackStart final : public Mode::TimeAttackFlow {
public:
    void Start(ScriptCommonMenu* commonMenu, Mode::MenuNetUtil* net, LayoutScript* script) override {
        // The cast gives null for a null pointer and also for a common menu of another type;
        // PartsOf turns both into the empty parts.
        m_flow.SetCommonParts(PartsOf(dynamic_cast<const Mode::MenuDComMenu*>(commonMenu)));
        m_flow.SetNetUtil(net);
        m_flow.SetScript(script);
        // Comes last, so that the flow already has its parts, its net and its script when it is
        // created.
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

/// The story's flows keep the common menu's shown flag in step with their own.
class CommonOfStory {
public:
    void Take(ScriptCommonMenu* commonMenu) { m_pCommon = dynamic_cast<Mode::MenuDComMenu*>(commonMenu); }
    // Unlike PartsOf this answers null when there is no common menu, so a story flow is told of
    // its absence directly.
    const MenuCommonParts* Parts() const { return m_pCommon != nullptr ? &m_pCommon->GetParts() : nullptr; }
    // Points into this object, which therefore must not move or die while a flow still uses the
    // flag.
    bool* Shown() { return &m_bShown; }

    // Copies the menu's flag in, runs one step of the flow's wait, and copies the flag back. If
    // the menu is shown and the step clears the flag, SetShown(false) follows at once. Without a
    // common menu the flag is false before each step, and nothing is written back.
    template <typename Flow>
    void WaitCommon(Flow& flow) {
        m_bShown = m_pCommon != nullptr && m_pCommon->IsShown();
        flow.Mode_WaitCommon();
        if (m_pCommon != nullptr) {
            m_pCommon->SetShown(m_bShown);
        }
    }

private:
    // Borrowed from the host, and null until Take. WaitCommon uses it again on later frames, so
    // the menu has to outlive the flow's use of it.
    Mode::MenuDComMenu* m_pCommon = nullptr;
    bool m_bShown = false;
};

class StoryStart final : public Mode::StoryStartFlow {
public:
    void Start(ScriptCommonMenu* commonMenu) override {
        // Take has to come first, because Parts reads the pointer that it stores.
        m_common.Take(commonMenu);
        m_flow.SetCommonParts(m_common.Parts(), m_common.Shown());
        m_flow.Create();
    }
    void Term() override { m_flow.Remove(); }
    void Update() override { m_flow.Update(); }
    bool IsLoading() override { return m_flow.IsLoading(); }
    void WaitCommonMenu() override { m_common.WaitCommon(m_flow); }
    bool IsReady() const override { return m_flow.IsCommonReady(); }
    bool StepScreen(int screen) override {
        switch (screen) {
        case kStory:
            return m_flow.Mode_B06102();
        case kEpisode:
            return m_flow.Mode_B06103();
        // Every value other than the two above lands here, so a new screen needs a case of its own
        // or it runs this one.
        default:
            return m_flow.Mode_B02101();
        }
    }
    bool RunSettingScript(LayoutScript& script) override { return m_flow.Mode_SettingScript(&script); }
    void Finish() override { m_flow.ApplyStoryConfig(); }
    int GetStepResult() const override { return m_flow.GetResult(); }

private:
    // Stands before the flow so that it is destroyed after it: the flow has been given the address
    // of the flag inside.
    CommonOfStory m_common;
    MenuStoryModeStart m_flow;
};

// Follows the same course as StoryStart, with the same handling of the common menu. Stepping
// through the screens does not call Commit; the host does that through ApplyRewards.
class StoryEnd final : public Mode::StoryEndFlow {
public:
    void Start(ScriptCommonMenu* commonMenu) override {
        m_common.Take(commonMenu);
        m_flow.SetCommonParts(m_common.Parts(), m_common.Shown());
        m_flow.Create();
    }
    void Term() override { m_flow.Remove(); }
    void Update() override { m_flow.Update(); }
    bool IsLoading() override { return m_flow.IsLoading(); }
    void WaitCommonMenu() override { m_common.WaitCommon(m_flow); }
    bool IsReady() const override { return m_flow.IsCommonReady(); }
    bool StepScreen(int screen, LayoutScript* script) override {
        switch (screen) {
        case kTuningPoints:
            return m_flow.Mode_B06108();
        case kTuningEffect:
            return m_flow.Mode_B06109();
        case kEpisodeFinish:
            // Of the screens here, this is the one that is given the script; the other cases
            // ignore the argument.
            return m_flow.Mode_B06110(script);
        case kMusicReward:
            return m_flow.Mode_B06111();
        default:
            return m_flow.Mode_B06112();
        }
    }
    void ApplyRewards() override { m_flow.Commit(); }
    int GetStepResult() const override { return m_flow.GetResult(); }

private:
    CommonOfStory m_common;
    MenuStoryModeEnd m_flow;
};

// Each call of a factory makes a new object, so no flow state is carried over from an earlier
// play.
void InstallStory() {
    Mode::SubModeLinks& links = Mode::SubModeLinks::Get();
    links.createStoryStart = [] { return std::make_unique<StoryStart>(); };
    links.createStoryEnd = [] { return std::make_unique<StoryEnd>(); };
}

/// The continue screen saves the play's results with server steps of its own, which need nothing but the play state;
/// they advance here, once a frame, before the screen looks at them.
class ContinueScreen final : public Mode::FlowScreen {
public:
    // The play card comes from GameInfo at this moment and not from the setup, so the screen must
    // be made once the play's user data is in place.
    explicit ContinueScreen(const Mode::ScreenLinks::ContinueSetup& setup)
        : m_screen(MenuLayoutContinue::Setup{
              .cardUser = Mode::GameInfo::GetInstance().GetUserData().cardPlay,
              .backgroundCar = setup.background,
              .common = PartsOf(setup.commonMenu),
              .script = setup.menuScript,
              .net = &m_net,
              .isVersusStarted = setup.isVersusStarted,
          }) {}

    void Create() override { m_screen.Create(); }
    bool IsLoading() override { return m_screen.IsLoading(); }
    void Update() override {
        m_net.Update();
        m_screen.Update();
    }
    bool IsFinished() const override { return m_screen.IsEnd(); }
    void Remove() override { m_screen.Remove(); }

private:
    // Stands before the screen because the screen is built with its address: members are
    // constructed in this order and destroyed in reverse, so the net outlives its user.
    Mode::MenuNetUtil m_net;
    MenuLayoutContinue m_screen;
};

class TitleAwards final : public Mode::FlowScreen {
public:
    // The entries are told apart by position alone. With 3, 10, 11, 12, 0, 0, 5 the level-up is 3,
    // the titles are 10, 11 and 12, both spares are 0 and the special one is 5. The values are
    // copied, so the span need not outlive the call.
    TitleAwards(const Mode::MenuDComMenu* common, std::span<const int, Mode::ScreenLinks::kTitleEntries> entries) {
        m_award.levelUp = entries[0];
        m_award.titles = {entries[1], entries[2], entries[3]};
        m_award.spare = {entries[4], entries[5]};
        m_award.special = entries[6];
        m_screen.SetCommonParts(PartsOf(common));
    }

    // The award is passed by address; as a member it lasts as long as the screen does.
    void Create() override { m_screen.Create(&m_award); }
    bool IsLoading() override { return m_screen.IsLoading(); }
    void Update() override { m_screen.Update(); }
    bool IsFinished() const override { return m_screen.IsEnd(); }
    void Remove() override { m_screen.Remove(); }

private:
    MenuLayoutGetTitle::Award m_award;
    MenuLayoutGetTitle m_screen;
};

}  // namespace

// Replaces whatever factories the two link tables held, and has to run before a mode asks them for
// a screen.
void InstallMenuScreens() {
    InstallStory();
    Mode::SubModeLinks::Get().createTimeAttack = [] { return std::make_unique<TimeAttackStart>(); };
    Mode::ScreenLinks& screens = Mode::ScreenLinks::Get();
    screens.createContinue = [](const Mode::ScreenLinks::ContinueSetup& setup) {
        return std::make_unique<ContinueScreen>(setup);
    };
    screens.createGetTitle = [](Mode::MenuDComMenu* common,
                                std::span<const int, Mode::ScreenLinks::kTitleEntries> entries) {
        return std::make_unique<TitleAwards>(common, entries);
    };
}
