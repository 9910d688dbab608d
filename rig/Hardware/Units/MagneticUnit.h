// The magnetic card reader, writer and printer.
#pragma once

#include <string>

#include "APP/Device/Wire/MgCardWire.h"
#include "rig/Hardware/Units/Unit.h"

namespace rig {

struct MagneticCard {
    std::optional<Sys::Device::MgCardWire::Image> image;  ///< None on a blank card.
    std::string printed;
};

class MagneticUnit final : public FramedUnit {
public:
    /// Offers a card, which the next read takes in. False while the unit has one.
    bool Insert(MagneticCard card);
    /// The card at the slot, if there is one.
    std::optional<MagneticCard> Take();
    /// The card wherever it is, as a player pulls it out of the slot while the unit holds it.
    std::optional<MagneticCard> PullOut();
    /// The card wherever it is, left there; null while the unit has none.
    const MagneticCard* Look() const;
    /// Holds a card at its printer, as one that a player's visit left in it. False while the unit has one.
    bool LeaveAtPrinter(MagneticCard card);

    /// The next command ends with this fault.
    void FailNext(Sys::Device::MgCardWire::Fault fault) { m_nextFault = fault; }
    /// The next command is not carried out, though nothing is at fault: its third status character reads failed.
    void RefuseNext() { m_bRefuseNext = true; }
    /// The next read hands back the byte at `offset` of its data changed, as a worn track would.
    void SpoilNextRead(std::size_t offset) { m_spoiledByte = offset; }

    bool IsWaitingForCard() const { return m_status.third == Sys::Device::MgCardWire::kWaitingForCard; }
    int GetCleaningCount() const { return m_niCleaningCount; }

    void Advance(Seconds elapsed) override;

private:
    void Handle(const Sys::Device::UnitFrame& request) override;
    void Begin(const Sys::Device::UnitFrame& command);
    bool IsCardInside() const;
    bool Execute();
    bool Transfer(char trackCode, common::ByteReader* source);

    MagneticCard m_card;
    bool m_bOffered = false;  ///< The card at the slot is on its way in, not out.
    Sys::Device::MgCardWire::Status m_status;
    Sys::Device::MgCardWire::Fault m_nextFault = Sys::Device::MgCardWire::kNoFault;
    bool m_bRefuseNext = false;
    std::optional<std::size_t> m_spoiledByte;
    Sys::Device::UnitFrame m_command;
    bool m_bCancelled = false;
    bool m_bCancelCameTooLate = false;
    common::Bytes m_readData;
    int m_niCleaningCount = 0;
    Seconds m_workLeft{};
};

}  // namespace rig
