#include "APP/Game/Link/Protocol/AttractSync.h"

#include "APP/Game/PlayState/GameInfo.h"

namespace Mode::Link {
namespace {

/// A cabinet that still waits for an event is not yet part of the show.
bool IsInShow(int state) {
    return IsWithin(state, pb::ModeState_Attract_Promotion, pb::ModeState_Attract_Logo);
}

/// The title ends the show's first half and begins its second. Whoever is in the other half is too far off to wait for.
bool IsInStep(const LinkState& link) {
    const auto holdsUp = [&](int pcbId) {
        const int state = link.shop.GetModeState(pcbId);
        const bool sameHalf = link.modeState <= pb::ModeState_Attract_Title || state >= pb::ModeState_Attract_Title;
        return IsInShow(state) && state < link.modeState && sameHalf && link.shop.GetEventState(pcbId) == 0;
    };
    return link.shop.CountDriveCabinets(holdsUp) == 0;
}

/// The cabinets in event mode have a leader of their own.
int FindLeader(const LinkState& link) {
    const bool isEventMode = GameInfo::GetInstance().GetPlaceInfo().IsEventMode();
    for (int pcbId = 0; pcbId < kDriveCabinetCount; ++pcbId) {
        const int event = link.shop.GetEventState(pcbId);
        if (IsInShow(link.shop.GetModeState(pcbId)) && (isEventMode ? event > 0 : event == 0)) {
            return pcbId;
        }
    }
    return link.pcbId;
}

void FollowLeader(const LinkState& link) {
    const int leaderId = FindLeader(link);
    if (leaderId == link.pcbId) {
        return;
    }
    const pb::Information& leader = link.shop[leaderId].information();
    ModeState show = GameInfo::GetInstance().GetModeState();
    if (leader.has_attract_movie_id()) {
        show.attractMovieId = static_cast<std::uint8_t>(leader.attract_movie_id());
    }
    if (leader.has_attract_ranking_id()) {
        show.attractRankingId = static_cast<std::uint8_t>(leader.attract_ranking_id());
    }
    if (leader.has_attract_random_seed()) {
        show.attractRandomSeed = leader.attract_random_seed();
    }
    GameInfo::GetInstance().SetModeState(show);
}

bool WaitsForOthers(int state) {
    return state != pb::ModeState_Attract_Promotion && state != pb::ModeState_Attract_Movie &&
           state != pb::ModeState_Attract_ShopCrown && state != pb::ModeState_Attract_Logo;
}

}  // namespace

void StepAttract(LinkState& link, bool isTimeOver) {
    if (!link.waiting || !WaitsForOthers(link.modeState)) {
        return;
    }
    if (isTimeOver) {
        link.waiting = false;
    } else if (IsInStep(link)) {
        if (link.modeState == pb::ModeState_Attract_Title) {
            FollowLeader(link);
        }
        link.waiting = false;
    }
}

}  // namespace Mode::Link
