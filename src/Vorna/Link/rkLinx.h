// This cabinet's side of the link between the cabinets of a race. The caller carries the packets; the link checks them,
// proves that both directions work before the race may run, and moves the other cars on by the age of their data.
//
// Until IsReady a frame is Receive, WaitPhase, Send and Flush; afterwards it is Receive, Step, Send and Flush.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "Vorna/Link/rkLxData.h"

namespace rk {

/// One linked cabinet.
class SLxPeer {
public:
    void Init(int pcbId, int playerNo, int otherNum, LxData& receiveBuffer, std::uint32_t seed);
    void Term();

    /// `nCnt` is this cabinet's frame count.
    void Receive(int nCnt);
    void WaitPhase(int selfPcbId);
    void Step(int nCnt, int selfPcbId);

    bool IsReady() const { return m_phase == EPhase::Ready; }
    /// The last good packet, moved on to the present.
    const LxData& GetData() const { return m_data; }
    std::span<const SOtherLinkRecord> GetOthers() const { return std::span(m_data.others).first(m_otherNum); }
    int GetToken() const { return m_token; }
    float GetDelay() const { return m_delay; }  ///< One way, frames.
    float GetLead() const;                      ///< How old the packet is, s.

    int LxPcbId = 0;
    int LxPlayerNo = 0;

private:
    enum class EPhase { FirstToken, SecondToken, Ready };
    enum class ESmoothing { Start, Running, Stalled };

    void UpdateCount(int nCnt);
    void Extrapolate(float seconds);

    LxData* m_receiveBuffer = nullptr;
    LxData m_data;
    std::size_t m_otherNum = 0;
    EPhase m_phase = EPhase::FirstToken;
    int m_token = 0;
    float m_delay = 0.0f;
    std::array<int, 6> m_history{};  ///< Of its frame count, newest first.
    ESmoothing m_smoothing = ESmoothing::Start;
    float m_smoothedAge = 0.0f;  ///< Frames by which its count lags behind ours.
    float m_timeOffset = 0.0f;   ///< How much older than usual this packet is, s.
};

struct SLinkSetup {
    int nSelfPcbId = 0;
    int nSelfPlayerNo = 0;
    int nLxNum = 0;
    std::array<int, kMaxRivals> nPcbId{};
    std::array<int, kMaxRivals> nPlayerNo{};
    LxData* pSend = nullptr;                    ///< May be null.
    std::array<LxData*, kMaxCabinets> pRecv{};  ///< By link id.
    std::uint32_t nSeed = 0;
};

class CLinx {
public:
    /// False, leaving the cabinet unlinked, unless the ids are distinct, lie in 0 to 3 and have their buffers.
    bool Init(const SLinkSetup& setup);
    void Term();

    bool IsReady() const { return std::ranges::all_of(GetPeers(), &SLxPeer::IsReady); }
    void Receive();
    void WaitPhase();
    void Step();
    /// Completes the header and the checksum of this cabinet's packet.
    void Send();
    /// Hands the packet to the caller's send buffer.
    void Flush();

    LxData& GetSelfData() { return m_self; }
    const LxData& GetSelfData() const { return m_self; }
    /// Peer 0 is car 1.
    std::span<const SLxPeer> GetPeers() const { return std::span(m_peers).first(LxNum); }
    /// The traffic slots of all peers, as received.
    std::span<const SOtherLinkRecord* const> GetOthers() const { return std::span(m_others).first(LxPktOtherNum); }
    /// This cabinet's packet and its peers', by link id; null for an id that takes no part.
    std::array<const LxData*, kMaxCabinets> GetPacketsById() const;
    /// The link id of a car: this cabinet's for the player and for an empty slot.
    int GetPcbIdOfCar(int car) const;
    int GetSelfPcbId() const { return SelfPcbId; }
    int GetCount() const { return nCnt; }
    /// Whether every linked cabinet's packet satisfies `test`.
    bool AllPeers(auto test) const { return std::ranges::all_of(GetPeers(), test, &SLxPeer::GetData); }

    void Print() const;

private:
    std::span<SLxPeer> Peers() { return std::span(m_peers).first(LxNum); }
    void InitPeer(int index, const SLinkSetup& setup);

    int LxNum = 0;
    int SelfPcbId = 0;
    int SelfPlayerNo = 0;
    int nCnt = 0;
    int LxPktOtherNum = 0;
    LxData m_self;
    LxData* m_sendBuffer = nullptr;
    std::array<SLxPeer, kMaxRivals> m_peers{};
    std::array<const SOtherLinkRecord*, kMaxLinkedOthers> m_others{};
};

}  // namespace rk
