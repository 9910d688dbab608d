/*
 * Runs the challenge map, where a player picks a block, a map in it and a ghost level, and checks
 * its rules and the record a choice leaves in the user data. The fixture plays the part of the
 * host: it builds the cabinet, the default ghosts and the shared movies, and its frame function
 * updates them together with the screen. Progress is written to the user data before the screen is
 * created, because the screen works out its starting block at that moment. Some tests only create
 * a screen and ask it questions, the others open it and press through it to its end.
 */
#include <gtest/gtest.h>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Ghost/Default/DefaultGhostManager.h"
#include "APP/Game/Ghost/Target/TargetDataAccessor.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuResidentParts.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Layout/Target/MenuLayoutTargetB071a.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/Support/TestSupport.h"

namespace test {
namespace {

namespace pb = k529::protobuf;
using Screen = MenuLayoutTargetB071a;

/// The cabinet before the menus, but the X server before both: inside the cabinet's network an X server cannot see
/// which displays are taken, and would take one from another test.
struct CabinetFirst {
    // The comma expression makes the call and yields true. Members are initialised in the order
    // they are declared, so this one must stay above the cabinet.
    bool hasDisplay = (UsePrivateDisplay(), true);
    NetworkedCabinet cabinet;
};

/// The challenge map against a game server that knows no ghosts, so that the default ghosts fill every level.
class Challenge : public CabinetFirst, public MenuFixture {
protected:
    // CabinetFirst is the first base, so its display and cabinet stand before MenuFixture is built
    // and outlive it.
    Challenge() {
        cabinet.authority.EquipCabinet(std::filesystem::current_path());
        cabinet.Start();
        DefaultGhostManager& ghosts = DefaultGhostManager::Create();
        ghosts.load(DefaultGhostManager::kPath);
        ghosts.loadEx(DefaultGhostManager::kExPath);
        parts.Create();
        // A constructor cannot use gtest's fatal assertions, so a failed load is recorded and the
        // set-up goes on.
        EXPECT_TRUE(Load([&] { parts.Update(); }, [&] { return !parts.IsLoading(); }));
        for (FlashCommonInOut* movie : {&wait, &message}) {
            movie->Create();
            movie->SetUpdateEnable(true);
        }
        TargetDataAccessor::Create();
        TargetDataAccessor::MenuDataReset();
        Mode::UserData user = game.GetUserData();
        // With its flag set the tutorial stays out of the way. Region 13 makes block 3 the
        // starting block unless a test changes the region or the progress.
        user.tutorials |= pb::TUTORIAL_GHOST_CHALLENGE;
        user.regionId = 13;
        game.SetUserData(user);
        // The timer is shared between screens, so each test begins with the full countdown; the
        // test of time running out restarts it with 1.
        TargetMenuState::GetTimer().Start(TargetMenuState::kCountdown);
        TargetMenuState::GetTimer().Update();
        // As the menu modes do.
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    }

    ~Challenge() override {
        // The screen goes first, as it holds pointers to the parts and to both movies. Clearing
        // the layers then drops the drawing functions that reach through it.
        screen.reset();
        LayoutLayerMgr::GetInstance().Clear();
        parts.Remove();
        TargetDataAccessor::Destroy();
        // A request may still be under way after the accessor is gone; it is waited out before the
        // ghost manager and the network service are taken down.
        EXPECT_TRUE(WaitUntil([] { return !TargetDataAccessor::IsRequesting(); }));
        DefaultGhostManager::Destroy();
        Mode::NetService::Finalize();
        // The locale is shared by the whole process, and one test switches it.
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    }

    /// Courses by their status.
    void SetProgress(std::initializer_list<std::pair<int, int>> courses, int cycles = 0) {
        Mode::UserData user = game.GetUserData();
        // The whole record starts anew: a course not listed has no progress, and earlier blocks
        // cleared by ClearBlocks are lost. Call this one first.
        user.challenge = {};
        for (const auto& [course, status] : courses) {
            user.challenge.RgProgress[static_cast<size_t>(course)] = status;
        }
        user.challenge.RgClearCount = cycles;
        game.SetUserData(user);
    }

    void ClearBlocks(std::initializer_list<int> blocks) {
        Mode::UserData user = game.GetUserData();
        for (const int block : blocks) {
            // Adds to the progress already there. Blocks differ in size, so only the first
            // kMapsPerBlock entries of a block's row are read.
            for (int map = 0; map < Screen::kMapsPerBlock[static_cast<size_t>(block)]; ++map) {
                user.challenge.RgProgress[static_cast<size_t>(Screen::kCourses[static_cast<size_t>(block)][map])] =
                    Screen::kCleared;
            }
        }
        game.SetUserData(user);
    }

    void Open() {
        screen = std::make_unique<Screen>();
        screen->SetSharedMovies({.networkWait = &wait, .message = &message});
        screen->Create(&parts.GetParts());
        screen->Start();
        // The screen begins with the list of blocks, or directly with the maps when a block is in
        // progress; either movie will do.
        ASSERT_TRUE(Load([&] { Frame(); },
                         [&] { return screen->GetBlockMovie().IsInEnd() || screen->GetMapMovie().IsInEnd(); }));
        Run(2, [&] { Frame(); });
    }

    void Frame() {
        // The network comes first, so that the screen, updated last, sees in the same frame what
        // has arrived. The screen must exist, so this is for use after Open.
        Mode::NetService::GetInstance()->Update();
        TargetDataAccessor::IsRequesting();
        parts.Update();
        wait.Update();
        message.Update();
        screen->Update();
    }

    /// Steps while the list moves, until it rests.
    void Settle(FlashCommonInOut& movie) {
        // Zero from the movie's scroll variable means that the list rests; the wait is limited to
        // 40 frames.
        Run(
            40, [&] { Frame(); }, [&] { return menu::GetInt(movie, "get_scene_scroll") == 0; });
        Run(2, [&] { Frame(); });
    }

    // Declared before the screen, the parts and the two movies are also destroyed after it.
    MenuResidentParts parts;
    FlashCommonInOut wait{"MENU_D/B021/B021_17_CNCTWAIT01"};
    FlashCommonInOut message{"COM/CMN_MSG_B021_00"};
    std::unique_ptr<Screen> screen;
};

TEST_F(Challenge, TheRulesOfTheMap) {
    EXPECT_EQ(Screen::FullWidthNumber(123), "１２３");
    EXPECT_EQ(Screen::FullWidthNumber(0), "０");
    // Numbers above six digits are held at 999999.
    EXPECT_EQ(Screen::FullWidthNumber(1'000'000), "９９９９９９");
    // Up to course 46 the code is the course plus one. Courses 47 and 48 share code 13, and only
    // the mark that QueryCode leaves in the accessor tells them apart; course 49 shows that the
    // mark is taken back.
    for (const auto& [course, code, marked] :
         {std::tuple{0, 1, false}, std::tuple{46, 47, false}, std::tuple{47, 13, false}, std::tuple{48, 13, true},
          std::tuple{49, 14, false}}) {
        EXPECT_EQ(Screen::QueryCode(course), code) << course;
        EXPECT_EQ(TargetDataAccessor::GetInstance()->m_bDefaultChallenge, marked) << course;
    }

    // Seven cycles and two courses: the third colour, and 352 courses in all.
    SetProgress({{11, Screen::kCleared}, {40, Screen::kCleared}}, 7);
    // Hides the fixture's screen: it is only created and asked, and no frame runs.
    Screen screen;
    screen.Create(&parts.GetParts());
    EXPECT_EQ(screen.GetColourIndex(), 2);
    // A cycle is 50 courses: 7 x 50 + 2 = 352.
    EXPECT_EQ(screen.GetClearedTotal(), 352);
    // A block with a cleared course counts as started: the later one is chosen, and no block list is offered.
    EXPECT_TRUE(screen.IsBlockInProgress());
    EXPECT_EQ(screen.GetBlock(), 9);
    // Region 12 lies in block 3 at home; abroad the search starts at block 0.
    EXPECT_EQ(screen.DefaultBlock(12), 3);
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    EXPECT_EQ(screen.DefaultBlock(12), 0);
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);

    SetProgress({{8, Screen::kInProgress}, {19, Screen::kInProgress}, {20, Screen::kCleared}});
    screen.Create(&parts.GetParts());
    EXPECT_TRUE(screen.IsBlockInProgress());
    // Course 19 lies in block 5, which is chosen although course 8 is in progress too.
    EXPECT_EQ(screen.GetBlock(), 5);
    screen.Remove();
}

TEST_F(Challenge, TheDefaultBlockIsTheNearestNotCleared) {
    SetProgress({});
    ClearBlocks({3, 2});
    Screen screen;
    screen.Create(&parts.GetParts());
    // Region 12's own block 3 is cleared and so is block 2; block 4, one step away, is the nearest
    // one left.
    EXPECT_EQ(screen.DefaultBlock(12), 4);
    ClearBlocks({4});
    EXPECT_EQ(screen.DefaultBlock(12), 4) << "evaluated at creation";
    screen.Create(&parts.GetParts());
    // With 2, 3 and 4 cleared, blocks 1 and 5 are both two steps from block 3, and the lower one
    // wins.
    EXPECT_EQ(screen.DefaultBlock(12), 1);
    screen.Remove();
}

TEST_F(Challenge, AWalkPassesClearedBlocksAndStopsOnTheNextOpenOne) {
    SetProgress({});
    ClearBlocks({1, 2});
    Open();
    // Region 13 starts on block 3, left of which blocks 2 and 1 are cleared.
    ASSERT_EQ(screen->GetBlock(), 3);
    // A single press has to carry the cursor over both cleared blocks, which is why the wait below
    // allows 80 frames.
    Press(kLeft, [&] { Frame(); });
    Run(
        80, [&] { Frame(); }, [&] { return screen->GetBlock() == 0; });
    Settle(screen->GetBlockMovie());
    EXPECT_EQ(screen->GetBlock(), 0);
    EXPECT_EQ(menu::GetInt(screen->GetBlockMovie(), "cursor_select00"), 1);
    EXPECT_EQ(menu::GetInt(screen->GetBlockMovie(), "cursor_select01"), 0);

    UseGlyphCache();
    LayoutLayerMgr::GetInstance().Regist([&] { screen->Draw(); }, menu::kLayerScreen);
    Run(3, [&] { Frame(); });
    Keep(DrawFrame([&] {
             Frame();
             screen->DrawUpdateText();
         }),
         "target-challenge-blocks");
    DropGlyphCache();
}

TEST_F(Challenge, AChoiceStoresTheChallengeRecordAndTheGhost) {
    // A player of region 20 starts on its own course 19, the second map of block 5.
    Mode::UserData user = game.GetUserData();
    // Replaces the fixture's region 13 and must come before Open, which creates the screen.
    user.regionId = 20;
    game.SetUserData(user);
    SetProgress({{19, Screen::kInProgress}});
    Open();
    // A course in progress skips the list of blocks.
    ASSERT_TRUE(screen->GetMapMovie().IsInEnd());
    EXPECT_EQ(screen->GetBlock(), 5);
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->GetGhostMovie().IsInEnd(); }));
    EXPECT_GE(menu::GetInt(screen->GetGhostMovie(), "items_max"), 1);

    UseGlyphCache();
    LayoutLayerMgr::GetInstance().Regist([&] { screen->Draw(); }, menu::kLayerScreen);
    Run(3, [&] { Frame(); });
    Keep(DrawFrame([&] {
             Frame();
             screen->DrawUpdateText();
         }),
         "target-challenge-ghosts");
    DropGlyphCache();

    // One level down from the player's own: a weak rival.
    const int own = TargetDataAccessor::GetInstance()->GetUserGhostLevel();
    // At level 1 there is nothing lower, so the test steps up instead and expects no weak rival.
    Press(own > 1 ? kLeft : kRight, [&] { Frame(); });
    Settle(screen->GetGhostMovie());
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetEndId(), Screen::kEndChosen);
    const Mode::ChallengeInfo& record = game.GetUserData().challenge;
    // Positions count from zero and the block's id from one: block 5 has id 6, and position 1 is
    // its second map.
    EXPECT_EQ(record.SelectedBlockPos, 5);
    EXPECT_EQ(record.SelectedBlockID, 6);
    EXPECT_EQ(record.SelectedPrefId, 19);
    EXPECT_EQ(record.SelectedPrefPos, 1);
    EXPECT_EQ(record.NumOfPrefInBlock, 6);
    EXPECT_EQ(record.TotalBlockNum, 10);
    EXPECT_EQ(record.IsWeakRival, own > 1);
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, pb::GHOST_CHALLENGE);
    EXPECT_EQ(TargetMenuMemory::Get().rootId, pb::GHOST_CHALLENGE);
    const TargetGhostCarData* list = TargetDataAccessor::GetInstance()->GetRootList();
    ASSERT_NE(list, nullptr);
    // The index is the level less one: from level 3 the step down picks level 2, index 1; from
    // level 1 the step up picks level 2, index 1 as well.
    EXPECT_EQ(list->GetSelectedIndex(), (own > 1 ? own - 1 : own + 1) - 1);
}

TEST_F(Challenge, TimeUpLeavesEvenWithEveryBlockClearedAndRacesTheDefaults) {
    SetProgress({});
    ClearBlocks({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    Open();
    TargetMenuState::GetTimer().Start(1);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetEndId(), Screen::kEndTimeUp);
    // No block is left to start on, and the record falls back to block 0.
    EXPECT_EQ(game.GetUserData().challenge.SelectedBlockPos, 0);
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, pb::GHOST_CHALLENGE);
}

TEST_F(Challenge, AFailedFetchShowsTheMessageAndEndsWithNoGhost) {
    SetProgress({{19, Screen::kInProgress}});
    // The summary fails under both paths, so neither can bring ghosts.
    cabinet.server->AddFault({.pathPrefix = "/resource/ghost_summary"});
    cabinet.server->AddFault({.pathPrefix = "/method/ghost_summary"});
    Open();
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return message.IsInEnd(); }));
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
    // The screen ends as if a ghost had been chosen; whoever goes on from here has to look at the
    // root to learn that there is none.
    EXPECT_EQ(screen->GetEndId(), Screen::kEndChosen);
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, TargetDataAccessor::kRootNone);
}

}  // namespace
}  // namespace test
