// This cabinet's own traffic: creates cars ahead of the leader, drives them, and removes those that nobody can see.
//
// A frame is: Decide, Exec, Step, UpdateHits, RegistHitBodies, the hit driver, AfterHit, AfterWallHit, Finish,
// WriteLinkRecords and RequestVoices.
#pragma once

#include "Vorna/Base/rkRandom.h"
#include "Vorna/Traffic/rkOtherCar.h"
#include "Vorna/Traffic/rkOtherWindow.h"

namespace rk {

class CHitDriver;

class CSelfOtherPool {
public:
    static constexpr int kMaxSlots = kMaxCars - kFirstTrafficIndex;

    CSelfOtherPool() = default;
    CSelfOtherPool(const CSelfOtherPool&) = delete;
    CSelfOtherPool& operator=(const CSelfOtherPool&) = delete;

    /// The processor must outlive the pool.
    void Init(const SOtherParam& param, std::uint32_t seed, const CAreaProcessorBase& processor, int linkCount,
              int playerNo);
    /// Opens the spawn window ahead of the player.
    void Begin(const CCourseTracker& player);
    void Release();  ///< Removes every car.

    void Decide();
    /// Creates at most one car, and removes those out of every reference car's range.
    void Exec(const CCourseTracker& player, std::span<const SOtherReference> references);
    void Step();
    void UpdateHits();
    void RegistHitBodies(CHitDriver& driver);
    void AfterHit();
    void AfterWallHit();
    void Finish();
    void RequestVoices(const CSoundListener& listener, CVoicePools& pools);
    void WriteLinkRecords(std::span<SOtherLinkRecord> records) const;

    // By car index, 4 to 15; false without such a car.
    bool GetCarDisp(int index, SInfoCarDisp& disp, SInfoCarEffect* effect) const;
    bool GetSound(int index, SSoundTraffic& out) const;

    /// The cars on the road, as the other drivers see them.
    std::span<const SCarPosition> GetPositions() const { return std::span(m_aPosition).first(m_nPositionNum); }
    int GetSlotCount() const { return m_nSlotCount; }

private:
    struct SSlot {
        bool bActive = false;
        SOtherSlot driver;
        COtherCar car;
    };

    template <class Action>
    void ForEachActive(Action action);
    const COtherCar* FindCar(int index) const;
    void Spawn(const SOtherSpawn& spawn, const CCourseTracker& player, float leaderOdo);
    void KillOutOfRange(std::span<const SOtherReference> references);
    void ListPositions();

    CRandom m_random;
    COtherWindow m_window;
    const CAreaProcessorBase* m_pProcessor = nullptr;
    /// Where the race's own route is still open, a car takes the branch on its side of the road.
    std::array<CAreaProcessorUniDirectional, 2> m_aOneWay{CAreaProcessorUniDirectional(kLeftBranch),
                                                          CAreaProcessorUniDirectional(kRightBranch)};
    float m_fCruiseSpeed = 0.0f;
    int m_nNextSerial = 0;
    int m_nSerialStep = 1;
    int m_nSlotCount = 0;
    std::array<SSlot, kMaxSlots> m_aSlot;
    std::array<SCarPosition, kMaxSlots> m_aPosition;
    std::size_t m_nPositionNum = 0;
};

}  // namespace rk
