#include "rig/Host/ProcessUsage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <thread>
#include <vector>

namespace rig {
namespace {

TEST(ProcessUsage, FollowsTheDescriptorsThreadsChildrenAndMemoryOfAProcess) {
    const ProcessUsage before = MeasureProcess(getpid());
    EXPECT_GT(before.residentBytes, 0u);
    EXPECT_GE(before.peakResidentBytes, before.residentBytes);
    EXPECT_EQ(before.processes, 1);

    const int file = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    std::promise<void> release;
    std::promise<void> started;
    std::thread worker([&] {
        started.set_value();
        release.get_future().wait();
    });
    started.get_future().wait();
    // Touched, so that it is resident.
    constexpr size_t kBlockBytes = 64 << 20;
    std::vector<char> block(kBlockBytes, 1);

    const ProcessUsage during = MeasureProcess(getpid());
    EXPECT_EQ(during.descriptors, before.descriptors + 1);
    EXPECT_EQ(during.threads, before.threads + 1);
    EXPECT_GE(during.residentBytes, before.residentBytes + kBlockBytes / 2);
    EXPECT_GE(during.peakResidentBytes, during.residentBytes);

    // A child that waits for its pipe to close counts with its thread and what it has inherited.
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[1]);
        char byte;
        _exit(static_cast<int>(read(pipeEnds[0], &byte, 1)));
    }
    const ProcessUsage withChild = MeasureProcess(getpid());
    EXPECT_EQ(withChild.processes, 2);
    EXPECT_EQ(withChild.threads, during.threads + 1);
    EXPECT_GT(withChild.descriptors, during.descriptors + 2) << "both ends of the pipe, and the child's";
    EXPECT_GT(withChild.residentBytes, during.residentBytes);

    close(pipeEnds[1]);
    close(pipeEnds[0]);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    release.set_value();
    worker.join();
    close(file);
    const ProcessUsage after = MeasureProcess(getpid());
    EXPECT_EQ(after.descriptors, before.descriptors);
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.processes, 1);
}

TEST(ProcessUsage, FailsForAProcessThatIsGone) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(0);
    }
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_THROW(MeasureProcess(child), std::system_error);
}

}  // namespace
}  // namespace rig
