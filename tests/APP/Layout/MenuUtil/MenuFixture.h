// The built data tree, the messages and a fresh play state, for the menu helpers.
#pragma once

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Message/MessageDBManager.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {

// Gives each test a new GameInfo and a known locale. The destructor body runs while `clock` still
// exists, so GameInfo is finalised before the clock it was given goes away.
class MenuFixture : public SystemFixture {
protected:
    MenuFixture() {
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
        std::filesystem::create_directory_symlink(BuildPath("tree/data"), "data");
    }
    ~MenuFixture() override {
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
        Sys::MessageDBManager::Finalize();
        Mode::GameInfo::Finalize();
    }

    // Not called by the constructor, so a test that needs texts calls this first. Loading finishes
    // only as Update is pumped.
    static void LoadMessages() {
        auto& messages = Sys::MessageDBManager::GetInstance();
        messages.LoadMessageDataBase(Sys::MessageDBManager::kResidentTablePath, nullptr);
        ASSERT_TRUE(RunFramesUntil([&] {
            messages.Update();
            return messages.IsReady();
        }));
    }

    static std::string Message(int id) { return Sys::MessageDBManager::GetInstance().GetMessageText(id); }

    // Must stay declared before `game`, whose initialiser uses it. The fixed start time keeps
    // results independent of the real date.
    common::ManualClock clock{std::chrono::system_clock::from_time_t(1371265200)};
    Mode::GameInfo& game = Mode::GameInfo::Initialize(clock);
};

}  // namespace test
