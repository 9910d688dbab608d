/*
 * Puts simulated units behind pseudo-terminals and keeps them running on one thread. The
 * constructor opens a port for each unit that the role connects, and then starts the thread. In
 * each round the thread waits briefly for input, lets time pass in the units, and then carries
 * bytes both ways between the units and their lines. It holds the mutex for the working part of a
 * round, the same one that the header's accessors lock, so other threads see the units between
 * rounds. WriteDeviceScripts tells the game which path belongs to which device.
 */
#include "rig/Hardware/CabinetHardware.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <sstream>
#include <system_error>

#include "common/HostFile.h"
#include "rig/Host/Paths.h"

namespace rig {

/// A unit at the far end of a pseudo-terminal.
class CabinetHardware::Port {
public:
    Port(const char* name, Unit& unit) : deviceName(name), m_unit(unit) {
        std::array<char, PATH_MAX> slavePath{};
        // Non-blocking, because Pump reads every line in each round, with the mutex held: one
        // quiet line would otherwise stop all the units and whoever waits to use them.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master < 0 || unlockpt(master) != 0 || ptsname_r(master, slavePath.data(), slavePath.size()) != 0) {
            throw std::system_error(errno, std::generic_category(), "no pseudo-terminal");
        }
        path = slavePath.data();
        // Held open and raw, so that the line neither hangs up nor echoes while the game has it closed.
        m_niSlave = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios attributes{};
        tcgetattr(m_niSlave, &attributes);
        cfmakeraw(&attributes);
        tcsetattr(m_niSlave, TCSANOW, &attributes);
    }

    ~Port() {
        close(m_niSlave);
        close(master);
    }

    void Pump() {
        std::array<std::uint8_t, 1024> buffer;
        // A read with nothing waiting gives -1, which becomes an empty span. More than 1024 bytes
        // wait for the next round.
        m_unit.Deliver(std::span(buffer).first(std::max<ssize_t>(read(master, buffer.data(), buffer.size()), 0)));
        if (const common::Bytes output = m_unit.TakeOutput(); !output.empty()) {
            // What nobody reads is lost, as on a real line.
            std::ignore = write(master, output.data(), output.size());
        }
    }

    const char* const deviceName;
    std::string path;
    int master = -1;

private:
    Unit& m_unit;
    int m_niSlave = -1;
};

CabinetHardware::CabinetHardware(Role role, std::uint32_t firstNewCard)
    : m_vendor(m_vendorReader, firstNewCard), m_io(role == Role::Terminal, m_vendor) {
    const auto connect = [this](const char* name, Unit& unit) {
        m_ports.push_back(std::make_unique<Port>(name, unit));
    };
    connect("JVIO", m_io);
    connect("ICCARD", m_reader);
    if (role == Role::Drive) {
        connect("STR2", m_wheel);
        connect("ICCARDV", m_vendorReader);
    } else {
        connect("3MTS", m_panel);
        connect("MGCARD", m_magnetic);
    }
    // Last, because Run goes through m_ports without the lock when it starts.
    m_thread = std::jthread(std::bind_front(&CabinetHardware::Run, this));
}

// Defined here, where Port is complete. The thread is the last member and so the first destroyed:
// it is stopped and joined before the ports close and the units go.
CabinetHardware::~CabinetHardware() = default;

void CabinetHardware::WriteDeviceScripts(const std::filesystem::path& workingDirectory) const {
    std::ostringstream script;
    script << "DevicePorts, PortPaths = {}, {}\n";
    for (std::size_t number = 0; number < m_ports.size(); ++number) {
        // The numbers follow the order of connection. The first line reads DevicePorts['JVIO'],
        // PortPaths[0] = 0, '/dev/pts/5' if that is the path of its slave side.
        script << "DevicePorts['" << m_ports[number]->deviceName << "'], PortPaths[" << number << "] = " << number
               << ", '" << m_ports[number]->path << "'\n";
    }
    const std::filesystem::path folder = workingDirectory / "data/Device";
    std::filesystem::remove_all(folder);
    if (!common::WriteHostFile(folder / "DeviceSetting.lua", common::AsBytes(script.str()))) {
        throw std::runtime_error("cannot write the device scripts in " + folder.string());
    }
    std::filesystem::copy(SourcePath("content/verbatim/data/Device/DeviceParam.lua"), folder);
}

void CabinetHardware::Run(std::stop_token stop) {
    constexpr int kTickMilliseconds = 4;
    // Time passes for all the units, also for those that this role leaves without a port.
    const std::array<Unit*, 7> units = {&m_io, &m_wheel, &m_vendor, &m_reader, &m_vendorReader, &m_panel, &m_magnetic};
    std::vector<pollfd> lines;
    for (const std::unique_ptr<Port>& port : m_ports) {
        lines.push_back({port->master, POLLIN, 0});
    }
    for (auto last = std::chrono::steady_clock::now(); !stop.stop_requested();) {
        poll(lines.data(), lines.size(), kTickMilliseconds);
        const auto now = std::chrono::steady_clock::now();
        // Measured rather than taken as one tick, since input ends the wait early and a held lock
        // can make a round longer.
        const Seconds elapsed = now - std::exchange(last, now);
        const std::lock_guard lock(m_mutex);
        for (Unit* unit : units) {
            unit->Advance(elapsed);
        }
        for (const std::unique_ptr<Port>& port : m_ports) {
            port->Pump();
        }
    }
}

}  // namespace rig
