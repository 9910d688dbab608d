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
#include "APP/Layout/Target/MenuLayoutTargetB071b.h"
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/System/Protobuf/service.pb.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"
#include "tests/APP/Layout/Target/Messages.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/Support/TestSupport.h"

namespace test {
namespace {

namespace pb = k529::protobuf;
using Screen = MenuLayoutTargetB071b;

/// The cabinet before the menus, but the X server before both: inside the cabinet's network an X server cannot see
/// which displays are taken, and would take one from another test.
struct CabinetFirst {
    bool hasDisplay = (UsePrivateDisplay(), true);
    NetworkedCabinet cabinet;
};

pb::Car MakeCar(std::uint32_t id, const char* name) {
    pb::Car car;
    car.set_car_id(id);
    car.set_name(name);
    car.set_region_id(13);
    return car;
}

/// Ghosts by level against a game server whose summaries and crowns the test writes.
class ByLevel : public CabinetFirst, public MenuFixture {
protected:
    ByLevel() {
        cabinet.authority.EquipCabinet(std::filesystem::current_path());
        cabinet.Start();
        DefaultGhostManager& ghosts = DefaultGhostManager::Create();
        ghosts.load(DefaultGhostManager::kPath);
        ghosts.loadEx(DefaultGhostManager::kExPath);
        parts.Create();
        EXPECT_TRUE(Load([&] { parts.Update(); }, [&] { return !parts.IsLoading(); }));
        for (FlashCommonInOut* movie : {&wait, &message, &place}) {
            movie->Create();
            movie->SetUpdateEnable(true);
        }
        Mode::UserData user = game.GetUserData();
        user.tutorials |= pb::TUTORIAL_GHOST_LEVEL;
        game.SetUserData(user);
        TargetMenuState::GetTimer().Start(TargetMenuState::kCountdown);
        TargetMenuState::GetTimer().Update();
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    }

    ~ByLevel() override {
        screen.reset();
        LayoutLayerMgr::GetInstance().Clear();
        parts.Remove();
        TargetDataAccessor::Destroy();
        EXPECT_TRUE(WaitUntil([] { return !TargetDataAccessor::IsRequesting(); }));
        DefaultGhostManager::Destroy();
        Mode::NetService::Finalize();
    }

    /// The server's summary of any level and area holds these ghosts.
    void ServeGhosts(std::initializer_list<const char*> names) {
        pb::GhostSummary summary;
        std::uint32_t id = 500;
        for (const char* name : names) {
            pb::GhostCar& ghost = *summary.add_ghosts();
            *ghost.mutable_car() = MakeCar(id++, name);
            ghost.set_area(2);
            ghost.set_ramp(3);
            ghost.set_ghost_level(4);
        }
        FillRequired(summary);
        cabinet.server->AddFault(
            {.pathPrefix = "/resource/ghost_summary", .status = 200, .body = summary.SerializeAsString()});
    }

    void Open() {
        TargetDataAccessor::Create();
        TargetDataAccessor::MenuDataReset();
        screen = std::make_unique<Screen>();
        screen->SetSharedMovies({.networkWait = &wait, .message = &message, .placeBackground = &place});
        screen->Create(&parts.GetParts());
        screen->Start();
        ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->GetLevelMovie().IsInEnd(); }));
        Run(2, [&] { Frame(); });
    }

    void Frame() {
        Mode::NetService::GetInstance()->Update();
        TargetDataAccessor::IsRequesting();
        parts.Update();
        for (FlashCommonInOut* movie : {&wait, &message, &place}) {
            movie->Update();
        }
        screen->Update();
    }

    /// Until `done`, and two frames more, in which the step takes the movie's end of its in animation.
    bool Ready(const std::function<bool()>& done) {
        const bool came = Load([&] { Frame(); }, done);
        Run(2, [&] { Frame(); });
        return came;
    }

    void Settle(FlashCommonInOut& movie) {
        Run(
            40, [&] { Frame(); }, [&] { return menu::GetInt(movie, "get_scene_scroll") == 0; });
        Run(2, [&] { Frame(); });
    }

    void Shoot(const char* name) {
        UseGlyphCache();
        LayoutLayerMgr::GetInstance().Regist([&] { screen->Draw(); }, menu::kLayerScreen);
        Run(3, [&] { Frame(); });
        Keep(DrawFrame([&] {
                 Frame();
                 screen->DrawUpdateText();
             }),
             name);
        LayoutLayerMgr::GetInstance().Clear();
        DropGlyphCache();
    }

    MenuResidentParts parts;
    FlashCommonInOut wait{"MENU_D/B021/B021_17_CNCTWAIT01"};
    FlashCommonInOut message{"COM/CMN_MSG_B021_00"};
    FlashCommonInOut place{"COM/CMN_PLACE_BG00"};
    std::unique_ptr<Screen> screen;
};

TEST_F(ByLevel, ALevelAnAreaAndAGhostMakeTheRaceTarget) {
    ServeGhosts({"ALPHA", "BRAVO", "CHARLIE"});
    Open();
    Shoot("target-by-level-scale");
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Ready([&] { return screen->IsInAreaChoice() && screen->GetAreaMovie().IsInEnd(); }));
    EXPECT_EQ(screen->GetSelAreaId(), 1);
    Press(kRight, [&] { Frame(); });
    Settle(screen->GetAreaMovie());
    EXPECT_EQ(screen->GetSelAreaId(), 2);
    Shoot("target-by-level-area");
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Ready([&] { return screen->IsInGhostList() && screen->GetGhostMovie().IsInEnd(); }));
    Shoot("target-by-level-ghosts");

    // Back reopens the area choice where it was, and the same ghosts come again.
    Press(kBrake, [&] { Frame(); });
    ASSERT_TRUE(Ready([&] { return screen->IsInAreaChoice() && screen->GetAreaMovie().IsInEnd(); }));
    EXPECT_EQ(screen->GetSelAreaId(), 2);
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Ready([&] { return screen->IsInGhostList() && screen->GetGhostMovie().IsInEnd(); }));

    Press(kRight, [&] { Frame(); });
    Settle(screen->GetGhostMovie());
    EXPECT_EQ(screen->GetListCursor(), 2);
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetEndId(), Screen::kEndGhostList);
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    EXPECT_EQ(accessor.m_RootId, pb::GHOST_SELECT_BY_LEVEL);
    EXPECT_EQ(TargetMenuMemory::Get().rootId, pb::GHOST_SELECT_BY_LEVEL);
    EXPECT_EQ(TargetMenuMemory::Get().position, 1);
    EXPECT_STREQ(accessor.GetSelectedGhostName(), "BRAVO");
}

TEST_F(ByLevel, AnEmptySummaryIsAFailedRequest) {
    Open();
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Ready([&] { return screen->IsInAreaChoice() && screen->GetAreaMovie().IsInEnd(); }));
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Ready([&] { return message.IsInEnd(); }));
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetEndId(), Screen::kEndGhostList);
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, TargetDataAccessor::kRootNone);
}

TEST_F(ByLevel, TheTutorialShowsOnceAndTimeUpOnTheScaleChoosesNothing) {
    Mode::UserData user = game.GetUserData();
    user.tutorials &= ~static_cast<std::uint32_t>(pb::TUTORIAL_GHOST_LEVEL);
    game.SetUserData(user);
    TargetDataAccessor::Create();
    screen = std::make_unique<Screen>();
    screen->Create(&parts.GetParts());
    EXPECT_NE(game.GetUserData().tutorials & pb::TUTORIAL_GHOST_LEVEL, 0u);
    screen->Start();
    ASSERT_TRUE(Ready([&] { return screen->GetTutorialMovie().IsInEnd(); }));
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->GetLevelMovie().IsInEnd(); }));

    const int root = TargetDataAccessor::GetInstance()->m_RootId;
    TargetMenuState::GetTimer().Start(1);
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetEndId(), Screen::kEndGhostList);
    EXPECT_EQ(TargetDataAccessor::GetInstance()->m_RootId, root);
}

TEST_F(ByLevel, TheCrownListOpensOnTheFirstFreeHolderAndSlidesOverLockedOnes) {
    // The holders of areas 0 and 1 are raced elsewhere; area 2's is free.
    pb::CrownList crowns;
    for (const int area : {0, 1, 2}) {
        pb::Crown& crown = *crowns.add_crowns();
        crown.set_car_id(900 + area);
        crown.set_area(area);
        crown.set_unlock_at(area < 2 ? game.GetTime() + 600 : 0);
        *crown.mutable_car() = MakeCar(900 + area, area < 2 ? "LOCKED" : "FREE");
    }
    FillRequired(crowns);
    cabinet.server->AddFault({.pathPrefix = "/resource/crown_list", .status = 200, .body = crowns.SerializeAsString()});
    Mode::NetService& net = *Mode::NetService::GetInstance();
    net.LoadCrownList();
    ASSERT_TRUE(WaitUntil([&] {
        net.Update();
        return net.GetCrownListState() != Mode::ESystemState_Checking;
    }));
    Open();
    TargetDataAccessor::GetInstance()->SetCrownCarInfo();
    for (int step = 0; step < Screen::kCrownEntry; ++step) {
        Press(kRight, [&] { Frame(); });
        Settle(screen->GetLevelMovie());
    }
    ASSERT_EQ(screen->GetSelLevel(), Screen::kCrownEntry);
    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Ready([&] { return screen->IsInCrownList() && screen->GetCrownMovie().IsInEnd(); }));
    EXPECT_EQ(screen->GetListCursor(), 3);
    Shoot("target-crown-list");

    // Up runs only into locked holders: nothing moves.
    Press(kLeft, [&] { Frame(); });
    Settle(screen->GetCrownMovie());
    EXPECT_EQ(screen->GetListCursor(), 3);

    Press(kAccel, [&] { Frame(); });
    ASSERT_TRUE(Load([&] { Frame(); }, [&] { return screen->IsEnd(); }));
    EXPECT_EQ(screen->GetEndId(), Screen::kEndCrownList);
    TargetDataAccessor& accessor = *TargetDataAccessor::GetInstance();
    EXPECT_TRUE(accessor.m_bCrownBattle);
    EXPECT_EQ(accessor.m_RootId, pb::GHOST_SELECT_BY_LEVEL);
    EXPECT_EQ(accessor.GetSelectedGhost()->GetCarId(), 902u);
}

}  // namespace
}  // namespace test
