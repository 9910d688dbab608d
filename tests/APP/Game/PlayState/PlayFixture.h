/*
 * Gives tests a play state with the domestic locale, the honours loaded and a clock that the test
 * itself moves. The members set up the play state before the constructor body runs, and the
 * destructor finalizes it last.
 */
#pragma once

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorManager.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {

/// Saturday 2013-06-15, 12:00 in the domestic edition's zone.
inline constexpr std::time_t kNoon = 1371265200;

/// A fresh play state over the starter content, on a clock that stands still.
class PlayFixture : public SystemFixture {
protected:
    PlayFixture() {
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
        std::filesystem::create_directory_symlink(BuildPath("tree/data"), "data");
        EXPECT_TRUE(Game::HonorManager::create().load(Game::HonorManager::kPath));
    }
    ~PlayFixture() override {
        Sys::MessageDBManager::Finalize();
        Game::HonorManager::del();
        Mode::GameInfo::Finalize();
    }

    static void LoadMessages() {
        auto& messages = Sys::MessageDBManager::GetInstance();
        messages.LoadMessageDataBase(Sys::MessageDBManager::kResidentTablePath, nullptr);
        ASSERT_TRUE(RunFramesUntil([&] {
            messages.Update();
            return messages.IsReady();
        }));
    }

    // Edits a copy and hands it back whole, because `user` is a const view of the play state's own
    // data.
    void ChangeUser(const std::function<void(Mode::UserData&)>& change) {
        Mode::UserData changed = user;
        change(changed);
        game.SetUserData(changed);
    }

    // Must stay declared above `game`: members are initialised in order of declaration, and `game`
    // is built with this clock.
    common::ManualClock clock{std::chrono::system_clock::from_time_t(kNoon)};
    Mode::GameInfo& game = Mode::GameInfo::Initialize(clock);
    const Mode::UserData& user = game.GetUserData();
};

}  // namespace test
