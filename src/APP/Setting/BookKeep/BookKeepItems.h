// What the bookkeeping counts. An item is named by its kind and its id; each kind has a file of its own.
#pragma once

#include <cstdint>
#include <span>

namespace Sys::BookKeep {

/// The first eight describe a drive cabinet, the next two a terminal, the last both.
enum Kind : uint8_t {
    kDriveOpe,
    kDriveOpeCoin,
    kStory,
    kVS,
    kGhost,
    kGhostSelectLevel,
    kTA,
    kEvent,
    kTTOpe,
    kTTOpeCoin,
    kSystem,
    kKindCount,
};

/// The first ids of both kDriveOpe and kTTOpe.
namespace Ope {
enum : int16_t { kPowerOnTime, kUsageTime, kAverageTime, kOperatingRate, kUses };
}

namespace DriveOpe {
enum : int16_t {
    kPlaysWithoutCard = Ope::kUses + 1,
    kPlaysByPhone,
    kPlaysByPartnerCard,
    kContinues,
    kContinuesWithoutCard,
    kServiceSwitch,
    kCardsSold,
    kCardsBoughtAfterPlay,
    kCarsCreated,
    kCarsRegisteredAfterPlay,
    kCarsFromDiscardedCard,
    kCarsFromPromotionCard,
    kPlaysByHour,  ///< 24 of them, from midnight.
};
}

/// Of both kDriveOpeCoin and kTTOpeCoin.
inline constexpr int16_t kCoins = 0;

/// The first ids of kStory, kVS and kTA.
namespace Race {
enum : int16_t { kSelections, kPlaysWithoutCard, kSelectionRatio, kCardsBoughtAfterPlay, kCarsRegisteredAfterPlay };
}

namespace VS {
enum : int16_t {
    kTwoPlayers = Race::kCarsRegisteredAfterPlay + 1,
    kThreePlayers,
    kFourPlayers,
    kWithoutHandicap,
    kByArea,  ///< Ten of them.
};
}

namespace TA {
enum : int16_t { kByCourse = Race::kCarsRegisteredAfterPlay + 1 };  ///< 19 of them.
}

namespace Ghost {
enum : int16_t {
    kSelections,
    kSelectionRatio,
    kPrefectureChallenge,
    kChosenByLevel,
    kChosenFromHistory,
    kChosenForRevenge,
    kChallengeAccepted,
    kChallengeRefused,
    kCrownChallenge,
    kCrownByArea,  ///< Ten of them.
    kSearchedByPrefecture = kCrownByArea + 10,
    kSearchedByName,
    kSearchedByCode,
    kAfterTimeUpOrError,
    kCompetition,
    kHallOfFame,
    kHallOfFameRefused,
    kHallOfFameByCompetition,  ///< Ten of them.
};
}

namespace Event {
enum : int16_t {
    kEventsHeld,
    kRaces,
    kDoubleDistanceRaces,
    kPlaysWithoutCard,
    kSelectionRatio,
    kTwoPlayers,
    kThreePlayers,
    kFourPlayers,
    kWithoutHandicap,
    kByArea,  ///< Ten of them.
};
}

namespace TTOpe {
enum : int16_t {
    kUsesByPartnerCard = Ope::kUses + 1,
    kUsesByPhone,
    kAccessCodeShown,
    kServiceSwitch,
    kCardsSold,
    kGarage,
    kDressUp,
    kCarData,
    kCompetitionRanking,
    kHallOfFameGhostSent,
    kTakeOverChosen,
    kTakeOvers,
    kDiscardedCardGiftChosen,
    kDiscardedCardGifts,
    kTeam,
    kTeamCampaignViewed,
    kTeamCampaignApplied,
    kTeamCampaignChecked,
    kCarCampaignViewed,
    kCarCampaignApplied,
    kEventsOn1,
    kEventsOn2,
    kEventsOfTwo,
    kEventsOfThree,
    kEventsOfFour,
};
}

namespace System {
enum : int16_t {
    kTimer,   ///< Since the attract modes last ran their twelve-hour task.
    kPrints,  ///< Since the magnetic card unit's head was cleaned.
};
}

enum class ItemType : uint8_t { Time, Value, Counter, None };

struct BookKeepItemDesc {
    const char* name;  ///< UTF-8.
    ItemType type;
    bool isSummary = false;  ///< The test mode's bookkeeping page lists it.
};

struct KindDesc {
    const char* fileName;
    std::span<const BookKeepItemDesc> items;  ///< By id.
    int settleFrames;
};

const KindDesc& GetKindDesc(Kind kind);

}  // namespace Sys::BookKeep
