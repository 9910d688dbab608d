// All the units of one cabinet, each behind a pseudo-terminal, running in real time on a thread of their own.
//
//     CabinetHardware hardware(CabinetHardware::Role::Drive);
//     hardware.WriteDeviceScripts(cabinetDirectory);
//     hardware.Io()->InsertCoin();
//     hardware.Reader()->Present(MakeIcCard(1));
//     hardware.Wheel()->SetLineFault(LineFault::Unplugged);
#pragma once

#include <filesystem>
#include <mutex>
#include <thread>

#include "rig/Hardware/Units/CardVendor.h"
#include "rig/Hardware/Units/IoBoard.h"
#include "rig/Hardware/Units/MagneticUnit.h"
#include "rig/Hardware/Units/TouchPanel.h"
#include "rig/Hardware/Units/WheelBoard.h"

namespace rig {

class CabinetHardware {
public:
    enum class Role { Drive, Terminal };

    /// Holds all the hardware still while it lives, which is normally one expression. Any thread.
    template <class UnitType>
    class Locked {
    public:
        Locked(std::recursive_mutex& mutex, UnitType& unit) : m_lock(mutex), m_unit(unit) {}
        UnitType* operator->() const { return &m_unit; }

    private:
        std::lock_guard<std::recursive_mutex> m_lock;
        UnitType& m_unit;
    };

    /// Give each cabinet of a shop another `firstNewCard`. Throws when there are no pseudo-terminals.
    explicit CabinetHardware(Role role, std::uint32_t firstNewCard = 1000);
    ~CabinetHardware();

    /// Replaces data/Device in the cabinet's working directory. That may be a link, but "data" must be its own.
    void WriteDeviceScripts(const std::filesystem::path& workingDirectory) const;

    Locked<IoBoard> Io() { return {m_mutex, m_io}; }
    Locked<IcReader> Reader() { return {m_mutex, m_reader}; }
    Locked<CardVendor> Vendor() { return {m_mutex, m_vendor}; }

    /// Connected on a drive cabinet only.
    Locked<WheelBoard> Wheel() { return {m_mutex, m_wheel}; }
    Locked<IcReader> VendorReader() { return {m_mutex, m_vendorReader}; }

    /// Connected on a terminal only.
    Locked<TouchPanel> Panel() { return {m_mutex, m_panel}; }
    Locked<MagneticUnit> Magnetic() { return {m_mutex, m_magnetic}; }

private:
    class Port;

    void Run(std::stop_token stop);

    std::recursive_mutex m_mutex;
    IcReader m_reader;
    IcReader m_vendorReader;
    CardVendor m_vendor;
    IoBoard m_io;
    WheelBoard m_wheel{m_io};
    TouchPanel m_panel;
    MagneticUnit m_magnetic;
    std::vector<std::unique_ptr<Port>> m_ports;
    std::jthread m_thread;
};

}  // namespace rig
