/*
 * Keeps the player's opponents in optional slots, with car n of the CPU and linked kinds at index
 * n - 1 and a single ghost beside them. The frame steps walk the occupied slots of the kinds they
 * concern and hand the work to the cars, so callers need not know which kinds are present. Decide
 * settles the CPU cars' commands, Move carries them out, and the hit steps then work on the moved
 * cars. Lookups by car number try the CPU slot first, then the linked one, then the ghost.
 */
#include "Vorna/Race/rkRivals.h"

namespace rk {
namespace {

// Multiplied by the car number in Roll, so it is the gap between one rival's release and the next.
constexpr float kStaggerSeconds = 0.4f;

void ForEach(auto& slots, auto action) {
    for (auto& slot : slots) {
        if (slot) {
            action(*slot);
        }
    }
}

// The range test comes first and short-circuits, so an index outside the array is never read; car
// 0, the player's place in the odometer list, gives null like an empty slot.
template <class Rival>
const Rival* FindIn(const std::array<std::optional<Rival>, kMaxRivals>& slots, int car) {
    return car >= 1 && car <= kMaxRivals && slots[car - 1] ? &*slots[car - 1] : nullptr;
}

}  // namespace

// The slot is built in place, so the pointer kept in m_cpuCars stays good as long as the slot is
// neither emptied nor filled again. The car number is not checked here and must be in range.
SCpuRival& CRivals::AddCpu(int car) {
    SCpuRival& rival = m_cpu[car - 1].emplace();
    m_cpuCars[car - 1] = &rival.car;
    return rival;
}

void CRivals::AddLinked(int car, const SCarParam& param) {
    m_linked[car - 1].emplace().Init(car, param);
}

bool CRivals::AddGhost(const STrailParam& param, const char* trailPath) {
    m_ghostParam = param;
    // Init gets the member copy of the parameters, which lives as long as this object, not the
    // caller's. The ghost must exist before Init can run, so a failed one is dropped again and the
    // result below reads false.
    if (!m_ghost.emplace().Init(kGhostCar, m_ghostParam, trailPath)) {
        DropGhost();
    }
    return m_ghost.has_value();
}

void CRivals::RegistBands(CBandGroup& group) {
    ForEach(m_cpu, [&](SCpuRival& rival) { group.Regist(rival.car.GetBand()); });
    ForEach(m_linked, [&](CLxRival& rival) { group.Regist(rival.GetBand()); });
    if (m_ghost) {
        group.Regist(m_ghost->GetBand());
    }
}

// Runs for all CPU rivals before Move steps the first of them, so no decision is based on a rival
// already moved this frame. The list of cars passed along includes the rival's own car, and null
// for slots without a CPU rival.
void CRivals::Decide(std::span<const SCarPosition> traffic, const SCarPosition& player) {
    ForEach(m_cpu, [&](SCpuRival& rival) { rival.controller.Drive(rival.car, traffic, player, m_cpuCars); });
}

void CRivals::Roll(float countDown, bool isStaggered) {
    for (int car = 1; car <= kMaxRivals; ++car) {
        std::optional<SCpuRival>& rival = m_cpu[car - 1];
        // A staggered rival is held while more than 0.4 s times its number remains: car 3 goes at
        // 1.2 s, car 2 at 0.8 s and car 1 at 0.4 s. Without stagger, every call holds all of them.
        if (rival && (!isStaggered || countDown > kStaggerSeconds * static_cast<float>(car))) {
            rival->controller.StartRoll(rival->car, rival->start.px, rival->start.speed);
        }
    }
}

void CRivals::Move(std::span<const SCarPosition> traffic) {
    ForEach(m_cpu, [](SCpuRival& rival) { rival.car.Step(rival.controller.GetCommand()); });
    if (m_ghost) {
        m_ghost->Physics(traffic);
    }
}

void CRivals::TakeLinkData(const CLinx& link) {
    const std::span<const SLxPeer> peers = link.GetPeers();
    for (std::size_t i = 0; i < peers.size(); ++i) {
        // Peer i feeds car i + 1, so AddLinked must have filled as many slots from car 1 on as
        // there are peers.
        m_linked[i]->SetLinkData(peers[i].GetData().car);
    }
}

void CRivals::UpdateHitBodies() {
    ForEach(m_cpu, [](SCpuRival& rival) { rival.car.RegistHitBody(); });
    ForEach(m_linked, [](CLxRival& rival) { rival.UpdateHitBody(); });
    if (m_ghost) {
        m_ghost->UpdateHits();
    }
}

void CRivals::RegistHitBodies(CHitDriver& driver) {
    ForEach(m_cpu, [&](SCpuRival& rival) {
        // A CPU rival that is not racing stays out of the collision pass, though its body is still
        // updated in UpdateHitBodies.
        if (rival.controller.IsRacing()) {
            driver.Regist(rival.car.GetHitBody());
        }
    });
    ForEach(m_linked, [&](CLxRival& rival) { driver.Regist(rival.GetHitBody()); });
    if (m_ghost) {
        driver.Regist(m_ghost->GetHitBody());
    }
}

// Linked cars get no step here or in AfterWallHit, although their bodies are registered.
void CRivals::AfterHit() {
    ForEach(m_cpu, [](SCpuRival& rival) { rival.car.AfterHit(); });
    if (m_ghost) {
        m_ghost->Collide();
    }
}

void CRivals::AfterWallHit() {
    ForEach(m_cpu, [](SCpuRival& rival) { rival.car.AfterWallHit(); });
    if (m_ghost) {
        m_ghost->ApplyHits();
    }
}

void CRivals::Finish(const CSoundListener& listener) {
    ForEach(m_cpu, [&](SCpuRival& rival) { rival.car.Finish(listener); });
    ForEach(m_linked, [&](CLxRival& rival) { rival.UpdateSound(listener); });
    if (m_ghost) {
        m_ghost->Advance(listener);
    }
}

void CRivals::UpdateBands() {
    ForEach(m_cpu, [](SCpuRival& rival) { rival.car.SyncBand(); });
    ForEach(m_linked, [](CLxRival& rival) { rival.UpdateBand(); });
    if (m_ghost) {
        m_ghost->KeepBand();
    }
}

void CRivals::SetStartFlags() {
    ForEach(m_cpu, [](SCpuRival& rival) { rival.controller.SetStartFlag(); });
}

const SCpuRival* CRivals::FindCpu(int car) const {
    return FindIn(m_cpu, car);
}

const CLxRival* CRivals::FindLinked(int car) const {
    return FindIn(m_linked, car);
}

std::optional<float> CRivals::GetRunOdo(int car) const {
    if (const SCpuRival* cpu = FindCpu(car)) {
        return cpu->car.GetRunOdo();
    }
    // Unlike GetCarDisp and GetSound, this does not ask whether the car is still linked, so its
    // odometer goes on counting after the link is lost.
    if (const CLxRival* linked = FindLinked(car)) {
        return linked->GetRunOdo();
    }
    if (const TrailCar* ghost = FindGhost(car)) {
        return ghost->GetRunOdo();
    }
    return std::nullopt;
}

bool CRivals::GetCarDisp(int car, SInfoCarDisp& disp, SInfoCarEffect* effect) const {
    SInfoCarEffect unwanted;
    // Gives the branches below one target to write to, so a caller that wants no effects can pass
    // null. When false is returned, neither output has been touched.
    SInfoCarEffect& effects = effect != nullptr ? *effect : unwanted;
    if (const SCpuRival* cpu = FindCpu(car)) {
        disp = cpu->car.GetCarDisp();
        effects = cpu->car.GetEffectInfo();
    } else if (const CLxRival* linked = FindLinked(car); linked != nullptr && linked->IsLinked()) {
        disp = linked->GetCarDispInfo();
        effects = linked->GetEffectInfo();
    } else if (const TrailCar* ghost = FindGhost(car)) {
        disp = ghost->GetDisplay();
        effects = ghost->GetEffectPoints();
    } else {
        return false;
    }
    return true;
}

bool CRivals::GetSound(int car, SSoundRival& sound) const {
    if (const SCpuRival* cpu = FindCpu(car)) {
        sound = cpu->car.GetSound();
    } else if (const CLxRival* linked = FindLinked(car); linked != nullptr && linked->IsLinked()) {
        sound = linked->GetSound();
    } else if (const TrailCar* ghost = FindGhost(car)) {
        sound = ghost->GetSound();
    } else {
        return false;
    }
    return true;
}

OdoList CRivals::GetRankedOdos(float playerOdo) const {
    OdoList odo{playerOdo};
    for (int car = 1; car <= kMaxRivals; ++car) {
        const SCpuRival* cpu = FindCpu(car);
        // A CPU rival whose end flag is set is passed over and keeps the list's initial entry. An
        // empty slot is written as 0: with the player at 500, car 1 at 480 and no car 2, the list
        // begins 500, 480, 0.
        if (cpu == nullptr || !cpu->car.GetEndFlag()) {
            odo[car] = GetRunOdo(car).value_or(0.0f);
        }
    }
    return odo;
}

}  // namespace rk
