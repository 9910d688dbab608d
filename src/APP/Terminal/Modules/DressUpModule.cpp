#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;

constexpr CompiledEvent E(int event) {
    return Compiled(event);
}

// No start choice: the selector at once. A changed car goes out (4) before the information window.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, E(56), 54},
    {54, E(4), 7},
    {54, E(42), kStateC051, kReset},
    {54, E(48), 55},
    {54, E(51), kStateC021, kReset},
    {55, E(51), kStateC021, kReset},
    {7, E(51), 55},
    {7, E(55), kStateC021, kReset},
};

}  // namespace

CC091::CC091(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC091::Rows() {
    return kRows;
}

}  // namespace tlayout
