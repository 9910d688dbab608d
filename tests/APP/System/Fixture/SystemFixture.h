// For tests of anything that stands on the base library.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>

#include "APP/System/File/File.h"
#include "APP/System/File/FilePackX.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Log/LogHook.h"
#include "engine/Memory/Memory.h"
#include "tests/Support/TestSupport.h"

namespace test {

/// The engine's memory, and the file service with "sim:" on an empty working directory.
class SystemFixture : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapSize = 64 << 20;

    /// With a main heap of `heapSize` bytes.
    explicit SystemFixture(std::size_t heapSize = kHeapSize) {
        qoMemoryInitSizes(heapSize, 0);
        EXPECT_TRUE(Sys::File::Initialize());
    }
    /// The save packs that a test leaves running end before the file service does, as they do when the game ends:
    /// their buffers are of this test's heap.
    ~SystemFixture() override {
        Sys::Utility::FilePackManager2::FinishAll();
        Sys::File::Finalize();
    }

    /// Runs passes of the update manager, as frames would, until the condition holds.
    [[nodiscard]] static bool RunFramesUntil(const std::function<bool()>& condition) {
        return WaitUntil([&] {
            Sys::Utility::UpdateManager::Update();
            return condition();
        });
    }

private:
    ScratchDirectory m_directory;
};

/// What the action writes to the log.
inline std::string CaptureLog(const std::function<void()>& action) {
    ::testing::internal::CaptureStdout();
    action();
    return ::testing::internal::GetCapturedStdout();
}

/// Every line that the action logs, also at the levels that the program drops, one to a line as "level text". Lines
/// of other threads are caught too.
inline std::string CaptureEveryLevel(const std::function<void()>& action) {
    static std::mutex s_lock;
    static std::string s_lines;
    {
        const std::lock_guard lock(s_lock);
        s_lines.clear();
    }
    Sys::SetLogHook([](unsigned level, const char* text) {
        const std::lock_guard lock(s_lock);
        s_lines += std::to_string(level) + " " + text;
    });
    action();
    Sys::SetLogHook(nullptr);
    const std::lock_guard lock(s_lock);
    return std::exchange(s_lines, {});
}

}  // namespace test
