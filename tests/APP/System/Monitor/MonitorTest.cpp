/*
 * Runs commands through a monitor server and checks both ends: the replies that come back over the
 * message queues and the tool command lines the runner is asked to start. In the fixture the
 * server lives in the test process with a SimulatedRunner, so the commands are recorded for
 * comparison. A command goes from Perform through a Client to the server, and its replies return
 * the same way. The process tests fork whole monitors instead and watch how they end. Queues are
 * created before the clients and servers that use them. The last test runs real programs through
 * ProcessRunner.
 */
#include <gmock/gmock.h>
#include <google/protobuf/text_format.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <boost/system/system_error.hpp>

#include "APP/System/Monitor/Client.h"
#include "APP/System/Monitor/MessageQueue.h"
#include "APP/System/Monitor/Queues.h"
#include "APP/System/Monitor/Server.h"
#include "APP/System/Protobuf/system.pb.h"
#include "platform/Tools/ProcessRunner.h"
#include "platform/Tools/SimulatedRunner.h"
#include "tests/Support/TestSupport.h"

namespace {

using namespace Sys::Monitor;
using platform::ToolOutput;
using Sys::protobuf::Command;
using Sys::protobuf::Reply;
using testing::ElementsAre;
using testing::HasSubstr;

// EXPECT_TRUE marks the test as failed on malformed text but still returns, so the caller goes on
// with whatever was parsed.
Command Parse(const std::string& text) {
    Command command;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &command)) << text;
    return command;
}

/// Sends a command of one job, and answers its replies up to the final one.
std::vector<std::string> Perform(const std::string& text) {
    // Shared by all calls in the process, so replies left over from an earlier command carry
    // another number and are skipped below. It starts at 1.
    static uint32_t sequence = 0;
    Command command = Parse(text);
    command.set_sequence(++sequence);
    Client client;
    EXPECT_TRUE(client.Send(command));
    std::vector<std::string> replies;
    EXPECT_TRUE(test::WaitUntil([&] {
        // Receive also answers true on an empty queue and leaves the reply as it was. The
        // comparison keeps such a fresh Reply from being taken for an answer.
        if (Reply reply; client.Receive(reply) && reply.sequence() == sequence) {
            // Without its running number the text of a reply depends only on the outcome, not on
            // how many commands came before.
            reply.clear_sequence();
            replies.push_back(reply.ShortDebugString());
        }
        return !replies.empty() && replies.back().find("Checking") == std::string::npos;
    })) << text;
    return replies;
}

class Monitor : public testing::Test {
protected:
    // The body runs after all members are built, so the server is given the path before the file
    // exists; the file is there when Start runs. The hwclock calls expected below end in --utc, so
    // the spaced second line has to win over the first, and the commented third must not count.
    Monitor() { test::WriteFile("rcS", "UTC=no\n  UTC = yes \n#UTC=no\n"); }

    /// The commands run since the last call, as a shell would write them.
    std::string NewCommands() {
        // Commands are joined with "; " and words with a blank, as in "/bin/busybox date -u;
        // /sbin/hwclock --utc". m_seen moves past what was returned, so a second call with nothing
        // new gives an empty string.
        const auto commands = tools->GetCommands();
        std::string text;
        for (; m_seen < commands.size(); ++m_seen) {
            text += text.empty() ? "" : ";";
            for (const std::string& word : commands[m_seen]) {
                text += (text.empty() ? "" : " ") + word;
            }
        }
        return text;
    }

    test::ScratchDirectory directory;
    std::shared_ptr<platform::SimulatedRunner> tools = std::make_shared<platform::SimulatedRunner>();
    Queues queues;
    Client client;
    // Declared last, so it is built after the queues and the runner and destroyed before them.
    Server server{{.runner = tools, .bootSettingsFile = "rcS", .terminate = [] {}}};

private:
    size_t m_seen = 0;
};

TEST_F(Monitor, EachCommandRunsItsTool) {
    ASSERT_TRUE(server.Start());
    // A second Start succeeds as well but adds no commands: the start-up pair expected next
    // appears once. It is compared straight after Start, so both must have run by the time Start
    // returns.
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(NewCommands(),
              "/usr/sbin/arcadepkgkey /opt/arcade/exec/k529-arcade.gpg k529-publisher; /etc/init.d/ntp stop");
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"set_date: 1309478400", "/bin/busybox date -u -s 2011.07.01-00:00:00; /sbin/hwclock --systohc --utc",
         "OK value: 1309478400"},
        {"ntp: 'restart'", "/etc/init.d/ntp restart", "OK name: \"restart\""},
        {"ntp: 'force-reload'", "/etc/init.d/ntp force-reload", "None"},
        {"ntp: '/a;b'", "/usr/sbin/ntpd -p /var/run/ntpd.pid -u ntp -g -c /a;b", "OK"},
        {"check_cable: 'eth77:1'", "/usr/sbin/ethtool eth77", "OK name: \"eth77:1\""},
        {"renew_dhcp: ''", "/sbin/dhclient -1", "OK"},
        {"sync_date: 'time.test'", "/usr/sbin/ntpdate -b time.test; /sbin/hwclock --systohc --utc", "OK"},
        {"ping: 0x0A000001", "/bin/ping -nq -c 4 -w 4 10.0.0.1", "OK address: 167772161"},
        {"trace_route: 0x0A000001", "/bin/busybox traceroute -In -m 99 10.0.0.1", "OK address: 167772161 value: 1"},
        {"check_packet: 'a-b'", "/bin/ping -nq -i 0.2 -c 300 a-b", "value: 0 value2: 1"},
        {"reboot: ' -f  now'", "/sbin/reboot -f now", "OK"},
        {"check_pkg: 'a.pkg'", "/usr/sbin/arcadepkgmount a.pkg", "NG"},
    };
    for (const auto& [command, toolCommands, outcome] : cases) {
        // ElementsAre demands exactly two replies: one that the check has begun, then the outcome.
        EXPECT_THAT(Perform(command), ElementsAre(HasSubstr("State_Checking"), HasSubstr(outcome)));
        EXPECT_EQ(NewCommands(), toolCommands);
    }
}

TEST_F(Monitor, ABadArgumentIsAnsweredAtOnceAndRunsNothing) {
    server.Start();
    // Discards the start-up commands, so the comparisons with an empty string below see just what
    // a bad argument caused.
    NewCommands();
    for (const char* command :
         {"set_date: 1309478399", "set_date: 2146003200", "ntp: ''", "ntp: 'a b'", "ntp: 'a|b'", "ntp: '-q'",
          "check_cable: 'wlan0'", "check_cable: 'eth'", "renew_dhcp: '-r'", "sync_date: '-q'", "sync_date: ''",
          "check_packet: 'a_b'", "check_packet: '-f'", "reboot: 'a;b'", "check_pkg: '--help'", "check_pkg: 'a\\nb'"}) {
        EXPECT_THAT(Perform(command).back(), HasSubstr("State_NG")) << command;
        EXPECT_EQ(NewCommands(), "") << command;
    }
}

TEST_F(Monitor, TheVerdictFollowsTheToolsOutputAndItsEnd) {
    server.Start();
    // The third number is the maximum round trip. Exactly 100.000 ms still passes and 100.001 ms
    // does not. The average of 12.9 is reported as value2: 12, and a loss of 1.66667% as value: 1,
    // so fractions are cut off.
    const std::string rtt = "rtt min/avg/max/mdev = 1.0/12.9/";
    const std::tuple<const char*, const char*, platform::ToolResult, const char*> cases[] = {
        {"ping: 1", "/bin/ping", {{"0% packet loss", rtt + "100.000/1.0 ms"}, 0}, "OK"},
        {"ping: 1", "/bin/ping", {{"0% packet loss", rtt + "100.001/1.0 ms"}, 0}, "NG"},
        {"ping: 1", "/bin/ping", {{"25% packet loss", rtt + "20.0/1.0 ms"}, 1}, "NG"},
        {"ping: 1", "/bin/ping", {}, "None"},
        {"check_packet: 'h'", "/bin/ping", {{"100% packet loss"}, 1}, "NG name: \"h\" value: 100 value2: 0"},
        {"check_packet: 'h'", "/bin/ping", {{"1.66667% packet loss", rtt + "20.0/1.0 ms"}, 0}, "value: 1 value2: 12"},
        {"check_cable: 'eth0'", "/usr/sbin/ethtool", {{"Link detected: yes", " LINK DETECTED: No "}, 0}, "NG"},
        {"renew_dhcp: 'eth0'", "/sbin/dhclient", {{"No leases. Exiting."}, 2}, "NG"},
        {"ntp: 'status'", "/etc/init.d/ntp", {{"NTP server is not running."}, 3}, "NG"},
        {"ntp: 'ntp.conf'", "/usr/sbin/ntpd", {{}, 1}, "NG"},
        {"set_date: 1400000000", "/sbin/hwclock", {}, "None"},
        {"sync_date: 'h'", "/usr/sbin/ntpdate", {{"no server suitable"}, 1}, "NG"},
        {"reboot: ''", "/sbin/reboot", {{}, 1}, "NG"},
        {"check_pkg: 'a'", "/usr/sbin/arcadepkgmount", {{}, 0}, "OK"},
        {"trace_route: 0x0A000001", "/bin/busybox", {{" 1  10.0.0.12  1 ms", " 2  * * *"}, 0}, "value: -1"},
        {"trace_route: 0x0A000001", "/bin/busybox", {{"traceroute to 10.0.0.1", "12  10.0.0.1  1 ms"}, 0}, "value: 12"},
    };
    for (const auto& [command, tool, result, outcome] : cases) {
        tools->SetResult(tool, result);
        EXPECT_THAT(Perform(command).back(), HasSubstr(outcome)) << command;
    }
}

TEST_F(Monitor, TheDateOvertakesANewSequenceDropsOldWorkAndTheLastReplySurvivesAFullQueue) {
    boost::system::error_code error;
    // Two bytes that are no command come first; the server has to pass over them and still handle
    // what follows.
    MessageQueue(Queues::GetCommandName()).Send("\xff\xff", 0, error);
    // All four commands wait in the queue before Start. The date arrives last but must run first.
    // Sequence 2 drops check_pkg, which sequence 1 had still waiting, while the command without a
    // sequence adds its jobs to the current work.
    client.Send(Parse("sequence: 1 check_cable: 'eth1' check_pkg: 'dropped'"));
    client.Send(Parse("sequence: 2 check_cable: 'eth2' ping: [1, 2, 3]"));
    client.Send(Parse("ping: [4, 5, 6] reboot: ''"));
    client.Send(Parse("sequence: 3 set_date: 1400000000"));
    server.Start();
    ASSERT_TRUE(test::WaitUntil([&] { return tools->GetCommands().back().front() == "/sbin/reboot"; }));
    EXPECT_THAT(NewCommands(),
                testing::ContainsRegex("stop; /bin/busybox date.*eth1; /usr/sbin/ethtool eth2; /bin/ping"));
    // Nothing has been received until here, so the replies have piled up. The final one must still
    // arrive, and it holds all six pings, three from each of two commands.
    Reply reply;
    ASSERT_TRUE(
        test::WaitUntil([&] { return client.Receive(reply) && reply.reboot().state() == Sys::protobuf::State_OK; }));
    EXPECT_EQ(reply.ping_size(), 6);
    EXPECT_FALSE(reply.has_check_pkg());
}

TEST_F(Monitor, TheClientRefusesWhatIsDamagedOrTooLarge) {
    Reply reply;
    reply.set_sequence(9);
    boost::system::error_code error;
    // The last entry states its length, since a literal with a zero byte would otherwise end after
    // \x12.
    for (const std::string_view bytes : {std::string_view(""), {"\xff"}, {"\x12\x00", 2}}) {
        MessageQueue(Queues::GetReplyName()).Send(bytes, 0, error);
        EXPECT_FALSE(client.Receive(reply));
    }
    // The three refused messages are gone and the queue is empty: that counts as success and
    // leaves the reply untouched, so the 9 set above is still there.
    EXPECT_TRUE(client.Receive(reply));
    EXPECT_EQ(reply.sequence(), 9);
    EXPECT_FALSE(client.Send(Parse("check_pkg: '" + std::string(9000, 'a') + "'")));
    EXPECT_EQ(client.GetError().message(), "Debug error");
}

/// As the program does it.
pid_t ForkMonitor() {
    const pid_t child = fork();
    if (child != 0) {
        return child;
    }
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGTERM);
    // Blocked before the server exists, so a SIGTERM that comes early stays pending for sigwait
    // instead of killing the process. Threads started later inherit the mask.
    sigprocmask(SIG_BLOCK, &endings, nullptr);
    Server server({.runner = std::make_shared<platform::SimulatedRunner>()});
    int signal = 0;
    const bool hasServed = server.Start() && sigwait(&endings, &signal) == 0;
    // Called by hand because _exit runs no destructors. _exit in turn keeps the child from running
    // the cleanup of objects it inherited from the test process.
    server.Stop();
    _exit(hasServed ? EXIT_SUCCESS : EXIT_FAILURE);
}

bool HasEndedWell(pid_t child) {
    int status = -1;
    // waitpid with WNOHANG gives 0 while the child runs, so it is polled. A status of 0 means a
    // normal exit with code 0; death by a signal would give another value.
    return test::WaitUntil([&] { return waitpid(child, &status, WNOHANG) > 0; }) && status == 0;
}

TEST(MonitorProcess, ASimulatedRebootEndsOnlyItsOwnRunsMonitor) {
    const Queues queues;
    const pid_t monitor = ForkMonitor();
    const Client client;
    const pid_t otherGame = fork();
    if (otherGame == 0) {
        const Queues otherQueues;
        const pid_t otherMonitor = ForkMonitor();
        boost::system::error_code error;
        MessageQueue(Queues::GetCommandName()).Send(Parse("reboot: ''").SerializeAsString(), 0, error);
        _exit(HasEndedWell(otherMonitor) ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    EXPECT_TRUE(HasEndedWell(otherGame));
    // The first monitor must still answer after the other run's monitor has ended; the next line
    // then sees it end through its own reboot.
    EXPECT_THAT(Perform("reboot: ''").back(), HasSubstr("State_OK"));
    EXPECT_TRUE(HasEndedWell(monitor));
    // The Queues object is still in scope, yet the name can no longer be opened once the monitor
    // has ended.
    EXPECT_THROW(MessageQueue{Queues::GetCommandName()}, boost::system::system_error);
}

TEST(MonitorProcess, EndsWithTheGameEvenUnderASubreaper) {
    // Orphans now pass to this process instead of init, so the monitor's new parent does not have
    // process id 1, and a monitor that waited for that id would not notice the game's end.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t game = fork();
    if (game == 0) {
        const Queues queues;
        ForkMonitor();
        _exit(EXIT_SUCCESS);
    }
    constexpr pid_t kAnyChild = -1;
    // Reaps the game first, so that the wait for any child afterwards can only find the orphaned
    // monitor.
    EXPECT_TRUE(HasEndedWell(game));
    EXPECT_TRUE(HasEndedWell(kAnyChild));
}

TEST(ProcessRunner, GivesTheChosenOutputAndTheExitStatus) {
    platform::ProcessRunner runner({});
    // After -c and the script, sh takes the next word as $0. It comes back as "a;b", so the runner
    // passes words on unsplit. LANG must read C, and the exit code 3 is checked apart from the
    // output.
    const platform::ToolCommand command = {"/bin/sh", "-c", "echo \"$LANG $0\"; echo error >&2; exit 3", "a;b"};
    EXPECT_THAT(runner.Run(command, ToolOutput::Merged, {}).lines, ElementsAre("C a;b", "error"));
    EXPECT_THAT(runner.Run(command, ToolOutput::Quiet, {}).lines, ElementsAre("C a;b"));
    EXPECT_THAT(runner.Run(command, ToolOutput::None, {}).lines, ElementsAre());
    EXPECT_EQ(runner.Run(command, ToolOutput::None, {}).exitStatus, 3);
    EXPECT_EQ(runner.Run({"/no/such/tool"}, ToolOutput::Merged, {}).exitStatus, std::nullopt);

    sigset_t all;
    sigfillset(&all);
    // A blocked mask is inherited through fork and exec, so the runner has to clear it for its
    // tools. A process such as the one in ForkMonitor, which blocks SIGTERM, would otherwise start
    // tools that ignore a plain termination request.
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    EXPECT_THAT(runner.Run({"/bin/grep", "SigBlk", "/proc/self/status"}, ToolOutput::Quiet, {}).lines,
                ElementsAre("SigBlk:\t0000000000000000"));
    pthread_sigmask(SIG_UNBLOCK, &all, nullptr);
}

}  // namespace
