// For tests of anything that stands on the base library.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "APP/System/File/File.h"
#include "APP/System/Frame/UpdateManager.h"
#include "engine/Memory/Memory.h"
#include "tests/Support/TestSupport.h"

namespace test {

/// The engine's memory, and the file service with "sim:" on an empty working directory.
class SystemFixture : public ::testing::Test {
protected:
    SystemFixture() {
        constexpr std::size_t kHeapSize = 64 << 20;
        qoMemoryInitSizes(kHeapSize, 0);
        EXPECT_TRUE(Sys::File::Initialize());
    }
    ~SystemFixture() override { Sys::File::Finalize(); }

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

}  // namespace test
