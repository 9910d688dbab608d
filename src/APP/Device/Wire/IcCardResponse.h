// What an IC card or a phone tells the reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Sys::Device {

/// The chip id and the access code identify a player: keep them out of logs.
struct IcCardResponse {
    static constexpr std::int32_t kPhoneFamily = 528;

    enum Type : std::int32_t { kCardType1 = 0x100, kCardType2 = 0x200, kPhone = 0x800 };

    std::int32_t family = 0;
    std::int32_t felicaOsVersion = 0;
    std::array<std::uint8_t, 16> cardId{};
    std::string chipId;  ///< The card id as 32 upper-case hex digits.
    std::string accessCode;
    std::int32_t cardType = 0;  ///< A Type.
    std::string productId;
    std::int32_t idNumber = 0;
    std::uint16_t typeCode = 0;
    std::uint8_t regionCode = 0;

    bool operator==(const IcCardResponse&) const = default;
};

}  // namespace Sys::Device
