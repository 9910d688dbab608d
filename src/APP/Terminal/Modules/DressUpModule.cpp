#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

// No start choice: the selector at once. A changed car goes out (4) before the information window.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, kPageDressUp},
    {kPageDressUp, kUpdateCarSent, kPageCommunication},
    {kPageDressUp, kCompiledBack, kStateC051, TERMINAL_TRANS_AFTERINIT},
    {kPageDressUp, kCompiledNo, kPageDressUpDone},
    {kPageDressUp, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageDressUpDone, kCompiledFinish, kStateC021, TERMINAL_TRANS_AFTERINIT},
    {kPageCommunication, kCompiledFinish, kPageDressUpDone},
    {kPageCommunication, kCompiledError, kStateC021, TERMINAL_TRANS_AFTERINIT},
};
static_assert(EveryRowCanApply(kRows));

}  // namespace

CC091::CC091(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC091::Rows() {
    return kRows;
}

}  // namespace tlayout
