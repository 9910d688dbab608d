// An IC card reader, and the cards and phones that can be held over it.
#pragma once

#include "APP/Device/Wire/IcReaderWire.h"
#include "rig/Hardware/Units/Unit.h"

namespace rig {

using IcCard = Sys::Device::IcCardResponse;

/// The same number always gives the same card.
IcCard MakeIcCard(std::uint32_t number, IcCard::Type type = IcCard::kCardType1);

class IcReader final : public FramedUnit {
public:
    /// It lies there until it is withdrawn. A card of no known type is unsupported.
    void Present(const IcCard& card) { m_card = card; }
    void Withdraw() { m_card.reset(); }

    /// Answers every request so, as long as it is not Ok.
    void FailWith(Sys::Device::IcReaderWire::Outcome outcome) { m_failure = outcome; }

    /// It has been asked for a card in the last moments.
    bool IsWaitingForCard() const { return m_stillPolled > Seconds::zero(); }
    int GetLedPattern() const { return m_niLedPattern; }
    int GetBeepCount() const { return m_niBeepCount; }
    const std::string& GetPushedAddress() const { return m_pushedAddress; }

    void Advance(Seconds elapsed) override { m_stillPolled -= elapsed; }

private:
    using Outcome = Sys::Device::IcReaderWire::Outcome;

    void Handle(const Sys::Device::UnitFrame& request) override;
    Outcome Execute(std::uint8_t code, common::ByteReader request);
    Outcome LookForCard(std::initializer_list<std::int32_t> types);

    std::optional<IcCard> m_card;
    Outcome m_failure = Outcome::Ok;
    Seconds m_stillPolled{};
    int m_niLedPattern = 0;
    int m_niBeepCount = 0;
    std::string m_pushedAddress;
};

}  // namespace rig
