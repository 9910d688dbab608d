// The card vendor unit: a stacker of new IC cards, a transport, and an outlet.
#pragma once

#include "APP/Device/Wire/VenderWire.h"
#include "rig/Hardware/Units/IcReader.h"

namespace rig {

class CardVendor final : public Unit {
public:
    /// `reader` sees a card that has been carried. The cards are those of MakeIcCard from `firstCard` on.
    CardVendor(IcReader& reader, std::uint32_t firstCard) : m_reader(reader), m_uiNextCard(firstCard) {}

    void SetStock(int cards) { m_niStock = cards; }
    int GetStock() const { return m_niStock; }
    /// A jammed transport holds a card that does not move.
    void SetJammed(bool jammed) { m_bJammed = jammed; }
    /// A card waits in the reader's area, as one that a power cut or a broken sale left there.
    void LeaveCardAtReader();

    /// The card that was ejected last, once.
    std::optional<IcCard> TakeCard() { return std::exchange(m_atOutlet, std::nullopt); }
    /// Whether an ejected card waits at the outlet, left there.
    bool HasCardAtOutlet() const { return m_atOutlet.has_value(); }

    void Advance(Seconds elapsed) override;

private:
    void Receive(std::uint8_t byte) override;
    void Handle(std::uint8_t command, std::uint8_t type);
    bool StartTransport(bool fromReader, bool toReader);
    Sys::Device::VenderWire::StatusData GetStatus() const;

    IcReader& m_reader;
    std::uint32_t m_uiNextCard;
    int m_niStock = 50;
    bool m_bJammed = false;
    common::Bytes m_received;
    std::optional<IcCard> m_moving;
    std::optional<IcCard> m_atReader;
    std::optional<IcCard> m_atOutlet;
    bool m_bToReader = false;
    Seconds m_travelLeft{};
};

}  // namespace rig
