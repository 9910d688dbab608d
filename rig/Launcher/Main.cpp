// The rig's launcher, behind scripts/run.
//
//     shop open DIRECTORY [--terminal]     opens the shop that is kept there, with a window for the drive cabinet
//     shop open DIRECTORY --developer [terminal]
//                                          the same with the developer program on the drive, or on the terminal
//                                          (shown beside the drive)
//     shop play SCENARIO SHOTS [--locale JP|EN|CN] [--long]
//                                          plays a scenario in a fresh shop, in its short form unless --long is
//                                          given; exit status 0 only if it held. The cabinets' disks are of that
//                                          edition, or else of the data tree's. A long form that is played in
//                                          parts plays each in a shop and a process of its own, side by side, and
//                                          keeps each part's log in SHOTS
//     shop list                            one line for each scenario, with its durations
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "APP/Game/PlayState/Records/ModeId.h"
#include "APP/System/Version/VersionInfo.h"
#include "rig/Host/Process.h"
#include "rig/Scenarios/Scenario.h"
#include "rig/Shop/Screen.h"

namespace {

namespace fs = std::filesystem;
using namespace rig;

constexpr int kUsageStatus = 2;

struct LocaleName {
    const char* name;
    Sys::VersionInfo::LocaleKind kind;
};
constexpr LocaleName kLocaleNames[] = {
    {"JP", Sys::VersionInfo::KIND_JP},
    {"EN", Sys::VersionInfo::KIND_EN},
    {"CN", Sys::VersionInfo::KIND_CN},
};

int FindLocale(const std::string& name) {
    const auto locale = std::ranges::find(kLocaleNames, name, &LocaleName::name);
    if (locale == std::end(kLocaleNames)) {
        throw std::runtime_error("there is no locale \"" + name + "\"; there are JP, EN and CN");
    }
    return locale->kind;
}

/// Until this process ends.
void LockDirectory(const fs::path& directory) {
    fs::create_directories(directory);
    if (flock(open(directory.c_str(), O_RDONLY | O_CLOEXEC), LOCK_EX | LOCK_NB) != 0) {
        throw std::runtime_error("the shop in " + directory.string() + " is open already");
    }
}

/// False when it has not ended in good order.
bool ExplainEnd(Cabinet& cabinet) {
    const std::optional<int> mode = FindMissingMode(cabinet);
    std::cout << "The " << cabinet.Name();
    if (mode == Mode::kModeWarning) {
        std::cout << " has passed its start-up checks. The screens that follow them are not part of the game yet, so "
                     "it has shut down.\n";
    } else if (mode) {
        std::cout << " has asked for mode " << *mode << ", which is not part of the game yet, so it has shut down.\n";
    } else if (cabinet.ExitStatus() == 0) {
        std::cout << " has been quit.\n";
        return true;
    } else {
        std::cout << " has ended with status " << cabinet.ExitStatus().value() << ". Its log:\n" << cabinet.ReadLog();
    }
    return mode && cabinet.ExitStatus() == 0;
}

/// What each cabinet of an open shop runs.
struct OpenPrograms {
    Program drive = Program::Shown;
    Program terminal = Program::Probed;
};

/// The keyboard of the developer program's window: the development pad, which the debug menu and its tools read.
std::string DescribeDevelopmentPad(const std::string& cabinet) {
    return "The developer program on the " + cabinet +
           " reads its window's keyboard as the development pad:\n"
           "Up, Down, Left, Right: the pad's arrows    Enter: decide    Space: back\n"
           "Z X C V B N R T: the other buttons    Q, E: SELECT, START\n"
           "Debug menu: Up and Down the entry, Left and Right the page, Enter opens it. Each tool shows its keys.\n"
           "E held while Q is pressed: back to the debug menu; in the menu it ends the program.\n"
           "Some keys also work the simulated hardware (T the test switch, C a coin). docs/developer.md tells the "
           "rest.\n";
}

int Open(const fs::path& directory, OpenPrograms programs) {
    // Before the shop starts its servers and cabinets, which take a minute to notice.
    Screen{""};
    LockDirectory(directory);
    Shop shop(directory);
    if (programs.drive == Program::Developer) {
        std::cout << DescribeDevelopmentPad("drive") << '\n';
    } else if (programs.terminal == Program::Developer) {
        std::cout << DescribeDevelopmentPad("terminal") << '\n';
    }
    std::cout << HardwareControls::DescribeKeys() << "\nPlayers, saves and logs are kept in " << directory.string()
              << ". Ctrl-C closes the shop." << std::endl;

    // A click on the terminal's attract starts a visit there.
    shop.SwitchOn(shop.Terminal(), programs.terminal);
    shop.SwitchOn(shop.Drive(), programs.drive);
    shop.RunUntil([&] { return !shop.Drive().IsOn() || !shop.Terminal().IsOn(); });

    bool isInOrder = true;
    for (Cabinet* cabinet : shop.Cabinets()) {
        if (!cabinet->IsOn()) {
            isInOrder &= ExplainEnd(*cabinet);
        }
    }
    return isInOrder ? EXIT_SUCCESS : EXIT_FAILURE;
}

void ReportFailure(Visit& visit, const Scenario& scenario, const std::exception& error) {
    std::cout << "Scenario " << scenario.name << " FAILED: " << error.what() << '\n';
    for (Cabinet* cabinet : visit.shop.Cabinets()) {
        std::cout << "--- The " << cabinet->Name() << ", last seen on \"" << cabinet->CurrentScreen() << "\" in frame "
                  << cabinet->Report().frame << " of mode " << cabinet->Report().mode << ":\n"
                  << cabinet->ReadLog();
    }
    visit.PhotographFailure();
}

bool PlayIn(const fs::path& directory, const Scenario& scenario, const fs::path& shots, std::optional<int> locale,
            Form form) {
    Shop shop(directory, scenario.drives, scenario.locale ? scenario.locale : locale, scenario.hasRelay);
    Visit visit(shop, shots, form);
    if (form == Form::Short) {
        for (Cabinet* cabinet : shop.Cabinets()) {
            cabinet->SetBlankSpeed(scenario.shortBlankSpeed);
        }
    }
    try {
        scenario.play(visit);
        visit.CheckPhotographs();
        return true;
    } catch (const Interrupted&) {
        throw;
    } catch (const std::exception& error) {
        ReportFailure(visit, scenario, error);
        return false;
    }
}

/// A part that shows no line of its report for this long has stopped: each of its steps ends in one, or fails with the
/// time-outs of the shop's waits well before.
constexpr std::chrono::minutes kPartSilence{15};

/// A part of a long form, as it plays.
struct PlayingPart {
    const ScenarioPart& part;
    fs::path log;
    std::unique_ptr<Process> process;
    std::ifstream reading;   ///< Of its log, as far as has been shown.
    std::string unfinished;  ///< The last line read, while it has no end yet.
    std::optional<int> status;
    std::chrono::seconds took{0};
    std::chrono::steady_clock::time_point lastReport;  ///< When it last showed a line.
    int reportLines = 0;
    std::string lastLine;    ///< Of its report.
    std::string failure;     ///< Its line that says how it failed.
    bool hasHeld = false;    ///< It said that it held.
    bool isStopped = false;  ///< Stopped for its silence.
};

/// Takes one line of a part's log: those of the scenario's report and of its failure are shown after the part's name.
void TakeLine(const Scenario& scenario, PlayingPart& playing, const std::string& line) {
    const std::string reportPrefix = std::string(scenario.name) + ": ";
    const std::string failurePrefix = "Scenario " + std::string(scenario.name) + " FAILED";
    if (line.starts_with(reportPrefix)) {
        ++playing.reportLines;
        playing.lastLine = line.substr(reportPrefix.size());
        playing.lastReport = std::chrono::steady_clock::now();
        std::cout << '[' << playing.part.name << "] " << playing.lastLine << std::endl;
    } else if (line.starts_with(failurePrefix)) {
        playing.failure = line;
        std::cout << '[' << playing.part.name << "] " << line << std::endl;
    } else if (line.starts_with("Scenario " + std::string(scenario.name) + " held")) {
        playing.hasHeld = true;
    }
}

/// Shows the lines that the part has finished since the last look; once it has ended, also a last line without its
/// end.
void ShowNewLines(const Scenario& scenario, PlayingPart& playing) {
    if (!playing.reading.is_open()) {
        playing.reading.open(playing.log);
    }
    playing.reading.clear();
    for (char letter; playing.reading.get(letter);) {
        if (letter != '\n') {
            playing.unfinished += letter;
            continue;
        }
        TakeLine(scenario, playing, std::exchange(playing.unfinished, {}));
    }
    if (playing.status && !playing.unfinished.empty()) {
        TakeLine(scenario, playing, std::exchange(playing.unfinished, {}));
    }
}

/// How a part that did not hold ended, and where: its failure or its last line, after which cut.
std::string DescribeFailure(const PlayingPart& part) {
    std::string text = part.isStopped ? "stopped after " + std::to_string(kPartSilence.count()) + " min without a line"
                                      : "status " + std::to_string(*part.status);
    if (*part.status == EXIT_SUCCESS && !part.hasHeld) {
        text += " without saying that it held";
    }
    text += ", after " + (part.lastLine.empty() ? "no cut" : "its line \"" + part.lastLine + "\"");
    if (!part.failure.empty()) {
        text += ": " + part.failure;
    }
    return text + "; log " + part.log.string();
}

/// Plays each part of the scenario's long form in a process of its own, all side by side, and reports their lines
/// as they come. Each part's whole output is kept beside its pictures.
int PlayParts(const Scenario& scenario, const fs::path& shots, const std::vector<std::string>& options) {
    const std::vector<ScenarioPart> parts = scenario.longParts();
    fs::create_directories(shots);
    // Where the parts tell each other what they found, fresh for the run.
    const fs::path shared = shots / "shared";
    fs::remove_all(shared);
    fs::create_directories(shared);
    const auto start = std::chrono::steady_clock::now();
    std::vector<PlayingPart> playing;
    playing.reserve(parts.size());
    std::cout << "Scenario " << scenario.name << ": " << parts.size()
              << " parts side by side, each in a shop of its own; their logs are " << shots.string() << "/PART.log"
              << std::endl;
    for (const ScenarioPart& part : parts) {
        ProcessSettings settings{.command = {fs::read_symlink("/proc/self/exe").string(), "play", scenario.name,
                                             (shots / part.name).string()},
                                 .output = shots / (part.name + ".log"),
                                 .environment = part.environment};
        settings.command.insert(settings.command.end(), options.begin(), options.end());
        settings.environment[kScenarioPartVariable] = part.name;
        settings.environment[kScenarioSharedFolderVariable] = shared.string();
        fs::remove(settings.output);
        std::ofstream{settings.output};
        playing.push_back({.part = part,
                           .log = settings.output,
                           .process = std::make_unique<Process>(settings),
                           .lastReport = std::chrono::steady_clock::now()});
    }
    for (std::size_t ended = 0; ended < playing.size();) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (PlayingPart& part : playing) {
            if (part.status) {
                continue;
            }
            if (std::chrono::steady_clock::now() - part.lastReport > kPartSilence) {
                part.isStopped = true;
                part.status = part.process->Stop();
            } else {
                part.status = part.process->Wait({});
            }
            ShowNewLines(scenario, part);
            if (part.status) {
                part.took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
                ++ended;
            }
        }
    }
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    int failed = 0;
    int lines = 0;
    std::cout << "Scenario " << scenario.name << ": its parts ended after " << took.count() << " s:\n";
    for (const PlayingPart& part : playing) {
        // Only a part that ended well and said so: a log cut short does not hold.
        const bool held = part.status == EXIT_SUCCESS && part.hasHeld && !part.isStopped;
        failed += held ? 0 : 1;
        lines += part.reportLines;
        std::cout << "  " << part.part.name << (held ? " held" : " FAILED") << " in " << part.took.count() << " s, "
                  << part.reportLines << " lines of report";
        if (!held) {
            std::cout << ", " << DescribeFailure(part);
        }
        std::cout << '\n';
    }
    std::cout << "  " << lines << " lines of report in all\n";
    if (failed > 0) {
        std::cout << "Scenario " << scenario.name << " FAILED in " << failed << " of " << playing.size()
                  << " parts.\nScreenshots and logs: " << shots.string() << '\n';
        return EXIT_FAILURE;
    }
    std::cout << "Scenario " << scenario.name << " held: " << scenario.summary
              << ".\nScreenshots and logs: " << shots.string() << '\n';
    return EXIT_SUCCESS;
}

/// Where a scenario's shop is kept: the machine's shared memory where it has some and TMPDIR names no other place,
/// since each cabinet's data tree is some 15,000 links, which a disk takes seconds to remove; else the temporary
/// folder.
fs::path ChooseScratchFolder() {
    constexpr const char* kSharedMemory = "/dev/shm";
    std::error_code error;
    if (std::getenv("TMPDIR") == nullptr && fs::is_directory(kSharedMemory, error) &&
        access(kSharedMemory, W_OK) == 0) {
        return kSharedMemory;
    }
    return fs::temp_directory_path();
}

int Play(const std::string& name, const fs::path& shots, std::optional<int> locale, Form form) {
    const auto scenarios = GetScenarios();
    const auto scenario = std::ranges::find(scenarios, name, &Scenario::name);
    if (scenario == scenarios.end()) {
        throw std::runtime_error("there is no scenario \"" + name + "\"; scripts/run --list names them");
    }
    if (form == Form::Long && scenario->longParts != nullptr && std::getenv(kScenarioPartVariable) == nullptr) {
        std::vector<std::string> options = {"--long"};
        if (locale) {
            options.insert(options.end(),
                           {"--locale", std::ranges::find(kLocaleNames, *locale, &LocaleName::kind)->name});
        }
        return PlayParts(*scenario, shots, options);
    }
    std::string directory = ChooseScratchFolder() / "cabinet-shop-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), directory);
    }
    try {
        if (!PlayIn(directory, *scenario, shots, locale, form)) {
            std::cout << "Logs and saves: " << directory << "\nScreenshots: " << shots.string() << '\n';
            return EXIT_FAILURE;
        }
    } catch (...) {
        fs::remove_all(directory);
        throw;
    }
    fs::remove_all(directory);
    const bool isShortened = scenario->shortForm != nullptr && form == Form::Short;
    std::cout << "Scenario " << name << (isShortened ? " (short form)" : "") << " held: " << scenario->summary
              << (isShortened ? ", " + std::string(scenario->shortForm) : "") << ".\n";
    if (fs::exists(shots)) {
        std::cout << "Screenshots: " << shots.string() << '\n';
    }
    return EXIT_SUCCESS;
}

std::string DescribeDuration(std::chrono::seconds duration) {
    if (duration.count() == 0) {
        return "not measured";
    }
    if (duration < std::chrono::minutes(1)) {
        return "under a minute";
    }
    return "about " + std::to_string(std::chrono::round<std::chrono::minutes>(duration).count()) + " min";
}

int List() {
    for (const Scenario& scenario : GetScenarios()) {
        std::cout << scenario.name << '\t' << DescribeDuration(scenario.shortDuration);
        if (scenario.shortForm != nullptr) {
            std::cout << " (with --long " << DescribeDuration(scenario.longDuration) << ")";
        }
        std::cout << '\t' << scenario.summary;
        if (scenario.shortForm != nullptr) {
            std::cout << "; the short form is the same " << scenario.shortForm;
        }
        std::cout << '\n';
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) try {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const std::string command = words.empty() ? "" : words[0];
    if (command == "open" && words.size() >= 2 && words.size() <= 4) {
        const std::vector<std::string> options(words.begin() + 2, words.end());
        using Options = std::vector<std::string>;
        if (options == Options{}) {
            return Open(fs::absolute(words[1]), {});
        }
        if (options == Options{"--terminal"}) {
            return Open(fs::absolute(words[1]), {.terminal = Program::Shown});
        }
        if (options == Options{"--developer"}) {
            return Open(fs::absolute(words[1]), {.drive = Program::Developer});
        }
        if (options == Options{"--developer", "terminal"}) {
            return Open(fs::absolute(words[1]), {.terminal = Program::Developer});
        }
    }
    if (command == "play" && words.size() >= 3) {
        std::optional<int> locale;
        Form form = Form::Short;
        bool isUnderstood = true;
        for (size_t word = 3; word < words.size(); ++word) {
            if (words[word] == "--locale" && word + 1 < words.size()) {
                locale = FindLocale(words[++word]);
            } else if (words[word] == "--long") {
                form = Form::Long;
            } else {
                isUnderstood = false;
            }
        }
        if (isUnderstood) {
            return Play(words[1], fs::absolute(words[2]), locale, form);
        }
    }
    if (command == "list") {
        return List();
    }
    std::cerr << "usage: shop open DIRECTORY [--terminal | --developer [terminal]] | shop play SCENARIO SHOTS "
                 "[--locale JP|EN|CN] [--long] | "
                 "shop list\n";
    return kUsageStatus;
} catch (const Interrupted&) {
    std::cout << "\nThe shop is closed.\n";
    return Process::kSignalled + SIGINT;
} catch (const std::exception& error) {
    std::cerr << "shop: " << error.what() << '\n';
    return EXIT_FAILURE;
}
