#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/TeamModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;

// By event. 8, 9 and 10 hand the status, the pre-application and the application to the communication page (7).
// The team name entry (74) is the team module's page, which ends here with 9 rather than with its own module's event.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, kSelect},
    {kStartingState, kTeamCampaignStatusSent, 7},
    {74, kPreApplyTeamCampaignSent, 7},
    {132, kApplyTeamCampaignSent, 7},
    {74, kCompiledBack, 129},
    {124, kCompiledBack, kStateC051, kReset},
    {126, kCompiledBack, 124},
    {128, kCompiledBack, 126},
    {129, kCompiledBack, 131},
    {130, kCompiledBack, 128},
    {131, kCompiledBack, 128},
    {135, kCompiledBack, kStateC051, kReset},
    {130, kCompiledExtraChoice, kStateC051, kReset},
    {131, kCompiledExtraChoice, kStateC051, kReset},
    {7, kCompiledOk, 124},
    {124, kCompiledOk, 126},
    {125, kCompiledOk, 127},
    {126, kCompiledOk, 128},
    {127, kCompiledOk, 130},
    {128, kCompiledOk, 131},
    {129, kCompiledOk, 74},
    {130, kCompiledOk, 125},
    {131, kCompiledOk, 125},
    {133, kCompiledOk, 74},
    {135, kCompiledOk, 125},
    {136, kCompiledOk, kStateC051, kReset},
    {7, kCompiledSecondChoice, 130},
    {127, kCompiledSecondChoice, 131},
    {128, kCompiledSecondChoice, 130},
    {131, kCompiledSecondChoice, 129},
    {7, kCompiledThirdChoice, 131},
    {127, kCompiledThirdChoice, 135},
    {132, kCompiledNo, 74},
    {7, kCompiledInvalid, 133},
    {7, kCompiledFinish, 135},
    {74, kCompiledFinish, kStateC021, kReset},
    {124, kCompiledFinish, kStateC021, kReset},
    {125, kCompiledFinish, kStateC021, kReset},
    {126, kCompiledFinish, kStateC021, kReset},
    {127, kCompiledFinish, kStateC021, kReset},
    {128, kCompiledFinish, kStateC021, kReset},
    {129, kCompiledFinish, kStateC021, kReset},
    {130, kCompiledFinish, kStateC021, kReset},
    {131, kCompiledFinish, kStateC021, kReset},
    {132, kCompiledFinish, kStateC021, kReset},
    {133, kCompiledFinish, kStateC021, kReset},
    {134, kCompiledFinish, kStateC021, kReset},
    {135, kCompiledFinish, kStateC021, kReset},
    {136, kCompiledFinish, kStateC021, kReset},
    {7, kCompiledDone, 136},
    {7, kToAccessCode, 132},
    {7, kNoUser, 134},
    {7, kCompiledError, kStateC021, kReset},
};

}  // namespace

CC171::CC171(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC171::Rows() {
    return kRows;
}

void CC171::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "CC171 selectStartEvent()\n");
    m_usStartEvent = kWaitForStatus;
}

}  // namespace tlayout
