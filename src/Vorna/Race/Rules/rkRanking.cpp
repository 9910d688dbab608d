/*
 * Orders the racing cars by distance run and settles one result among linked cabinets. Car indexes
 * are local to a cabinet, so odometers travel in the packets by link id and are turned back into
 * car indexes on arrival. PublishFinish writes this cabinet's list, and AgreeOnFinish averages it
 * with those of the peers.
 */
#include "Vorna/Race/Rules/rkRanking.h"

#include <algorithm>
#include <numeric>
#include <tuple>

#include "Vorna/Base/rkPrint.h"

namespace rk {
namespace {

OdoList OdoListOf(const SLinkFinish& finish, const CLinx& link) {
    OdoList odo{};
    // Car 0 is this cabinet's own, so there is one car more than peers; slots beyond them stay 0.
    for (int car = 0; car <= std::ssize(link.GetPeers()); ++car) {
        odo[car] = finish.odo[link.GetPcbIdOfCar(car)];
    }
    return odo;
}

void PrintPeerFinish(int car, const SLxPeer& peer, const CLinx& link) {
    Print("--------------------------------------------------\n");
    Print(" < CarId=%d, PcbId=%d, PlayerNo=%d > \n", car, peer.LxPcbId, peer.LxPlayerNo);
    Print("--------------[ Lx - OdoList OfFinish ] \n");
    MakeRanking(OdoListOf(peer.GetData().finish, link), link).Print();
    Print("--------------[ Lx PacketFin ]\n");
    PrintLinkFinish(peer.GetData().finish);
}

}  // namespace

float SRanking::GetAdvantage() const {
    // The floor of 0 keeps a negative odometer from lengthening the lead: 300 against -500 gives
    // 300, not 800.
    return odo[kPlayerIndex] - std::max(0.0f, *std::max_element(odo.begin() + 1, odo.end()));
}

void SRanking::Print() const {
    rk::Print("CarId:(Odo,rank) = ");
    for (int car = 0; car < kMaxRacers; ++car) {
        rk::Print("%d:( %8.2f, %d ),  ", car, odo[car] * kToMetres, rank[car]);
    }
    rk::Print("\n    Ranking: ");
    for (const int car : order) {
        rk::Print("CarId-%d, ", car);
    }
    rk::Print("       [  ");
    for (int car = 0; car < kMaxRacers; ++car) {
        rk::Print("CarId-%d:( %d th) ", car, rank[car]);
    }
    rk::Print("  ]\n");
}

SRanking MakeRanking(const OdoList& odo, const CLinx& link) {
    SRanking ranking{odo};
    std::iota(ranking.order.begin(), ranking.order.end(), 0);
    // Greatest first. The link id settles a tie alike on every cabinet, which a local car index
    // could not; the negated index puts the lower car first if the ids match as well.
    std::ranges::sort(ranking.order, std::greater{},
                      [&](int car) { return std::tuple(odo[car], link.GetPcbIdOfCar(car), -car); });
    for (int place = 0; place < kMaxRacers; ++place) {
        // Inverts the order: {2, 0, 1, 3} gives the ranks {1, 2, 0, 3}.
        ranking.rank[ranking.order[place]] = place;
    }
    return ranking;
}

void PublishFinish(const SRanking& ranking, bool isLatched, CLinx& link) {
    SLinkFinish& finish = link.GetSelfData().finish;
    for (int car = 0; car <= std::ssize(link.GetPeers()); ++car) {
        finish.odo[link.GetPcbIdOfCar(car)] = ranking.odo[car];
    }
    finish.bFinished = isLatched ? 1 : 0;
}

SRanking AgreeOnFinish(const SRanking& own, const CLinx& link) {
    const std::span<const SLxPeer> peers = link.GetPeers();
    for (int i = 0; i < std::ssize(peers); ++i) {
        PrintPeerFinish(i + 1, peers[i], link);
    }

    // Summed in the order of the link ids, so that every cabinet rounds alike.
    OdoList mean{};
    for (const LxData* packet : link.GetPacketsById()) {
        if (packet != nullptr) {
            // This cabinet's share comes from `own`, not from its packet.
            const OdoList odo = packet == &link.GetSelfData() ? own.odo : OdoListOf(packet->finish, link);
            std::ranges::transform(mean, odo, mean.begin(), std::plus{});
        }
    }
    for (float& odo : mean) {
        // Expects one packet from each peer besides its own. Reports of 1000 and 1010 for a car
        // give 1005.
        odo /= static_cast<float>(peers.size() + 1);
    }
    const SRanking result = MakeRanking(mean, link);

    Print("==================================================\n");
    Print("--------------[ OdoList ACCUMLATED (=result) ]\n");
    result.Print();
    Print("--------------[ LinxInfo ]\n");
    link.Print();
    return result;
}

}  // namespace rk
