#include "APP/Network/Relay/Standings/Rankings.h"

#include <algorithm>

namespace Sys::Net {
namespace {

namespace pb = k529::protobuf;

constexpr int kTimeAttackRows = 10;
constexpr int kCountRows = 20;

constexpr char kGuestName[] = "ＧＵＥＳＴ";
constexpr std::uint32_t kGuestLevel = 47;
constexpr std::uint32_t kGuestTime = 599'999;  ///< Milliseconds.
constexpr std::uint32_t kGuestLongCourseTime = 1'199'999;
constexpr std::uint32_t kGuestVisualModels[kCountRows] = {11, 52, 45, 25, 36, 16, 42, 14, 35, 20,
                                                          37, 13, 48, 57, 24, 38, 15, 49, 54, 23};

int RowCountOf(pb::RankingType type) {
    return Rankings::IsTimeAttack(type) ? kTimeAttackRows : kCountRows;
}

std::uint32_t GuestResultOf(pb::RankingType type) {
    if (!Rankings::IsTimeAttack(type)) {
        return 0;
    }
    return type >= pb::RANKING_TA_TOKYOALL ? kGuestLongCourseTime : kGuestTime;
}

pb::Ranking::Entry MakeEntry(std::uint32_t result, const pb::Car& car) {
    pb::Ranking::Entry entry;
    entry.set_result(result);
    entry.set_car_id(car.car_id());
    entry.set_name(car.has_name() ? car.name() : kGuestName);
    entry.set_region_id(car.region_id());
    entry.set_model(car.model());
    entry.set_visual_model(car.visual_model());
    entry.set_default_color(car.default_color());
    entry.set_tune_power(car.tune_power());
    entry.set_tune_handling(car.tune_handling());
    entry.set_title(car.title());
    entry.set_level(car.has_level() ? car.level() : kGuestLevel);
    return entry;
}

}  // namespace

void Rankings::InitRankings() {
    m_buckets.clear();
    m_pending.clear();
    for (int course = 0; IsTimeAttack(course); ++course) {
        AddGuestBucket(static_cast<pb::RankingType>(course));
    }
    AddGuestBucket(pb::RANKING_VS_STAR);
    AddGuestBucket(pb::RANKING_ZOLT_COIN);
    LoadRankings();
}

Rankings::RankingBucket::const_iterator Rankings::FindCar(const RankingBucket& bucket, std::uint32_t carId) {
    return std::ranges::find(bucket, carId, [](const auto& row) { return row.second.car_id(); });
}

void Rankings::AddGuestBucket(pb::RankingType type) {
    RankingBucket bucket(IsBetter{.isLowerBetter = IsTimeAttack(type)});
    const std::uint32_t result = GuestResultOf(type);
    pb::Car guest;
    for (int row = 0; row < RowCountOf(type); ++row) {
        guest.set_visual_model(kGuestVisualModels[row]);
        bucket.emplace(result, MakeEntry(result, guest));
    }
    m_buckets.emplace(type, std::move(bucket));
}

void Rankings::LoadRankings() {
    pb::Ranking stored;
    if (!m_store.load_ranking(stored)) {
        return;
    }
    for (const pb::Ranking::List& list : stored.lists()) {
        if (const auto bucket = m_buckets.find(list.ranking_type()); bucket != m_buckets.end()) {
            for (const pb::Ranking::Entry& entry : list.top_records()) {
                // A damaged or foreign file may rank a car twice: its best row, which comes first, is the one kept.
                if (entry.car_id() == 0 || !HoldsCar(bucket->second, entry.car_id())) {
                    bucket->second.emplace(entry.result(), entry);
                }
            }
        }
    }
}

pb::Ranking Rankings::BuildRanking() const {
    pb::Ranking ranking;
    for (const auto& [type, bucket] : m_buckets) {
        BuildRankingList(type, ranking);
    }
    return ranking;
}

void Rankings::BuildRankingList(pb::RankingType type, pb::Ranking& ranking) const {
    pb::Ranking::List& list = *ranking.add_lists();
    list.set_ranking_type(type);
    for (const auto& [result, row] : m_buckets.at(type)) {
        if (list.top_records_size() == RowCountOf(type)) {
            break;
        }
        pb::Ranking::Entry& entry = *list.add_top_records();
        entry = row;
        entry.set_rank(list.top_records_size());
    }
}

void Rankings::AddRankingRecord(pb::RankingType type, std::uint32_t result, const pb::Car& car, PendingTicket pending) {
    const auto found = m_buckets.find(type);
    if (found == m_buckets.end() || car.car_id() == 0) {
        return;
    }
    RankingBucket& bucket = found->second;
    std::optional<pb::Ranking::Entry> replaced;
    const auto own = FindCar(bucket, car.car_id());
    if (own != bucket.end()) {
        const bool replaces = IsTimeAttack(type) ? result < own->first : result != own->first;
        if (!replaces) {
            return;
        }
        replaced = own->second;
        bucket.erase(own);
    } else if (!bucket.key_comp()(result, bucket.rbegin()->first)) {
        return;
    }
    const pb::Ranking::Entry& entry = bucket.emplace(result, MakeEntry(result, car))->second;
    if (pending != nullptr) {
        m_pending.push_back({.ticket = pending, .type = type, .entry = entry, .replaced = std::move(replaced)});
    }
    SaveRankingList(type);
}

void Rankings::SaveRankingList(pb::RankingType type) {
    pb::Ranking changed;
    BuildRankingList(type, changed);
    m_store.save_ranking(changed);
}

void Rankings::Confirm(PendingTicket pending) {
    std::erase_if(m_pending, [&](const PendingRow& row) { return row.ticket == pending; });
}

/// Results wait and are answered in the order they came, so a later row of the same car is pending still: when it has
/// replaced the withdrawn one, it takes over what that one had replaced.
void Rankings::Withdraw(PendingTicket pending) {
    const auto withdrawn = std::ranges::find(m_pending, pending, &PendingRow::ticket);
    if (withdrawn == m_pending.end()) {
        return;
    }
    const std::uint32_t carId = withdrawn->entry.car_id();
    RankingBucket& bucket = m_buckets.at(withdrawn->type);
    const auto row = std::ranges::find_if(bucket, [&](const auto& item) {
        return item.second.car_id() == carId && item.first == withdrawn->entry.result();
    });
    if (row != bucket.end()) {
        bucket.erase(row);
        if (withdrawn->replaced) {
            bucket.emplace(withdrawn->replaced->result(), *withdrawn->replaced);
        }
        SaveRankingList(withdrawn->type);
    } else if (const auto later = std::ranges::find_if(std::next(withdrawn), m_pending.end(),
                                                       [&](const PendingRow& item) {
                                                           return item.type == withdrawn->type &&
                                                                  item.entry.car_id() == carId;
                                                       });
               later != m_pending.end()) {
        later->replaced = withdrawn->replaced;
    }
    m_pending.erase(withdrawn);
}

}  // namespace Sys::Net
