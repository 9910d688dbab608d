/*
 * Simulates a JVS I/O board as a state machine fed one byte at a time. Receive assembles packets:
 * a broadcast resets the board or gives it an address, and a packet to that address is a request
 * holding a run of commands. Configure, Report and Act share one reader and one reply, each taking
 * its commands' arguments and appending the answers. The rig's side sets axes, switches and coins,
 * which Advance moves on in time and the bus sees when it asks. The outputs that the bus writes
 * decide in turn the coin lock, the motor's power and the lamps.
 */
#include "rig/Hardware/Units/IoBoard.h"

#include <cmath>
#include <tuple>

#include "APP/Setting/SettingData.h"

namespace rig {
namespace {

using namespace Sys::Device;
using namespace Sys::Device::JvsWire;

constexpr Seconds kShortestPress{0.1};
constexpr std::uint8_t kRevision = 0x10;  ///< 1.0, of the commands, the standard and the line alike.

// The sizes agree with the state below: 18 outputs fill the three bytes of m_outputs, and
// ReadAnalog answers for all eight channels though three have an axis.
constexpr Feature kFeatureList[] = {
    {kFeatureSwitches, {2, 16}},    {kFeatureCoins, {2}},         {kFeatureAnalogInputs, {8, 16}},
    {kFeatureGeneralOutputs, {18}}, {kFeatureAnalogOutputs, {2}}, {kFeatureMaker, {16, 8}},
};

}  // namespace

IoBoard::IoBoard(bool terminal, Unit& serialPeer) : m_bTerminal(terminal), m_serialPeer(serialPeer) {}

void IoBoard::Move(AnalogInput axis, double target, double speed) {
    target = std::clamp(target, axis == kAnalogWheel ? -1.0 : 0.0, 1.0);
    // Replaces the whole axis, so a follow-up that MoveOnceThere left is dropped.
    m_axes[axis] = {speed > 0 ? m_axes[axis].value : target, target, speed};
}

void IoBoard::MoveOnceThere(AnalogInput axis, double target, double speed) {
    Axis& moving = m_axes[axis];
    // Exact comparison works because Advance's clamp yields the target itself on arrival. While
    // the axis is moving, only one follow-up is kept, and a later call replaces it.
    if (moving.value == moving.target) {
        Move(axis, target, speed);
    } else {
        moving.then = {std::clamp(target, axis == kAnalogWheel ? -1.0 : 0.0, 1.0), speed};
    }
}

void IoBoard::SetGear(int gear) {
    // Out-of-range gears are pulled in here, as ReadSwitches uses the gear as an index without a
    // check.
    m_niGear = std::clamp<int>(gear, kNeutralGear, kGearSwitches.size() - 1);
}

void IoBoard::SetSwitch(SwitchBit bit, bool closed) {
    Switch& contact = m_switches[bit];
    // Only the change from open to closed starts the time. Opening leaves it running, so after Tap
    // and steps of 0.04 s the switch reads closed twice and open from the third step.
    if (!std::exchange(contact.held, closed) && closed) {
        contact.stillClosed = kShortestPress;
    }
}

void IoBoard::Tap(SwitchBit bit) {
    SetSwitch(bit, true);
    SetSwitch(bit, false);
}

bool IoBoard::InsertCoin() {
    // The outputs start at zero and a reset clears them, so coins are returned until the bus
    // switches the acceptor on.
    if (IsCoinLocked()) {
        return false;
    }
    // The count stops at its maximum, but the mechanical counter still counts the coin.
    m_coins[kCoinSlot] = std::min(m_coins[kCoinSlot] + 1, kMaxCoinCount);
    m_niMechanicalCount += m_bMechanicalCounting;
    return true;
}

IoBoard::Lamps IoBoard::GetLamps() const {
    // The levels share one word, and a lamp's output bit gates its level. With a shift of 4,
    // 0x0A50 gives 5. The three colours hang on a single bit.
    const auto level = [this](LampOutput lamp, LampLevelShift shift) {
        return (m_outputs[kLampOutputByte] & lamp) != 0 ? m_uiLampLevels >> shift & kMaxLampLevel : 0;
    };
    return {HasOutput(kOutputViewLamp),
            HasOutput(kOutputVsLamp),
            level(kOutputDimmableLamp, kDimmableShift),
            {level(kOutputColorLamp, kRedShift), level(kOutputColorLamp, kGreenShift),
             level(kOutputColorLamp, kBlueShift)}};
}

void IoBoard::Advance(Seconds elapsed) {
    for (Axis& axis : m_axes) {
        const double step = axis.speed * elapsed.count();
        // Moves by one step at most and never overshoots: from 0 towards 1 at speed 2, 0.1 s gives
        // 0.2 and 0.5 s gives exactly 1.
        axis.value = std::clamp(axis.target, axis.value - step, axis.value + step);
        // The follow-up starts with the next call; time left over in this one is not carried into
        // it.
        if (axis.value == axis.target && axis.then) {
            std::tie(axis.target, axis.speed) = *std::exchange(axis.then, std::nullopt);
        }
    }
    for (auto& [bit, contact] : m_switches) {
        contact.stillClosed -= elapsed;
    }
}

std::uint16_t IoBoard::ReadSwitches() const {
    std::uint16_t word = m_bTerminal ? kSwitchTerminal : 0;
    word |= m_niGear != kNeutralGear ? kGearSwitches[m_niGear] : 0;
    for (const auto& [bit, contact] : m_switches) {
        word |= contact.held || contact.stillClosed > Seconds::zero() ? bit : 0;
    }
    return word;
}

/// The sensors rest where the factory's calibration expects them.
std::uint16_t IoBoard::ReadAnalog(int channel) const {
    constexpr Sys::Setting::SettingData kFactory;
    constexpr int kRest[] = {kFactory.mCalibHandleCenter, kFactory.mCalibAccelCenter, kFactory.mCalibBrakeCenter};
    if (channel >= std::ssize(m_axes)) {
        return 0;
    }
    // Half left, for instance, takes 0x3800 from the wheel's centre. kRest and m_axes are indexed
    // by the same channel number, so their orders must agree.
    return kRest[channel] + std::lround(m_axes[channel].value * (channel == kAnalogWheel ? kWheelStop : kPedalTravel));
}

void IoBoard::Receive(std::uint8_t byte) {
    const std::optional<Packet> packet = m_parser.Feed(byte);
    // A damaged broadcast is dropped without an answer, while a damaged packet to this board is
    // answered with the checksum status. Without an address no node matches, so requests are
    // ignored.
    if (packet && packet->node == kBroadcast && packet->intact) {
        HandleBroadcast(common::ByteReader(packet->data));
    } else if (packet && packet->node == m_address) {
        packet->intact ? HandleRequest(common::ByteReader(packet->data)) : Reply({kStatusChecksum});
    }
}

void IoBoard::HandleBroadcast(common::ByteReader request) {
    const auto command = request.Read<std::uint8_t>();
    const auto argument = request.Read<std::uint8_t>();
    // A reset undoes what the bus has set up, but keeps the coins and the mechanical counting. It
    // gets no reply.
    if (command == kReset && argument == kResetArgument) {
        m_address.reset();
        m_pollNumber.reset();
        m_outputs = {};
        m_bSerialConfigured = false;
        m_serialInput.clear();
    } else if (command == kSetAddress && !m_address) {
        // The first address stays until the next reset; further ones are ignored.
        m_address = argument;
        Reply({kStatusOk, kReportOk});
    }
}

void IoBoard::HandleRequest(common::ByteReader request) {
    common::ByteWriter reply;
    reply.Write(kStatusOk);
    // Only a poll number in the same packet can set this, so it has to come before the commands
    // that it protects from running twice.
    m_bRepeatedPoll = false;
    while (!request.IsAtEnd()) {
        const auto command = request.Read<std::uint8_t>();
        reply.Write(kReportOk);
        // Each of the three leaves the reader alone when it does not know the command, so the next
        // one still finds the arguments.
        const bool known =
            Configure(command, request, reply) || Report(command, request, reply) || Act(command, request, reply);
        // The length of an unknown command's arguments is not known either, so the rest cannot be
        // read. The whole reply becomes one status, yet commands already carried out keep their
        // effect.
        if (!known || !request.IsOk() || reply.Size() > Packet::kMaxData) {
            return Reply({kStatusUnknownCommand});
        }
    }
    Reply(reply.Take());
}

bool IoBoard::Configure(std::uint8_t command, common::ByteReader& request, common::ByteWriter& reply) {
    switch (command) {
    case kIdentify:
        reply.WriteTerminatedText(m_identity);
        return true;
    case kCommandRevision:
    case kJvsRevision:
    case kCommunicationRevision:
        reply.Write(kRevision);
        return true;
    case kFeatures:
        reply.WriteArray(kFeatureList);
        reply.Write(kFeatureEnd);
        return true;
    case kMainBoardId:
        // The text is not used, but must be read so that the next command starts at the right
        // byte. The skips below do the same.
        request.ReadTerminatedText();
        return true;
    case kSetParameter:
        request.Skip(3);
        return true;
    case kSerialConfigure:
        request.Skip(2);
        m_bSerialConfigured = true;
        return true;
    case kMechCoinMode:
        // Slots count from 1 on the wire and from 0 in m_coins.
        if (const auto [slot, mode] = request.Read<std::array<std::uint8_t, 2>>(); slot == kCoinSlot + 1) {
            m_bMechanicalCounting = (mode & 1) != 0;
        }
        return true;
    default:
        return false;
    }
}

bool IoBoard::Report(std::uint8_t command, common::ByteReader& request, common::ByteWriter& reply) const {
    switch (command) {
    case kReadSwitches: {
        const auto [players, bytes] = request.Read<std::array<std::uint8_t, 2>>();
        reply.Write<std::uint8_t>(m_bTestSwitch ? kTestSwitchBit : 0);
        // Two players of two bytes give four bytes, of which ReadSwitches fills the first two,
        // high byte first on a little-endian host; the second player's stay zero.
        const std::size_t first = reply.WriteZeros(players * bytes);
        if (players > 0 && bytes >= sizeof(std::uint16_t)) {
            reply.Patch(first, common::SwapBytes(ReadSwitches()));
        }
        return true;
    }
    case kReadCoins:
        for (int slot = 0, slots = request.Read<std::uint8_t>(); slot < slots; ++slot) {
            const int condition = slot == kCoinSlot ? static_cast<int>(m_coinCondition) : 0;
            const int count = slot < std::ssize(m_coins) ? m_coins[slot] : 0;
            reply.WriteBigEndian<std::uint16_t>(condition << kCoinConditionShift | count);
        }
        return true;
    case kReadAnalog:
        for (int channel = 0, channels = request.Read<std::uint8_t>(); channel < channels; ++channel) {
            reply.WriteBigEndian(ReadAnalog(channel));
        }
        return true;
    case kReadDipSwitches:
        reply.WriteZeros(1);
        return true;
    default:
        return false;
    }
}

bool IoBoard::Act(std::uint8_t command, common::ByteReader& request, common::ByteWriter& reply) {
    switch (command) {
    case kPollNumber: {
        const auto number = request.Read<std::uint8_t>();
        // Stores the new number and compares the old one: 5, 5, 6 is new, repeated, new. After a
        // reset there is no old number, so the first poll counts as new.
        m_bRepeatedPoll = std::exchange(m_pollNumber, number) == number;
        reply.Write(number);
        return true;
    }
    case kIncreaseCoins:
    case kDecreaseCoins: {
        // Slot 0 wraps round to a huge number and fails the range check below.
        const std::size_t slot = request.Read<std::uint8_t>() - 1;
        const int change = request.ReadBigEndian<std::uint16_t>() * (command == kIncreaseCoins ? 1 : -1);
        // A poll sent again must not book the coins twice. Taking 5 from 3 leaves 0.
        if (slot < m_coins.size() && !m_bRepeatedPoll) {
            m_coins[slot] = std::clamp(m_coins[slot] + change, 0, kMaxCoinCount);
        }
        return true;
    }
    case kWriteGeneral: {
        const common::ByteSpan bytes = request.ReadBytes(request.Read<std::uint8_t>());
        std::copy_n(bytes.begin(), std::min(bytes.size(), m_outputs.size()), m_outputs.begin());
        return true;
    }
    case kWriteAnalog:
        // Takes all the announced words off the request, but keeps just the first, which holds the
        // levels.
        m_uiLampLevels = common::ByteReader(request.ReadBytes(request.Read<std::uint8_t>() * sizeof(std::uint16_t)))
                             .ReadBigEndian<std::uint16_t>();
        return true;
    case kSerialExchange:
        ExchangeSerial(request, reply);
        return true;
    default:
        return false;
    }
}

void IoBoard::ExchangeSerial(common::ByteReader& request, common::ByteWriter& reply) {
    const std::size_t limit = request.Read<std::uint8_t>();
    const common::ByteSpan outgoing = request.ReadBytes(request.Read<std::uint8_t>());
    // A repeated poll neither delivers nor fetches anything and gets the previous input again, so
    // no serial bytes are doubled or lost.
    if (!m_bRepeatedPoll) {
        if (m_bSerialConfigured) {
            m_serialPeer.Deliver(outgoing);
        }
        std::ranges::copy(m_serialPeer.TakeOutput(), std::back_inserter(m_serialInput));
        // Input beyond the limit waits for later polls: of 50 bytes with a limit of 32, 18 stay.
        const auto end = m_serialInput.begin() + std::min(limit, m_serialInput.size());
        m_lastSerialInput.assign(m_serialInput.begin(), end);
        m_serialInput.erase(m_serialInput.begin(), end);
    }
    reply.Write<std::uint8_t>(outgoing.size());
    reply.Write<std::uint8_t>(m_lastSerialInput.size());
    reply.WriteBytes(m_lastSerialInput);
}

void IoBoard::Reply(common::Bytes data) {
    Send(Packet{kMaster, std::move(data)}.Encode());
}

}  // namespace rig
