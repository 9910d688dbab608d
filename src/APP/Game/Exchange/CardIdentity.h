// How the game server knows a player's IC card or phone.
#pragma once

#include <cstdint>
#include <string>

#include "APP/System/Protobuf/k529.pb.h"

namespace Mode {

struct CardIdentity {
    std::string chipId;
    std::string accessCode;
    uint16_t typeCode = 0;
    uint8_t regionCode = 0;
    bool isPhone = false;  ///< A phone is known by its chip id alone.

    /// The issuer's own cards have type code 0.
    bool IsPartnerCard() const { return !isPhone && typeCode != 0; }

    /// Into any of the requests that name a player by card.
    template <typename Request>
    void WriteTo(Request& request) const {
        request.set_card_chip_id(chipId);
        request.set_device(isPhone ? k529::protobuf::DEVICE_PHONE : k529::protobuf::DEVICE_CARD);
        if (!isPhone) {
            request.set_access_code(accessCode);
            request.set_card_type_code(typeCode);
            request.set_card_region_code(regionCode);
        }
    }
};

}  // namespace Mode
