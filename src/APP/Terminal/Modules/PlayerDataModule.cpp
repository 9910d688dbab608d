#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr std::uint16_t kDataPage = ToInt(kCompiledOk);

// Changed settings go out with the car (4, to the communication page); "ret" says where the player was going.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kStartingState, kSelect},
    {kStartingState, kCompiledOk, 53},
    {53, kUpdateCarSent, 7},
    {53, kCompiledBack, kStateC051, kReset},
    {53, kCompiledFinish, kStateC021, kReset},
    {7, kCompiledOk, kStateC051, kReset},
    {7, kCompiledNo, kStateC021, kReset},
    {7, kCompiledError, kStateC021, kReset},
};

}  // namespace

CC081::CC081(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC081::Rows() {
    return kRows;
}

void CC081::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = kDataPage;
}

}  // namespace tlayout
