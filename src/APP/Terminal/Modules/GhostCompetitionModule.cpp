#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

constexpr TableEvent kMenuPage = TERMINAL_EVENT_Ok;

// Events 54 to 61 hand a request to the communication page (7), whose results lead on; the first match wins.
constexpr TransRow<TableEvent> kRows[] = {
    {kFreshState, kTableStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, kMenuPage, kPageCompetitionMenu},
    {kPageCompetitionMenu, TERMINAL_EVENT_T110Wait_f, kPageCommunication},
    {kPageCompetitionMenu, TERMINAL_EVENT_T1102Wait_f, kPageCommunication},
    {kPageCompetitionMenu, kTableSecondChoice, kPageCompetitionNamePlate},
    {kPageCompetitionMenu, TERMINAL_EVENT_T111Wait_f, kPageCommunication},
    {kPageCompetitionMenu, kTableFourthChoice, kPageCompetitionInformation},
    {kPageCompetitionMenu, kTableBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionMenu, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionRanking, kTableBack, kPageCompetitionMenu},
    {kPageCompetitionRanking, TERMINAL_EVENT_T110WaitKeep_f, kPageCommunication},
    {kPageCompetitionRanking, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionRankingDetail, kTableBack, kPageCompetitionMenu},
    {kPageCompetitionRankingDetail, TERMINAL_EVENT_T110WaitKeep_f, kPageCommunication},
    {kPageCompetitionRankingDetail, TERMINAL_EVENT_T1102WaitKeep_f, kPageCommunication},
    {kPageCompetitionRankingDetail, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionNamePlate, kTableBack, kPageCompetitionMenu},
    {kPageCompetitionNamePlate, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionNamePlate, TERMINAL_EVENT_T562Wait_f, kPageCommunication},
    {kPageCompetitionOpponent, TERMINAL_EVENT_T112Wait_f, kPageCommunication},
    {kPageCompetitionOpponent, TERMINAL_EVENT_T111WaitKeep_f, kPageCommunication},
    {kPageCompetitionOpponent, kTableBack, kPageCompetitionMenu},
    {kPageCompetitionOpponent, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionOpponentWindow, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionOpponentWindow, kTableBack, kPageCompetitionOpponent},
    {kPageCompetitionInformation, TERMINAL_EVENT_Ok, kPageCompetitionTutorial},
    {kPageCompetitionInformation, kTableSecondChoice, kPageCompetitionInformationFirst},
    {kPageCompetitionInformation, kTableThirdChoice, kPageCompetitionInformationSecond},
    {kPageCompetitionInformation, kTableBack, kPageCompetitionMenu},
    {kPageCompetitionInformation, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionTutorial, kTableBack, kPageCompetitionInformation},
    {kPageCompetitionTutorial, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionInformationFirst, kTableBack, kPageCompetitionInformation},
    {kPageCompetitionInformationFirst, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCompetitionInformationSecond, kTableBack, kPageCompetitionInformation},
    {kPageCompetitionInformationSecond, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, TERMINAL_EVENT_Ok, kPageCompetitionRanking},
    {kPageCommunication, kTableLoaded, kPageCompetitionRankingDetail},
    {kPageCommunication, kTableSecondChoice, kPageCompetitionRankingDetail},
    {kPageCommunication, kTableThirdChoice, kPageCompetitionRanking},
    {kPageCommunication, kTableFourthChoice, kPageCompetitionOpponentWindow},
    {kPageCommunication, kTableNameInUse, kPageCompetitionOpponent},
    {kPageCommunication, kTableFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kTableSaved, kPageCompetitionMenu},
    {kPageCommunication, kTableError, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
static_assert(EveryRowCanApply(kRows));

}  // namespace

CC110::CC110(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<TableEvent>> CC110::Rows() {
    return kRows;
}

void CC110::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = ToInt(kMenuPage);
}

}  // namespace tlayout
