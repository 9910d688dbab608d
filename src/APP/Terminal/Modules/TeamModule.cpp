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

constexpr TableEvent B(int event) {
    return Table(event);
}

// Events 39 to 49 hand a request to the communication page (7), whose results lead on; the first match wins. Page 85
// has no row at all, and page 97 none for 27.
constexpr TransRow<TableEvent> kRows[] = {
    {kFreshState, B(0), kStartingState, kSelect},
    {kStartingState, B(12), 71},
    {kStartingState, B(13), 72},
    {kStartingState, B(14), 70},
    {kStartingState, B(15), 68},
    {68, B(12), 69},
    {68, B(27), kStateC021, kReset},
    {69, B(12), 73},
    {69, B(13), 80},
    {69, B(34), kStateC051, kReset},
    {69, B(27), kStateC021, kReset},
    {70, B(12), kStateC051, kReset},
    {70, B(27), kStateC021, kReset},
    {71, B(12), 90},
    {71, B(13), 99},
    {71, B(14), 92},
    {71, B(46), 7},
    {71, B(47), 7},
    {71, B(49), 7},
    {71, B(34), kStateC051, kReset},
    {71, B(27), kStateC021, kReset},
    {72, B(12), 98},
    {72, B(47), 7},
    {72, B(13), 103},
    {72, B(46), 7},
    {72, B(34), kStateC051, kReset},
    {72, B(27), kStateC021, kReset},
    {73, B(12), 74},
    {73, B(27), kStateC021, kReset},
    {74, B(39), 7},
    {74, B(41), 7},
    {74, B(34), 69},
    {74, B(35), 81},
    {74, B(27), kStateC021, kReset},
    {75, B(12), 74},
    {75, B(27), kStateC021, kReset},
    {76, B(40), 7},
    {76, B(22), 74},
    {76, B(27), kStateC021, kReset},
    {77, B(12), 79},
    {77, B(27), kStateC021, kReset},
    {78, B(29), 74},
    {78, B(27), kStateC021, kReset},
    {79, B(27), kStateC021, kReset},
    {80, B(12), 81},
    {80, B(27), kStateC021, kReset},
    {81, B(12), 74},
    {81, B(41), 7},
    {81, B(34), 69},
    {81, B(27), kStateC021, kReset},
    {82, B(12), 81},
    {82, B(27), kStateC021, kReset},
    {83, B(28), 86},
    {83, B(34), 81},
    {83, B(27), kStateC021, kReset},
    {84, B(12), 86},
    {84, B(42), 7},
    {84, B(46), 7},
    {84, B(34), 74},
    {84, B(27), kStateC021, kReset},
    {86, B(46), 7},
    {86, B(34), 81},
    {86, B(35), 84},
    {86, B(27), kStateC021, kReset},
    {87, B(12), 106},
    {87, B(34), 71},
    {87, B(35), 84},
    {87, B(36), 88},
    {87, B(37), 72},
    {87, B(27), kStateC021, kReset},
    {88, B(42), 7},
    {88, B(46), 7},
    {88, B(22), 86},
    {88, B(27), kStateC021, kReset},
    {89, B(27), kStateC021, kReset},
    {90, B(48), 7},
    {90, B(34), 71},
    {90, B(27), kStateC021, kReset},
    {91, B(27), kStateC021, kReset},
    {92, B(3), 93},
    {92, B(34), 71},
    {92, B(27), kStateC021, kReset},
    {93, B(43), 7},
    {93, B(22), 92},
    {93, B(27), kStateC021, kReset},
    {94, B(27), kStateC021, kReset},
    {95, B(34), 71},
    {95, B(35), 72},
    {95, B(27), kStateC021, kReset},
    {96, B(12), 95},
    {96, B(27), kStateC021, kReset},
    {98, B(34), 72},
    {98, B(27), kStateC021, kReset},
    {99, B(3), 100},
    {99, B(4), 101},
    {99, B(34), 71},
    {99, B(27), kStateC021, kReset},
    {100, B(45), 7},
    {100, B(12), 101},
    {100, B(29), 71},
    {100, B(27), kStateC021, kReset},
    {101, B(45), 7},
    {101, B(29), 71},
    {101, B(27), kStateC021, kReset},
    {102, B(27), kStateC021, kReset},
    {103, B(3), 104},
    {103, B(22), 72},
    {103, B(27), kStateC021, kReset},
    {104, B(44), 7},
    {104, B(29), 72},
    {104, B(27), kStateC021, kReset},
    {105, B(27), kStateC021, kReset},
    {106, B(3), 107},
    {106, B(27), kStateC021, kReset},
    {106, B(11), 106},
    {106, B(10), 106},
    {106, B(34), 87},
    {107, B(12), 108},
    {107, B(22), 106},
    {107, B(27), kStateC021, kReset},
    {108, B(29), 87},
    {108, B(27), kStateC021, kReset},
    {108, B(34), 87},
    {109, B(27), kStateC021, kReset},
    {110, B(27), kStateC021, kReset},
    {7, B(16), 75},
    {7, B(13), 76},
    {7, B(27), 77},
    {7, B(14), 78},
    {7, B(15), 83},
    {7, B(22), 84},
    {7, B(37), 87},
    {7, B(23), 82},
    {7, B(24), 86},
    {7, B(17), 88},
    {7, B(28), 89},
    {7, B(12), 94},
    {7, B(32), 95},
    {7, B(25), 96},
    {7, B(26), 97},
    {7, B(29), 102},
    {7, B(30), 105},
    {7, B(31), 105},
    {7, B(19), 109},
    {7, B(20), 110},
    {7, B(33), 92},
    {7, B(18), 91},
    {7, B(2), kStateC021, kReset},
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
