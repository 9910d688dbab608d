#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;

// No start choice: the selector at once. A changed car goes out (4) before the information window.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, kCompiledStart, 54},
    {54, kUpdateCarSent, 7},
    {54, kCompiledBack, kStateC051, kReset},
    {54, kCompiledNo, 55},
    {54, kCompiledFinish, kStateC021, kReset},
    {55, kCompiledFinish, kStateC021, kReset},
    {7, kCompiledFinish, 55},
    {7, kCompiledError, kStateC021, kReset},
};

}  // namespace

CC091::CC091(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC091::Rows() {
    return kRows;
}

}  // namespace tlayout
