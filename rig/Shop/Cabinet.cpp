/*
 * Runs one simulated machine as a child process and follows it through a socket, log files and an
 * X connection. Construction prepares the directory; each switch-on ends the previous run, writes
 * new settings, removes old logs, opens the screen and only then starts the process. A probed run
 * needs Attend called again and again: it takes in the reports, takes the photographs owed in
 * m_wantedPhotographs and lets a held game go on.
 */
#include "rig/Shop/Cabinet.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "APP/System/Version/VersionInfo.h"
#include "common/Text.h"
#include "platform/Site/SiteSettings.h"
#include "rig/Host/Paths.h"

namespace rig {
namespace {

namespace fs = std::filesystem;

/// A cabinet's disk comes with these; the game does not make them.
constexpr const char* kDiskFolders[] = {"save/database00", "save/database01", "save/contents", "update"};

// Replaces only what shares a name with a top entry of the tree; anything else in the directory
// stays. For a symbolic link, remove_all deletes the link and does not follow it.
void LayOut(const fs::path& directory, std::optional<int> locale) {
    // An earlier run's links may lead to another build.
    const fs::path tree = BuildPath("tree");
    for (const fs::directory_entry& entry : fs::directory_iterator(tree)) {
        fs::remove_all(directory / entry.path().filename());
    }
    LinkTree(tree, directory);
    for (const char* folder : kDiskFolders) {
        fs::create_directories(directory / folder);
    }
    if (locale) {
        // Only the links go: their targets are the build's tree, which other cabinets share.
        const fs::path common = directory / "data/Common";
        for (const char* marker : Sys::VersionInfo::kLocaleMarkers) {
            fs::remove(common / marker);
        }
        // Opening the stream is enough to create an empty marker, the only one left after the
        // loop. The locale is an index into kLocaleMarkers and must lie within it.
        std::ofstream(common / Sys::VersionInfo::kLocaleMarkers[*locale]);
    }
}

}  // namespace

// The parameter has been moved from, so the later members read m_settings, which must stay
// declared before them. The host and the display are kept by reference and must outlive the
// cabinet.
Cabinet::Cabinet(CabinetSettings settings, const fs::path& shopDirectory, const ShopHost& host,
                 const VirtualDisplay& privateDisplay)
    : m_settings(std::move(settings)),
      m_directory(shopDirectory / m_settings.name),
      m_host(host),
      m_privateDisplay(privateDisplay),
      m_hardware(m_settings.role, m_settings.firstNewCard) {
    fs::create_directories(m_directory);
    LayOut(m_directory, m_settings.locale);
    m_hardware.WriteDeviceScripts(m_directory);
}

// m_probe is a bare descriptor that no member's destructor would close.
Cabinet::~Cabinet() {
    SwitchOff();
}

void Cabinet::SwitchOn(Program program, const std::string& siteSettings) {
    SwitchOff();
    const bool isShown = program == Program::Shown || program == Program::Developer;
    WritePrivateFile(
        m_directory / platform::kSiteSettingsFile,
        "# Written anew for every run.\nboard.serial = " + m_settings.serial + '\n' +
            (isShown ? "" : "sound.device = none\n") +
            (m_niBlankSpeed == 1 ? "" : "simulated.blank_speed = " + std::to_string(m_niBlankSpeed) + '\n') +
            siteSettings);
    fs::remove(LogFile());
    fs::remove(m_directory / kProbeRequestLogFile);
    fs::remove(m_directory / kProbeLinkLogFile);

    ProcessSettings process = {.command = {BuildPath(program == Program::Developer ? "bin/developer" : "bin/cabinet")},
                               .directory = m_directory,
                               .output = LogFile(),
                               .environment = m_environment,
                               .beforeExec = {}};
    // Attend takes the presence of m_controls to mean that there is a window to listen to, so a
    // private run must leave it empty. A new Screen has found no window yet and will look for the
    // new process's.
    m_screen.reset();
    m_controls.reset();
    if (isShown) {
        process.environment["__QO_SCREEN_WINDOWED"] = "1";
        m_screen.emplace("");
        m_controls.emplace(m_hardware);
    } else {
        process.environment["DISPLAY"] = m_privateDisplay.Name();
        m_screen.emplace(m_privateDisplay.Name());
    }

    int cabinetEnd = -1;
    if (program == Program::Probed || program == Program::ProbedDeveloper) {
        OpenProbe(process, cabinetEnd);
    }
    if (program == Program::ProbedDeveloper) {
        process.environment[kProbeDeveloperVariable] = "1";
    }
    const auto visit = m_host.Enter();
    m_process.emplace(process);
    // The game has its own copy by now. If the rig kept this one open, the socket would still
    // count as connected after the game's exit.
    if (cabinetEnd >= 0) {
        close(cabinetEnd);
    }
}

void Cabinet::AskToEnd() {
    CloseProbe();
    if (!IsOn()) {
        return;
    }
    // The monitor is the game's only child of its own; the tools that it runs are its children.
    const fs::path tasks = "/proc/" + std::to_string(m_process->Id()) + "/task";
    std::error_code error;
    // The kernel lists children by the thread that started them, so every thread's list is read.
    // If the process has gone meanwhile, the error code makes the range empty instead of throwing.
    for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
        std::ifstream children(task.path() / "children");
        for (pid_t child = 0; children >> child;) {
            kill(child, SIGTERM);
        }
    }
}

void Cabinet::SwitchOff() {
    CloseProbe();
    m_process.reset();
}

void Cabinet::CutPower() {
    if (m_process) {
        m_process->Signal(SIGKILL);
        // Wait answers an optional, so an exit status of 0 ends the loop as well.
        while (!m_process->Wait(std::chrono::seconds(1))) {
        }
    }
    SwitchOff();
    m_hardware.Io()->LoseCoins();
}

std::string Cabinet::ReadLog() const {
    return ReadText(LogFile());
}

std::vector<EndedRequest> Cabinet::ReadRequests() const {
    std::vector<EndedRequest> requests;
    std::ifstream file(m_directory / kProbeRequestLogFile);
    long long endMs = 0;
    long long tookMs = 0;
    EndedRequest request;
    // The name comes last because it may hold spaces: "5000 504 1200 /list?page=2" gives an end 5
    // s after the epoch, status 504, 1.2 s taken and the rest as name. Reading stops at the first
    // line that does not fit.
    while (file >> endMs >> request.status >> tookMs && file.get() == ' ' && std::getline(file, request.name)) {
        request.end = std::chrono::system_clock::time_point(std::chrono::milliseconds(endMs));
        request.took = std::chrono::milliseconds(tookMs);
        requests.push_back(request);
    }
    return requests;
}

std::vector<LinkedProgram> Cabinet::ReadLinks() const {
    std::vector<LinkedProgram> links;
    std::ifstream file(m_directory / kProbeLinkLogFile);
    LinkedProgram link;
    std::string how;
    // Only the index is hexadecimal, so the stream goes back to decimal for the next line's mode:
    // "3 load 1f title" gives mode 3, ahead, index 31, screen "title".
    while (file >> link.mode >> how >> std::hex >> link.index >> std::dec && file.get() == ' ' &&
           std::getline(file, link.screen)) {
        link.isAhead = how == "load";
        links.push_back(link);
    }
    return links;
}

void Cabinet::Attend() {
    if (m_controls && IsOn()) {
        // The drive's window stands on the left, the terminal's beside it.
        const int column = m_settings.role == CabinetHardware::Role::Terminal ? 1 : 0;
        m_screen->ForwardInput(m_process->Id(), *m_controls, column);
    }
    ProbeReport report;
    while (m_probe >= 0) {
        // The real length, so that a probe of another build, whose report is longer or shorter, is named at once.
        const ssize_t size = recv(m_probe, &report, sizeof(report), MSG_DONTWAIT | MSG_TRUNC);
        if (size <= 0) {
            break;  // None yet, or the game has ended.
        }
        if (size != sizeof(report)) {
            throw std::runtime_error("the " + Name() + "'s probe sends reports of " + std::to_string(size) +
                                     " bytes where this rig reads " + std::to_string(sizeof(report)) +
                                     ": bin/cabinet_probe and bin/shop are of different builds");
        }
        m_report = report;
        m_shownScreens.insert(CurrentScreen());
        if (report.isHolding) {
            // Extracting settles the order, so OwesPhotographs no longer counts it. The picture
            // must be taken before kResume, while the frame is still held; the resume is sent even
            // if the order was withdrawn, or the game would stay held.
            const auto wanted = m_wantedPhotographs.extract(report.heldFor.data());
            if (wanted) {
                m_photographs[wanted.mapped()] = PhotographNow(wanted.mapped());
            }
            Command(ProbeCommand::kResume);
        }
    }
}

PictureFigures Cabinet::PhotographNow(const fs::path& file) {
    return m_screen.value().Photograph(file);
}

// One order for each screen: a second one before the first is settled keeps the first file and
// sends nothing.
void Cabinet::PhotographAt(const std::string& screen, const fs::path& file) {
    if (m_wantedPhotographs.try_emplace(screen, file).second) {
        Command(ProbeCommand::kHoldAt, screen);
    }
}

std::string Cabinet::DescribeOwedPhotographs() const {
    std::string text;
    for (const auto& [screen, file] : m_wantedPhotographs) {
        text += (text.empty() ? "" : ", ") + screen + " for " + file.filename().string();
    }
    return text;
}

void Cabinet::OpenProbe(ProcessSettings& process, int& cabinetEnd) {
    int ends[2];
    // SOCK_SEQPACKET keeps message boundaries, so one recv in Attend takes one whole report and
    // its size can be compared.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        throw std::system_error(errno, std::generic_category(), "socketpair");
    }
    m_probe = ends[0];
    cabinetEnd = ends[1];
    m_report = {};
    m_shownScreens.clear();
    process.command = {BuildPath("bin/cabinet_probe")};
    process.environment[kProbeSocketVariable] = std::to_string(cabinetEnd);
    // Clears close-on-exec for this end alone and only in the new process, so other programs that
    // the rig starts do not inherit the socket.
    process.beforeExec = [cabinetEnd] { fcntl(cabinetEnd, F_SETFD, 0); };
}

void Cabinet::CloseProbe() {
    if (m_probe >= 0) {
        // The member is set to -1 along with the close, so a repeated call cannot close a
        // descriptor number that has since been reused.
        close(std::exchange(m_probe, -1));
    }
    m_wantedPhotographs.clear();
}

void Cabinet::Command(ProbeCommand::Kind kind, const std::string& screen) const {
    ProbeCommand command{.kind = kind};
    common::CopyUtf8(command.screen, screen);
    // MSG_NOSIGNAL keeps a game that has already exited from ending the rig with SIGPIPE.
    send(m_probe, &command, sizeof(command), MSG_NOSIGNAL);
}

std::string ReadText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

}  // namespace rig
