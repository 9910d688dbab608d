// Cabinets, their shops, and what the operator announces to them.
#include "rig/Server/World/World.h"

namespace rig {
namespace {

// Notes the shop and the cabinet, then answers with the published calendar, completed with the
// shop's identity and the ghost competition.
void RegisterSystemInfo(const Call& call, const pb::RegisterSystemInfoRequest& request,
                        pb::RegisterSystemInfoResponse& response) {
    pb::Place place = call.place;
    TakeNamesakes(request, place);
    call.db.Run("REPLACE INTO places VALUES (?, ?)", {place.place_id(), place.SerializeAsString()});
    // Leaves the row of a known cabinet alone, so the running time added up by RegisterSystemStats
    // survives a new start.
    call.db.Run("INSERT OR IGNORE INTO cabinets (serial) VALUES (?)", {request.pcb_serial()});

    // Read first, so that the place, region and competition set below win over the same fields in
    // the published message.
    call.ReadPublished(response);
    response.set_place_id(place.place_id());
    response.set_region_id(place.region_id());
    if (pb::GhostCompetitionTarget target; call.ReadPublished(target) && target.has_competition_schedule()) {
        *response.mutable_competition_schedule() = target.competition_schedule();
    }
    // An id of 0 means there is none, and the field is then not set here.
    if (const std::uint32_t latest = LatestCompetitionId(call); latest != 0) {
        response.set_latest_competition_id(latest);
    }
}

void RegisterSystemStats(const Call& call, const pb::RegisterSystemStatsRequest& request,
                         pb::RegisterSystemStatsResponse&) {
    // Adds to the total instead of replacing it: a stored 100 and a reported 30 give 130, while a
    // new serial starts at 30.
    call.db.Run("INSERT INTO cabinets VALUES (?1, ?2) ON CONFLICT DO UPDATE SET running_time = running_time + ?2",
                {request.has_pcb_serial() ? request.pcb_serial() : call.serial, request.running_time()});
}

void Ping(const Call&, const pb::PingRequest& request, pb::PingResponse& response) {
    response.set_pong(request.ping());
}

void ListPlaces(const Call& call, const pb::PlaceListQuery&, pb::PlaceList& list) {
    for (const SqlRow& row : call.db.Run("SELECT place FROM places ORDER BY place_id")) {
        *list.add_places() = row.Parse<pb::Place>("place");
    }
}

// The list's type alone selects the announcement; the query is ignored. The result of the read is
// not checked, so having nothing published is no error.
template <class Query, class List>
void ListPublished(const Call& call, const Query&, List& list) {
    call.ReadPublished(list);
}

}  // namespace

void AddCabinetOperations(Operations& operations) {
    operations.Add(RegisterSystemInfo);
    operations.Add(RegisterSystemStats);
    operations.Add(Ping);
    operations.Add(ListPlaces);
    operations.Add(ListPublished<pb::FileListQuery, pb::FileList>);
    operations.Add(ListPublished<pb::ActiveTeamListQuery, pb::ActiveTeamList>);
}

}  // namespace rig
