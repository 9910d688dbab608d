// What is connected to which input and output of the cabinet's I/O board.
#pragma once

#include <array>
#include <cstdint>

namespace Sys::Device {

inline constexpr int kIoBoardNode = 1;  ///< Node 0 is the bus master's own entry.
inline constexpr int kCoinSlot = 0;     ///< The cabinet's one coin chute, and its one service count.

inline constexpr std::uint8_t kTestSwitchBit = 0x80;

/// Player 1's first switch word.
enum SwitchBit : std::uint16_t {
    kSwitchVs = 0x0001,
    kSwitchView = 0x0002,
    kSwitchLeverRight = 0x0010,
    kSwitchLeverLeft = 0x0020,
    kSwitchLeverDown = 0x0040,
    kSwitchLeverUp = 0x0080,
    kSwitchTerminal = 0x0100,  ///< A strap: always set on a terminal, never on a drive cabinet.
    kSwitchEnter = 0x0200,     ///< This and the rest are on the operator's panel.
    kSwitchDown = 0x1000,
    kSwitchUp = 0x2000,
    kSwitchService = 0x4000,
};

inline constexpr std::uint16_t kLeverSwitches =
    kSwitchLeverUp | kSwitchLeverDown | kSwitchLeverLeft | kSwitchLeverRight;

/// The contacts that the lever closes in each gear.
inline constexpr std::array<std::uint16_t, 6> kGearSwitches = {
    kSwitchLeverUp | kSwitchLeverLeft,  kSwitchLeverDown | kSwitchLeverLeft,  kSwitchLeverUp, kSwitchLeverDown,
    kSwitchLeverUp | kSwitchLeverRight, kSwitchLeverDown | kSwitchLeverRight,
};
inline constexpr int kNeutralGear = -1;

enum AnalogInput { kAnalogWheel, kAnalogAccel, kAnalogBrake };

inline constexpr int kWheelTravel = 0x6000;  ///< Sensor counts from the centre that the steering spans.
inline constexpr int kPedalTravel = 0x5000;  ///< Sensor counts from rest to the floor.

inline constexpr int kControlOutputByte = 0;
enum ControlOutput : std::uint8_t {
    kOutputCoinAcceptor = 0x01,  ///< Clear while coins are refused.
    kOutputVsLamp = 0x04,
    kOutputViewLamp = 0x08,
    kOutputWheelMotor = 0x80,
};

inline constexpr int kLampOutputByte = 1;
enum LampOutput : std::uint8_t { kOutputDimmableLamp = 0x10, kOutputColorLamp = 0xE0 };

/// One analog output carries four lamp levels of four bits.
inline constexpr int kLampLevelChannel = 0;
inline constexpr int kMaxLampLevel = 15;
enum LampLevelShift { kDimmableShift = 0, kBlueShift = 4, kGreenShift = 8, kRedShift = 12 };

enum class CoinCondition : std::uint8_t { Normal, Jammed, CounterDisconnected, Busy };

}  // namespace Sys::Device
