/*
 * Plays an IC card reader that answers one request with one reply, and makes the cards for it.
 * Handle runs a request through Execute, unless a failure has been set, and puts the outcome first
 * in the reply. Polls and pushed addresses both depend on LookForCard, which also notes that the
 * host is waiting for a card.
 */
#include "rig/Hardware/Units/IcReader.h"

namespace rig {

using namespace Sys::Device::IcReaderWire;

IcCard MakeIcCard(std::uint32_t number, IcCard::Type type) {
    constexpr std::size_t kAccessCodeDigits = 20;
    IcCard card;
    card.family = type == IcCard::kPhone ? IcCard::kPhoneFamily : 1;
    card.cardType = type;
    card.idNumber = number;
    card.productId = "RIG1";
    // The swap puts the number big-endian into the last four bytes on a little-endian machine: 1
    // becomes 00 00 00 01.
    card.cardId =
        std::bit_cast<decltype(card.cardId)>(std::array<std::uint32_t, 4>{0xCA, 0, 0, common::SwapBytes(number)});
    card.chipId = ToChipId(card.cardId);
    const std::string digits = std::to_string(number);
    // Padded to twenty digits: 1000 gives a 3, fifteen zeros and 1000. A 32-bit number has at most
    // ten digits, so the padding cannot go negative.
    card.accessCode = std::string("3").append(kAccessCodeDigits - 1 - digits.size(), '0').append(digits);
    return card;
}

void IcReader::Handle(const Sys::Device::UnitFrame& request) {
    // With a failure set, the request has no effect: no beep is counted and no light changes.
    const Outcome outcome =
        m_failure != Outcome::Ok ? m_failure : Execute(request.code, common::ByteReader(request.payload));
    common::ByteWriter reply;
    reply.Write(outcome);
    if (request.code == kPoll && outcome == Outcome::Ok) {
        // A poll is Ok only if LookForCard found a card, so m_card holds one here.
        WriteCard(reply, *m_card);
    }
    Send(Sys::Device::UnitFrame{request.code, request.sequence, reply.Take()}.Encode());
}

Outcome IcReader::Execute(std::uint8_t code, common::ByteReader request) {
    switch (code) {
    case kAttach:
    case kReset:
        m_niLedPattern = 0;
        return Outcome::Ok;
    case kLed:
        m_niLedPattern = request.Read<std::uint8_t>();
        return Outcome::Ok;
    case kBeep:
        ++m_niBeepCount;
        return Outcome::Ok;
    case kPoll:
        return LookForCard({IcCard::kCardType1, IcCard::kCardType2, IcCard::kPhone});
    case kPushUrl: {
        const Outcome outcome = LookForCard({IcCard::kPhone});
        if (outcome == Outcome::Ok) {
            request.Skip(3 * sizeof(std::int32_t));
            m_pushedAddress = request.ReadTerminatedText();
        }
        return outcome;
    }
    default:
        return Outcome::Fault;
    }
}

Outcome IcReader::LookForCard(std::initializer_list<std::int32_t> types) {
    constexpr Seconds kPollMemory{0.2};
    // Advance runs this down, and a poll that finds no card renews it. Polls less than 0.2 seconds
    // apart thus read as one unbroken wait, which ends when a card is found.
    m_stillPolled = m_card ? Seconds::zero() : kPollMemory;
    if (!m_card) {
        return Outcome::NoCard;
    }
    return std::ranges::count(types, m_card->cardType) != 0 ? Outcome::Ok : Outcome::UnsupportedCard;
}

}  // namespace rig
