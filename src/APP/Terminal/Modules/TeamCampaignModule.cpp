#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/TeamModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;

constexpr CompiledEvent E(int event) {
    return Compiled(event);
}

// By event. 8, 9 and 10 hand the status, the pre-application and the application to the communication page (7).
// The team name entry (74) is the team module's page, which ends here with 9 rather than with its own module's event.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, E(56), kStartingState, kSelect},
    {kStartingState, E(8), 7},
    {74, E(9), 7},
    {132, E(10), 7},
    {74, E(42), 129},
    {124, E(42), kStateC051, kReset},
    {126, E(42), 124},
    {128, E(42), 126},
    {129, E(42), 131},
    {130, E(42), 128},
    {131, E(42), 128},
    {135, E(42), kStateC051, kReset},
    {130, E(43), kStateC051, kReset},
    {131, E(43), kStateC051, kReset},
    {7, E(44), 124},
    {124, E(44), 126},
    {125, E(44), 127},
    {126, E(44), 128},
    {127, E(44), 130},
    {128, E(44), 131},
    {129, E(44), 74},
    {130, E(44), 125},
    {131, E(44), 125},
    {133, E(44), 74},
    {135, E(44), 125},
    {136, E(44), kStateC051, kReset},
    {7, E(45), 130},
    {127, E(45), 131},
    {128, E(45), 130},
    {131, E(45), 129},
    {7, E(46), 131},
    {127, E(46), 135},
    {132, E(48), 74},
    {7, E(50), 133},
    {7, E(51), 135},
    {74, E(51), kStateC021, kReset},
    {124, E(51), kStateC021, kReset},
    {125, E(51), kStateC021, kReset},
    {126, E(51), kStateC021, kReset},
    {127, E(51), kStateC021, kReset},
    {128, E(51), kStateC021, kReset},
    {129, E(51), kStateC021, kReset},
    {130, E(51), kStateC021, kReset},
    {131, E(51), kStateC021, kReset},
    {132, E(51), kStateC021, kReset},
    {133, E(51), kStateC021, kReset},
    {134, E(51), kStateC021, kReset},
    {135, E(51), kStateC021, kReset},
    {136, E(51), kStateC021, kReset},
    {7, E(52), 136},
    {7, E(53), 132},
    {7, E(54), 134},
    {7, E(55), kStateC021, kReset},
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
