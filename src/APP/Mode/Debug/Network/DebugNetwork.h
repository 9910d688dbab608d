// Restarts the cabinet's network as another board: a developer picks a board serial, the mode stores the cabinet
// kind and the pcb id that it implies and starts the network with it; once the network is ready it registers with
// the game server and loads the places, once each. Every frame it beats its heart on the cabinet link. It leads to
// the service test and back, and shows the boards, the one in force and the answers so far. Main thread only.
//
// The board that it registers as stays in force after it is left: it is for a developer's rig, never for a shop.
#pragma once

#include <memory>

#include "APP/Mode/Debug/Input/DeveloperMode.h"

namespace Mode {

class DebugNetwork final : public DeveloperMode {
public:
    static constexpr ModeId kId = static_cast<ModeId>(61);

    DebugNetwork();
    ~DebugNetwork() override;

    void init() override;
    void draw() override;

    ModeId Step(const PadWords& words) override;

    class Impl;
    Impl& GetImpl() { return *m_pImpl; }

private:
    std::shared_ptr<Impl> m_pImpl;
};

}  // namespace Mode
