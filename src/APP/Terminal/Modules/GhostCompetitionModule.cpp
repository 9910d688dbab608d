#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr std::uint16_t kMenuPage = 12;

constexpr TableEvent B(int event) {
    return Table(event);
}

// Events 54 to 61 hand a request to the communication page (7), whose results lead on; the first match wins.
constexpr TransRow<TableEvent> kRows[] = {
    {kFreshState, B(0), kStartingState, kSelect},
    {kStartingState, B(12), 151},
    {151, B(54), 7},
    {151, B(56), 7},
    {151, B(13), 154},
    {151, B(58), 7},
    {151, B(15), 157},
    {151, B(34), kStateC051, kReset},
    {151, B(27), kStateC021, kReset},
    {152, B(34), 151},
    {152, B(55), 7},
    {152, B(27), kStateC021, kReset},
    {153, B(34), 151},
    {153, B(55), 7},
    {153, B(57), 7},
    {153, B(27), kStateC021, kReset},
    {154, B(34), 151},
    {154, B(27), kStateC021, kReset},
    {154, B(61), 7},
    {155, B(60), 7},
    {155, B(59), 7},
    {155, B(34), 151},
    {155, B(27), kStateC021, kReset},
    {156, B(27), kStateC021, kReset},
    {156, B(34), 155},
    {157, B(12), 158},
    {157, B(13), 159},
    {157, B(14), 160},
    {157, B(34), 151},
    {157, B(27), kStateC021, kReset},
    {158, B(34), 157},
    {158, B(27), kStateC021, kReset},
    {159, B(34), 157},
    {159, B(27), kStateC021, kReset},
    {160, B(34), 157},
    {160, B(27), kStateC021, kReset},
    {7, B(12), 152},
    {7, B(17), 153},
    {7, B(13), 153},
    {7, B(14), 152},
    {7, B(15), 156},
    {7, B(16), 155},
    {7, B(27), kStateC021, kReset},
    {7, B(18), 151},
    {7, B(2), kStateC021, kReset},
};

}  // namespace

CC110::CC110(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<TableEvent>> CC110::Rows() {
    return kRows;
}

void CC110::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = kMenuPage;
}

}  // namespace tlayout
