// The attract's menu cars in a menu scene, the team list's and the crowns': what they load, and what the team list
// leaves once removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <string>
#include <vector>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Manager/CarPlan.h"
#include "APP/Game/Car/Loading/CarResources.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Attract/MenuLayoutShopCrown.h"
#include "APP/Layout/Attract/MenuLayoutTeamList.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/System/Render/Render.h"
#include "common/Clock.h"
#include "engine/Texture/Texture.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

namespace {

using Mode::MenuAttractInfo;
namespace Menu = Game::MenuManager;

class TeamListCars : public test::CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        LinkData("data/Car");
        LinkData("data/Flash/MOTION");
        Mode::GameInfo::Initialize(clock);
        InitMenuLayoutText();
        ASSERT_EQ(Menu::Initialize(), 1);
        ASSERT_TRUE(test::WaitUntil([] {
            Frame([] {});
            return Menu::IsLoading() == 0;
        }));
    }

    void TearDown() override {
        Menu::SetPause(1);
        Frame([] {});
        Menu::Finalize();
        MenuAttractInfo::Destroy();
        Mode::GameInfo::Finalize();
        CourseFixture::TearDown();
    }

    /// One frame of a menu: the panel's step, then the scene's.
    void Frame() {
        Frame([&] { panel.Update(); });
    }

    static void Frame(const std::function<void()>& step) {
        Sys::Render& render = *Sys::Render::GetInstance();
        render.BeginFrame();
        step();
        Menu::Update();
        render.end(true);
    }

    /// The first default team's four cars in their picture, drawn for some frames.
    void ShowFirstTeam() {
        MenuAttractInfo::UpdateTeamListInfo();  // Offline: the default teams, the first with four cars.
        panel.Reset();
        panel.Build(0, 1);
        panel.Go(attract::kModeCreate);
        ASSERT_TRUE(test::WaitUntil([&] {
            Frame();
            return panel.IsCreateEnd();
        }));
        ASSERT_EQ(panel.GetCarCount(), 4);
        for (int frame = 0; frame < 10; ++frame) {
            Frame();
        }
        ASSERT_EQ(Created(), std::vector<bool>(4, true));
        ASSERT_FALSE(CarDispManager::GetInstance()->IsMenuCarNoDraw(0)) << "the picture draws the cars";
    }

    /// Takes the panel out, a frame between the calls, as the attract screen does; the frames that it waited.
    int RemoveFrames() {
        panel.Go(attract::kModeRemove);
        int frames = 0;
        while (!panel.IsRemoveEnd() && frames <= 2 * MenuLayoutTeamList::kRemoveFramesMost) {
            Frame();
            ++frames;
        }
        return frames;
    }

    static std::vector<bool> Created() {
        const CarDispManager& cars = *CarDispManager::GetInstance();
        std::vector<bool> created;
        for (int slot = 0; slot < MenuLayoutTeamList::kCars; ++slot) {
            created.push_back(cars.GetMenuCarSlot(slot)->created);
        }
        return created;
    }

    /// The textures that the menu cars' banks hold.
    static int CarTextures() {
        int count = 0;
        for (int group = 0; group < CarResource::kSlotCount * CarPlan::kBanksPerGroup; ++group) {
            count += qoTextureGetCount(CarPlan::kFirstGroupBank + group);
        }
        return count;
    }

    /// Creates the cars in slots 0 and on, as the screens do, and answers the textures that they load.
    int TexturesOfCars(const std::vector<const k529::protobuf::Car*>& shown, bool allPaintVariants) {
        const int before = CarTextures();
        CarDispManager& cars = *CarDispManager::GetInstance();
        const int count = static_cast<int>(shown.size());
        for (int slot = 0; slot < count; ++slot) {
            CarDispManager::MenuCarCreateParam param;
            param.setParamProCar(*shown[slot], false, true);
            param.allPaintVariants = allPaintVariants;
            cars.MenuCar_Create(slot, &param);
        }
        EXPECT_TRUE(test::WaitUntil([&] {
            Frame([] {});
            return !cars.IsLoading() && std::ranges::all_of(std::views::iota(0, count),
                                                            [&](int slot) { return cars.GetMenuCarSlot(slot)->setUp; });
        }));
        const int loaded = CarTextures() - before;
        EXPECT_TRUE(test::WaitUntil([&] {  // Removed as a screen removes them, once no frame holds them.
            Frame([] {});
            return std::ranges::all_of(std::views::iota(0, count),
                                       [&](int slot) { return cars.IsMenuCarNoDraw(slot); });
        }));
        for (int slot = 0; slot < count; ++slot) {
            cars.MenuCar_Remove(slot);
        }
        EXPECT_EQ(CarTextures(), before);
        return loaded;
    }

    /// The cars of the first default team's members, as the team list creates them.
    int TexturesOfTeamCars(bool allPaintVariants) {
        std::vector<const k529::protobuf::Car*> members;
        for (int slot = 0; slot < MenuLayoutTeamList::kCars; ++slot) {
            members.push_back(&MenuAttractInfo::GetTeamListInfo(0)->members[slot].car);
        }
        return TexturesOfCars(members, allPaintVariants);
    }

    common::ManualClock clock;
    MenuLayoutTeamList panel;
};

TEST_F(TeamListCars, ItsCarsLoadThePaintSourcesThatTheyWearAndDefaultCarsEveryVariant) {
    MenuAttractInfo::UpdateTeamListInfo();
    const int worn = TexturesOfTeamCars(false);
    const int every = TexturesOfTeamCars(true);
    EXPECT_GT(worn, 0);
    EXPECT_LT(worn, every);

    // The panel's own cars are of the first kind, and are painted with what they loaded.
    const int before = CarTextures();
    panel.Reset();
    panel.Build(0, 1);
    panel.Go(attract::kModeCreate);
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame();
        return panel.IsCreateEnd();
    }));
    EXPECT_EQ(CarTextures() - before, worn);
    for (int slot = 0; slot < MenuLayoutTeamList::kCars; ++slot) {
        EXPECT_TRUE(CarDispManager::GetInstance()->IsMenuCarReady(slot)) << slot;
    }
}

TEST_F(TeamListCars, TheCrownsCarLoadsOnlyThePaintSourcesThatItWears) {
    MenuAttractInfo::UpdateCrownInfo();  // Offline: the default crowns.
    const k529::protobuf::Car& car = MenuAttractInfo::GetCrownInfo(0)->car;
    const int worn = TexturesOfCars({&car}, false);
    EXPECT_LT(worn, TexturesOfCars({&car}, true));

    const int before = CarTextures();
    MenuLayoutShopCrown crown;
    crown.Reset();
    crown.SetCrown(0, 3);
    crown.Go(attract::kModeCreate);
    ASSERT_TRUE(test::WaitUntil([&] {
        Frame([&] { crown.Update(); });
        return crown.IsCreateEnd();
    }));
    EXPECT_EQ(CarTextures() - before, worn);
    EXPECT_TRUE(CarDispManager::GetInstance()->IsMenuCarReady(0));
}

TEST_F(TeamListCars, ARemovedTeamLeavesNoneOfItsCarsLoaded) {
    ASSERT_NO_FATAL_FAILURE(ShowFirstTeam());
    // The render goes at once; the cars go once the frames that drew them are over, and no removal comes too soon.
    int frames = 0;
    const std::string log = test::CaptureEveryLevel([&] { frames = RemoveFrames(); });
    EXPECT_GE(frames, CarDispManager::kMenuHoldFrames - 1);
    EXPECT_LT(frames, MenuLayoutTeamList::kRemoveFramesMost);
    EXPECT_EQ(Created(), std::vector<bool>(4, false));
    EXPECT_EQ(log.find("m_DrawCnt err"), std::string::npos) << log;
}

TEST_F(TeamListCars, APausedSceneLetsTheRemovalGoOnAndLeavesItsCars) {
    ASSERT_NO_FATAL_FAILURE(ShowFirstTeam());
    // A paused scene counts no frames, so its cars stay drawn: the panel goes on after its wait and removes none.
    Menu::SetPause(1);
    int frames = 0;
    const std::string log = test::CaptureEveryLevel([&] { frames = RemoveFrames(); });
    EXPECT_EQ(frames, MenuLayoutTeamList::kRemoveFramesMost);
    EXPECT_EQ(Created(), std::vector<bool>(4, true));
    EXPECT_EQ(log.find("m_DrawCnt err"), std::string::npos) << log;
}

}  // namespace
