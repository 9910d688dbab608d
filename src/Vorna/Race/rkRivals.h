// Cars 1 to 3 of a race, whichever kind the mode has: CPU rivals, a target's ghost, or the cars of linked cabinets.
#pragma once

#include <array>
#include <optional>

#include "Vorna/Ghost/rkTrailCar.h"
#include "Vorna/Hit/rkHitDriver.h"
#include "Vorna/Link/rkLxRival.h"
#include "Vorna/Race/Rules/rkRaceRules.h"
#include "Vorna/Race/Rules/rkRanking.h"
#include "Vorna/Rival/rkRivalCar.h"
#include "Vorna/Rival/rkRivalController.h"

namespace rk {

struct SCpuRival {
    CRivalParamBuilder builder;
    CRivalCar car;
    CRivalController controller;
    SStartRecord start;  ///< What it holds through the count-down.
};

class CRivals {
public:
    CRivals() = default;
    CRivals(const CRivals&) = delete;
    CRivals& operator=(const CRivals&) = delete;

    // Set-up. `car` is 1 to 3.
    /// The caller builds its parameters and places it.
    SCpuRival& AddCpu(int car);
    void AddLinked(int car, const SCarParam& param);
    /// As car 1. False, and no ghost, when the file holds no run that can be driven.
    bool AddGhost(const STrailParam& param, const char* trailPath);
    void DropGhost() { m_ghost.reset(); }
    void RegistBands(CBandGroup& group);

    // A frame, in this order.
    void Decide(std::span<const SCarPosition> traffic, const SCarPosition& player);
    /// During the count-down. When staggered, each rival is let go a little before the start.
    void Roll(float countDown, bool isStaggered);
    void Move(std::span<const SCarPosition> traffic);
    void TakeLinkData(const CLinx& link);
    void UpdateHitBodies();
    void RegistHitBodies(CHitDriver& driver);
    void AfterHit();
    void AfterWallHit();
    void Finish(const CSoundListener& listener);
    void UpdateBands();

    /// Ends the CPU rivals' wait for their first event.
    void SetStartFlags();

    // Null, nothing or false for an empty slot and for any other `car` than 1 to 3.
    const SCpuRival* FindCpu(int car) const;
    const CLxRival* FindLinked(int car) const;
    const TrailCar* FindGhost() const { return m_ghost ? &*m_ghost : nullptr; }
    std::optional<float> GetRunOdo(int car) const;
    bool GetCarDisp(int car, SInfoCarDisp& disp, SInfoCarEffect* effect) const;
    bool GetSound(int car, SSoundRival& sound) const;

    /// The odometers of all cars that compete, the player's first.
    OdoList GetRankedOdos(float playerOdo) const;

private:
    static constexpr int kGhostCar = 1;

    const TrailCar* FindGhost(int car) const { return car == kGhostCar ? FindGhost() : nullptr; }

    std::array<std::optional<SCpuRival>, kMaxRivals> m_cpu;
    std::array<const CRivalCar*, kMaxRivals> m_cpuCars{};
    std::array<std::optional<CLxRival>, kMaxRivals> m_linked;
    STrailParam m_ghostParam;
    std::optional<TrailCar> m_ghost;
};

}  // namespace rk
