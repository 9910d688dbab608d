#include "APP/Network/Relay/Standings/Crowns.h"

#include <algorithm>
#include <limits>

#include "APP/Network/Relay/LogName.h"
#include "APP/System/Version/VersionInfo.h"

namespace Sys::Net {
namespace {

namespace pb = k529::protobuf;

/// By area, for the Japanese edition.
constexpr std::uint32_t kDefaultHolders[] = {901, 902, 903, 904, 905, 908, 906, 907, 909, 910};

std::uint32_t DefaultHolderOffset() {
    switch (VersionInfo::GetInstance().GetLocale()) {
    case VersionInfo::KIND_JP:
        return 0;
    case VersionInfo::KIND_CN:
        return 5000;
    default:
        return 3000;
    }
}

std::int32_t ToLockEnd(std::time_t time) {
    return static_cast<std::int32_t>(std::min<std::time_t>(time, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Crowns::Crowns(std::string relaySerial, const common::Clock& clock)
    : m_relaySerial(std::move(relaySerial)), m_clock(clock) {
    init_crown();
}

void Crowns::init_crown() {
    if (!m_store.create()) {
        Printf(kLogError, " %s: %s(): can't create storage\n", kRelayLogName, "init_crown");
    }
    const std::time_t now = m_clock.UtcSeconds();
    m_slots.clear();
    m_pending.clear();
    for (std::uint32_t area = 0; area < std::size(kDefaultHolders); ++area) {
        m_slots[area].carId = kDefaultHolders[area] + DefaultHolderOffset();
        Unlock(m_slots[area], now);
    }
    load_crown();
}

void Crowns::load_crown() {
    constexpr const char* kOperation = "load_crown";
    for (auto& [area, slot] : m_slots) {
        pb::Car car;
        if (!m_store.load_crown(static_cast<int>(area), car)) {
            Printf(kLogInfo, " %s: %s(): area_id=%d, car_id=%d, default\n", kRelayLogName, kOperation, area,
                   slot.carId);
            continue;
        }
        if (car.has_car_id()) {
            slot.carId = car.car_id();
            Printf(kLogInfo, " %s: %s(): area_id=%d, car_id=%d\n", kRelayLogName, kOperation, area, slot.carId);
        } else {
            Printf(kLogWarning, " %s: %s(): area_id=%d, car_id is null\n", kRelayLogName, kOperation, area);
        }
        slot.car = std::move(car);
    }
}

void Crowns::save_crown(std::uint32_t area, const pb::Car& car) {
    m_slots[area].car = car;
    if (!m_store.save_crown(static_cast<int>(area), car)) {
        Printf(kLogError, " %s: %s(): can't save\n", kRelayLogName, "save_crown");
    }
}

pb::CrownList Crowns::BuildList() const {
    pb::CrownList list;
    for (const auto& [area, slot] : m_slots) {
        pb::Crown& crown = *list.add_crowns();
        crown.set_car_id(slot.carId);
        crown.set_area(area);
        crown.set_unlock_at(static_cast<std::uint32_t>(slot.lockEnd));
        if (slot.car) {
            *crown.mutable_car() = *slot.car;
        }
    }
    return list;
}

pb::ErrorCode Crowns::Lock(const pb::LockCrownRequest& request, const std::string& requester) {
    const Claim claim{.requester = requester, .now = m_clock.UtcSeconds(), .seconds = request.lock_time()};
    if (request.has_area()) {
        return LockArea(request, claim);
    }
    return request.has_car_id() ? LockCar(request.car_id(), claim) : LockAll(claim);
}

pb::ErrorCode Crowns::LockArea(const pb::LockCrownRequest& request, const Claim& claim) {
    const auto found = m_slots.find(request.area());
    if (found == m_slots.end()) {
        return pb::ERR_REQUEST;
    }
    CrownSlot& slot = found->second;
    if (request.has_car_id() && request.car_id() != slot.carId) {
        return pb::ERR_NOT_FOUND;
    }
    if (claim.IsBarredFrom(slot)) {
        return pb::ERR_USER_LOCKED;
    }
    Grant(slot, claim);
    return pb::ERR_SUCCESS;
}

pb::ErrorCode Crowns::LockCar(std::uint32_t carId, const Claim& claim) {
    for (const auto& [area, slot] : m_slots) {
        if (slot.carId == carId && claim.IsBarredFrom(slot)) {
            return pb::ERR_USER_LOCKED;
        }
    }
    pb::ErrorCode answer = pb::ERR_NOT_FOUND;
    for (auto& [area, slot] : m_slots) {
        if (slot.carId == carId) {
            Grant(slot, claim);
            answer = pb::ERR_SUCCESS;
        }
    }
    return answer;
}

/// A lock takes all crowns or none; an unlock frees whichever it may.
pb::ErrorCode Crowns::LockAll(const Claim& claim) {
    const bool isBarred =
        std::ranges::any_of(m_slots, [&](const auto& item) { return claim.IsBarredFrom(item.second); });
    if (!isBarred || claim.seconds == 0) {
        for (auto& [area, slot] : m_slots) {
            if (!claim.IsBarredFrom(slot)) {
                Grant(slot, claim);
            }
        }
    }
    return isBarred ? pb::ERR_USER_LOCKED : pb::ERR_SUCCESS;
}

void Crowns::Grant(CrownSlot& slot, const Claim& claim) const {
    slot.lockEnd = ToLockEnd(claim.now + claim.seconds);
    slot.owner = claim.seconds != 0 ? claim.requester : m_relaySerial;
}

void Crowns::Unlock(CrownSlot& slot, std::time_t now) const {
    Grant(slot, {.requester = m_relaySerial, .now = now});
}

void Crowns::ApplyBattle(const pb::SaveGameResultRequest& request, const std::string& requester,
                         PendingTicket pending) {
    const pb::SaveGameResultRequest::GhostBattleResult& battle = request.rg_result();
    const std::uint32_t area = battle.area();
    const std::time_t now = m_clock.UtcSeconds();

    const auto found = m_slots.find(area);
    if (found == m_slots.end()) {
        Printf(kLogInfo, " %s: new area %d crown %d\n", kRelayLogName, area, request.car_id());
        Crown(area, request, now, pending);
        return;
    }
    CrownSlot& slot = found->second;
    if (slot.carId != battle.opponent_car_id() || !battle.has_result()) {
        return;
    }
    if (!slot.IsLocked(now)) {
        Printf(kLogError, " %s: can't change crown: not owner\n", kRelayLogName);
    } else if (slot.owner == requester && battle.result() > 0) {
        Printf(kLogInfo, " %s: change area %d crown %d to %d\n", kRelayLogName, area, slot.carId, request.car_id());
        Crown(area, request, now, pending);
    } else if (slot.owner == requester) {
        Unlock(slot, now);
    }
}

void Crowns::Crown(std::uint32_t area, const pb::SaveGameResultRequest& winner, std::time_t now,
                   PendingTicket pending) {
    if (pending != nullptr) {
        const auto found = m_slots.find(area);
        m_pending.push_back({.ticket = pending,
                             .area = area,
                             .before = found != m_slots.end()
                                           ? std::optional<Holder>({found->second.carId, found->second.car})
                                           : std::nullopt,
                             .winner = winner.car_id()});
    }
    if (winner.has_car()) {
        pb::Car car = winner.car();
        car.set_last_played_at(static_cast<std::uint32_t>(now));
        save_crown(area, car);
    }
    m_slots[area].carId = winner.car_id();
    Unlock(m_slots[area], now);
}

void Crowns::Confirm(PendingTicket pending) {
    std::erase_if(m_pending, [&](const PendingCrown& crown) { return crown.ticket == pending; });
}

/// Results wait and are answered in the order they came, so a later change of the same area is pending still: when it
/// has taken the crown from the withdrawn winner, it takes over the holder before that one.
void Crowns::Withdraw(PendingTicket pending) {
    const auto withdrawn = std::ranges::find(m_pending, pending, &PendingCrown::ticket);
    if (withdrawn == m_pending.end()) {
        return;
    }
    const auto slot = m_slots.find(withdrawn->area);
    if (slot != m_slots.end() && slot->second.carId == withdrawn->winner) {
        Printf(kLogWarning, " %s: area %d crown %d given back to %d\n", kRelayLogName, withdrawn->area,
               withdrawn->winner, withdrawn->before ? withdrawn->before->carId : 0);
        Restore(withdrawn->area, withdrawn->before);
    } else if (const auto later = std::ranges::find_if(std::next(withdrawn), m_pending.end(),
                                                       [&](const PendingCrown& crown) {
                                                           return crown.area == withdrawn->area && crown.before &&
                                                                  crown.before->carId == withdrawn->winner;
                                                       });
               later != m_pending.end()) {
        later->before = withdrawn->before;
    }
    m_pending.erase(withdrawn);
}

void Crowns::Restore(std::uint32_t area, const std::optional<Holder>& before) {
    if (!before) {
        m_slots.erase(area);
    } else {
        m_slots[area].carId = before->carId;
        m_slots[area].car = before->car;
    }
    const bool isStored = before && before->car ? m_store.save_crown(static_cast<int>(area), *before->car)
                                                : m_store.remove_crown(static_cast<int>(area));
    if (!isStored) {
        Printf(kLogError, " %s: %s(): can't save\n", kRelayLogName, "save_crown");
    }
}

}  // namespace Sys::Net
