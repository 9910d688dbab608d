// The built data tree and a clock that stands still.
#pragma once

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/System/Message/MessageDBManager.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {

/// Copies folders of it into the working directory, and loads the messages. The file service must be running.
inline void UseData(std::initializer_list<const char*> folders) {
    namespace fs = std::filesystem;
    const auto copy = [](const fs::path& folder) {
        fs::create_directories(folder);
        fs::copy(BuildPath("tree") / folder, folder, fs::copy_options::recursive);
    };
    std::ranges::for_each(folders, copy);
    copy("data/MsgDB");
    auto& messages = Sys::MessageDBManager::GetInstance();
    messages.LoadMessageDataBase(Sys::MessageDBManager::kResidentTablePath, nullptr);
    ASSERT_TRUE(WaitUntil([&] {
        messages.Update();
        return messages.IsReady();
    }));
}

class GhostTest : public SystemFixture {
protected:
    static constexpr std::time_t kStart =
        1'380'585'600;  ///< Tuesday, 1 October 2013, 00:00 UTC; 08:00 by the factory settings.

    ~GhostTest() override {
        Sys::MessageDBManager::Finalize();
        Mode::GameInfo::Finalize();
    }

    common::ManualClock m_clock{std::chrono::system_clock::from_time_t(kStart)};
    Mode::GameInfo& m_info = Mode::GameInfo::Initialize(m_clock);
};

}  // namespace test
