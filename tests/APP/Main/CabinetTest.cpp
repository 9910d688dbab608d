/*
 * Runs the sample cabinet program as a real process and checks its picture, its exit status, its
 * log and what is left after it ends. Each run gets a folder in which the test and the program
 * talk through files: the program writes "drawn" when its picture is up, and the test drops order
 * files that the program looks for in every step. Besides the game process a run has a monitor
 * child and a message queue named after the game's process id, and both must be gone at the end.
 */
#include <gtest/gtest.h>
#include <mqueue.h>

#include <csignal>
#include <fstream>

#include "rig/Host/Process.h"
#include "rig/Network/NetworkNamespace.h"
#include "tests/Support/TestSupport.h"
#include "tests/engine/Graphics/Fixture/Picture.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// One run of the sample program, in a folder of its own over the compiled content.
class Cabinet {
public:
    // Returns once the sample has drawn, with its monitor found and its queue open. m_folder is
    // declared before m_process because Prepare needs it to start the process.
    explicit Cabinet(const fs::path& folder) : m_folder(fs::absolute(folder)), m_process(Prepare(m_folder)) {
        // A program that has ended stops the wait as well, so a failed start shows its log below
        // instead of running into the time limit.
        EXPECT_TRUE(test::WaitUntil([this] { return fs::exists(m_folder / "drawn") || !m_process.IsRunning(); }));
        const std::string id = std::to_string(m_process.Id());
        // The kernel lists the main thread's children here as process ids parted by spaces; the
        // first is taken as the monitor.
        if (!(std::ifstream("/proc/" + id + "/task/" + id + "/children") >> m_monitor)) {
            throw std::runtime_error("no monitor runs: " + Log());
        }
        EXPECT_TRUE(HasQueue()) << Log();
    }

    void Ask(const char* order) const { test::WriteFile(m_folder / order, ""); }
    void SignalMonitor(int signal) const { kill(m_monitor, signal); }
    std::string Log() const { return test::ReadFile(m_folder / "log"); }
    rig::Process& Game() { return m_process; }

    // The game is waited for first, since the monitor may outlive it for a moment and is therefore
    // polled. The queue is looked at only when both have gone.
    void ExpectEnd(int status) {
        EXPECT_EQ(m_process.Wait(60s), status) << Log();
        EXPECT_TRUE(test::WaitUntil([this] { return !HasMonitor(); }));
        EXPECT_FALSE(HasQueue());
    }

private:
    static rig::ProcessSettings Prepare(const fs::path& folder) {
        fs::create_directories(folder);
        fs::create_directory_symlink(test::BuildPath("tree/data"), folder / "data");
        fs::create_symlink(test::BuildPath("tree/qsAdrv.dll"), folder / "qsAdrv.dll");
        test::WriteFile(folder / "site.conf", "sound.device = none\n");
        return {.command = {test::BuildPath("bin/cabinet-sample")}, .directory = folder, .output = folder / "log"};
    }

    /// An orphan that nobody reaps keeps its folder, but not its program.
    bool HasMonitor() const {
        // With an error code the call returns an empty path instead of throwing when the link
        // cannot be read.
        std::error_code error;
        return !fs::read_symlink("/proc/" + std::to_string(m_monitor) + "/exe", error).empty();
    }

    bool HasQueue() const {
        // Without O_CREAT the open fails if there is no such queue, so the question never creates
        // one.
        const mqd_t queue = mq_open(("/Sys.Monitor.Command." + std::to_string(m_process.Id())).c_str(), O_RDONLY);
        return queue != -1 && mq_close(queue) == 0;
    }

    fs::path m_folder;
    rig::Process m_process;
    pid_t m_monitor = 0;
};

class CabinetTest : public testing::Test {
protected:
    /// The display first: in a network of its own an X server cannot see which display numbers are taken.
    CabinetTest() {
        test::UsePrivateDisplay();
        rig::IsolateNetwork();
    }

    test::ScratchDirectory m_directory;
};

TEST_F(CabinetTest, DrawsAMessageAndAModelAndLeavesNothingBehind) {
    Cabinet cabinet("a");
    const test::Picture screen = test::TakeScreenshot();
    EXPECT_TRUE(screen.At(680, 384).LooksLike(test::kWhite));
    EXPECT_TRUE(screen.At(900, 384).LooksLike(test::kBlack));

    const test::Area message = screen.Bounds(test::kGreen);
    EXPECT_NEAR(message.x, 102, 3);
    EXPECT_NEAR(message.y + message.height, 100, 2);
    EXPECT_NEAR(message.width, 36, 8);
    // The red text lies at the same place as the green, so a single red pixel would mean the wrong
    // drawing order.
    EXPECT_EQ(screen.Count(test::kRed), 0);

    cabinet.Ask("stop");
    cabinet.ExpectEnd(0);
}

TEST_F(CabinetTest, EndsCleanlyWhenItsMonitorIsKilled) {
    Cabinet cabinet("a");
    cabinet.SignalMonitor(SIGKILL);
    cabinet.ExpectEnd(0);
}

TEST_F(CabinetTest, TakesItsMonitorAlongWhenItIsKilled) {
    Cabinet cabinet("a");
    cabinet.Game().Signal(SIGKILL);
    // A death by signal is reported as kSignalled plus the signal's number, apart from ordinary
    // exit codes.
    cabinet.ExpectEnd(rig::Process::kSignalled + SIGKILL);
}

TEST_F(CabinetTest, ARebootEndsOnlyTheCopyThatAskedForIt) {
    Cabinet first("a");
    Cabinet second("b");
    // The file lies in the first copy's folder only. The second is checked after the first has
    // ended completely, so a command that reached both would show.
    first.Ask("reboot");
    first.ExpectEnd(0);
    EXPECT_TRUE(second.Game().IsRunning());
    second.Ask("stop");
    second.ExpectEnd(0);
}

TEST_F(CabinetTest, OnlyAnUnknownExceptionIsFatal) {
    Cabinet standard("a");
    standard.Ask("throw");
    standard.ExpectEnd(0);
    EXPECT_NE(standard.Log().find("main(): loop(): exception(asked for)"), std::string::npos);

    Cabinet unknown("b");
    unknown.Ask("panic");
    unknown.ExpectEnd(1);
    EXPECT_NE(unknown.Log().find("main(): fatal error: unknown exception"), std::string::npos);
}

}  // namespace
