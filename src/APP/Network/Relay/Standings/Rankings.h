// The shop's best times for each course, and its cars with the most stars and the most coins.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "APP/Network/Relay/Standings/PendingTicket.h"
#include "APP/Network/Store/Storage.h"
#include "APP/System/Protobuf/service.pb.h"

namespace Sys::Net {

/// Not locked: the relay's mutex guards it. The store must have been created.
class Rankings {
public:
    static constexpr bool IsTimeAttack(std::uint32_t type) { return type <= k529::protobuf::RANKING_TA_KANAGAWAALL; }

    Rankings() { InitRankings(); }

    /// Fills every list with guests, then adds the stored rows.
    void InitRankings();

    /// All lists, by ascending type.
    k529::protobuf::Ranking BuildRanking() const;

    /// A car has one row at most: its best time, or its latest count. A changed list is saved. A pending result is
    /// ranked at once too, but remembers the row that it replaced until it is confirmed or withdrawn.
    void AddRankingRecord(k529::protobuf::RankingType type, std::uint32_t result, const k529::protobuf::Car& car,
                          PendingTicket pending = nullptr);

    /// The server has taken the pending result: its row stays.
    void Confirm(PendingTicket pending);

    /// The server has refused it, or it was never sent: its row goes, and the row that it replaced comes back.
    void Withdraw(PendingTicket pending);

private:
    struct IsBetter {
        bool isLowerBetter = true;

        bool operator()(std::uint32_t a, std::uint32_t b) const { return isLowerBetter ? a < b : a > b; }
    };

    /// By result, best first; of equal results the one entered first. It may hold more rows than its list shows.
    using RankingBucket = std::multimap<std::uint32_t, k529::protobuf::Ranking::Entry, IsBetter>;

    /// A row of a result that the server has not taken yet, oldest first.
    struct PendingRow {
        PendingTicket ticket = nullptr;
        k529::protobuf::RankingType type = {};
        k529::protobuf::Ranking::Entry entry;
        std::optional<k529::protobuf::Ranking::Entry> replaced;  ///< The same car's row before.
    };

    static RankingBucket::const_iterator FindCar(const RankingBucket& bucket, std::uint32_t carId);
    static bool HoldsCar(const RankingBucket& bucket, std::uint32_t carId) {
        return FindCar(bucket, carId) != bucket.end();
    }

    void AddGuestBucket(k529::protobuf::RankingType type);
    void LoadRankings();
    void BuildRankingList(k529::protobuf::RankingType type, k529::protobuf::Ranking& ranking) const;
    void SaveRankingList(k529::protobuf::RankingType type);

    Storage m_store;
    std::map<k529::protobuf::RankingType, RankingBucket> m_buckets;
    std::vector<PendingRow> m_pending;
};

}  // namespace Sys::Net
