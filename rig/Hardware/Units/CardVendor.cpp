/*
 * Acts as a card vendor on a serial line. Receive gathers bytes into a frame, Handle carries out
 * its command and answers at once, and Advance later completes the movement that a command began.
 * A card passes from the stacker or the reader into m_moving, and from there to the reader or the
 * outlet, so the host has to ask for the status to learn that it has arrived.
 */
#include "rig/Hardware/Units/CardVendor.h"

namespace rig {

using namespace Sys::Device::VenderWire;

void CardVendor::Advance(Seconds elapsed) {
    // The time left runs down only while a card moves freely. A jam stops it, and the card goes on
    // with what was left once the jam is cleared.
    if (!m_moving || m_bJammed || (m_travelLeft -= elapsed) > Seconds::zero()) {
        return;
    }
    if (m_bToReader) {
        m_reader.Present(*m_moving);
    }
    (m_bToReader ? m_atReader : m_atOutlet) = std::exchange(m_moving, std::nullopt);
}

void CardVendor::LeaveCardAtReader() {
    if (!m_atReader) {
        // Takes the next number, but leaves the stock alone.
        m_atReader = MakeIcCard(m_uiNextCard++);
        m_reader.Present(*m_atReader);
    }
}

void CardVendor::Receive(std::uint8_t byte) {
    if (m_received.empty() && byte != kStx) {
        return;
    }
    m_received.push_back(byte);
    common::ByteReader reader(m_received);
    reader.Skip(sizeof(kStx));
    const auto command = reader.Read<std::uint8_t>();
    const auto length = reader.ReadBigEndian<std::uint16_t>();
    const common::ByteSpan data = reader.ReadBytes(length);
    reader.Skip(kTailSize);
    // The frame is encoded afresh and compared, which checks its tail and every other byte. One
    // that differs gets no answer.
    if (reader.IsOk() && m_received == Encode(command, data)) {
        Handle(command, data.empty() ? 0 : data.front());
    }
    // Starts over after a whole frame, good or bad, and as soon as the length is more than any
    // command carries.
    if (reader.IsOk() || length > sizeof(EjectType)) {
        m_received.clear();
    }
}

void CardVendor::Handle(std::uint8_t command, std::uint8_t type) {
    common::ByteWriter data;
    if (command == kStatus) {
        data.Write(GetStatus());
    } else if (command == kCarry || command == kEject) {
        data.Write(StartTransport(type == kEjectFromReader, command == kCarry) ? kAccepted : kRefused);
    } else {
        data.Write(command == kReset && !m_bJammed ? kAccepted : kRefused);
    }
    Send(Encode(command, data.View()));
}

bool CardVendor::StartTransport(bool fromReader, bool toReader) {
    constexpr Seconds kTravelTime{0.3};
    // One card at a time: a new one is refused while another lies at the reader, and so is
    // fetching from an empty reader.
    if (m_moving || fromReader != m_atReader.has_value() || (!fromReader && m_niStock <= 0)) {
        return false;
    }
    if (fromReader) {
        m_moving = std::exchange(m_atReader, std::nullopt);
        m_reader.Withdraw();
    } else {
        m_moving = MakeIcCard(m_uiNextCard++);
        --m_niStock;
    }
    m_bToReader = toReader;
    m_travelLeft = kTravelTime;
    return true;
}

StatusData CardVendor::GetStatus() const {
    StatusData status;
    // A jam reports a card in the path even when none was moving.
    status.bits = kHome | (m_niStock > 0 ? kCardsInStacker : 0) | (m_atReader ? kCardAtReader : 0) |
                  (m_moving || m_bJammed ? kCardInPath : 0);
    status.state = m_moving ? kMoving : m_atReader ? kHoldingCard : kReady;
    return status;
}

}  // namespace rig
