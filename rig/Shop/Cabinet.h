// One cabinet of a shop: a process of the game, with a directory, an address, a display and hardware of its own.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "rig/Hardware/HardwareControls.h"
#include "rig/Host/Process.h"
#include "rig/Host/VirtualDisplay.h"
#include "rig/Network/ShopNetwork.h"
#include "rig/Probe/ProbeWire.h"
#include "rig/Shop/Screen.h"

namespace rig {

struct CabinetSettings {
    std::string name;  ///< Also that of its directory.
    CabinetHardware::Role role;
    std::string serial;
    uint32_t firstNewCard;  ///< In its dispenser.
    /// The edition that its disk is marked for, by Sys::VersionInfo::LocaleKind; none keeps the data tree's own.
    std::optional<int> locale = {};
};

/// A request of a probed cabinet's, as its probe logged it when it ended.
struct EndedRequest {
    std::chrono::system_clock::time_point end;
    int status = 0;  ///< 502 or 504 for one that got no answer.
    std::chrono::milliseconds took{};
    std::string name;  ///< The method's, or the resource's path and query.
};

/// A shader program that a probed cabinet linked again, as its probe logged it.
struct LinkedProgram {
    int mode = 0;
    bool isAhead = false;  ///< Made by a load, not by a draw.
    std::uint32_t index = 0;
    std::string screen;  ///< As the probe last reported it; "-" before the first.
};

/// What the cabinet runs, and who sees it.
enum class Program {
    Shown,            ///< The game itself, in a window on the user's display, with sound, keys and mouse.
    Plain,            ///< The game itself, on a private display.
    Probed,           ///< The game with the probe, on a private display.
    Developer,        ///< The developer program, shown as the game is.
    ProbedDeveloper,  ///< The developer program's modes with the probe, on a private display.
};

class Cabinet {
public:
    /// Lays the directory out afresh from the build's data tree. What an earlier run has saved there stays.
    Cabinet(CabinetSettings settings, const std::filesystem::path& shopDirectory, const ShopHost& host,
            const VirtualDisplay& privateDisplay);
    ~Cabinet();

    const std::string& Name() const { return m_settings.name; }
    const std::string& Serial() const { return m_settings.serial; }
    const std::filesystem::path& Directory() const { return m_directory; }
    const ShopHost& Host() const { return m_host; }
    CabinetHardware& Hardware() { return m_hardware; }
    /// Where the game draws unless it is shown.
    const std::string& PrivateDisplayName() const { return m_privateDisplay.Name(); }

    /// Starts the game, also anew after it has ended. `siteSettings` go into site.conf, after the cabinet's own.
    void SwitchOn(Program program, const std::string& siteSettings);
    /// Ends the game at once with SIGTERM, wherever it is.
    void SwitchOff();
    /// Kills the game at once, as a switch at the wall would: it saves nothing more, and the coins that the I/O board
    /// held for it are gone. Also for a game that has already died.
    void CutPower();

    /// The game's frames in the runs that follow, as many times as fast as a display's 60 Hz (the site setting
    /// simulated.blank_speed); what the game counts in frames takes that much less time. 1 to 6.
    void SetBlankSpeed(int speed) { m_niBlankSpeed = speed; }
    int BlankSpeed() const { return m_niBlankSpeed; }
    /// A player's `duration` at 60 Hz, in the same frames at this cabinet's speed.
    template <typename Duration>
    Duration InFrames(Duration duration) const {
        return duration / m_niBlankSpeed;
    }

    /// Laid over the rig's own environment in the runs that follow.
    void SetEnvironment(std::map<std::string, std::string> environment) { m_environment = std::move(environment); }

    /// Asks the game to end as a reboot from its monitor does: the monitor is told to terminate, and the game then
    /// finishes its frame, releases what it holds and exits, so that what it leaks is seen. The probe closes first,
    /// since a game that waits for the rig to read its report would never get there.
    void AskToEnd();

    bool IsOn() { return m_process && m_process->IsRunning(); }
    std::optional<int> ExitStatus() { return m_process ? m_process->Wait({}) : std::nullopt; }
    /// The game's process, while it runs.
    std::optional<pid_t> ProcessId() { return IsOn() ? std::optional(m_process->Id()) : std::nullopt; }

    /// What it has printed since it was last switched on.
    std::filesystem::path LogFile() const { return m_directory / "cabinet.log"; }
    std::string ReadLog() const;
    /// A probed cabinet's requests that have ended since it was last switched on, in the order that they ended.
    std::vector<EndedRequest> ReadRequests() const;
    /// The programs that a probed cabinet has linked again since it was last switched on, in their order.
    std::vector<LinkedProgram> ReadLinks() const;

    /// Takes in the probe's reports and the user's input. Shop::WaitFor calls it.
    void Attend();

    /// Answers what Screen::Photograph does. A probed cabinet's display holds only its last photograph.
    PictureFigures PhotographNow(const std::filesystem::path& file);

    // For a probed cabinet.

    /// Whether the game runs with the probe, which reports its frames; not so once it has been asked to end.
    bool IsProbed() const { return m_probe >= 0; }

    const ProbeReport& Report() const { return m_report; }
    std::string CurrentScreen() const { return m_report.screen.data(); }
    bool HasShown(const std::string& screen) const { return m_shownScreens.contains(screen); }
    /// So that the waits of a second play in the same run look for that play's screens.
    void ForgetShownScreens() { m_shownScreens.clear(); }

    /// Photographs the next frame that begins on that screen.
    void PhotographAt(const std::string& screen, const std::filesystem::path& file);
    bool OwesPhotographs() const { return !m_wantedPhotographs.empty(); }
    /// Gives up the photograph asked for that screen, which has gone without its next frame being taken. Should the
    /// screen come again, its first frame is held and let go without a photograph.
    void WithdrawPhotograph(const std::string& screen) { m_wantedPhotographs.erase(screen); }
    /// The screens of the photographs that it owes, for a message.
    std::string DescribeOwedPhotographs() const;

    /// What was measured of each that it has taken.
    const std::map<std::filesystem::path, PictureFigures>& Photographs() const { return m_photographs; }

private:
    void OpenProbe(ProcessSettings& process, int& cabinetEnd);
    void CloseProbe();
    void Command(ProbeCommand::Kind kind, const std::string& screen = {}) const;

    const CabinetSettings m_settings;
    const std::filesystem::path m_directory;
    const ShopHost& m_host;
    const VirtualDisplay& m_privateDisplay;
    std::map<std::string, std::string> m_environment;
    int m_niBlankSpeed = 1;
    CabinetHardware m_hardware;
    std::optional<Screen> m_screen;
    std::optional<HardwareControls> m_controls;
    std::optional<Process> m_process;

    int m_probe = -1;
    ProbeReport m_report;
    std::set<std::string> m_shownScreens;
    std::map<std::string, std::filesystem::path> m_wantedPhotographs;  ///< By screen.
    std::map<std::filesystem::path, PictureFigures> m_photographs;
};

/// Empty when there is no such file.
std::string ReadText(const std::filesystem::path& file);

}  // namespace rig
