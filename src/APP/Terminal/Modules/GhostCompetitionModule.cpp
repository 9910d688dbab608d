#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Modules/CarModules.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr std::uint16_t kMenuPage = ToInt(TERMINAL_EVENT_Ok);

// Events 54 to 61 hand a request to the communication page (7), whose results lead on; the first match wins.
constexpr TransRow<TableEvent> kRows[] = {
    {kFreshState, kTableStart, kStartingState, kSelect},
    {kStartingState, TERMINAL_EVENT_Ok, 151},
    {151, TERMINAL_EVENT_T110Wait_f, 7},
    {151, TERMINAL_EVENT_T1102Wait_f, 7},
    {151, kTableSecondChoice, 154},
    {151, TERMINAL_EVENT_T111Wait_f, 7},
    {151, kTableFourthChoice, 157},
    {151, kTableBack, kStateC051, kReset},
    {151, kTableFinish, kStateC021, kReset},
    {152, kTableBack, 151},
    {152, TERMINAL_EVENT_T110WaitKeep_f, 7},
    {152, kTableFinish, kStateC021, kReset},
    {153, kTableBack, 151},
    {153, TERMINAL_EVENT_T110WaitKeep_f, 7},
    {153, TERMINAL_EVENT_T1102WaitKeep_f, 7},
    {153, kTableFinish, kStateC021, kReset},
    {154, kTableBack, 151},
    {154, kTableFinish, kStateC021, kReset},
    {154, TERMINAL_EVENT_T562Wait_f, 7},
    {155, TERMINAL_EVENT_T112Wait_f, 7},
    {155, TERMINAL_EVENT_T111WaitKeep_f, 7},
    {155, kTableBack, 151},
    {155, kTableFinish, kStateC021, kReset},
    {156, kTableFinish, kStateC021, kReset},
    {156, kTableBack, 155},
    {157, TERMINAL_EVENT_Ok, 158},
    {157, kTableSecondChoice, 159},
    {157, kTableThirdChoice, 160},
    {157, kTableBack, 151},
    {157, kTableFinish, kStateC021, kReset},
    {158, kTableBack, 157},
    {158, kTableFinish, kStateC021, kReset},
    {159, kTableBack, 157},
    {159, kTableFinish, kStateC021, kReset},
    {160, kTableBack, 157},
    {160, kTableFinish, kStateC021, kReset},
    {7, TERMINAL_EVENT_Ok, 152},
    {7, kTableLoaded, 153},
    {7, kTableSecondChoice, 153},
    {7, kTableThirdChoice, 152},
    {7, kTableFourthChoice, 156},
    {7, kTableNameInUse, 155},
    {7, kTableFinish, kStateC021, kReset},
    {7, kTableSaved, 151},
    {7, kTableError, kStateC021, kReset},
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
