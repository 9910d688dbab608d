// The two numberings of the events with which a page ends. Modules with compiled rules speak CompiledEvent (0 to 57,
// starting with 56); modules driven by a table speak TableEvent (0 to 62, starting with 0). The two are types of their
// own, so that a page of one kind cannot end with the other's number by mistake. Each event also decides what the page
// hands to the next one (LayoutSharing bits) and which request the communication page waits for.
#pragma once

#include <cstdint>

namespace tlayout {

enum class CompiledEvent : std::int32_t {};
enum class TableEvent : std::int32_t {};

constexpr CompiledEvent Compiled(int event) {
    return static_cast<CompiledEvent>(event);
}
constexpr TableEvent Table(int event) {
    return static_cast<TableEvent>(event);
}
constexpr int ToInt(CompiledEvent event) {
    return static_cast<int>(event);
}
constexpr int ToInt(TableEvent event) {
    return static_cast<int>(event);
}

inline constexpr int kCompiledEventCount = 58;
inline constexpr int kTableEventCount = 63;

// The events by name, one name each. The hand-over of each (LayoutSharing bits, request) is in Events.cpp; what a
// name says is the use that most modules make of the event, and a module's rows give its own meaning to the others.
//
// Compiled numbering. Events 0 to 21 hand a request to the communication page, named by its service method.
inline constexpr CompiledEvent kCreateUserSent = Compiled(0);            ///< T053, the player's card.
inline constexpr CompiledEvent kSecondCreateUserSent = Compiled(1);      ///< T532, a second card.
inline constexpr CompiledEvent kLoadCarSent = Compiled(3);               ///< T054.
inline constexpr CompiledEvent kUpdateCarSent = Compiled(4);             ///< T056.
inline constexpr CompiledEvent kAskAccessCodeSent = Compiled(5);         ///< T058.
inline constexpr CompiledEvent kPrepareSuccessionSent = Compiled(6);     ///< T071.
inline constexpr CompiledEvent kSecondLoadUserSent = Compiled(7);        ///< T141, a second card.
inline constexpr CompiledEvent kTeamCampaignStatusSent = Compiled(8);    ///< T171.
inline constexpr CompiledEvent kPreApplyTeamCampaignSent = Compiled(9);  ///< T172.
inline constexpr CompiledEvent kApplyTeamCampaignSent = Compiled(10);    ///< T173.
inline constexpr CompiledEvent kLoadCarCampaignSent = Compiled(12);      ///< T181; the layouts stay with the page.
inline constexpr CompiledEvent kLoadCarCampaignHanded = Compiled(13);    ///< T181; the next page releases them.
inline constexpr CompiledEvent kLoadCarCampaignNoHeader = Compiled(14);  ///< T181; the layouts without the header.
inline constexpr CompiledEvent kAcceptCarCampaignSent = Compiled(15);    ///< T182.
inline constexpr CompiledEvent kSaveCarCampaignSent = Compiled(16);      ///< T183.
inline constexpr CompiledEvent kCreateCarSent = Compiled(17);            ///< T184.
inline constexpr CompiledEvent kSaveLotterySent = Compiled(18);          ///< T185.
inline constexpr CompiledEvent kLoadUserSent = Compiled(19);             ///< T051.
inline constexpr CompiledEvent kUpdateUserLockSent = Compiled(21);       ///< T052.
inline constexpr CompiledEvent kNextPage = Compiled(23);                 ///< Pages through a list.
inline constexpr CompiledEvent kPrevPage = Compiled(24);                 ///< Pages back through a list.
inline constexpr CompiledEvent kToTeamCampaign = Compiled(25);           ///< The top menu's campaign entry.
inline constexpr CompiledEvent kToCarCampaign = Compiled(26);            ///< The top menu's campaign entry.
inline constexpr CompiledEvent kTakeOverRetry = Compiled(27);            ///< The old card is read again.
inline constexpr CompiledEvent kOpenWindow = Compiled(28);               ///< A window over the page, which stays.
inline constexpr CompiledEvent kCardTouched = Compiled(29);              ///< A card was touched or read.
inline constexpr CompiledEvent kTouchRetry = Compiled(30);               ///< A failed touch, to be tried again.
inline constexpr CompiledEvent kCompiledNext = Compiled(31);             ///< On to the next page, loading nothing.
inline constexpr CompiledEvent kBackToGuidance = Compiled(32);           ///< Back to the guidance, loading nothing.
inline constexpr CompiledEvent kSecondNoUser = Compiled(33);             ///< A second card without a user.
inline constexpr CompiledEvent kSecondTakenOver = Compiled(34);          ///< A second card whose user was taken over.
inline constexpr CompiledEvent kSecondHasHp600 = Compiled(35);           ///< A second card that holds the car already.
inline constexpr CompiledEvent kSecondFull = Compiled(36);               ///< A second card with no room for a car.
inline constexpr CompiledEvent kSecondIsPlayer = Compiled(37);           ///< The player's own card touched again.
inline constexpr CompiledEvent kCardsLeft = Compiled(39);                ///< The vendor has cards to sell.
inline constexpr CompiledEvent kRefuseSale = Compiled(40);               ///< The vendor cannot sell.
inline constexpr CompiledEvent kBought = Compiled(41);                   ///< A card was paid for.
inline constexpr CompiledEvent kCompiledBack = Compiled(42);             ///< The header's back button.
inline constexpr CompiledEvent kCompiledExtraChoice = Compiled(43);      ///< A choice beside the numbered ones.
inline constexpr CompiledEvent kCompiledOk = Compiled(44);               ///< OK, or the first choice.
inline constexpr CompiledEvent kCompiledSecondChoice = Compiled(45);
inline constexpr CompiledEvent kCompiledThirdChoice = Compiled(46);
inline constexpr CompiledEvent kCompiledFourthChoice = Compiled(47);
inline constexpr CompiledEvent kCompiledNo = Compiled(48);       ///< No, cancel, or a failure to show.
inline constexpr CompiledEvent kCompiledLocked = Compiled(49);   ///< A locked card, or a unit in error.
inline constexpr CompiledEvent kCompiledInvalid = Compiled(50);  ///< An invalid card, or a unit in error.
inline constexpr CompiledEvent kCompiledFinish = Compiled(51);   ///< The header's finish button.
inline constexpr CompiledEvent kCompiledDone = Compiled(52);     ///< A step done; what was received goes.
inline constexpr CompiledEvent kToAccessCode = Compiled(53);     ///< The player has no access code yet.
inline constexpr CompiledEvent kNoUser = Compiled(54);           ///< The card has no user.
inline constexpr CompiledEvent kCompiledError = Compiled(55);    ///< Carries the error request number.
inline constexpr CompiledEvent kCompiledStart = Compiled(56);
inline constexpr CompiledEvent kCompiledBusy = Compiled(57);  ///< A unit is busy: ask again next frame.

// Table numbering. Events 39 to 62 hand a request to the communication page; Keep marks the twin whose layouts
// stay with the page.
inline constexpr TableEvent kTableStart = Table(0);
inline constexpr TableEvent kTableError = Table(2);
inline constexpr TableEvent kTableOpenWindow = Table(3);  ///< A window over the page, which stays.
inline constexpr TableEvent kTableOpenSecondWindow = Table(4);
inline constexpr TableEvent kTableNextCars = Table(10);
inline constexpr TableEvent kTablePrevCars = Table(11);
inline constexpr TableEvent TERMINAL_EVENT_Ok = Table(12);   ///< OK, the first choice or result.
inline constexpr TableEvent kTableSecondChoice = Table(13);  ///< The second choice or result.
inline constexpr TableEvent kTableThirdChoice = Table(14);
inline constexpr TableEvent kTableFourthChoice = Table(15);
inline constexpr TableEvent kTableNameInUse = Table(16);
inline constexpr TableEvent kTableLoaded = Table(17);  ///< A list was loaded.
inline constexpr TableEvent kTableSaved = Table(18);
inline constexpr TableEvent kTableRefused = Table(19);
inline constexpr TableEvent kTableTeamGone = Table(20);  ///< The team asked for does not exist.
inline constexpr TableEvent kTableCancel = Table(22);    ///< No, or the search's one hit.
inline constexpr TableEvent kTableNoneFound = Table(23);
inline constexpr TableEvent kTableListFound = Table(24);
inline constexpr TableEvent kTableStickersSecond = Table(25);
inline constexpr TableEvent kTableStickersThird = Table(26);
inline constexpr TableEvent kTableFinish = Table(27);    ///< The header's finish button.
inline constexpr TableEvent kTableContinue = Table(28);  ///< On, releasing what was received.
inline constexpr TableEvent kTableReturn = Table(29);    ///< Back, releasing what was received.
inline constexpr TableEvent kTableContinueSecond = Table(30);
inline constexpr TableEvent kTableContinueThird = Table(31);
inline constexpr TableEvent kTableStickersUpdated = Table(32);
inline constexpr TableEvent kTableApplicantsLoaded = Table(33);
inline constexpr TableEvent kTableBack = Table(34);        ///< The header's back button.
inline constexpr TableEvent kTableBackSecond = Table(35);  ///< Back to the second of the ways in.
inline constexpr TableEvent kTableBackThird = Table(36);
inline constexpr TableEvent kTableBackFourth = Table(37);
inline constexpr TableEvent TERMINAL_EVENT_T120Wait_f = Table(39);  ///< CheckTeamName.
inline constexpr TableEvent TERMINAL_EVENT_T121Wait_f = Table(40);  ///< CreateTeam.
inline constexpr TableEvent TERMINAL_EVENT_T122Wait_f = Table(41);  ///< SearchTeam.
inline constexpr TableEvent TERMINAL_EVENT_T123Wait_f = Table(42);  ///< JoinTeam.
inline constexpr TableEvent TERMINAL_EVENT_T124Wait_f = Table(43);  ///< ApproveTeamApplicants.
inline constexpr TableEvent TERMINAL_EVENT_T125Wait_f = Table(44);  ///< LeaveTeam.
inline constexpr TableEvent TERMINAL_EVENT_T126Wait_f = Table(45);  ///< DissolveTeam.
inline constexpr TableEvent TERMINAL_EVENT_T128Wait_f = Table(46);  ///< LoadTeamMembers.
inline constexpr TableEvent TERMINAL_EVENT_T129Wait_f = Table(47);  ///< UpdateTeamStickers.
inline constexpr TableEvent TERMINAL_EVENT_T130Wait_f = Table(48);  ///< UpdateTeam.
inline constexpr TableEvent TERMINAL_EVENT_T131Wait_f = Table(49);  ///< LoadTeamApplicants.
inline constexpr TableEvent TERMINAL_EVENT_T171Wait_f = Table(50);  ///< GetTeamCampaignStatus.
inline constexpr TableEvent TERMINAL_EVENT_T172Wait_f = Table(51);  ///< PreApplyTeamCampaign.
inline constexpr TableEvent TERMINAL_EVENT_T173Wait_f = Table(52);  ///< ApplyTeamCampaign.
inline constexpr TableEvent TERMINAL_EVENT_T110Wait_f = Table(54);  ///< LoadGhostCompetitionRanking.
inline constexpr TableEvent TERMINAL_EVENT_T110WaitKeep_f = Table(55);
inline constexpr TableEvent TERMINAL_EVENT_T1102Wait_f = Table(56);  ///< The ranking, then the targets.
inline constexpr TableEvent TERMINAL_EVENT_T1102WaitKeep_f = Table(57);
inline constexpr TableEvent TERMINAL_EVENT_T111Wait_f = Table(58);  ///< GhostCompetitionTarget.
inline constexpr TableEvent TERMINAL_EVENT_T111WaitKeep_f = Table(59);
inline constexpr TableEvent TERMINAL_EVENT_T112Wait_f = Table(60);  ///< RegisterOpponentGhost.
inline constexpr TableEvent TERMINAL_EVENT_T562Wait_f = Table(61);  ///< UpdateCar of the name plate.
inline constexpr TableEvent TERMINAL_EVENT_T051Wait_f = Table(62);  ///< LoadUser.

/// The index with which a page runs: it has not ended yet.
inline constexpr int EventIdxInit = 999;
/// The request number of the error exit: the card exit module shows its error message.
inline constexpr std::uint16_t kErrorRequest = 999;

/// What a page hands over when it ends with an event.
struct HandOver {
    std::uint32_t flags = 0;    ///< LayoutSharing bits.
    std::uint16_t request = 0;  ///< Written as in the request names: T051 is 51, T1102 is 1102; 0 for none.
};

/// Of a compiled event; an event outside 0 to 57 hands nothing over.
HandOver HandOverOf(CompiledEvent event);
/// Of a table event; an event outside 0 to 62 hands nothing over.
HandOver HandOverOf(TableEvent event);

}  // namespace tlayout
