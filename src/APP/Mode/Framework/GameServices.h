// What every mode can rely on: the play state, the link and the server exchange, the error log and window, the lamps
// and the loader, wired to each other. All but the picture and the sound, which the process entry starts.
#pragma once

#include <memory>

#include "APP/Mode/Attract/Network/AttractMenuNetwork.h"

namespace Mode {

class NetManager;

/// One at a time, on the main thread, while the file service and the network run.
class GameServices {
public:
    explicit GameServices(const common::Clock& clock = common::Clock::System());
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Once a frame, in this order.
    void UpdateLink();
    void Update();  ///< The devices, the loads, the play state and the lamps; counts the frame.

private:
    /// Outlives the members below, which use it to their end.
    struct PlayState {
        explicit PlayState(const common::Clock& clock);
        ~PlayState();
    };

    PlayState m_playState;
    std::shared_ptr<NetManager> m_pNetManager;
    AttractMenuNetwork m_attractNetwork;
};

}  // namespace Mode
