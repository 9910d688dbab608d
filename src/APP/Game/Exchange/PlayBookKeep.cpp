/*
 * Adds finished play to the bookkeeping counters: races, event races and the car registrations
 * that follow them. CountRace and CountEventRace first claim the race through the play flags in
 * GameInfo, so that a repeated call adds nothing, and then count from the flags as they stood
 * before. Item numbers are mostly the start of a run plus an offset such as the hour, area or
 * course, so they depend on the order of the item constants. A local Tally gathers the counts and
 * saves the kinds concerned when the function returns.
 */
#include "APP/Game/Exchange/PlayBookKeep.h"

#include <algorithm>
#include <optional>
#include <set>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
using namespace Sys::BookKeep;

constexpr int kHallOfFameItems = 10;
constexpr int kAcceptAnswer = 0;

/// Counts items, and saves each kind once at the end.
class Tally {
public:
    // Without a manager no kind was ever noted, so the loop is empty and the null pointer stays
    // untouched.
    ~Tally() {
        for (const Kind kind : m_kinds) {
            m_pManager->Save(kind);
        }
    }

    void Count(Kind kind, int id) {
        // Only a kind for which CountUp returns true is noted for saving. The set turns several
        // counts of one kind into a single Save.
        if (m_pManager && m_pManager->CountUp(kind, static_cast<int16_t>(id), false)) {
            m_kinds.insert(kind);
        }
    }

    // The caller works out the id even when the condition is false, so that expression must do no
    // harm in that case either.
    void CountIf(bool applies, Kind kind, int id) {
        if (applies) {
            Count(kind, id);
        }
    }

private:
    const std::shared_ptr<Manager> m_pManager = Manager::GetInstance();
    std::set<Kind> m_kinds;
};

/// The kinds that begin with the items of namespace Race.
std::optional<Kind> GetRaceKind(PlayMode mode) {
    // Target has no such kind, so its races are counted under kGhost alone, besides the general
    // items.
    switch (mode) {
    case PlayMode::Story:
        return kStory;
    case PlayMode::TimeAttack:
        return kTA;
    case PlayMode::Versus:
        return kVS;
    default:
        return std::nullopt;
    }
}

/// The flags as they were, or nothing when the race has been counted before.
std::optional<PlayFlags> ClaimRace(GameInfo& game) {
    const PlayFlags before = game.GetPlayFlags();
    if (before.raceCounted) {
        return std::nullopt;
    }
    // Clears the one-time flags along with the claim, so that a continue or an answered challenge
    // counts for one race only. The caller still sees them in the returned copy.
    PlayFlags after = before;
    after.raceCounted = true;
    after.continued = false;
    after.challengeAnswered = false;
    game.SetPlayFlags(after);
    return before;
}

void CountPlay(Tally& tally, const GameInfo& game, const PlayFlags& flags) {
    const bool isGuest = !game.GetUserData().cardPlay;
    tally.Count(kDriveOpe, Ope::kUses);
    tally.Count(kDriveOpe, DriveOpe::kPlaysByHour + game.GetLocalTime().GetHour());
    tally.CountIf(isGuest, kDriveOpe, DriveOpe::kPlaysWithoutCard);
    tally.CountIf(!isGuest && flags.byPhone, kDriveOpe, DriveOpe::kPlaysByPhone);
    tally.CountIf(!isGuest && flags.byPartnerCard, kDriveOpe, DriveOpe::kPlaysByPartnerCard);
    tally.CountIf(flags.continued, kDriveOpe, DriveOpe::kContinues);
    tally.CountIf(flags.continued && isGuest, kDriveOpe, DriveOpe::kContinuesWithoutCard);
}

/// Versus and event races have the same run of items, from `twoPlayers` on.
void CountLinkedRace(Tally& tally, const GameInfo& game, Kind kind, int twoPlayers) {
    const rk::SConfigBattle battle = game.GetRaceSetting().battle;
    // One rival gives `twoPlayers` itself and three rivals give `twoPlayers` + 2. Without rivals
    // the number would fall before the run, hence the condition.
    tally.CountIf(battle.nRivalNum > 0, kind, twoPlayers + battle.nRivalNum - 1);
    // The distance is measured among the VS items and applied to the caller's run, so the Event
    // items must keep the same order and spacing.
    tally.CountIf(battle.bNoBoost, kind, twoPlayers + VS::kWithoutHandicap - VS::kTwoPlayers);
    tally.Count(kind, twoPlayers + VS::kByArea - VS::kTwoPlayers + game.GetCurrentArea());
}

struct MethodItem {
    pb::GhostSelectionMethod method;
    int item;
};

// A method that is not listed adds no item of its own, though the race still counts as a
// selection.
constexpr MethodItem kMethodItems[] = {
    {pb::GHOST_CHALLENGE, Ghost::kPrefectureChallenge},
    {pb::GHOST_SELECT_BY_LEVEL, Ghost::kChosenByLevel},
    {pb::GHOST_SELECT_FROM_REVENGES, Ghost::kChosenForRevenge},
    {pb::GHOST_SELECT_FROM_HISTORY, Ghost::kChosenFromHistory},
    {pb::GHOST_SEARCH_BY_AREA, Ghost::kSearchedByPrefecture},
    {pb::GHOST_SEARCH_BY_NAME, Ghost::kSearchedByName},
    {pb::GHOST_SEARCH_BY_CODE, Ghost::kSearchedByCode},
    {pb::GHOST_APPOINTMENT, Ghost::kHallOfFame},
    {pb::GHOST_DEFAULT_OPPONENT, Ghost::kAfterTimeUpOrError},
    {pb::GHOST_COMPETITION, Ghost::kCompetition},
};

/// How a ghost chosen by level compares with the player, in the order of the items.
enum Match { kFarWeaker, kWeaker, kEqual, kStronger, kCrown };

/// Each of the player's levels has a run of items. The lowest lack the weaker matches, the highest the stronger one.
struct LevelItems {
    int firstItem;
    // The match that takes the first item of the run; the following matches take the next ones,
    // and the last item is the crown's.
    Match firstMatch;
    int count;
};

// Row 0 is level 1. Each run starts where the one before ends, as with 6 + 4 = 10, so changing a
// count moves all later rows. The runs cover items 0 to 43.
constexpr LevelItems kLevelItems[] = {
    {0, kEqual, 3},      {3, kEqual, 3},      {6, kWeaker, 4},     {10, kFarWeaker, 5}, {15, kFarWeaker, 5},
    {20, kFarWeaker, 5}, {25, kFarWeaker, 5}, {30, kFarWeaker, 5}, {35, kFarWeaker, 5}, {40, kFarWeaker, 4},
};

Match GetMatch(int level, const TargetInfo& target) {
    constexpr int kFarBelow = 4;
    // A crown battle counts as such whatever the ghost's level. Otherwise a player of level 8
    // finds level 4 far weaker, 5 to 7 weaker and 9 stronger.
    if (target.crownBattle) {
        return kCrown;
    }
    if (target.ghostLevel >= level) {
        return target.ghostLevel == level ? kEqual : kStronger;
    }
    return target.ghostLevel <= level - kFarBelow ? kFarWeaker : kWeaker;
}

int GetLevelItem(int level, const TargetInfo& target) {
    // The level must lie between 1 and 10, as it picks the row without a check.
    const LevelItems& items = kLevelItems[level - 1];
    const Match match = GetMatch(level, target);
    const int crownItem = items.count - 1;
    // Clamping moves a match that the level lacks to its nearest neighbour and keeps it off the
    // crown's item. Level 3 against ghost level 1 is kWeaker, 6 + (1 - 1) = 6. Level 10 against a
    // stronger ghost gives 40 + 2 = 42, the item for equals, and a crown gives 43.
    return items.firstItem + (match == kCrown ? crownItem : std::clamp(match - items.firstMatch, 0, crownItem - 1));
}

void CountTargetRace(Tally& tally, const GameInfo& game) {
    const TargetInfo& target = game.GetTargetInfo();
    tally.Count(kGhost, Ghost::kSelections);
    for (const MethodItem& row : kMethodItems) {
        tally.CountIf(row.method == target.reportedMethod, kGhost, row.item);
    }
    tally.CountIf(target.crownBattle, kGhost, Ghost::kCrownChallenge);
    tally.CountIf(target.crownBattle, kGhost, Ghost::kCrownByArea + game.GetCurrentArea());

    if (target.reportedMethod == pb::GHOST_SELECT_BY_LEVEL) {
        tally.Count(kGhostSelectLevel, GetLevelItem(game.GetGhostLevel(), target));
    }

    // Competitions 1 to 10 become 0 to 9. Id 0 wraps to the largest unsigned value and fails the
    // range test; the remainder keeps the item number small even then, since it is computed
    // regardless.
    const uint32_t competition = target.appointmentCompetitionId - 1;
    tally.CountIf(target.appointment && competition < kHallOfFameItems, kGhost,
                  Ghost::kHallOfFameByCompetition + static_cast<int>(competition % kHallOfFameItems));
}

}  // namespace

void CountRace(PlayMode mode) {
    GameInfo& game = GameInfo::GetInstance();
    // Claimed before the Tally exists, so a race that was already counted neither counts nor
    // saves.
    const std::optional<PlayFlags> flags = ClaimRace(game);
    if (!flags) {
        return;
    }
    const bool hasCard = game.GetUserData().cardPlay;
    Tally tally;
    CountPlay(tally, game, *flags);

    // Whoever turns an offered ghost down goes on to any mode.
    tally.CountIf(flags->challengeAnswered, kGhost,
                  flags->challengeAnswer == kAcceptAnswer ? Ghost::kChallengeAccepted : Ghost::kChallengeRefused);
    // After a continue the refusal is not counted again.
    tally.CountIf(game.GetTargetInfo().appointmentDeclined && !flags->continued, kGhost, Ghost::kHallOfFameRefused);

    if (const std::optional<Kind> kind = GetRaceKind(mode)) {
        tally.Count(*kind, Race::kSelections);
        tally.CountIf(!hasCard, *kind, Race::kPlaysWithoutCard);
    }
    if (mode == PlayMode::Target) {
        CountTargetRace(tally, game);
    } else if (mode == PlayMode::Versus) {
        CountLinkedRace(tally, game, kVS, VS::kTwoPlayers);
    } else if (mode == PlayMode::TimeAttack) {
        // Only the courses below kRankedCourseCount have an item of their own.
        tally.CountIf(game.GetCourseID() < kRankedCourseCount, kTA, TA::kByCourse + game.GetCourseID());
    }
}

void CountEventRace() {
    GameInfo& game = GameInfo::GetInstance();
    const std::optional<PlayFlags> flags = ClaimRace(game);
    if (!flags) {
        return;
    }
    PlaceInfo place = game.GetPlaceInfo();
    Tally tally;
    CountPlay(tally, game, *flags);
    // The event itself counts with its first race only; eventCounted is set in the place record
    // below to remember that.
    tally.CountIf(!place.eventCounted, kEvent, Event::kEventsHeld);
    tally.Count(kEvent, Event::kRaces);
    tally.CountIf(place.eventDoubleDistance, kEvent, Event::kDoubleDistanceRaces);
    tally.CountIf(!game.GetUserData().cardPlay, kEvent, Event::kPlaysWithoutCard);
    CountLinkedRace(tally, game, kEvent, Event::kTwoPlayers);
    place.eventCounted = true;
    game.SetPlaceInfo(place);
}

void CountRegistration() {
    const GameInfo& game = GameInfo::GetInstance();
    // Registrations count only after a counted race. Nothing is claimed here, so each call counts
    // again and the caller must make it once per registration.
    if (!game.GetPlayFlags().raceCounted) {
        return;
    }
    const bool boughtCard = game.GetEventSetting().cardsBought > 0;
    Tally tally;
    tally.Count(kDriveOpe, DriveOpe::kCarsRegisteredAfterPlay);
    tally.CountIf(boughtCard, kDriveOpe, DriveOpe::kCardsBoughtAfterPlay);
    if (const std::optional<Kind> kind = GetRaceKind(game.GetPlayMode())) {
        tally.Count(*kind, Race::kCarsRegisteredAfterPlay);
        tally.CountIf(boughtCard, *kind, Race::kCardsBoughtAfterPlay);
    }
}

}  // namespace Mode
