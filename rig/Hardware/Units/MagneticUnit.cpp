/*
 * Simulates a magnetic card unit whose commands take time. Handle acknowledges a command at once
 * and Begin records it; Advance runs down the work time and then lets Execute change the card. The
 * host learns the outcome by enquiring, which returns the status and any data read. The first
 * status character tracks where the card is and decides what Insert, Take and the commands may do,
 * the second holds the fault and the third the progress.
 */
#include "rig/Hardware/Units/MagneticUnit.h"

#include "common/ByteWriter.h"

namespace rig {

using namespace Sys::Device::MgCardWire;
using Sys::Device::UnitFrame;

bool MagneticUnit::Insert(MagneticCard card) {
    if (m_status.first != kNoCard) {
        return false;
    }
    m_card = std::move(card);
    m_status.first = kAtSlot;
    m_bOffered = true;
    return true;
}

std::optional<MagneticCard> MagneticUnit::Take() {
    if (m_status.first != kAtSlot) {
        return std::nullopt;
    }
    m_status.first = kNoCard;
    m_bOffered = false;
    return std::move(m_card);
}

std::optional<MagneticCard> MagneticUnit::PullOut() {
    if (m_status.first == kNoCard) {
        return std::nullopt;
    }
    m_status.first = kNoCard;
    m_bOffered = false;
    return std::move(m_card);
}

const MagneticCard* MagneticUnit::Look() const {
    return m_status.first == kNoCard ? nullptr : &m_card;
}

bool MagneticUnit::LeaveAtPrinter(MagneticCard card) {
    if (m_status.first != kNoCard) {
        return false;
    }
    m_card = std::move(card);
    m_status.first = kAtPrinter;
    return true;
}

bool MagneticUnit::IsCardInside() const {
    return m_status.first != kNoCard && m_status.first != kAtSlot;
}

void MagneticUnit::Advance(Seconds elapsed) {
    // The offer is used up only while a command waits. An ejected card lies at the slot without an
    // offer, so it is not drawn in again.
    if (IsWaitingForCard() && std::exchange(m_bOffered, false)) {
        m_status = {kAtHead, kNoFault, kRunning};
    }
    if (m_status.third == kRunning && (m_workLeft -= elapsed) <= Seconds::zero()) {
        // Both one-shot settings are used up by the command that ends here, and either one keeps
        // Execute from running, so the card stays as it was.
        m_status.second = std::exchange(m_nextFault, kNoFault);
        const bool refused = std::exchange(m_bRefuseNext, false);
        m_status.third = m_status.second == kNoFault && !refused && Execute() ? kDone : kFailed;
    }
}

void MagneticUnit::Handle(const UnitFrame& request) {
    if (request.code != kEnq && request.code != kCancel) {
        // A command sent again is acknowledged but not restarted, except for an initialize.
        const bool repeated = request.sequence == m_command.sequence && request.code == m_command.code;
        if (!repeated || request.code == kInitialize) {
            Begin(request);
        }
        return Send(UnitFrame{kAck, request.sequence, {}}.Encode());
    }
    if (request.code == kCancel && !std::exchange(m_bCancelled, true)) {
        // Must be worked out before the status changes below. A cancel ends a command that is
        // waiting for a card as done; otherwise the work goes on, and its success is reported as
        // failed.
        m_bCancelCameTooLate = !IsWaitingForCard();
        if (IsWaitingForCard()) {
            m_status.third = kDone;
        }
    }
    Status status = m_status;
    if (m_bCancelCameTooLate && status.third == kDone) {
        status.third = kFailed;
    }
    common::ByteWriter response;
    response.Write(status);
    response.WriteBytes(m_readData);
    Send(UnitFrame{m_command.code, m_command.sequence, response.Take()}.Encode());
}

void MagneticUnit::Begin(const UnitFrame& command) {
    constexpr Seconds kWorkTime{0.15};
    const bool takesCardIn = command.code == kRead || command.code == kGetCard;
    m_command = command;
    m_status.second = kNoFault;
    // Other commands run even without a card and leave it to Execute to fail them.
    m_status.third = takesCardIn && !IsCardInside() ? kWaitingForCard : kRunning;
    m_bCancelled = false;
    m_bCancelCameTooLate = false;
    m_readData.clear();
    m_workLeft = kWorkTime;
}

bool MagneticUnit::Execute() {
    if (m_command.code == kInitialize || m_command.code == kStatus) {
        return true;
    }
    if (!IsCardInside()) {
        // With no card inside there is nothing to eject, so that succeeds; the other commands need
        // a card.
        return m_command.code == kEject;
    }
    common::ByteReader payload(m_command.payload);
    // The first parameter can limit a read to taking the card in, and the last picks the tracks.
    // What follows is the text to print or the data to write.
    const auto parameters = payload.Read<std::array<char, 3>>();
    switch (m_command.code) {
    case kRead:
        m_status.first = kAtHead;
        return parameters.front() == kTakeCardOnly || Transfer(parameters.back(), nullptr);
    case kWrite:
        return Transfer(parameters.back(), &payload);
    case kTransport:
        m_status.first = kAtPrinter;
        return true;
    case kPrint:
        m_card.printed += common::AsText(payload.ReadBytes(payload.Remaining()));
        return true;
    case kEject:
        m_status.first = kAtSlot;
        return true;
    case kClean:
        ++m_niCleaningCount;
        return true;
    default:
        // Advance has already brought the card in, so nothing is left to do.
        return m_command.code == kGetCard;
    }
}

/// Writes the tracks from `source`, or reads them when there is none.
bool MagneticUnit::Transfer(char trackCode, common::ByteReader* source) {
    // Characters below '0' wrap round to huge values, so one check covers both ends.
    const std::size_t code = trackCode - '0';
    if (code >= kTrackSets.size()) {
        return false;
    }
    // A blank card cannot be read, but a write gives it an image.
    if (!m_card.image && source == nullptr) {
        m_status.second = kReadFault;
        return false;
    }
    Image& image = m_card.image ? *m_card.image : m_card.image.emplace();
    for (int track = 0; track < kTrackCount; ++track) {
        // Bit n selects track n: 0b101 takes tracks 0 and 2, whose bytes follow each other without
        // a gap.
        if ((kTrackSets[code] >> track & 1) == 0) {
            continue;
        }
        const std::span bytes = std::span(image).subspan(track * kTrackSize, kTrackSize);
        if (source != nullptr) {
            std::ranges::copy(source->ReadBytes(kTrackSize), bytes.begin());
        } else {
            m_readData.insert(m_readData.end(), bytes.begin(), bytes.end());
        }
    }
    // An offset past the data stays set for a later read. Only the copy sent is changed, not the
    // card.
    if (source == nullptr && m_spoiledByte && *m_spoiledByte < m_readData.size()) {
        m_readData[*std::exchange(m_spoiledByte, std::nullopt)] ^= 0xFF;
    }
    return true;
}

}  // namespace rig
