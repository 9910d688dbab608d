/*
 * Drives the sub-modes for the start of a story, its end and the time attack without their real
 * screens, and checks which screens they ask for, in which order, and when they end. The fixture
 * puts factories for fake flows into the shared SubModeLinks, and the fakes write what happens to
 * them into the test's Screens record. A test sets the player's progress through GameInfo, lets
 * Run call init and then ctrl until an answer comes, and compares the record. The fakes keep a
 * reference to that record, so a sub-mode must not outlive its test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Layout/Script/ScriptLinks.h"
#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {
namespace {

using Mode::kFlowBack;
using Mode::kFlowDecided;
using Mode::kModeNone;
using Mode::kSubModeFinished;

/// Screens that take a frame each and answer what the test says; the names of those shown are kept.
struct Screens {
    std::vector<int> shown;
    std::vector<int> results;  ///< By step; decided once they run out.
    int loading = 0;           ///< Frames.
    bool removing = false;
    int settings = 0;
    int rewardsApplied = 0;

    int Next() {
        // Reads the answer for the screen just pushed, so `shown` must already hold it: with
        // nothing shown the index would wrap below zero. With results {decided, back} the second
        // screen gives 2 <= 2 and reads results[1], back; the third gives 3 <= 2, which is false,
        // and is decided.
        const int result = shown.size() <= results.size() ? results[shown.size() - 1] : kFlowDecided;
        return result;
    }
};

class FakeStart : public Mode::StoryStartFlow {
public:
    explicit FakeStart(Screens& screens) : m_screens(screens) {}
    void Start(ScriptCommonMenu*) override {}
    void Term() override {}
    void Update() override {}
    // The test for more than zero comes before the decrement, so the count stops at zero: a
    // loading of 3 answers true three times, then false.
    bool IsLoading() override { return m_screens.loading > 0 && m_screens.loading--; }
    void WaitCommonMenu() override {}
    bool IsReady() const override { return true; }
    bool StepScreen(int screen) override {
        m_screens.shown.push_back(screen);
        m_result = m_screens.Next();
        return true;
    }
    bool RunSettingScript(LayoutScript&) override { return ++m_screens.settings, true; }
    // The 100 goes into the same list as the screens, so comparing the list also proves that
    // Finish came once and came last.
    void Finish() override { m_screens.shown.push_back(100); }
    int GetStepResult() const override { return m_result; }

private:
    Screens& m_screens;
    int m_result = 0;
};

class FakeEnd : public Mode::StoryEndFlow {
public:
    explicit FakeEnd(Screens& screens) : m_screens(screens) {}
    void Start(ScriptCommonMenu*) override {}
    void Term() override {}
    void Update() override {}
    bool IsLoading() override { return false; }
    void WaitCommonMenu() override {}
    bool IsReady() const override { return true; }
    bool StepScreen(int screen, LayoutScript*) override {
        m_screens.shown.push_back(screen);
        return true;
    }
    void ApplyRewards() override { ++m_screens.rewardsApplied; }
    int GetStepResult() const override { return kFlowDecided; }

private:
    Screens& m_screens;
};

class FakeTimeAttack : public Mode::TimeAttackFlow {
public:
    explicit FakeTimeAttack(Screens& screens) : m_screens(screens) {}
    void Start(ScriptCommonMenu*, Mode::MenuNetUtil*, LayoutScript*) override {}
    void Update() override { ++updates; }
    bool IsLoading() override { return m_screens.loading > 0 && m_screens.loading--; }
    bool IsEnd() const override { return updates >= 3; }
    void Remove() override { m_screens.removing = true; }
    // The removal is counted in updates too, so it ends only if Update is still called after
    // Remove; a sub-mode that stopped updating would never finish.
    bool IsRemoving() const override { return m_screens.removing && updates < 12; }

    int updates = 0;

private:
    Screens& m_screens;
};

/// A common menu whose parts load for as many frames as the test says, and which counts its background's ins.
class FakeCommonMenu : public ScriptCommonMenu {
public:
    void StartBackground() override {
        if (!shown) {
            ++ins;
            shown = true;
        }
    }
    void HideBackground() override {}
    void ForgetBackground() override { shown = false; }
    bool IsBackgroundLoading() override { return backgroundLoading > 0 && backgroundLoading--; }
    bool IsPartsLoading() override {
        // Looked at before the count goes down and never cleared here, so a single wait with the
        // background already in is enough to set it.
        partsWaitedAfterIn = partsWaitedAfterIn || (shown && partsLoading > 0);
        return partsLoading > 0 && partsLoading--;
    }
    void SetBackgroundType(int) override {}
    void ChooseHeader(int) override {}
    void UnlockHeader() override {}
    void SetTitle(int) override {}
    void SetHeaderColor(int) override {}
    void SetFooterKey(int, int) override {}
    void SetTimeCountdown(int) override {}
    void CoverIn() override {}
    void CoverOut() override {}
    bool IsCoverInEnd() override { return true; }
    bool IsCoverOutEnd() override { return true; }
    void UpdateCover() override {}

    bool shown = false;
    int ins = 0;
    int backgroundLoading = 0;
    int partsLoading = 0;
    bool partsWaitedAfterIn = false;
};

class SubModes : public SystemFixture {
protected:
    SubModes() {
        Mode::SubModeLinks& links = Mode::SubModeLinks::Get();
        links.createStoryStart = [this] { return std::make_unique<FakeStart>(screens); };
        links.createStoryEnd = [this] { return std::make_unique<FakeEnd>(screens); };
        links.createTimeAttack = [this] { return std::make_unique<FakeTimeAttack>(screens); };
    }
    ~SubModes() override {
        // Drops the factories, which capture this fixture, before it goes; a later user of the
        // links would otherwise call into a dead object.
        Mode::SubModeLinks::Get() = Mode::SubModeLinks();
        Mode::GameInfo::Finalize();
    }

    void SetStory(int divisions, int power, int handling, int added = 0, bool won = false) {
        // Works on a copy of the current user data and stores it whole, so the fields not named
        // here keep what an earlier call gave them.
        Mode::UserData user = game.GetUserData();
        user.story.ClearDivCount = divisions;
        user.story.mAddTuneUpLV = added;
        user.story.StoryWins = won;
        user.tuning.power = power;
        user.tuning.handling = handling;
        game.SetUserData(user);
    }

    /// Runs ctrl until it answers the end; the frames that took.
    template <class SubMode>
    int Run(SubMode& mode) {
        mode.init();
        // The answer is the frame's index from zero, so an end at the first ctrl gives 0. The -1
        // after 100 frames is what the tests' EXPECT_GE rules out.
        for (int frame = 0; frame < 100; ++frame) {
            if (mode.ctrl() != kModeNone) {
                return frame;
            }
        }
        return -1;
    }

    /// The last episode cleared, with the music awards owned as `ownedBgm` says; a loss in the round or not.
    void SetLastEpisodeCleared(unsigned ownedBgm, bool lost) {
        ASSERT_TRUE(game.SetEpisodeID(Mode::MenuDStoryEnd::kLastEpisode));
        Mode::StoryPlayInfo story = game.GetUserData().story;
        story.SetClearBit(Mode::kEpisodesPerDivision - 1);
        story.ownedBgm = ownedBgm;
        story.Lose = lost;
        game.SetStoryPlayInfo(story);
    }

    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    Screens screens;
};

TEST_F(SubModes, TheStoryStartShowsTheTimeOfDayOrTheSettingsByProgressAndTuning) {
    using Start = Mode::StoryStartFlow;
    struct Case {
        int divisions;
        int tuning;
        std::vector<int> shown;
        int settings;
    };
    const Case cases[] = {
        {2, 20, {Start::kStory, Start::kEpisode, 100}, 0},
        {2, 21, {Start::kStory, Start::kEpisode, 100}, 1},
        {3, 0, {Start::kStory, Start::kEpisode, Start::kTimeOfDay, 100}, 1},
    };
    for (const Case& c : cases) {
        screens = {};
        // The split loses nothing of an odd total: 21 becomes 10 and 11. The cases at 20 and 21
        // stand on either side of the step at which two cleared divisions begin to run the
        // settings.
        SetStory(c.divisions, c.tuning / 2, c.tuning - c.tuning / 2);
        LayoutScript settings;
        Mode::MenuDStoryStart mode(nullptr, &settings);
        EXPECT_GE(Run(mode), 0);
        EXPECT_EQ(screens.shown, c.shown) << c.divisions << " " << c.tuning;
        EXPECT_EQ(screens.settings, c.settings) << c.tuning;
    }
}

TEST_F(SubModes, GoingBackFromTheEpisodesShowsTheStoriesAgainAndNoScriptSkipsTheSettings) {
    using Start = Mode::StoryStartFlow;
    // The tuning of 25 lies above the 21 that runs the settings in the test above, so the zero
    // below speaks for the missing script.
    SetStory(0, 20, 5);
    // Only two answers are given: the first story is decided and the episode goes back. The second
    // story and episode are past the end of the list and so are decided.
    screens.results = {kFlowDecided, kFlowBack};
    Mode::MenuDStoryStart mode(nullptr, nullptr);
    EXPECT_GE(Run(mode), 0);
    EXPECT_EQ(screens.shown, (std::vector<int>{Start::kStory, Start::kEpisode, Start::kStory, Start::kEpisode, 100}));
    EXPECT_EQ(screens.settings, 0);
}

TEST_F(SubModes, TheStoryEndShowsTuningOnlyBelowTheLimitAndRewardsAfterwards) {
    using End = Mode::StoryEndFlow;
    struct Case {
        int added;
        int tuning;
        bool won;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {1, 31, false, {End::kTuningPoints, End::kTuningEffect}},
        {1, 32, false, {}},
        {0, 10, true, {End::kEpisodeFinish}},
        {0, 10, false, {}},
    };
    for (const Case& c : cases) {
        screens = {};
        // 31 becomes 15 and 16, 32 becomes 16 and 16: the last total that still shows the tuning
        // and the first that does not, though a level was added in both.
        SetStory(0, c.tuning / 2, c.tuning - c.tuning / 2, c.added, c.won);
        Mode::MenuDStoryEnd mode(nullptr, nullptr, nullptr);
        EXPECT_GE(Run(mode), 0);
        EXPECT_EQ(screens.shown, c.shown) << c.added << " " << c.tuning << " " << c.won;
        EXPECT_EQ(screens.rewardsApplied, 1);
        EXPECT_FALSE(mode.IsStoryEnd());
    }
}

TEST_F(SubModes, AfterTheEndingMovieTheStoryEndShowsTheAwardsOfTheLastEpisodeNotYetOwned) {
    using End = Mode::StoryEndFlow;
    struct Case {
        unsigned ownedBgm;
        bool lost;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {0b0111, false, {End::kMusicReward, End::kMeterReward}},
        {0b1111, false, {End::kMeterReward}},
        {0b0001, true, {End::kMusicReward}},
        {0b1111, true, {}},
    };
    for (const Case& c : cases) {
        screens = {};
        SetStory(0, 10, 10, 0, true);
        // The first two cases differ in bit 3 of ownedBgm alone, so that bit decides the music
        // award; the cases with a loss go without the meter award.
        SetLastEpisodeCleared(c.ownedBgm, c.lost);
        // The story is won here as well, yet kEpisodeFinish is not expected: coming from the
        // ending movie leads straight to the awards.
        game.SetModeIds({.current = Mode::kModeDriveMenu, .previous = Mode::kModeEndingMovie});
        Mode::MenuDStoryEnd mode(nullptr, nullptr, nullptr);
        EXPECT_GE(Run(mode), 0);
        EXPECT_EQ(screens.shown, c.shown) << c.ownedBgm << " " << c.lost;
        EXPECT_EQ(screens.rewardsApplied, 1);
    }
}

TEST_F(SubModes, WinningTheLastEpisodeEndsTheStoryAtItsLabelWithoutRewards) {
    SetStory(0, 10, 10, 0, true);
    SetLastEpisodeCleared(0, false);  // Both kinds of award are still to be had.
    LayoutScript flow;
    // Written before the load that reads it. A line stands before the wanted label and another
    // after it, so a flow left at either would fail the last check.
    WriteFile("data/MENU/Script/story_end_test.txt", "label\nlabel,lbl_story_end\nlabel,after\n");
    flow.LoadScript("story_end_test");
    Mode::MenuDStoryEnd mode(nullptr, nullptr, &flow);
    EXPECT_GE(Run(mode), 0);
    EXPECT_TRUE(mode.IsStoryEnd());
    EXPECT_EQ(screens.rewardsApplied, 0);
    EXPECT_EQ(screens.shown, std::vector<int>{Mode::StoryEndFlow::kEpisodeFinish});
    EXPECT_EQ(flow.m_nowLine, flow.GetLabelLine("lbl_story_end"));
}

TEST_F(SubModes, TheTimeAttackEndsOnlyOnceItsMoviesAreRemoved) {
    screens.loading = 3;
    Mode::MenuDTimeAttack mode(nullptr, nullptr, nullptr);
    const int frames = Run(mode);
    EXPECT_EQ(mode.GetState(), Mode::MenuDTimeAttack::kFinished);
    EXPECT_TRUE(screens.removing);
    // One update comes with each ctrl, the loading frames included: the count is 1 at frame 0 and
    // 12 at frame 11, where IsRemoving turns false.
    EXPECT_EQ(frames, 11) << "the frame of the twelfth update, when the removal has ended";
    EXPECT_EQ(mode.ctrl(), kSubModeFinished);
    EXPECT_TRUE(mode.IsEnd());
}

TEST_F(SubModes, EachTimeAttackBringsTheBackgroundInOnceAfterItHasLoadedAndWaitsForTheOtherParts) {
    FakeCommonMenu common;
    common.shown = true;  // An earlier screen of the play brought it in.
    for (int run = 1; run <= 2; ++run) {
        screens = {};
        // The background counts as shown from the run before, and StartBackground counts nothing
        // while it does, so a rise of `ins` also proves that the sub-mode forgot the earlier one.
        common.backgroundLoading = 2;
        common.partsLoading = 3;
        Mode::MenuDTimeAttack mode(&common, nullptr, nullptr);
        mode.init();
        EXPECT_EQ(mode.ctrl(), kModeNone);
        EXPECT_EQ(common.ins, run - 1) << "not while the background loads";
        for (int frame = 0; frame < 5; ++frame) {
            mode.ctrl();
        }
        EXPECT_EQ(common.ins, run);
        EXPECT_TRUE(common.partsWaitedAfterIn);
        EXPECT_EQ(common.partsLoading, 0);
        // Run calls init a second time on the same sub-mode, and even that must not bring the
        // background in again.
        EXPECT_GE(Run(mode), 0);
        EXPECT_EQ(common.ins, run) << "once a sub-mode";
    }
}

}  // namespace
}  // namespace test
