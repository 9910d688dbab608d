#include "APP/Terminal/Modules/CarCampaignModule.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr std::uint16_t kLoadCampaign = ToInt(kLoadCarCampaignSent);

constexpr CompiledEvent E(int event) {
    return Compiled(event);
}

// Pages: 7 the requests' page, 137 the campaign top, 138 the explanation, 139 the entry, 141 and 142 the status, 143
// the lottery, 144 the pieces, 145 the complete set, 146 the colour, 147 the name, 148 and 149 the player's and the new
// car's information, 140 and 150 windows that no row reaches.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, kSelect},
    {kStartingState, E(kLoadCampaign), 7},
    {7, kCompiledBack, 143},
    {7, kCompiledOk, 146},
    {7, kCompiledSecondChoice, 137},
    {7, kCompiledFinish, 148},
    {7, kCompiledDone, 142},
    {7, kToAccessCode, 141},
    {7, kNoUser, 149},
    {7, kCompiledError, kStateC021, kReset},
    {137, kCompiledBack, kStateC051, kReset},
    {137, kCompiledOk, 138},
    {137, kCompiledSecondChoice, 142},
    {137, kCompiledThirdChoice, 141},
    {137, kCompiledFinish, kStateC021, kReset},
    {138, kCompiledBack, 137},
    {138, kCompiledOk, 139},
    {138, kCompiledSecondChoice, 142},
    {138, kCompiledThirdChoice, 141},
    {138, kCompiledFourthChoice, kStateC051, kReset},
    {138, kCompiledFinish, kStateC021, kReset},
    {139, kAcceptCarCampaignSent, 7},
    {139, kCompiledBack, kStateC051, kReset},
    {139, kCompiledNo, kStateC051, kReset},
    {139, kCompiledFinish, kStateC021, kReset},
    {141, kCompiledBack, kStateC051, kReset},
    {141, kCompiledNo, 137},
    {141, kCompiledFinish, kStateC021, kReset},
    {142, kCompiledBack, kStateC051, kReset},
    {142, kCompiledOk, 143},
    {142, kCompiledNo, 137},
    {142, kCompiledFinish, kStateC021, kReset},
    {143, kLoadCarCampaignHanded, 7},
    {143, kSaveLotterySent, 7},
    {143, kCompiledBack, 142},
    {143, kCompiledFinish, kStateC021, kReset},
    {143, kCompiledDone, 144},
    {144, kLoadCarCampaignHanded, 7},
    {144, kCompiledOk, 145},
    {144, kCompiledFinish, kStateC021, kReset},
    {145, kUpdateUserLockSent, 7},
    {145, kCompiledNo, 147},
    {145, kCompiledFinish, kStateC021, kReset},
    {146, kCompiledOk, 147},
    {147, kCreateCarSent, 7},
    // The reset takes effect when the module next leaves, after the player's data is loaded again.
    {148, kLoadUserSent, 7, kReset},
    {149, kCompiledOk, kStateC021, kReset},
    {149, kCompiledSecondChoice, kStateC021, kReset},
    {150, kLoadCarCampaignNoHeader, 7},
    {150, kCompiledSecondChoice, kStateC021, kReset},
};

}  // namespace

CC181::CC181(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC181::Rows() {
    return kRows;
}

void CC181::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = kLoadCampaign;
}

}  // namespace tlayout
