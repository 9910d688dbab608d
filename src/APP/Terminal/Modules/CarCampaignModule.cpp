#include "APP/Terminal/Modules/CarCampaignModule.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

constexpr int kReset = TERMINAL_TRANS_AFTERINIT;
constexpr int kSelect = TERMINAL_TRANS_SELECT_START_EVENT;
constexpr std::uint16_t kLoadCampaign = 12;

constexpr CompiledEvent E(int event) {
    return Compiled(event);
}

// Pages: 7 the requests' page, 137 the campaign top, 138 the explanation, 139 the entry, 141 and 142 the status, 143
// the lottery, 144 the pieces, 145 the complete set, 146 the colour, 147 the name, 148 and 149 the player's and the new
// car's information, 140 and 150 windows that no row reaches.
constexpr TransRow<CompiledEvent> kRows[] = {
    {kFreshState, E(56), kStartingState, kSelect},
    {kStartingState, E(kLoadCampaign), 7},
    {7, E(42), 143},
    {7, E(44), 146},
    {7, E(45), 137},
    {7, E(51), 148},
    {7, E(52), 142},
    {7, E(53), 141},
    {7, E(54), 149},
    {7, E(55), kStateC021, kReset},
    {137, E(42), kStateC051, kReset},
    {137, E(44), 138},
    {137, E(45), 142},
    {137, E(46), 141},
    {137, E(51), kStateC021, kReset},
    {138, E(42), 137},
    {138, E(44), 139},
    {138, E(45), 142},
    {138, E(46), 141},
    {138, E(47), kStateC051, kReset},
    {138, E(51), kStateC021, kReset},
    {139, E(15), 7},
    {139, E(42), kStateC051, kReset},
    {139, E(48), kStateC051, kReset},
    {139, E(51), kStateC021, kReset},
    {141, E(42), kStateC051, kReset},
    {141, E(48), 137},
    {141, E(51), kStateC021, kReset},
    {142, E(42), kStateC051, kReset},
    {142, E(44), 143},
    {142, E(48), 137},
    {142, E(51), kStateC021, kReset},
    {143, E(13), 7},
    {143, E(18), 7},
    {143, E(42), 142},
    {143, E(51), kStateC021, kReset},
    {143, E(52), 144},
    {144, E(13), 7},
    {144, E(44), 145},
    {144, E(51), kStateC021, kReset},
    {145, E(21), 7},
    {145, E(48), 147},
    {145, E(51), kStateC021, kReset},
    {146, E(44), 147},
    {147, E(17), 7},
    // The reset takes effect when the module next leaves, after the player's data is loaded again.
    {148, E(19), 7, kReset},
    {149, E(44), kStateC021, kReset},
    {149, E(45), kStateC021, kReset},
    {150, E(14), 7},
    {150, E(45), kStateC021, kReset},
};

}  // namespace

CC181::CC181(const ModuleRow& row, PageSet pages) : CStateControl(row, std::move(pages), kRows) {}

std::span<const TransRow<CompiledEvent>> CC181::Rows() {
    return kRows;
}

void CC181::selectStartEvent() {
    Sys::Printf(Sys::kLogInfoT, "selectStartEvent()\n");
    m_usStartEvent = kLoadCampaign;
}

}  // namespace tlayout
