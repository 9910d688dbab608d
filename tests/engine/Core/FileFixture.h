// A running file layer with "sim:" on the folder "root" of a scratch directory.
#pragma once

#include <gtest/gtest.h>

#include <future>

#include "engine/File/File.h"
#include "engine/Memory/Memory.h"
#include "tests/Support/TestSupport.h"

// Starts the file layer on a fresh "root" before a test and stops it afterwards. HoldRequests
// parks the request thread in a callback by means of two semaphores, so that a test can queue
// requests and find them still waiting until ResumeRequests lets the callback return.
class FileFixture : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory("root");
        qoMemoryInitSizes(1 << 20, 0);
        qoFileInit();
        ASSERT_EQ(qoFileMount("sim:", "./root"), 0);
    }
    void TearDown() override { qoFileTerm(); }

    static std::int32_t OpenToRead(const char* path, int priority = QO::File::kDefaultPriority) {
        return qoFileOpen(path, QO::File::Access::Read, QO::File::Disposition::OpenExisting, priority);
    }

    /// Keeps the request thread inside one request's callback until ResumeRequests.
    void HoldRequests() {
        const auto hold = [](std::int32_t, std::int64_t, void* fixture) {
            // Tells the test that the thread is inside the callback; the wait that follows keeps
            // it there, so nothing queued later can run yet.
            qoSemaphorePost(&static_cast<FileFixture*>(fixture)->m_held);
            qoSemaphoreWait(&static_cast<FileFixture*>(fixture)->m_resume);
            return QO::File::kFinish;
        };
        ASSERT_GT(qoFileDeviceCommandAsync("sim:", hold, this), 0);
        qoSemaphoreWait(&m_held);
    }
    void ResumeRequests() { qoSemaphorePost(&m_resume); }

private:
    test::ScratchDirectory m_scratch;
    qoSemaphore m_held;
    qoSemaphore m_resume;
};
