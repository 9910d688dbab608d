// The keys of the page value store, each declared here once with what it holds: a number (a 16-bit value; a flag is 1,
// tested with exists and consumed with takeInt) or a text. The store takes nothing else, so that a mistyped key, or a
// number read as a text, does not compile. The key texts are those that the visit has always been kept under; a key
// carries the name of its page, module or request.
#pragma once

#include <cstdint>
#include <string>

namespace tlayout {

/// A key of the store and the kind of value that it holds. Made at compile time only, here.
template <typename Value>
class StoreKey {
public:
    explicit consteval StoreKey(const char* text) : m_pText(text) {}
    constexpr const char* text() const { return m_pText; }

private:
    const char* m_pText;
};

using NumberKey = StoreKey<std::uint16_t>;
using TextKey = StoreKey<std::string>;

/// A key of either kind, for what the store does alike to both: exists and erase.
class AnyStoreKey {
public:
    template <typename Value>
    constexpr AnyStoreKey(StoreKey<Value> key) : m_pText(key.text()) {}  // NOLINT: either kind converts
    constexpr const char* text() const { return m_pText; }

private:
    const char* m_pText;
};

// ---- The framework's

/// The header countdown carried from page to page, in frames (60 a second).
inline constexpr NumberKey kKeyHeaderCount{"hcount"};
/// The player leaves by the finish button or a time-out; set only while logged in.
inline constexpr NumberKey kKeyTimeoutFinish{"timeoutfinish"};
/// A retry of the second card's login is under way.
inline constexpr NumberKey kKeySecondCardRetry{"C141-2retry"};
/// The first visit of the card sale's or the take-over's name page in this pass.
inline constexpr NumberKey kKeyFirstVisit{"first"};
/// The car campaign is being entered.
inline constexpr NumberKey kKeyCampaignEntered{"enter_C181"};

// ---- Hand-overs between pages and modules

/// The page id to resume at when control returns from another module (81, 141, 711, 713, 714, 911, 7162).
inline constexpr NumberKey kKeyReturnPage{"page"};
/// 1 when the dress-up or the player data saved the car before handing back to its caller, else 0.
inline constexpr NumberKey kKeyReturnSaved{"ret"};
/// The take-over's choice at its card check: 1 to take the car over, 0 not.
inline constexpr NumberKey kKeySelection{"select"};
/// How often the take-over's card was asked for again.
inline constexpr NumberKey kKeyRetryCount{"retry"};
/// The event (44 to 49) that a page takes after a detour.
inline constexpr NumberKey kKeyNextEvent{"next_idx"};
/// The event of the way back (24, 34 to 37, 42, 43) of a page reached from several places; the team pages keep
/// three more beside it.
inline constexpr NumberKey kKeyPrevEvent{"prev_idx"};
inline constexpr NumberKey kKeyPrevEvent1{"prev_idx1"};
inline constexpr NumberKey kKeyPrevEvent2{"prev_idx2"};
inline constexpr NumberKey kKeyStickerPrevEvent{"prev_idx_sticker"};
/// The page and the tab of the car list, kept while it is left.
inline constexpr NumberKey kKeyListPage{"curpage"};
inline constexpr NumberKey kKeyListTab{"curtab"};
/// The menu-car slot of the car picture.
inline constexpr NumberKey kKeyCarRenderSlot{"texrenderidx"};
/// The index of the chosen car in the player's car list.
inline constexpr NumberKey kKeyChosenCarIndex{"protocaridx"};

// ---- Cars being made

/// The name of the car that the take-over makes.
inline constexpr TextKey kKeyNewCarName{"carname"};
/// The car that the take-over or the car menu shows is being made for its picture.
inline constexpr NumberKey kKeyMakingCar{"createcar"};
/// The car that a competition page shows is being made for its picture.
inline constexpr NumberKey kKeyCompetitionMakingCar{"create_carC110"};

// ---- The car campaign

/// The campaign car has been filled in and its picture made; forgotten where the car is to be made anew.
inline constexpr NumberKey kKeyCampaignCarBuilt{"createcar_C181"};
/// The campaign car's colour choice, 0 until one is chosen.
inline constexpr NumberKey kKeyCampaignCarColour{"def_carcolor_C181"};
/// The name entered for the campaign car.
inline constexpr TextKey kKeyCampaignCarName{"carname_C181"};
/// The header countdown that the campaign's pages keep across the colour and the name, in frames.
inline constexpr NumberKey kKeyCampaignSavedCountdown{"timeReset_C181"};
/// The campaign's top has been shown in this visit.
inline constexpr NumberKey kKeyCampaignFirstVisit{"first_C181"};
/// The lottery's result is being saved: 1 while the save is out, 2 once it has answered.
inline constexpr NumberKey kKeyCampaignLotterySave{"requestRPC_C181_4"};
/// The player's data was loaded again after the campaign car was made.
inline constexpr NumberKey kKeyCampaignUserReloaded{"LoadUserUpdate_C181"};

// ---- The teams

/// The name of a team being founded or entered, as the keyboard had it.
inline constexpr TextKey kKeyTeamName{"t_teamname"};
/// The name that the search by name looked for.
inline constexpr TextKey kKeySearchedName{"t_search_teamname"};
/// 1 while team management runs the shared team pages.
inline constexpr NumberKey kKeyTeamManagement{"is_C121"};
/// 1 while the team campaign runs the shared team-name pages.
inline constexpr NumberKey kKeyTeamCampaign{"is_C171"};
/// The team search looks by name (1) or by shop (0).
inline constexpr NumberKey kKeySearchByName{"is_search_name"};
/// The team campaign's status is to be asked for on the way into it.
inline constexpr NumberKey kKeyAskTeamCampaign{"t171_setting"};
/// The car campaign's state is to be asked for on the way into it.
inline constexpr NumberKey kKeyAskCarCampaign{"t181_setting"};
/// The team campaign was touched for the first time in this visit.
inline constexpr NumberKey kKeyTeamCampaignFirstTouch{"team_camp_first_touch"};

// ---- The login's notices

/// The competition notice was shown in this visit.
inline constexpr NumberKey kKeyCompetitionNotice{"TUTORIAL_COMPETITION_NOTICE"};
/// The notice of a finished competition was shown in this visit.
inline constexpr NumberKey kKeyCompetitionFinished{"TUTORIAL_COMPETITION_FINISHED"};
/// The competition notice shows without its movie's slide-in.
inline constexpr NumberKey kKeyCompetitionNoticeNoBoost{"C051_10_noboost"};
/// A login notice's header time ran out: set by its control step, taken by its press step. One for each notice.
inline constexpr NumberKey kKeyBannedTimeUp{"C051_3_1timeup"};
inline constexpr NumberKey kKeyLockedTimeUp{"C051_3_2timeup"};
inline constexpr NumberKey kKeyNotReadTimeUp{"C051_3_3timeup"};
inline constexpr NumberKey kKeyUnsupportedTimeUp{"C051_3_4timeup"};
inline constexpr NumberKey kKeyNoticeTimeUp{"C051_3_5timeup"};
inline constexpr NumberKey kKeyAddressRefusedTimeUp{"C051_9_3timeup"};

// ---- Requests answered

/// An unlock (UpdateUserLock, T052) of the second card is out, and the page that finds it waits for its answer.
inline constexpr NumberKey kKeyUnlockAwaited{"resT052"};
/// LoadUser (T051) answered that the card's user was taken over.
inline constexpr NumberKey kKeyUserSucceeded{"KTR3"};

// ---- The ghost competition: which page sent a ranking (T110) or a target (T111), so that the communication page
// returns to it

/// The ranking of the competition's first list page is out.
inline constexpr NumberKey kKeyRankingFromList{"netC110_2_1ToT110"};
/// The ranking of the competition's second list page is out.
inline constexpr NumberKey kKeyRankingFromSecondList{"netC110_2_2ToT110"};
/// The opponent page's registration (T112) has answered: back there, its popup closes.
inline constexpr NumberKey kKeyRankingFromOpponent{"netC110_5_1ToT110_2"};
/// The opponent page asked for another competition's target: back there, the picture is made anew.
inline constexpr NumberKey kKeyTargetFromOpponent{"netC110_5_1ToT111"};
/// The target that follows the qualifying's ranking is out.
inline constexpr NumberKey kKeyTargetForSecondList{"T111ToC110_2_2"};
/// A ranking has answered since a list page last showed the time of its answer.
inline constexpr NumberKey kKeyRankingAnswered{"rankingResponseTime"};
/// The name plate page has ended; the phase page lets go of the plates' pictures.
inline constexpr NumberKey kKeyNamePlatePageLeft{"releaseNamePlate"};
/// The opponent page's header time ran out.
inline constexpr NumberKey kKeyOpponentTimeUp{"C110_5_3timeup"};

// ---- What the player used in this visit: each is set once, and the card exit counts what is there in the books

/// The visit's time at the menu has started.
inline constexpr NumberKey kKeyUsedMenu{"T.T.Ope.02"};
/// The visit counts as a use, by any card.
inline constexpr NumberKey kKeyUsedTerminal{"T.T.Ope.05"};
/// The visit counts as a use by a partner's card.
inline constexpr NumberKey kKeyUsedPartnerCard{"T.T.Ope.06"};
/// The visit counts as a use by a phone.
inline constexpr NumberKey kKeyUsedPhone{"T.T.Ope.07"};
inline constexpr NumberKey kKeyUsedCarSelect{"T.T.Ope.12"};
inline constexpr NumberKey kKeyUsedCarData{"T.T.Ope.14"};
inline constexpr NumberKey kKeyUsedCompetitionRanking{"T.T.Ope.15"};
inline constexpr NumberKey kKeyUsedNewCar{"T.T.Ope.17"};
inline constexpr NumberKey kKeyUsedSecondCard{"T.T.Ope.19"};
inline constexpr NumberKey kKeyUsedTeam{"T.T.Ope.21"};
inline constexpr NumberKey kKeyUsedTeamCampaign{"T.T.Ope.22"};
inline constexpr NumberKey kKeyUsedTeamCampaignApplied{"T.T.Ope.24"};
inline constexpr NumberKey kKeyUsedCarCampaign{"T.T.Ope.25"};
inline constexpr NumberKey kKeyUsedCarCampaignApplied{"T.T.Ope.26"};

}  // namespace tlayout
