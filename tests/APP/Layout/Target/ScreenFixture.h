// A target screen against a game server whose answers the test writes, with the resident parts and the movies that
// the sub-mode lends the screens.
#pragma once

#include <filesystem>
#include <memory>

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
#include "APP/Layout/Target/TargetMenuState.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Protobuf/service.pb.h"
#include "tests/APP/Layout/Menu/MenuFixture.h"
#include "tests/APP/Layout/Target/Messages.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/Support/TestSupport.h"

namespace test {

/// The cabinet before the menus, but the X server before both: inside the cabinet's network an X server cannot see
/// which displays are taken, and would take one from another test.
struct DisplayThenCabinet {
    bool hasDisplay = (UsePrivateDisplay(), true);
    NetworkedCabinet cabinet;
};

inline k529::protobuf::Car MakeTargetCar(std::uint32_t id, const char* name, std::uint32_t region = 13) {
    k529::protobuf::Car car;
    car.set_car_id(id);
    car.set_name(name);
    car.set_region_id(region);
    return car;
}

template <typename Screen>
class ScreenFixture : public DisplayThenCabinet, public MenuFixture {
protected:
    ScreenFixture() {
        cabinet.authority.EquipCabinet(std::filesystem::current_path());
        cabinet.Start();
        DefaultGhostManager& ghosts = DefaultGhostManager::Create();
        ghosts.load(DefaultGhostManager::kPath);
        ghosts.loadEx(DefaultGhostManager::kExPath);
        parts.Create();
        EXPECT_TRUE(Load([&] { parts.Update(); }, [&] { return !parts.IsLoading(); }));
        for (FlashCommonInOut* movie : {&wait, &message, &noData, &place}) {
            movie->Create();
            movie->SetUpdateEnable(true);
        }
        TargetDataAccessor::Create();
        TargetDataAccessor::MenuDataReset();
        TargetMenuState::GetTimer().Start(TargetMenuState::kCountdown);
        TargetMenuState::GetTimer().Update();
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    }

    ~ScreenFixture() override {
        screen.reset();
        LayoutLayerMgr::GetInstance().Clear();
        parts.Remove();
        TargetDataAccessor::Destroy();
        EXPECT_TRUE(WaitUntil([] { return !TargetDataAccessor::IsRequesting(); }));
        TargetDataAccessor::SetSeedSource(nullptr);
        DefaultGhostManager::Destroy();
        Mode::NetService::Finalize();
    }

    /// The server answers every request under the path with the record.
    void Serve(const char* path, google::protobuf::Message& record) {
        FillRequired(record);
        cabinet.server->AddFault({.pathPrefix = path, .status = 200, .body = record.SerializeAsString()});
    }

    void SetTutorials(std::uint32_t seen) {
        Mode::UserData user = game.GetUserData();
        user.tutorials = seen;
        game.SetUserData(user);
    }

    /// Makes the screen and runs its load wait.
    void Make() {
        screen = std::make_unique<Screen>();
        screen->SetSharedMovies(
            {.networkWait = &wait, .message = &message, .placeBackground = &place, .noData = &noData});
        screen->Create(&parts.GetParts());
        screen->Start();
    }

    void Frame() {
        // As the drive menu does, for the fonts that a screen loads.
        Sys::Font::Update();
        Mode::NetService::GetInstance()->Update();
        TargetDataAccessor::IsRequesting();
        parts.Update();
        for (FlashCommonInOut* movie : {&wait, &message, &noData, &place}) {
            movie->Update();
        }
        screen->Update();
    }

    void Press(Key key) {
        MenuFixture::Press(key, [&] { Frame(); });
    }

    /// Until `done`, and two frames more, in which the step takes the movie's end of its in animation.
    bool Ready(const std::function<bool()>& done) {
        const bool came = Load([&] { Frame(); }, done);
        Run(2, [&] { Frame(); });
        return came;
    }

    bool UntilEnd() {
        return Load([&] { Frame(); }, [&] { return screen->IsEnd(); });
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

    TargetDataAccessor& Accessor() { return *TargetDataAccessor::GetInstance(); }

    MenuResidentParts parts;
    FlashCommonInOut wait{"MENU_D/B021/B021_17_CNCTWAIT01"};
    FlashCommonInOut message{"COM/CMN_MSG_B021_00"};
    FlashCommonInOut noData{"COM/CMN_MSG_GVB00"};
    FlashCommonInOut place{"COM/CMN_PLACE_BG00"};
    std::unique_ptr<Screen> screen;
};

}  // namespace test
