// The attract's menu cars in a menu scene, the team list's and the crowns': what they load, and what the team list
// leaves once removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <ranges>
#include <string>
#include <vector>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Display/Manager/CarPlan.h"
#include "APP/Game/Car/Loading/CarResources.h"
#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/Game/Menu/MenuManager.h"
#include "APP/Layout/Attract/AttractPanel.h"
#include "APP/Layout/Attract/Info/MenuAttractInfo.h"
#include "APP/Layout/Attract/MenuLayoutShopCrown.h"
#include "APP/Layout/Attract/MenuLayoutTeamList.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtil.h"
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

    /// The width and height of each render of the menu scene.
    static std::vector<std::pair<int, int>> RenderSizes() {
        std::vector<std::pair<int, int>> sizes;
        for (int index = 0; index < Game::MenuManager::kRenderCount; ++index) {
            const TextureRender* render = Menu::GetTextureRender(index);
            if (render != nullptr && render->GetState() != TextureRender::State::Free) {
                sizes.emplace_back(render->GetParam().width, render->GetParam().height);
            }
        }
        return sizes;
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
    EXPECT_EQ(RenderSizes(), (std::vector<std::pair<int, int>>{{1360, 765}}));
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
    EXPECT_EQ(RenderSizes(), (std::vector<std::pair<int, int>>{{1360, 765}}));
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

/// Where the team list's flight puts its camera at the frame that the panel holds, and where each car place stands in
/// that picture: x and y in half widths and half heights from the centre, as seen through the render's frame.
TEST(TeamListFlight, TheHeldFrameSeesEachOfTheFourPlacesApartFromTheOthers) {
    std::ifstream file(test::BuildPath("tree/data/Flash/MOTION/teamList.MED"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    SceneMovieData movie;
    ASSERT_TRUE(loadMovieData(movie, bytes));
    SceneMovieCameraSet cameras;
    buildMovieCameraMatrices(cameras, movie);
    constexpr int kHeld = 1;
    ASSERT_GT(cameras.frameCount, kHeld);
    const qoMatrix& camera = cameras.frames[kHeld].matrix;
    const float tanHalf = std::tan(Mode::GetFlightFov(cameras, kHeld) * std::numbers::pi_v<float> / 360.0f);
    constexpr float kAspect = 2720.0f / 1530.0f;  // The works' render.
    constexpr float kHalfCar = 9.0f;              // Half a car's width, in the flight's lengths.

    std::vector<float> across;
    for (int place = 0; place < MenuLayoutTeamList::kCars; ++place) {
        EventSceneCarData car;
        setEventCarDataFromMovie(car, movie, place);
        ASSERT_GT(car.frameCount, kHeld) << place;
        const rk::Vec3& at = car.disp[kHeld].body.t;
        const auto seen = [&](float x, float y) {
            const qoVector3 d = qoVector3{x, y, at.z} - camera.Row(3);
            const float depth = -(d.x * camera.m[2][0] + d.y * camera.m[2][1] + d.z * camera.m[2][2]);
            const float right = d.x * camera.m[0][0] + d.y * camera.m[0][1] + d.z * camera.m[0][2];
            const float up = d.x * camera.m[1][0] + d.y * camera.m[1][1] + d.z * camera.m[1][2];
            EXPECT_GT(depth, 0.0f) << place;
            return std::pair{right / (depth * tanHalf * kAspect), up / (depth * tanHalf)};
        };
        for (const float side : {-kHalfCar, kHalfCar}) {
            const auto [x, y] = seen(at.x + side, at.y);
            EXPECT_LT(std::abs(x), 0.9f) << "place " << place << " stands in the picture";
            EXPECT_LT(std::abs(y), 0.9f) << place;
        }
        across.push_back(at.x);
        releaseEventSceneCarData(car);
    }
    for (size_t place = 1; place < across.size(); ++place) {
        EXPECT_GE(across[place] - across[place - 1], 2.0f * kHalfCar) << "place " << place << " beside the one before";
    }
    EXPECT_NEAR(across.front() + across.back(), 0.0f, 1e-3f) << "the places are centred";
    releaseMovieCameraMatrices(cameras);
    releaseMovieData(movie);
}

}  // namespace
