/*
 * Checks what the log prints and when it reaches its file, and with it the error categories and
 * the version table. The level tests capture the output of this process, but StartLog is tried in
 * a forked child, since it also changes how the process writes lines outside the log. A
 * continuation follows the level that its own thread logged last, which is why the order of the
 * calls matters in these tests.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "APP/System/Error/BasicCategory.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace Sys {
namespace {

TEST(Log, PrintsOnlyErrorsAndTheirContinuations) {
    const std::string log = test::CaptureLog([] {
        for (unsigned level = kLogInfo; level <= kLogErrorT + 1; ++level) {
            Printf(level, "%u", level);
            Printf(kLogContinue, "+");
        }
    });
    // The error levels are 3, 6 and 9. Level 10 is unknown and its text is dropped, yet the
    // continuation after it prints, hence the second plus.
    EXPECT_EQ(log, "[KTR2S:Err]3+[KTR2D:Err]6+[KTR2T:Err]9++");
}

TEST(Log, EachThreadRemembersItsOwnLevel) {
    const std::string log = test::CaptureLog([] {
        Printf(kLogInfo, "dropped");
        // Joined at once, so that its lines come before the next call. A new thread has no level
        // yet and its continuation prints without a prefix, while the last level of the outer
        // thread is still info.
        std::jthread([] {
            Printf(kLogContinue, "bare");
            Printf(kLogError, "x");
        }).join();
        Printf(kLogContinue, "dropped");
    });
    EXPECT_EQ(log, "bare[KTR2S:Err]x");
}

/// What a child that logs into a file has written there while it still runs, before it ends and flushes its streams.
std::string LogOfRunningChild(bool everyLevel) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("log-" + std::to_string(getpid()));
    int written[2];
    int release[2];
    EXPECT_EQ(pipe(written), 0);
    EXPECT_EQ(pipe(release), 0);
    const pid_t child = fork();
    if (child == 0) {
        const int output = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(output, STDOUT_FILENO);
        StartLog(everyLevel);
        Printf(kLogInfo, "MODE INIT   :: [ Tool ]\n");
        Printf(kLogWarning, "a warning\n");
        std::puts("a line outside the log");
        // The child reports that it has written, then blocks on the second pipe until the parent
        // has read the file. Text still in a stream's buffer at that time is missing from the
        // result.
        const char done = 1;
        char answer;
        (void)!write(written[1], &done, 1);
        (void)!read(release[0], &answer, 1);
        // Ends the copy of the process here, without flushing its streams; a return would go on to
        // run the remaining tests in the child too.
        _exit(0);
    }
    char done;
    EXPECT_EQ(read(written[0], &done, 1), 1);
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    (void)!write(release[1], &done, 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (const int end : {written[0], written[1], release[0], release[1]}) {
        close(end);
    }
    std::filesystem::remove(file);
    return text.str();
}

TEST(Log, ADevelopersProgramWritesEveryLevelAndEveryLineAtOnce) {
    EXPECT_EQ(LogOfRunningChild(true),
              "[KTR2S:Inf]MODE INIT   :: [ Tool ]\n[KTR2S:Wng]a warning\na line outside the log\n");
    EXPECT_EQ(LogOfRunningChild(false), "a line outside the log\n") << "a cabinet prints only the errors";
}

TEST(ErrorCategory, AnswersItsRowsAndTheRest) {
    const boost::system::error_code notFound = Error::DebugError::NotFound;
    EXPECT_TRUE(notFound);
    EXPECT_EQ(notFound.message(), "404 Not Found");
    EXPECT_STREQ(notFound.category().name(), "Debug");
    EXPECT_EQ(make_error_code(Error::DebugError::General).message(), "Debug error");
    // The number is the same but the category is not, and both count in the comparison.
    EXPECT_NE(notFound, boost::system::error_code(notFound.value(), Error::GetBasicCategory()));
    EXPECT_FALSE(Error::Success());
    EXPECT_EQ(Error::Success().message(), "Success");
}

TEST(VersionInfo, FollowsTheLocale) {
    const struct {
        int kind;
        bool accepted;
        int region;
        const char* text;
        const char* gameId;
    } kSteps[] = {
        {7, false, 0, "1.00.01", "KQ8100-1-QX-MPR0-A01"},  {0, true, 1, "1.10.18", "KQ8106-1-QX-MPR0-A18"},
        {1, true, 2, "1.06.18", "KQ8105-2-QX-MPR0-A18"},   {2, true, 5, "1.02.18", "KQ8102-5-QX-MPR0-A18"},
        {-1, false, 5, "1.02.18", "KQ8102-5-QX-MPR0-A18"},
    };
    // One object goes through all the steps, so a refused kind must leave the state as it was: -1
    // keeps region 5 and its texts.
    VersionInfo version;
    for (const auto& step : kSteps) {
        EXPECT_EQ(version.SetLocaleKind(step.kind), step.accepted);
        EXPECT_EQ(version.GetRegionCode(), step.region);
        EXPECT_STREQ(version.GetVersionText(), step.text);
        EXPECT_STREQ(version.GetGameId(), step.gameId);
        EXPECT_EQ(version.GetContentLevelCapped(), 3);
    }
    // The 2 and 18 of version 1.02.18 lie in the upper and lower 16 bits. The other way, 10 and 18
    // stand for 1.10.18 and give 10000 + 10 * 100 + 18 = 11018.
    EXPECT_EQ(version.GetPackedVersion(), 0x00020012u);
    EXPECT_EQ(version.FromPackedVersion(0x000A0012), 11018u);
    EXPECT_EQ(VersionInfo::GetMinTime(), 1309478400);
    EXPECT_EQ(VersionInfo::GetMaxTime(), 2146003199);
}

}  // namespace
}  // namespace Sys
