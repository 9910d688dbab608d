/*
 * Tests the screens shown while a race loads: the course, the versus distance, the competition
 * result, the story's tips and the pictures they load. A test prepares the play state, loads a
 * screen, calls In and then reads the texts that the screen has put under its keys. The fake race
 * decides which race state a screen sees. The play state, the test players and the links are
 * shared by the whole process, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/StandIn/BattleDebugInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Hud/Screens/HudLinks.h"
#include "APP/Layout/Hud/Screens/RaceCourseLoading.h"
#include "APP/Layout/Hud/Screens/RacePicture.h"
#include "APP/Layout/Hud/Screens/RaceStoryLoading.h"
#include "APP/Layout/MenuUtil/Text/MenuStrUtil.h"
#include "APP/System/Version/VersionInfo.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Layout/Hud/Screens/FakeRace.h"

namespace {

using Mode::GameInfo;

class Loading : public test::LayoutFixture {
protected:
    // The story's table is read once a process, by whichever test first sets an episode: it must find the rivals.
    Loading() { rig::LinkTree(rig::BuildPath("tree") / "data/Vorna", "data/Vorna"); }
    // Screens and tests change these shared objects, so all three are put back here; the next
    // test's fixture calls Initialize again for its own play state.
    ~Loading() override {
        GetHudLinks() = HudLinks();
        BattleDebugInfo::Get().Setup();
        GameInfo::Finalize();
    }

    template <class Screen>
    void Load(Screen& screen) {
        screen.Create();
        ASSERT_TRUE(RunFramesUntil([&] { return !screen.IsLoading(); }));
    }

    // Reads the number at the front of a text and ignores what follows it, such as a unit. A text
    // without a number makes std::stof throw, which fails the test.
    static float Km(const char* key) { return std::stof(GetRaceLayoutText(key)); }

    GameInfo& game = GameInfo::Initialize();
    test::FakeRace race;
};

TEST_F(Loading, ATimeAttackCourseShowsOnceItAndItsPictureHaveLoaded) {
    ASSERT_TRUE(game.SetTimeAttackRace(5, false));
    RaceLayoutTimeAttackLoading screen;
    Load(screen);
    EXPECT_EQ(screen.GetInOutState(), 0);
    screen.In();
    // The request from In is passed on to the movie by UpdateFlash, so the state is read after it;
    // the same goes for Out and Remove.
    screen.UpdateFlash();
    EXPECT_EQ(screen.GetInOutState(), 1);
    screen.Out();
    screen.UpdateFlash();
    EXPECT_EQ(screen.GetInOutState(), 2);
    screen.Remove();
    screen.UpdateFlash();
    EXPECT_FALSE(screen.IsRemoving());
}

TEST_F(Loading, AVersusRaceWithoutRivalsCountsFourTestPlayers) {
    BattleDebugInfo::Get().Setup();
    RaceLayoutBattleLoading screen;
    Load(screen);
    screen.In();
    EXPECT_EQ(BattleDebugInfo::Get().m_niActive, 1);
    // Base 8 km among guests, 10 or 13 km with a card; a bonus of 4 for four, and a random half to three kilometres.
    const float base = Km("txt_km_01");
    EXPECT_TRUE(base == 8.0f || base == 10.0f || base == 13.0f) << base;
    EXPECT_EQ(Km("txt_km_02"), 4.0f);
    EXPECT_GE(Km("txt_km_03"), 0.5f);
    EXPECT_LE(Km("txt_km_03"), 3.0f);
    // The total is the sum of the three parts shown: a base of 8, the bonus of 4 and a random 1.5
    // make 13.5.
    EXPECT_FLOAT_EQ(Km("txt_km_04"), base + 4.0f + Km("txt_km_03"));
    EXPECT_STREQ(GetRaceLayoutText("t_xnin"), "x4");
}

TEST_F(Loading, AnEventRaceShowsItsDoubleTotal) {
    rk::SConfigBattle battle;
    // One rival makes two cars, and the bonus shown below goes down with them, from 4 to 2.
    battle.nRivalNum = 1;
    game.SetConfigBattle(battle, {}, {});
    BattleDebugInfo::Get().m_niActive = 1;
    Mode::PlaceInfo place = game.GetPlaceInfo();
    place.eventMode = 1;
    place.eventDoubleDistance = true;
    // The place information was taken as a copy, so the event settings count just once they are
    // set back, and that must happen before the screen is created.
    game.SetPlaceInfo(place);
    RaceLayoutBattleLoading screen;
    Load(screen);
    screen.In();
    EXPECT_EQ(Km("txt_km_02"), 2.0f);
    char doubled[16];
    // The random part makes the total differ from run to run, so the expected text is worked out
    // from the total shown: 13.5 gives 27.0. It is searched for inside the text, which may hold
    // more than the number.
    std::snprintf(doubled, sizeof(doubled), "%2.1f", Km("txt_km_04") * 2.0f);
    EXPECT_NE(std::string(GetRaceLayoutText("txt_km_04_x2")).find(doubled), std::string::npos);
}

TEST_F(Loading, TheCompetitionResultIsShownInSecondsAndHundredths) {
    // In the menus' own digits.
    Mode::MenuStrUtil digits;
    const auto shown = [&](const char* sign, int whole, int fraction) {
        return sign + digits.FormatNumber(whole, 0) + "." + digits.FormatNumber(fraction, 2) + " s";
    };
    // The result is given in thousandths and the last digit is cut, not rounded: -12345 becomes
    // 12.34 with the minus sign in front. Large values stop at 999.99, and 5 is too small to show
    // and gives 0.00. An exact 0 takes another form, without a fraction.
    EXPECT_EQ(FormatCompetitionResult(-12345), shown("－", 12, 34));
    EXPECT_EQ(FormatCompetitionResult(2000000), shown(" ", 999, 99));
    EXPECT_EQ(FormatCompetitionResult(5), shown(" ", 0, 0));
    EXPECT_EQ(FormatCompetitionResult(0), "  0 s");
    EXPECT_EQ(GetSoundTrackId(1), 4);
    EXPECT_EQ(GetSoundTrackId(5), 1);
    EXPECT_EQ(GetSoundTrackId(9), 0);
}

TEST_F(Loading, TheEpisodeNumberCountsTheStorysRounds) {
    Mode::MenuStrUtil digits;
    // The same first episode reads 1, 61 or 121 depending on the divisions, so a round counts 60
    // episodes. The space after the number keeps 1 from matching 121.
    const auto starts = [&](unsigned divisions, int number) {
        return RaceLayoutStoryTips::GetEpisodeTitle(0, divisions)
            .starts_with("EPISODE " + digits.FormatNumber(number, 0) + " ");
    };
    EXPECT_TRUE(starts(2, 1));
    EXPECT_TRUE(starts(3, 61));
    EXPECT_TRUE(starts(7, 121));
    EXPECT_EQ(RaceLayoutStoryTips::GetTipCount(5, true), 9);
    EXPECT_EQ(RaceLayoutStoryTips::GetTipCount(5, false), 8);
    const auto seventh = RaceLayoutStoryTips::GetTipMessages(7);
    EXPECT_EQ(seventh[0], 51052);
    EXPECT_EQ(seventh[6], 80392);
    EXPECT_EQ(seventh[12], 50049);
    EXPECT_EQ(RaceLayoutStoryTips::GetTipMessages(60)[0], 50049);
}

TEST_F(Loading, TheTipsStayAtLeastFourSecondsAfterTheirSecondPage) {
    ASSERT_TRUE(game.SetEpisodeID(0));
    RaceLayoutStoryTips tips;
    Load(tips);
    // In is refused in this state, so the same call has to be made again after the switch to the
    // count-down.
    race.state = rk::SSeqState{.eState = rk::ERaceState::Run};
    tips.In();
    tips.Update();
    EXPECT_FALSE(tips.IsInEnd()) << "not shown while the race runs";
    race.state = rk::SSeqState{.eState = rk::ERaceState::CountDown};
    tips.In();
    EXPECT_STRNE(GetRaceLayoutText("tips1_tx_00"), "tips1_tx_00");
    EXPECT_STREQ(GetRaceLayoutText("tips1_tx_05"), " ");
    ASSERT_TRUE(RunFramesUntil([&] {
        tips.Update();
        return tips.IsInEnd();
    }));
    tips.InPageTwo();
    tips.OutPageOne();
    int frames = 0;
    // The limit of 1000 ends the loop if the minimum time never runs out; the bounds below would
    // then fail.
    while (!tips.IsMinTimeEnd() && frames < 1000) {
        tips.Update();
        ++frames;
    }
    // The second page's entry, then 250 frames.
    EXPECT_GT(frames, 250);
    // At about 0.016 s an update, four seconds are 4 / 0.016 = 250; the room up to 300 is for the
    // page's entry.
    EXPECT_LT(frames, 300);
    // The minimum time running out and the first page having left are separate signals, and the
    // second is still to come.
    EXPECT_FALSE(tips.IsOutEnd());
    ASSERT_TRUE(RunFramesUntil([&] {
        tips.Update();
        return tips.IsOutEnd();
    }));
}

}  // namespace

namespace {

// An overseas rival's marker loads its country's flag from the data tree by the country's number, 1 to 46.
TEST_F(Loading, EveryCountryFlagThatARivalsMarkerLoadsIsInTheTree) {
    for (int country = 1; country <= 46; ++country) {
        char name[32];
        // The number has two digits, and the folder and the file share the name: country 7 is
        // MarkerCountry_07/MarkerCountry_07.qot.
        std::snprintf(name, sizeof name, "MarkerCountry_%02d", country);
        const std::filesystem::path path =
            rig::BuildPath("tree") / "data/MENU/RaceTex/Target" / name / (std::string(name) + ".qot");
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

TEST_F(Loading, APictureFileIsRegisteredAndAMissingOneIsPassedOver) {
    // The paths below are relative to the working directory, so the menu data must be linked there
    // before anything is loaded.
    rig::LinkTree(rig::BuildPath("tree") / "data/MENU", "data/MENU");
    RacePicture faces;
    faces.Load("sim:data/MENU/RaceTex/Story/Episode_001/Episode_001.qot", 0x764FFFFD, 93);
    ASSERT_TRUE(RunFramesUntil([&] { return !faces.IsLoading(); }));
    EXPECT_EQ(faces.GetRegisteredCount(), 3);

    RacePicture missing;
    missing.Load("sim:data/MENU/RaceTex/Story/Episode_999/Episode_999.qot", 0x764FFFFD, 93);
    // A missing file must also end the loading, or a screen would wait for it forever; the count
    // of 0 is what tells the two cases apart.
    ASSERT_TRUE(RunFramesUntil([&] { return !missing.IsLoading(); }));
    EXPECT_EQ(missing.GetRegisteredCount(), 0);
}

}  // namespace
