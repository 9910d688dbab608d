#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Modules/TeamModules.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;

// Events 39 to 49 hand a request to the communication page (7), whose results lead on; the first match wins. Page 85
// has no row at all, and page 97 none for 27.
constexpr TransRow<TableEvent> kRows[] = {
    {kFreshState, kTableStart, kStartingState, kSelect},
    {kStartingState, TERMINAL_EVENT_Ok, 71},
    {kStartingState, kTableSecondChoice, 72},
    {kStartingState, kTableThirdChoice, 70},
    {kStartingState, kTableFourthChoice, 68},
    {68, TERMINAL_EVENT_Ok, 69},
    {68, kTableFinish, kStateC021, kReset},
    {69, TERMINAL_EVENT_Ok, 73},
    {69, kTableSecondChoice, 80},
    {69, kTableBack, kStateC051, kReset},
    {69, kTableFinish, kStateC021, kReset},
    {70, TERMINAL_EVENT_Ok, kStateC051, kReset},
    {70, kTableFinish, kStateC021, kReset},
    {71, TERMINAL_EVENT_Ok, 90},
    {71, kTableSecondChoice, 99},
    {71, kTableThirdChoice, 92},
    {71, TERMINAL_EVENT_T128Wait_f, 7},
    {71, TERMINAL_EVENT_T129Wait_f, 7},
    {71, TERMINAL_EVENT_T131Wait_f, 7},
    {71, kTableBack, kStateC051, kReset},
    {71, kTableFinish, kStateC021, kReset},
    {72, TERMINAL_EVENT_Ok, 98},
    {72, TERMINAL_EVENT_T129Wait_f, 7},
    {72, kTableSecondChoice, 103},
    {72, TERMINAL_EVENT_T128Wait_f, 7},
    {72, kTableBack, kStateC051, kReset},
    {72, kTableFinish, kStateC021, kReset},
    {73, TERMINAL_EVENT_Ok, 74},
    {73, kTableFinish, kStateC021, kReset},
    {74, TERMINAL_EVENT_T120Wait_f, 7},
    {74, TERMINAL_EVENT_T122Wait_f, 7},
    {74, kTableBack, 69},
    {74, kTableBackSecond, 81},
    {74, kTableFinish, kStateC021, kReset},
    {75, TERMINAL_EVENT_Ok, 74},
    {75, kTableFinish, kStateC021, kReset},
    {76, TERMINAL_EVENT_T121Wait_f, 7},
    {76, kTableCancel, 74},
    {76, kTableFinish, kStateC021, kReset},
    {77, TERMINAL_EVENT_Ok, 79},
    {77, kTableFinish, kStateC021, kReset},
    {78, kTableReturn, 74},
    {78, kTableFinish, kStateC021, kReset},
    {79, kTableFinish, kStateC021, kReset},
    {80, TERMINAL_EVENT_Ok, 81},
    {80, kTableFinish, kStateC021, kReset},
    {81, TERMINAL_EVENT_Ok, 74},
    {81, TERMINAL_EVENT_T122Wait_f, 7},
    {81, kTableBack, 69},
    {81, kTableFinish, kStateC021, kReset},
    {82, TERMINAL_EVENT_Ok, 81},
    {82, kTableFinish, kStateC021, kReset},
    {83, kTableContinue, 86},
    {83, kTableBack, 81},
    {83, kTableFinish, kStateC021, kReset},
    {84, TERMINAL_EVENT_Ok, 86},
    {84, TERMINAL_EVENT_T123Wait_f, 7},
    {84, TERMINAL_EVENT_T128Wait_f, 7},
    {84, kTableBack, 74},
    {84, kTableFinish, kStateC021, kReset},
    {86, TERMINAL_EVENT_T128Wait_f, 7},
    {86, kTableBack, 81},
    {86, kTableBackSecond, 84},
    {86, kTableFinish, kStateC021, kReset},
    {87, TERMINAL_EVENT_Ok, 106},
    {87, kTableBack, 71},
    {87, kTableBackSecond, 84},
    {87, kTableBackThird, 88},
    {87, kTableBackFourth, 72},
    {87, kTableFinish, kStateC021, kReset},
    {88, TERMINAL_EVENT_T123Wait_f, 7},
    {88, TERMINAL_EVENT_T128Wait_f, 7},
    {88, kTableCancel, 86},
    {88, kTableFinish, kStateC021, kReset},
    {89, kTableFinish, kStateC021, kReset},
    {90, TERMINAL_EVENT_T130Wait_f, 7},
    {90, kTableBack, 71},
    {90, kTableFinish, kStateC021, kReset},
    {91, kTableFinish, kStateC021, kReset},
    {92, kTableOpenWindow, 93},
    {92, kTableBack, 71},
    {92, kTableFinish, kStateC021, kReset},
    {93, TERMINAL_EVENT_T124Wait_f, 7},
    {93, kTableCancel, 92},
    {93, kTableFinish, kStateC021, kReset},
    {94, kTableFinish, kStateC021, kReset},
    {95, kTableBack, 71},
    {95, kTableBackSecond, 72},
    {95, kTableFinish, kStateC021, kReset},
    {96, TERMINAL_EVENT_Ok, 95},
    {96, kTableFinish, kStateC021, kReset},
    {98, kTableBack, 72},
    {98, kTableFinish, kStateC021, kReset},
    {99, kTableOpenWindow, 100},
    {99, kTableOpenSecondWindow, 101},
    {99, kTableBack, 71},
    {99, kTableFinish, kStateC021, kReset},
    {100, TERMINAL_EVENT_T126Wait_f, 7},
    {100, TERMINAL_EVENT_Ok, 101},
    {100, kTableReturn, 71},
    {100, kTableFinish, kStateC021, kReset},
    {101, TERMINAL_EVENT_T126Wait_f, 7},
    {101, kTableReturn, 71},
    {101, kTableFinish, kStateC021, kReset},
    {102, kTableFinish, kStateC021, kReset},
    {103, kTableOpenWindow, 104},
    {103, kTableCancel, 72},
    {103, kTableFinish, kStateC021, kReset},
    {104, TERMINAL_EVENT_T125Wait_f, 7},
    {104, kTableReturn, 72},
    {104, kTableFinish, kStateC021, kReset},
    {105, kTableFinish, kStateC021, kReset},
    {106, kTableOpenWindow, 107},
    {106, kTableFinish, kStateC021, kReset},
    {106, kTablePrevCars, 106},
    {106, kTableNextCars, 106},
    {106, kTableBack, 87},
    {107, TERMINAL_EVENT_Ok, 108},
    {107, kTableCancel, 106},
    {107, kTableFinish, kStateC021, kReset},
    {108, kTableReturn, 87},
    {108, kTableFinish, kStateC021, kReset},
    {108, kTableBack, 87},
    {109, kTableFinish, kStateC021, kReset},
    {110, kTableFinish, kStateC021, kReset},
    {7, kTableNameInUse, 75},
    {7, kTableSecondChoice, 76},
    {7, kTableFinish, 77},
    {7, kTableThirdChoice, 78},
    {7, kTableFourthChoice, 83},
    {7, kTableCancel, 84},
    {7, kTableBackFourth, 87},
    {7, kTableNoneFound, 82},
    {7, kTableListFound, 86},
    {7, kTableLoaded, 88},
    {7, kTableContinue, 89},
    {7, TERMINAL_EVENT_Ok, 94},
    {7, kTableStickersUpdated, 95},
    {7, kTableStickersSecond, 96},
    {7, kTableStickersThird, 97},
    {7, kTableReturn, 102},
    {7, kTableContinueSecond, 105},
    {7, kTableContinueThird, 105},
    {7, kTableRefused, 109},
    {7, kTableTeamGone, 110},
    {7, kTableApplicantsLoaded, 92},
    {7, kTableSaved, 91},
    {7, kTableError, kStateC021, kReset},
};

}  // namespace

CC121::CC121(const ModuleRow& row, PageSet pages, CLocalShared& shared)
    : CStateControl(row, std::move(pages), kRows), m_rShared(shared) {}

std::span<const TransRow<TableEvent>> CC121::Rows() {
    return kRows;
}

void CC121::selectStartEvent() {
    Sys::Printf(kLogInfoT, "CC121 selectStartEvent()\n");
    m_rShared.m_bPrizeNoticeSeen = 0;
    const pb::LoadTeamInformationResponse& team = m_rShared.m_rHolders.m_loadTeamInformation.response();
    if (m_rShared.m_bTeamDissolvedSeen != 0) {
        Sys::Printf(kLogInfoT, "CC121 selectStartEvent() team dissolved since the login\n");
        m_usStartEvent = kNoTeam;
    } else if (team.has_team()) {
        const bool leader = team.team().leader_user_id() == m_rShared.m_rHolders.m_loadUser.response().user_id();
        Sys::Printf(kLogInfoT, "CC121 selectStartEvent() %s\n", leader ? "leader" : "member");
        m_usStartEvent = leader ? kLeader : kMember;
    } else if (team.applying()) {
        Sys::Printf(kLogInfoT, "CC121 selectStartEvent() applying\n");
        m_usStartEvent = kApplying;
    } else {
        Sys::Printf(kLogInfoT, "CC121 selectStartEvent() in no team\n");
        m_usStartEvent = kNoTeam;
    }
}

}  // namespace tlayout
