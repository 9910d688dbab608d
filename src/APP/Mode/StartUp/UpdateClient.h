// What the start-up asks of the client of the maker's network service. Its progress arrives through the play state.
#pragma once

#include <boost/system/error_code.hpp>
#include <cstdint>

namespace Mode {

/// As it stands, this is a cabinet without such a client: it never runs, so no update is looked for.
class UpdateClient {
public:
    struct Info {
        boost::system::error_code error;  ///< Why the download or the update failed.
        uint32_t updateVersion = 0;       ///< Packed.
    };

    virtual ~UpdateClient() = default;

    virtual Info PeekInfo() const { return {}; }
    virtual bool IsStarted() const { return false; }
    virtual void StartUpdate() {}
    virtual void Stop() {}
    virtual void Finalize() {}
};

/// The lines that a reboot logs before its steps; a null line logs nothing.
struct RebootLog {
    const char* stoppingUpdates = nullptr;
    const char* stoppingNetwork = nullptr;
    const char* rebooting = nullptr;
};

/// Once no network check runs: stops the client and the network, and has the monitor reboot the machine. False while
/// a check runs.
bool RebootMachine(UpdateClient& updates, const RebootLog& log = {});

}  // namespace Mode
