// What the network knows of the cabinet and its shop, as a value: see Sys::Network::GetSystemInfo.
#pragma once

#include <boost/system/error_code.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "APP/Network/Core/CheckState.h"
#include "APP/System/Protobuf/service.pb.h"

/// Addresses are IPv4 with the first octet in the top byte, and 0 when not set.
struct SystemInfoRequestData {
    using CheckState = Sys::Net::CheckState;

    enum class SlotState {
        Empty = 0,
        Present = 1,    ///< One cabinet, with a private or link-local address.
        Duplicate = 2,  ///< Claimed by more than one.
        Foreign = 3,    ///< One cabinet, with any other address.
    };

    struct Slot {
        SlotState state = SlotState::Empty;
        std::string serial;
    };

    struct Cabinet {
        int pcbId = 0;
        std::uint32_t address = 0;
        std::string serial;
    };

    static constexpr int kTerminalSlot = 4;
    static constexpr int kNotMeasured = -1;

    boost::system::error_code error;                    ///< Of the local network, or else of the authentication.
    k529::protobuf::RegisterSystemInfoRequest request;  ///< Complete from Start on; the shop is added later.
    std::string networkId;
    std::string versionText;
    bool checksForUpdates = false;  ///< The maker's service has been started, so the start-up should wait for it.

    std::uint32_t address = 0;
    std::uint32_t netmask = 0;
    std::uint32_t gateway = 0;
    std::uint32_t shopRouter = 0;
    std::uint32_t primaryNameServer = 0;
    std::uint32_t secondaryNameServer = 0;

    std::vector<Slot> slots;          ///< By pcb id; empty while the link is not running.
    std::map<int, Cabinet> cabinets;  ///< Those that are heard, by pcb id.

    CheckState cable = CheckState::None;
    CheckState gatewayPing = CheckState::None;
    CheckState shopRouterPing = CheckState::None;
    int hopCount = kNotMeasured;  ///< To the shop router.
    CheckState wiFi = CheckState::None;
    CheckState online = CheckState::None;
    int onlineResponseTime = 0;  ///< Milliseconds; 0 after a failure.
    int onlineLoss = 0;          ///< Percent; 100 after a failure.
};
