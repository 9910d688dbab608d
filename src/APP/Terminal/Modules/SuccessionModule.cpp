#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr std::uint16_t kEntryPage = 44;

constexpr CompiledEvent E(int event) {
    return Compiled(event);
}

// The pages route among these rows through the store's "next_idx" (the help's way back), "prev_idx" (the name entry's
// back) and "page", "retry" and "select" (what the eject's check does next).
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, E(56), kStartingState, kSelect},
    {kStartingState, E(44), 39},
    {2, E(44), 3},
    {3, E(27), 45},
    {3, E(44), 42},
    {3, E(45), 52},
    {3, E(46), 39},
    {3, E(51), kStateC021, kReset},
    {7, E(48), 44},
    {7, E(51), 50},
    {7, E(55), kStateC021, kReset},
    {39, E(42), kStateC051, kReset},
    {39, E(44), 42},
    {39, E(48), 40},
    {39, E(51), kStateC021, kReset},
    {40, E(44), 41},
    {40, E(51), kStateC021, kReset},
    {41, E(44), 39},
    {41, E(46), 46},
    {41, E(47), 48},
    {41, E(48), 49},
    {41, E(49), 47},
    {41, E(51), kStateC021, kReset},
    {42, E(28), 43},
    {42, E(42), 39},
    {42, E(51), kStateC021, kReset},
    {42, E(52), 2},
    {43, E(48), 44},
    {43, E(51), 46},
    {43, E(53), 48},
    {44, E(48), 45},
    {44, E(51), 2},
    {45, E(51), kStateC021, kReset},
    {46, E(44), 49},
    {46, E(48), 40},
    {46, E(51), kStateC021, kReset},
    {47, E(6), 7},
    {47, E(42), 49},
    {47, E(48), 2},
    {47, E(49), 40},
    {47, E(51), kStateC021, kReset},
    {48, E(44), 49},
    {48, E(48), 40},
    {48, E(51), kStateC021, kReset},
    {49, E(42), 46},
    {49, E(43), 48},
    {49, E(44), 47},
    {49, E(48), 40},
    {49, E(51), kStateC021, kReset},
    {50, E(44), 51},
    {51, E(44), 2},
    {52, E(51), kStateC021, kReset},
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
