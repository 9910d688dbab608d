// Lets a person work a cabinet's hardware with the keyboard and the mouse. One thread.
#pragma once

#include <set>
#include <string>

#include "rig/Hardware/CabinetHardware.h"

union _XEvent;

namespace rig {

class HardwareControls {
public:
    /// The player holds the IC card of `MakeIcCard(cardNumber)`, and a magnetic card whose car can be taken over.
    explicit HardwareControls(CabinetHardware& hardware, std::uint32_t cardNumber = 1);

    static std::string DescribeKeys();

    /// Key, button and motion events of a window that shows the screen at its own size. Switch the display's
    /// detectable auto-repeat on, or a held key reads as many presses.
    void HandleEvent(const _XEvent& event);
    void HandleKey(unsigned long keySymbol, bool down);

private:
    void UpdateAxes();
    void Press(unsigned long keySymbol);
    void UseMagneticCard();

    CabinetHardware& m_hardware;
    std::set<unsigned long> m_heldKeys;
    IcCard m_icCard;
    MagneticCard m_magneticCard;
};

}  // namespace rig
