/*
 * Turns each job into a system tool's command line, runs it and reads a verdict from what the tool
 * printed and how it ended. OK means done, NG means that the tool or the check said no, and None
 * means that no answer could be read. Judge and Capture read the lines; Confirm then takes back an
 * OK from a tool that failed. init comes first, since the clock mode it reads decides how SetDate
 * and SyncDate write the hardware clock. The argument checks are separate functions, which the
 * server calls before it starts a job.
 */
#include "APP/System/Monitor/SystemTools.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <regex>
#include <sstream>

#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Sys::Monitor {
namespace {

using platform::ToolCommand;
using platform::ToolOutput;
using platform::ToolResult;
using protobuf::State;
using protobuf::State_NG;
using protobuf::State_None;
using protobuf::State_OK;

constexpr char kBusybox[] = "/bin/busybox";
constexpr char kPing[] = "/bin/ping";
constexpr char kPackageKeyFile[] = "/opt/arcade/exec/k529-arcade.gpg";
constexpr char kPackagePublisher[] = "k529-publisher";
constexpr double kSlowestGoodPing = 100.0;  ///< Milliseconds.
// Negative, so that it cannot be mistaken for a hop number.
constexpr int kNoHopCount = -1;

constexpr char kNotFound[] = R"(not\s+found)";
// "4 received, 0% packet loss" gives "0".
constexpr char kLoss[] = R"((\d+)%\s+packet\s+loss)";
// Takes the second of the four times: "min/avg/max/mdev = 0.312/0.405/0.532/0.081 ms" gives
// "0.405".
constexpr char kAverageTime[] = R"(/avg/max/mdev\s+=\s*\d+\.\d+/(\d+\.\d+)/\d+\.\d+/\d+\.\d+\s+ms)";
// Takes the third time, "0.532" in the same line.
constexpr char kLargestTime[] = R"(/max/mdev\s+=\s*\d+\.\d+/\d+\.\d+/(\d+\.\d+)/\d+\.\d+\s+ms)";

/// A line that contains the pattern, in any letter case, gives the verdict.
struct Rule {
    const char* pattern;
    State verdict;
};

std::regex Caseless(const std::string& pattern) {
    return std::regex(pattern, std::regex::icase);
}

// The whole text must fit, and letter case counts, unlike in the rules for output.
bool IsWholly(const std::string& text, const char* pattern) {
    return std::regex_match(text, std::regex(pattern));
}

/// Within a line the first rule that fits decides; among the lines, the last.
State Judge(const ToolResult& result, State verdict, std::initializer_list<Rule> rules) {
    for (const std::string& line : result.lines) {
        const auto fits = [&](const Rule& rule) { return std::regex_search(line, Caseless(rule.pattern)); };
        if (const auto rule = std::ranges::find_if(rules, fits); rule != rules.end()) {
            verdict = rule->verdict;
        }
    }
    return verdict;
}

/// Whatever it has printed, a tool that did not run to a good end has not done its work.
State Confirm(const ToolResult& result, State verdict) {
    if (verdict != State_OK || result.Succeeded()) {
        return verdict;
    }
    return result.exitStatus ? State_NG : State_None;
}

/// The pattern's first group, in the last line that has it.
std::optional<std::string> Capture(const ToolResult& result, const char* pattern) {
    const std::regex expression = Caseless(pattern);
    std::optional<std::string> found;
    for (const std::string& line : result.lines) {
        if (std::smatch match; std::regex_search(line, match, expression)) {
            found = match.str(1);
        }
    }
    return found;
}

/// An integer type takes the part before the point.
template <class Number>
Number ToNumber(const std::string& text) {
    Number number{};
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

State Verdict(bool isGood) {
    return isGood ? State_OK : State_NG;
}

State IsWord(const std::string& word, const char* expected) {
    return Verdict(strcasecmp(word.c_str(), expected) == 0);
}

std::string Dotted(std::uint32_t address) {
    const in_addr raw{htonl(address)};
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &raw, text, sizeof text);
}

// "eth0:1" gives "eth0". Without a colon, find gives npos and the whole name is kept.
std::string WithoutAlias(const std::string& interface) {
    return interface.substr(0, interface.find(':'));
}

// Compares the first word of the script's message with the one that fits the action. "Stopping NTP
// server:" followed by "Starting NTP server:" is OK for a restart, since Capture keeps the last
// line. For status, "is not running" captures "not" and gives NG. Actions without an expected
// word, such as try-restart, give None.
State JudgeNtpScript(const ToolResult& result, const std::string& action) {
    if (action == "status") {
        const auto word = Capture(result, R"(^NTP\s+server\s+is\s+(\S+))");
        return word ? IsWord(*word, "running..") : State_None;
    }
    const auto word = Capture(result, R"(^(\S+)\s+NTP\s+server:)");
    if (word && (action == "start" || action == "restart")) {
        return IsWord(*word, "Starting");
    }
    return word && action == "stop" ? IsWord(*word, "Stopping") : State_None;
}

}  // namespace

bool IsValidDate(std::uint32_t secondsSince1970) {
    return VersionInfo::GetMinTime() <= secondsSince1970 && secondsSince1970 <= VersionInfo::GetMaxTime();
}

bool IsSafeArgument(const std::string& text) {
    // Takes an unsigned char because iscntrl is undefined for negative values, which a plain char
    // can have.
    const auto isControl = [](unsigned char character) { return std::iscntrl(character) != 0; };
    // A leading dash is refused because a tool would read the text as an option. Empty text
    // passes, so ControlNtp tests for that itself.
    return !text.starts_with('-') && text.find_first_of("}|{`^\\><\" ") == std::string::npos &&
           std::ranges::none_of(text, isControl);
}

bool IsInterface(const std::string& text) {
    // "eth0" and the alias "eth0:1" pass; "eth" and "wlan0" do not.
    return IsWholly(text, "eth[0-9]+(:.+)?");
}

bool IsInterfaceOrEmpty(const std::string& text) {
    return text.empty() || IsInterface(text);
}

bool IsHost(const std::string& text) {
    // Empty text and a leading dash fail. A dash further on is allowed, as in "time-a.example".
    return IsWholly(text, "[A-Za-z0-9.][A-Za-z0-9.-]*");
}

bool IsRebootArguments(const std::string& text) {
    // Dashes may lead here, since options are what this text carries. Empty text passes and means
    // a plain reboot.
    return IsWholly(text, R"([A-Za-z\s-]*)");
}

void SystemTools::init(const std::filesystem::path& bootSettingsFile) {
    // An exception is logged and goes no further, so the server still starts. One thrown while
    // reading the clock mode skips the key.
    try {
        ReadHardwareClockMode(bootSettingsFile);
        RegisterPackageKey();
    } catch (const std::exception& error) {
        Printf(kLogError, " %s: %s(): %s\n", kServerLogName, "init", error.what());
    }
}

void SystemTools::ReadHardwareClockMode(const std::filesystem::path& bootSettingsFile) {
    const std::regex setting(R"(\s*UTC\s*=\s*(yes|no)\s*)");
    std::ifstream file(bootSettingsFile);
    for (std::string line; std::getline(file, line);) {
        // The whole line must fit: "UTC=yes" counts, "#UTC=yes" does not. The last such line wins,
        // and a file that cannot be opened leaves the mode as it was.
        if (std::smatch match; std::regex_match(line, match, setting)) {
            m_eHardwareClock = match.str(1) == "yes" ? HardwareClock::Utc : HardwareClock::Local;
        }
    }
    if (m_eHardwareClock == HardwareClock::Utc) {
        Printf(kLogInfo, " %s: %s(): hwclock is UTC\n", kServerLogName, "init");
    } else if (m_eHardwareClock == HardwareClock::Local) {
        Printf(kLogInfo, " %s: %s(): hwclock is LOCAL\n", kServerLogName, "init");
    } else {
        Printf(kLogWarning, " %s: %s(): hwclock is unknown\n", kServerLogName, "init");
    }
}

void SystemTools::RegisterPackageKey() {
    // The verdict is only logged; a failure does not keep the server from starting.
    const State state = RunForExitCode({"/usr/sbin/arcadepkgkey", kPackageKeyFile, kPackagePublisher});
    if (state == State_OK) {
        Printf(kLogInfo, " %s: %s(): succeed: arcadepkgkey\n", kServerLogName, "init");
    } else if (state == State_NG) {
        Printf(kLogError, " %s: %s(): failure: arcadepkgkey\n", kServerLogName, "init");
    } else {
        Printf(kLogError, " %s: %s(): system: arcadepkgkey\n", kServerLogName, "init");
    }
}

State SystemTools::SetDate(std::uint32_t secondsSince1970) {
    const std::time_t time = secondsSince1970;
    std::tm fields{};
    // The sample text gives the buffer its size, 19 characters and the closing null. 1309478400
    // seconds produce exactly this text.
    char text[sizeof "2011.07.01-00:00:00"] = {};
    std::strftime(text, sizeof text, "%Y.%m.%d-%H:%M:%S", gmtime_r(&time, &fields));
    // -u goes with gmtime_r: the text is in UTC and must be read as such.
    const ToolResult result = Run({kBusybox, "date", "-u", "-s", text}, ToolOutput::Merged);
    const State state = Confirm(result, Judge(result, State_None, {{"UTC", State_OK}, {"date:", State_NG}}));
    // The hardware clock is written only after the system clock was set, as it copies that one.
    // Its verdict is then the answer.
    return state == State_OK ? WriteHardwareClock() : state;
}

State SystemTools::SyncDate(const std::string& host) {
    const ToolResult result = Run({"/usr/sbin/ntpdate", "-b", host}, ToolOutput::Merged);
    const Rule synchronised{R"((step|adjust)\s+time\s+server\s+\S)", State_OK};
    // Also covers a running ntpd: ntpdate then finds the NTP socket in use and says that it is
    // exiting.
    const Rule gaveUp{R"(no\s+server|exiting)", State_NG};
    const State state = Confirm(result, Judge(result, State_None, {synchronised, gaveUp}));
    return state == State_OK ? WriteHardwareClock() : state;
}

State SystemTools::WriteHardwareClock() {
    ToolCommand command = {"/sbin/hwclock", "--systohc"};
    // With an unknown mode neither option is passed, and hwclock decides by itself.
    if (m_eHardwareClock != HardwareClock::Unknown) {
        command.push_back(m_eHardwareClock == HardwareClock::Utc ? "--utc" : "--localtime");
    }
    const ToolResult result = Run(command, ToolOutput::Merged);
    return Confirm(result, Judge(result, State_OK, {{"Usage", State_NG}, {kNotFound, State_NG}}));
}

State SystemTools::ControlNtp(const std::string& actionOrConfiguration) {
    const std::string& argument = actionOrConfiguration;
    if (argument.empty()) {
        return State_NG;
    }
    // One of these words goes to the init script. Other text is taken as the path of a
    // configuration file, with which ntpd is started directly.
    if (IsWholly(argument, "start|stop|restart|try-restart|force-reload|status")) {
        const ToolResult result = Run({"/etc/init.d/ntp", argument}, ToolOutput::Merged);
        return Confirm(result, JudgeNtpScript(result, argument));
    }
    const ToolCommand daemon = {"/usr/sbin/ntpd", "-p", "/var/run/ntpd.pid", "-u", "ntp", "-g", "-c", argument};
    // The daemon's output is not read; how the command ended decides.
    return Confirm(Run(daemon, ToolOutput::Merged), State_OK);
}

State SystemTools::CheckCable(const std::string& interface) {
    // The last rule catches words other than yes and no and sets the verdict back to None. Without
    // Confirm, the exit status plays no part.
    return Judge(Run({"/usr/sbin/ethtool", WithoutAlias(interface)}, ToolOutput::Standard), State_None,
                 {{R"(^\s*Link detected:\s+yes\s*$)", State_OK},
                  {R"(^\s*Link detected:\s+no\s*$)", State_NG},
                  {R"(^\s*Link detected:\s+\S+\s*$)", State_None}});
}

State SystemTools::RenewDhcp(const std::string& interface) {
    // -1 makes dhclient try once for a lease and exit on failure, so the job does not wait without
    // end. With no interface named, dhclient chooses them itself.
    ToolCommand command = {"/sbin/dhclient", "-1"};
    if (!interface.empty()) {
        command.push_back(WithoutAlias(interface));
    }
    return Judge(Run(command, ToolOutput::Merged), State_None,
                 {{R"(bound\s+to\s+\S)", State_OK}, {"Exiting", State_NG}});
}

State SystemTools::Ping(std::uint32_t address) {
    const ToolResult result = Run({kPing, "-nq", "-c", "4", "-w", "4", Dotted(address)}, ToolOutput::Standard);
    const auto loss = Capture(result, kLoss);
    const auto largestTime = Capture(result, kLargestTime);
    // Without a loss line ping gave no result, which says nothing about the address.
    if (!loss) {
        return State_None;
    }
    // Good means that no packet was lost and the slowest took at most 100 ms: 100.0 passes, 100.1
    // fails. When all are lost ping prints no times, so largestTime is tested before it is read.
    return Verdict(*loss == "0" && largestTime && ToNumber<double>(*largestTime) <= kSlowestGoodPing);
}

int SystemTools::TraceRoute(std::uint32_t address) {
    const std::string target = Dotted(address);
    // As a whole number: 10.0.0.12 on the way is not 10.0.0.1.
    const std::string literalTarget = std::regex_replace(target, std::regex(R"(\.)"), R"(\.)");
    const std::regex arrival(R"(^\s*(\d+)\s.*\b)" + literalTarget + R"(\b)");
    int hopCount = kNoHopCount;
    // The loop uses a member of the temporary result directly, which keeps the whole result alive
    // until the loop ends.
    for (const std::string& line : Run({kBusybox, "traceroute", "-In", "-m", "99", target}, ToolOutput::Quiet).lines) {
        if (std::smatch match; std::regex_search(line, match, arrival)) {
            hopCount = ToNumber<int>(match.str(1));
        } else if (std::regex_search(line, Caseless(kNotFound))) {
            // Takes back a count from an earlier line.
            hopCount = kNoHopCount;
        }
    }
    return hopCount;
}

SystemTools::PacketTest SystemTools::CheckPacket(const std::string& host) {
    // 300 packets at intervals of 0.2 s keep this job busy for about a minute.
    const ToolResult result = Run({kPing, "-nq", "-i", "0.2", "-c", "300", host}, ToolOutput::Standard);
    // Of 300 packets the loss can have a fraction, whose digits are not the percentage.
    const auto loss = Capture(result, R"((\d+)(?:\.\d+)?%\s+packet\s+loss)");
    const auto averageTime = Capture(result, kAverageTime);
    // A loss of 100% also ends here, since ping then prints no times.
    if (!loss || !averageTime) {
        return {};
    }
    // OK only says that both numbers were read; it does not rate them. A loss of 1.66667% and an
    // average of 12.7 ms are stored as 1 and 12.
    return {State_OK, ToNumber<int>(*loss), ToNumber<int>(*averageTime)};
}

State SystemTools::Reboot(const std::string& arguments) {
    ToolCommand command = {"/sbin/reboot"};
    std::istringstream words(arguments);
    // Splits at white space, so "-f -n" becomes two arguments and empty text adds none.
    for (std::string word; words >> word;) {
        command.push_back(word);
    }
    const ToolResult result = Run(command, ToolOutput::Merged);
    return Confirm(result, Judge(result, State_OK, {{kNotFound, State_NG}}));
}

State SystemTools::CheckPackage(const std::string& path) {
    return RunForExitCode({"/usr/sbin/arcadepkgmount", path});
}

// Every tool is started through here, so that each run gets the stop token and Stop can reach it.
ToolResult SystemTools::Run(const ToolCommand& command, ToolOutput output) {
    return m_runner.Run(command, output, m_stop);
}

State SystemTools::RunForExitCode(const ToolCommand& command) {
    // This joined text is for the log alone; the tool gets its words separately.
    std::string text;
    for (const std::string& word : command) {
        text += (text.empty() ? "" : " ") + word;
    }
    Printf(kLogInfo, " %s: %s\n", kServerLogName, text.c_str());
    // Starts from OK, as there is no output to judge, and lets the way the tool ended lower it.
    return Confirm(Run(command, ToolOutput::None), State_OK);
}

}  // namespace Sys::Monitor
