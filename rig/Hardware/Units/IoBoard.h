// The JVS I/O board, with the controls, the coin chute and the lamps that are wired to it.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "APP/Device/Wire/JvsWire.h"
#include "APP/Device/Wire/Wiring.h"
#include "common/ByteWriter.h"
#include "rig/Hardware/Units/Unit.h"

namespace rig {

class IoBoard final : public Unit {
public:
    /// Levels run from 0, which a lamp that is switched off shows too, to 15.
    struct Lamps {
        bool view = false;
        bool vs = false;
        int dimmable = 0;
        std::array<int, 3> color{};  ///< Red, green, blue.
    };

    /// `serialPeer` hangs on the board's serial channel.
    IoBoard(bool terminal, Unit& serialPeer);

    /// Sensor counts from the centre to either stop of the wheel: past the game's steering range, which ends short
    /// of the stops so that a worn wheel still reaches full lock.
    static constexpr int kWheelStop = 0x7000;

    /// The wheel runs from -1, left, to 1, and a pedal from 0 to 1. `speed` is in those units a second; 0 jumps.
    void Move(Sys::Device::AnalogInput axis, double target, double speed = 0);
    /// Moves on to `target` once the axis has reached the target that it is moving to, or at once when it is there.
    void MoveOnceThere(Sys::Device::AnalogInput axis, double target, double speed);
    double GetAxis(Sys::Device::AnalogInput axis) const { return m_axes[axis].value; }
    /// Turns the wheel at once to where the game reads `handle` (-1 to 1) as the steering, short of the stops.
    void Steer(double handle) { Move(Sys::Device::kAnalogWheel, handle * Sys::Device::kWheelTravel / kWheelStop); }

    void SetGear(int gear);  ///< 0 to 5, or kNeutralGear.
    int GetGear() const { return m_niGear; }

    /// A switch stays closed for a tenth of a second at least, so that the game's debounce sees the briefest tap.
    void SetSwitch(Sys::Device::SwitchBit bit, bool closed);
    void Tap(Sys::Device::SwitchBit bit);
    void SetTestSwitch(bool on) { m_bTestSwitch = on; }
    bool IsTestSwitchOn() const { return m_bTestSwitch; }

    /// False when the coin lock returns it.
    bool InsertCoin();
    int GetCoinCount() const { return m_coins[Sys::Device::kCoinSlot]; }
    /// The coins that it holds for the game, which a power cut takes with it.
    void LoseCoins() { m_coins = {}; }
    int GetMechanicalCount() const { return m_niMechanicalCount; }
    void SetCoinCondition(Sys::Device::CoinCondition condition) { m_coinCondition = condition; }

    /// What it answers when it is asked for its model.
    void SetIdentity(std::string identity) { m_identity = std::move(identity); }

    Lamps GetLamps() const;
    bool IsCoinLocked() const { return !HasOutput(Sys::Device::kOutputCoinAcceptor); }
    bool IsMotorPowered() const { return HasOutput(Sys::Device::kOutputWheelMotor); }

    void Advance(Seconds elapsed) override;

private:
    struct Axis {
        double value = 0;
        double target = 0;
        double speed = 0;
        std::optional<std::pair<double, double>> then;  ///< The target and the speed after this target.
    };

    struct Switch {
        bool held = false;
        Seconds stillClosed{};
    };

    bool HasOutput(std::uint8_t bit) const { return (m_outputs[Sys::Device::kControlOutputByte] & bit) != 0; }
    std::uint16_t ReadSwitches() const;
    std::uint16_t ReadAnalog(int channel) const;

    void Receive(std::uint8_t byte) override;
    void HandleBroadcast(common::ByteReader request);
    void HandleRequest(common::ByteReader request);
    bool Configure(std::uint8_t command, common::ByteReader& request, common::ByteWriter& reply);
    bool Report(std::uint8_t command, common::ByteReader& request, common::ByteWriter& reply) const;
    bool Act(std::uint8_t command, common::ByteReader& request, common::ByteWriter& reply);
    void ExchangeSerial(common::ByteReader& request, common::ByteWriter& reply);
    void Reply(common::Bytes data);

    const bool m_bTerminal;
    Unit& m_serialPeer;
    std::string m_identity = "rig;QX-JV;Ver1.00;simulated";
    Sys::Device::JvsWire::PacketParser m_parser;
    std::optional<std::uint8_t> m_address;
    std::optional<std::uint8_t> m_pollNumber;
    bool m_bRepeatedPoll = false;

    std::array<Axis, 3> m_axes;
    std::map<std::uint16_t, Switch> m_switches;
    int m_niGear = Sys::Device::kNeutralGear;
    bool m_bTestSwitch = false;

    std::array<int, 2> m_coins{};
    Sys::Device::CoinCondition m_coinCondition = Sys::Device::CoinCondition::Normal;
    bool m_bMechanicalCounting = false;
    int m_niMechanicalCount = 0;

    std::array<std::uint8_t, 3> m_outputs{};
    std::uint16_t m_uiLampLevels = 0;

    bool m_bSerialConfigured = false;
    std::deque<std::uint8_t> m_serialInput;
    common::Bytes m_lastSerialInput;  ///< Sent again when its poll is repeated.
};

}  // namespace rig
