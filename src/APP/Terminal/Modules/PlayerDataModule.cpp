/*
 * Runs the player data page and the sending of changed settings. The start leads to that page,
 * which leaves straight to kStateC051 or kStateC021 or goes through the communication page, whose
 * kCompiledOk leads to kStateC051 and whose kCompiledNo and kCompiledError lead to kStateC021.
 */
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

// Opens the data page from kStartingState only; the same value from kPageCommunication leaves to
// kStateC051.
constexpr CompiledEvent kDataPage = kCompiledOk;

// Changed settings go out with the car (4, to the communication page); "ret" says where the player was going.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, TERMINAL_TRANS_SELECT_START_EVENT},
    {kStartingState, kDataPage, kPagePlayerData},
    {kPagePlayerData, kUpdateCarSent, kPageCommunication},
    {kPagePlayerData, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPagePlayerData, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledOk, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledNo, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledError, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
static_assert(EveryRowCanApply(kRows));

}  // namespace

CC081::CC081(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC081::Rows() {
    return kRows;
}

void CC081::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = ToInt(kDataPage);
}

}  // namespace tlayout
