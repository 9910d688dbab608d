#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr std::uint16_t kEntryPage = ToInt(kCompiledOk);

// The pages route among these rows through the store's "next_idx" (the help's way back), "prev_idx" (the name entry's
// back) and "page", "retry" and "select" (what the eject's check does next).
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, kSelect},
    {kStartingState, kCompiledOk, 39},
    {2, kCompiledOk, 3},
    {3, kTakeOverRetry, 45},
    {3, kCompiledOk, 42},
    {3, kCompiledSecondChoice, 52},
    {3, kCompiledThirdChoice, 39},
    {3, kCompiledFinish, kStateC021, kReset},
    {7, kCompiledNo, 44},
    {7, kCompiledFinish, 50},
    {7, kCompiledError, kStateC021, kReset},
    {39, kCompiledBack, kStateC051, kReset},
    {39, kCompiledOk, 42},
    {39, kCompiledNo, 40},
    {39, kCompiledFinish, kStateC021, kReset},
    {40, kCompiledOk, 41},
    {40, kCompiledFinish, kStateC021, kReset},
    {41, kCompiledOk, 39},
    {41, kCompiledThirdChoice, 46},
    {41, kCompiledFourthChoice, 48},
    {41, kCompiledNo, 49},
    {41, kCompiledLocked, 47},
    {41, kCompiledFinish, kStateC021, kReset},
    {42, kOpenWindow, 43},
    {42, kCompiledBack, 39},
    {42, kCompiledFinish, kStateC021, kReset},
    {42, kCompiledDone, 2},
    {43, kCompiledNo, 44},
    {43, kCompiledFinish, 46},
    {43, kToAccessCode, 48},
    {44, kCompiledNo, 45},
    {44, kCompiledFinish, 2},
    {45, kCompiledFinish, kStateC021, kReset},
    {46, kCompiledOk, 49},
    {46, kCompiledNo, 40},
    {46, kCompiledFinish, kStateC021, kReset},
    {47, kPrepareSuccessionSent, 7},
    {47, kCompiledBack, 49},
    {47, kCompiledNo, 2},
    {47, kCompiledLocked, 40},
    {47, kCompiledFinish, kStateC021, kReset},
    {48, kCompiledOk, 49},
    {48, kCompiledNo, 40},
    {48, kCompiledFinish, kStateC021, kReset},
    {49, kCompiledBack, 46},
    {49, kCompiledExtraChoice, 48},
    {49, kCompiledOk, 47},
    {49, kCompiledNo, 40},
    {49, kCompiledFinish, kStateC021, kReset},
    {50, kCompiledOk, 51},
    {51, kCompiledOk, 2},
    {52, kCompiledFinish, kStateC021, kReset},
};

}  // namespace

CC071::CC071(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC071::Rows() {
    return kRows;
}

void CC071::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = kEntryPage;
}

}  // namespace tlayout
