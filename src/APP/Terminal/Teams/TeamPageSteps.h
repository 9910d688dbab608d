// What the team pages share beyond their base: the store keys of the founding and the search. Main thread only.
#pragma once

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/Events.h"
#include "APP/Terminal/Framework/RequestHolders.h"

namespace tlayout {

// The team pages' events, in the table numbering.
/// Opens a window over the page, which stays drawn with its header.
inline constexpr TableEvent kTeamOpenWindow = Table(3);
inline constexpr TableEvent TERMINAL_EVENT_Ok = Table(12);  ///< The first choice, or OK.
inline constexpr TableEvent kTeamSecondChoice = Table(13);
inline constexpr TableEvent kTeamRefusal = Table(22);      ///< NO on a confirmation, or back to the team list.
inline constexpr TableEvent kTeamListOk = Table(28);       ///< On to the list of 100 teams; the notices' OK.
inline constexpr TableEvent kTeamNameTakenOk = Table(29);  ///< Back to the name entry with the name kept.
inline constexpr TableEvent kTeamNoticeOkBeforeClosing = Table(30);  ///< The notices' OK while teams are to close.
inline constexpr TableEvent TERMINAL_EVENT_T120Wait_f = Table(39);   ///< CheckTeamName sent.
inline constexpr TableEvent TERMINAL_EVENT_T121Wait_f = Table(40);   ///< CreateTeam sent.
inline constexpr TableEvent TERMINAL_EVENT_T122Wait_f = Table(41);   ///< SearchTeam sent.
inline constexpr TableEvent TERMINAL_EVENT_T123Wait_f = Table(42);   ///< JoinTeam sent.
inline constexpr TableEvent TERMINAL_EVENT_T124Wait_f = Table(43);   ///< ApproveTeamApplicants sent.
inline constexpr TableEvent TERMINAL_EVENT_T125Wait_f = Table(44);   ///< LeaveTeam sent.
inline constexpr TableEvent TERMINAL_EVENT_T126Wait_f = Table(45);   ///< DissolveTeam sent.
inline constexpr TableEvent TERMINAL_EVENT_T128Wait_f = Table(46);   ///< LoadTeamMembers sent.
inline constexpr TableEvent TERMINAL_EVENT_T129Wait_f = Table(47);   ///< UpdateTeamStickers sent.
inline constexpr TableEvent TERMINAL_EVENT_T130Wait_f = Table(48);   ///< UpdateTeam sent.
inline constexpr TableEvent TERMINAL_EVENT_T131Wait_f = Table(49);   ///< LoadTeamApplicants sent.
/// PreApplyTeamCampaign sent, in the team campaign's own numbering.
inline constexpr CompiledEvent kCampaignNameSent = Compiled(9);

/// The name being founded or entered, as the keyboard had it.
inline constexpr const char* kKeyTeamName = "t_teamname";
/// The name that the search by name looked for.
inline constexpr const char* kKeySearchedName = "t_search_teamname";

}  // namespace tlayout
