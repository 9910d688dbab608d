// The inputs and outputs of one node of the JVS bus, at one moment.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Device/Wire/Wiring.h"

namespace Sys::Device {

/// A count, and the change to it that has been asked for but not yet made.
struct JvioCounter {
    std::uint16_t count = 0;
    std::uint16_t pendingIncrease = 0;
    std::uint16_t pendingDecrease = 0;
};

struct JvioCoinSlot : JvioCounter {
    CoinCondition condition = CoinCondition::Normal;
    std::uint16_t mechMode = 0;  ///< Of the mechanical coin counter.
};

struct JvioServiceSlot : JvioCounter {
    std::uint16_t debounce = 0;  ///< Polls for which the switch has been closed.
};

struct JvioNodeImage {
    static constexpr int kNodeLimit = 32;
    static constexpr int kPlayers = 4;
    static constexpr int kWordsPerPlayer = 4;
    static constexpr int kSlots = 4;
    static constexpr int kSerialBytes = 16;  ///< The most that one poll carries, in each direction.

    using GeneralOutputs = std::array<std::uint8_t, 30>;
    using AnalogOutputs = std::array<std::uint16_t, 8>;

    std::uint8_t testSwitches = 0;  ///< See kTestSwitchBit.
    std::uint8_t dipSwitches = 0;
    std::uint8_t key = 0;
    std::array<std::uint16_t, kPlayers * kWordsPerPlayer> switches{};  ///< Word 0 holds the SwitchBits.
    std::array<JvioCoinSlot, kSlots> coins{};
    std::array<JvioServiceSlot, kSlots> services{};
    GeneralOutputs generalOutputs{};  ///< As last sent.
    AnalogOutputs analogOutputs{};
    std::array<std::uint16_t, 16> analogInputs{};  ///< By AnalogInput.
    std::array<std::uint16_t, 8> generalSwitches{};
    std::uint8_t serialCount = 0;  ///< Bytes that the last poll received.
    std::array<std::uint8_t, kSerialBytes> serialBytes{};
};

}  // namespace Sys::Device
