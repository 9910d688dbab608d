/*
 * Takes the packets of the other cabinets from the caller's buffers, checks them and estimates
 * where their cars are now. CLinx owns the frame count, the outgoing packet and the peers, and
 * passes each step of the frame on to every SLxPeer. A peer keeps its last accepted packet in
 * m_data, which Step moves forward in place, so Receive has to put the received values back before
 * the next Step. Send returns the tokens and counts read from the peers, and from these the other
 * side proves the link and measures its delay.
 */
#include "Vorna/Link/rkLinx.h"

#include <bitset>

#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Base/rkRandom.h"

namespace rk {
namespace {

// Also keeps the stored count from being negative, so the subtraction in UpdateCount cannot
// overflow.
constexpr int kOldestCount = 0;  ///< Packets may overtake each other: only a count below this is refused.

constexpr float kFirstDelay = 0.7f;
constexpr int kLongestRoundTrip = 10;  ///< Frames; a longer one is a hiccup, not a measurement.
// The two weights add up to 1, which makes the delay a running average where each new measurement
// counts for 1/150.
constexpr float kDelayKept = 0.99333334f;
constexpr float kDelayTaken = 0.006666667f;

/// How far the smoothed age moves towards an age that differs from it by `gap` frames: jitter is ironed out slowly,
/// a jump is taken at once.
float SmoothingRate(float gap) {
    // Both curves meet at a gap of 1 with a rate of 0.025. A gap of 0.5 gives 1/25 = 0.04, a gap
    // of 4 gives 0.05, and above 6 the whole difference is taken.
    constexpr float kJitter = 1.0f;
    constexpr float kJump = 6.0f;
    if (gap < kJitter) {
        return 1.0f / (gap * 30.0f + 10.0f);
    }
    return gap > kJump ? 1.0f : std::sqrt(gap) * 0.025f;
}

bool IsPcbId(int id) {
    return id >= 0 && id < kMaxCabinets;
}

bool HasSoundIds(const SLinkSetup& setup, int peerCount) {
    if (!IsPcbId(setup.nSelfPcbId)) {
        return false;
    }
    std::bitset<kMaxCabinets> isTaken;
    // Taking the own id first also refuses a peer that carries it.
    isTaken.set(setup.nSelfPcbId);
    for (const int id : std::span(setup.nPcbId).first(peerCount)) {
        // The range test must come first, because the id indexes both the bit set and the buffers.
        if (!IsPcbId(id) || isTaken[id] || setup.pRecv[id] == nullptr) {
            return false;
        }
        isTaken.set(id);
    }
    return true;
}

}  // namespace

void SLxPeer::Init(int pcbId, int playerNo, int otherNum, LxData& receiveBuffer, std::uint32_t seed) {
    LxPcbId = pcbId;
    LxPlayerNo = playerNo;
    m_otherNum = static_cast<std::size_t>(otherNum);
    m_receiveBuffer = &receiveBuffer;
    LinkClear(receiveBuffer);
    m_data = {};

    // For link id 0 the generator takes no step, and the token of the last race stays.
    CRandom random(seed);
    for (int step = 0; step < pcbId; ++step) {
        // The shift drops one bit, so the token fits a non-negative int. Stepping once per link id
        // gives each peer a different draw from the shared seed.
        m_token = static_cast<int>(random.Next() >> 1);
    }
    m_phase = EPhase::FirstToken;
    // Distinct values, since equal first and last entries would read as a stalled count.
    m_history = {-4, -3, -2, -1, 0, 1};
    m_smoothing = ESmoothing::Start;
    m_timeOffset = 0.0f;
    m_delay = kFirstDelay;
}

void SLxPeer::Term() {
    LinkClear(*m_receiveBuffer);
    LinkClear(m_data);
    // Receive and WaitPhase dereference this pointer, so neither may follow until Init has run
    // again.
    m_receiveBuffer = nullptr;
}

void SLxPeer::Receive(int nCnt) {
    // The copy ensures that the bytes checked are the bytes stored. The buffer is not emptied, so
    // a packet that has not been replaced is taken again and moved on afresh from its received
    // values.
    const LxData packet = *m_receiveBuffer;
    const std::uint32_t sum = LinkChecksum(packet);
    if (packet.checksum != sum || !IsPlausible(packet)) {
        rk::Print("!!!!! Warning !!!!!! LxData(PcbId: %d) CORRUPTED at nCnt(cpu)= %d. sum(%x != %x).\n", LxPcbId, nCnt,
                  packet.checksum, sum);
    } else if (packet.nCnt < kOldestCount) {
        rk::Print(" (just a warning.) receive Cnt upsetted. ( %d > %d ,  PcbId: %d)\n", kOldestCount, packet.nCnt,
                  LxPcbId);
    } else {
        m_data = packet;
    }
}

// The peer must return two tokens in turn, each proving that a packet went out and an answer came
// back. The second token is known to the peer only after the first was echoed, so the link has to
// work twice.
void SLxPeer::WaitPhase(int selfPcbId) {
    if (IsReady()) {
        return;
    }
    const bool isFirst = m_phase == EPhase::FirstToken;
    rk::Print(isFirst ? "(pollick): Waiting for pcb-link phase 1/3 .\n"
                      : "(pollick): Waiting for pcb-link phase 2/3 .\n");
    if (m_receiveBuffer->echo[selfPcbId] != m_token) {
        return;
    }
    if (isFirst) {
        // Added as unsigned because the token may be the largest int, where a signed increment
        // would overflow.
        m_token = static_cast<int>(static_cast<std::uint32_t>(m_token) + 1u);
    }
    m_phase = isFirst ? EPhase::SecondToken : EPhase::Ready;
}

void SLxPeer::Step(int nCnt, int selfPcbId) {
    // The peer returns the last count that it accepted from us. It may hold any value, so the
    // difference is taken in 64 bits.
    const std::int64_t roundTrip = std::int64_t{nCnt} - m_data.counter[selfPcbId];
    if (roundTrip >= 0 && roundTrip <= kLongestRoundTrip) {
        // Half the round trip is one way. From a delay of 0.7, a round trip of 4 frames gives
        // 0.69533 + 2 / 150 = 0.70867.
        m_delay = m_delay * kDelayKept + static_cast<float>(roundTrip) * 0.5f * kDelayTaken;
    }
    // Must precede GetLead, which adds the offset computed here to the delay.
    UpdateCount(nCnt);
    Extrapolate(GetLead());
}

float SLxPeer::GetLead() const {
    return m_delay * FrameClock().fBase + m_timeOffset;
}

// Separates the usual lag of the peer's count from the lateness of this packet. If the usual age
// is 3 and this one is 4, the smoothed age moves to 3.025 and the offset is 0.975 frames.
void SLxPeer::UpdateCount(int nCnt) {
    std::shift_right(m_history.begin(), m_history.end(), 1);
    m_history.front() = m_data.nCnt;
    // True when the count is the same as five frames ago.
    const bool isStalled = m_history.front() == m_history.back();
    const auto age = static_cast<float>(nCnt - m_data.nCnt);

    switch (m_smoothing) {
    case ESmoothing::Start:
        m_smoothedAge = age;
        m_smoothing = ESmoothing::Running;
        break;
    case ESmoothing::Running:
        m_smoothedAge += SmoothingRate(std::abs(age - m_smoothedAge)) * (age - m_smoothedAge);
        m_smoothing = isStalled ? ESmoothing::Stalled : ESmoothing::Running;
        break;
    case ESmoothing::Stalled:
        // The offset becomes 0, so during a stall the car is moved on by the delay alone and not
        // further each frame. When counts arrive again, Start takes the new age without smoothing.
        m_smoothedAge = age;
        m_smoothing = isStalled ? ESmoothing::Stalled : ESmoothing::Start;
        break;
    }
    m_timeOffset = (age - m_smoothedAge) * FrameClock().fBase;
}

void SLxPeer::Extrapolate(float seconds) {
    SLxCarState& car = m_data.car;
    // Uniform acceleration, v * t + a * t² / 2. At 50000 mm/s and 4000 mm/s², 0.1 s gives (200 +
    // 50000) * 0.1 = 5020 mm.
    car.position += (car.acceleration * (seconds * 0.5f) + car.velocity) * seconds;
    car.odo += car.odoSpeed * seconds;
    for (SOtherLinkRecord& other : std::span(m_data.others).first(m_otherNum)) {
        if (other.serial != 0) {
            other.position += other.velocity * seconds;
        }
    }
}

bool CLinx::Init(const SLinkSetup& setup) {
    if (setup.nLxNum > kMaxRivals) {
        rk::Print(" ERROR !!!!!! CLinx::Init() : LxNum OVERFLOW ! (%d)\n", setup.nLxNum);
    }
    const int peerCount = std::clamp(setup.nLxNum, 0, kMaxRivals);
    const bool isSound = HasSoundIds(setup, peerCount);
    if (!isSound) {
        rk::Print(" ERROR !!!!!! CLinx::Init() : PcbId INVALID !\n");
    }
    // With unsound ids there are no peers, so the loops over them do nothing and IsReady holds at
    // once.
    LxNum = isSound ? peerCount : 0;
    SelfPcbId = isSound ? setup.nSelfPcbId : 0;
    SelfPlayerNo = setup.nSelfPlayerNo;
    nCnt = 1;
    m_self = {};
    m_sendBuffer = setup.pSend;
    if (m_sendBuffer != nullptr) {
        LinkClear(*m_sendBuffer);
    }
    // InitPeer appends to the list from here, so the reset has to come before the loop.
    LxPktOtherNum = 0;
    for (int index = 0; index < LxNum; ++index) {
        InitPeer(index, setup);
    }
    return isSound;
}

void CLinx::InitPeer(int index, const SLinkSetup& setup) {
    const int pcbId = setup.nPcbId[index];
    SLxPeer& peer = m_peers[index];
    // Equal shares, so the peers' slots together never exceed the list.
    peer.Init(pcbId, setup.nPlayerNo[index], kMaxLinkedOthers / LxNum, *setup.pRecv[pcbId], setup.nSeed);
    for (const SOtherLinkRecord& other : peer.GetOthers()) {
        // Points into the peer's m_data, which later packets overwrite in place, so the pointers
        // stay valid. A copy of this CLinx would still point into the original.
        m_others[LxPktOtherNum++] = &other;
    }
}

void CLinx::Term() {
    // Needs LxNum, so the peers are ended before it is set to 0.
    std::ranges::for_each(Peers(), &SLxPeer::Term);
    if (m_sendBuffer != nullptr) {
        LinkClear(*m_sendBuffer);
    }
    m_sendBuffer = nullptr;
    LxNum = 0;
    LxPktOtherNum = 0;
}

void CLinx::Receive() {
    for (SLxPeer& peer : Peers()) {
        peer.Receive(nCnt);
    }
}

void CLinx::WaitPhase() {
    for (SLxPeer& peer : Peers()) {
        peer.WaitPhase(SelfPcbId);
    }
}

void CLinx::Step() {
    // Only Step raises the count, so it stays at 1 while the link is being proved.
    ++nCnt;
    for (SLxPeer& peer : Peers()) {
        peer.Step(nCnt, SelfPcbId);
    }
}

void CLinx::Send() {
    m_self.nCnt = nCnt;
    m_self.counter[SelfPcbId] = nCnt;
    for (const SLxPeer& peer : GetPeers()) {
        m_self.echo[peer.LxPcbId] = peer.GetData().token[SelfPcbId];
        m_self.token[peer.LxPcbId] = peer.GetToken();
        // The peer's Step subtracts this from its own count to get the round trip.
        m_self.counter[peer.LxPcbId] = peer.GetData().nCnt;
    }
    // Must come last: a later change to m_self would no longer match the sum.
    m_self.checksum = LinkChecksum(m_self);
}

void CLinx::Flush() {
    if (m_sendBuffer != nullptr) {
        *m_sendBuffer = m_self;
    }
}

std::array<const LxData*, kMaxCabinets> CLinx::GetPacketsById() const {
    std::array<const LxData*, kMaxCabinets> packets{};
    // The pointers lead into this object, so they show later changes and must not outlive it.
    packets[SelfPcbId] = &m_self;
    for (const SLxPeer& peer : GetPeers()) {
        packets[peer.LxPcbId] = &peer.GetData();
    }
    return packets;
}

int CLinx::GetPcbIdOfCar(int car) const {
    // Cars count from 1 and peers from 0. With two peers, car 2 is m_peers[1] and car 3 falls back
    // to this cabinet.
    return car >= 1 && car <= LxNum ? m_peers[car - 1].LxPcbId : SelfPcbId;
}

void CLinx::Print() const {
    rk::Print("LxNum= %d\n", LxNum);
    rk::Print("    SelfPcbId= %d / LxPcbId = ( ", SelfPcbId);
    for (const SLxPeer& peer : GetPeers()) {
        rk::Print("%d, ", peer.LxPcbId);
    }
    rk::Print(")\n    SelfPlayerNo= %d / LxPlayerNo = ( ", SelfPlayerNo);
    for (const SLxPeer& peer : GetPeers()) {
        rk::Print("%d, ", peer.LxPlayerNo);
    }
    rk::Print(")\n");
}

}  // namespace rk
