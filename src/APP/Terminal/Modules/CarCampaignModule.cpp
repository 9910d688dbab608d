#include "APP/Terminal/Modules/CarCampaignModule.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

// kPageCarCampaignEnd and kPageCarCampaignResult are windows that no row reaches.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, kLoadCarCampaignSent, kPageCommunication},
    {kPageCommunication, kCompiledBack, kPageCarCampaignLottery},
    {kPageCommunication, kCompiledOk, kPageCarCampaignColour},
    {kPageCommunication, kCompiledSecondChoice, kPageCarCampaignMain},
    {kPageCommunication, kCompiledFinish, kPageCarCampaignPlayerInfo},
    {kPageCommunication, kCompiledDone, kPageCarCampaignConfirm},
    {kPageCommunication, kToAccessCode, kPageCarCampaignChoice},
    {kPageCommunication, kNoUser, kPageCarCampaignCarInfo},
    {kPageCommunication, kCompiledError, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignMain, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignMain, kCompiledOk, kPageCarCampaignEntry},
    {kPageCarCampaignMain, kCompiledSecondChoice, kPageCarCampaignConfirm},
    {kPageCarCampaignMain, kCompiledThirdChoice, kPageCarCampaignChoice},
    {kPageCarCampaignMain, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignEntry, kCompiledBack, kPageCarCampaignMain},
    {kPageCarCampaignEntry, kCompiledOk, kPageCarCampaignAccept},
    {kPageCarCampaignEntry, kCompiledSecondChoice, kPageCarCampaignConfirm},
    {kPageCarCampaignEntry, kCompiledThirdChoice, kPageCarCampaignChoice},
    {kPageCarCampaignEntry, kCompiledFourthChoice, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignEntry, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignAccept, kAcceptCarCampaignSent, kPageCommunication},
    {kPageCarCampaignAccept, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignAccept, kCompiledNo, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignAccept, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignChoice, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignChoice, kCompiledNo, kPageCarCampaignMain},
    {kPageCarCampaignChoice, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignConfirm, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignConfirm, kCompiledOk, kPageCarCampaignLottery},
    {kPageCarCampaignConfirm, kCompiledNo, kPageCarCampaignMain},
    {kPageCarCampaignConfirm, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignLottery, kLoadCarCampaignHanded, kPageCommunication},
    {kPageCarCampaignLottery, kSaveLotterySent, kPageCommunication},
    {kPageCarCampaignLottery, kCompiledBack, kPageCarCampaignConfirm},
    {kPageCarCampaignLottery, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignLottery, kCompiledDone, kPageCarCampaignPieces},
    {kPageCarCampaignPieces, kLoadCarCampaignHanded, kPageCommunication},
    {kPageCarCampaignPieces, kCompiledOk, kPageCarCampaignComplete},
    {kPageCarCampaignPieces, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignComplete, kUpdateUserLockSent, kPageCommunication},
    {kPageCarCampaignComplete, kCompiledNo, kPageCarCampaignName},
    {kPageCarCampaignComplete, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignColour, kCompiledOk, kPageCarCampaignName},
    {kPageCarCampaignName, kCreateCarSent, kPageCommunication},
    // The reset takes effect when the module next leaves, after the player's data is loaded again.
    {kPageCarCampaignPlayerInfo, kLoadUserSent, kPageCommunication, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignCarInfo, kCompiledOk, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignCarInfo, kCompiledSecondChoice, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCarCampaignResult, kLoadCarCampaignNoHeader, kPageCommunication},
    {kPageCarCampaignResult, kCompiledSecondChoice, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
static_assert(EveryRowCanApply(kRows));

}  // namespace

CC181::CC181(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC181::Rows() {
    return kRows;
}

void CC181::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = ToInt(kLoadCarCampaignSent);
}

}  // namespace tlayout
