/*
 * Answers the race screens by passing each read on to the matching race library function and
 * returning its success flag unchanged. Calls go through the object that g_pReadout names, at
 * first the library-backed one.
 */
#include "APP/Layout/Hud/Screens/RaceReadout.h"

#include "Vorna/vorna.h"

namespace {

RaceReadout g_library;
RaceReadout* g_pReadout = &g_library;

}  // namespace

bool RaceReadout::GetState(rk::SSeqState& state) {
    return rkGetState(&state);
}
bool RaceReadout::GetRaceStatus(rk::SRaceStatus& status) {
    return rkGetRaceStatus(&status);
}
bool RaceReadout::GetMeterInfo(rk::SMeterInfo& meter) {
    return rkGetMeterInfo(&meter);
}
bool RaceReadout::GetPlayResult(rk::SPlayResult& result) {
    return rkGetPlayResult(&result);
}
bool RaceReadout::GetPlayLog(rk::SPlayLog& log) {
    return rkGetPlayLog(&log);
}
bool RaceReadout::GetStoryRivalGap(rk::SStoryRivalGap& gaps) {
    return rkGetStoryRivalGap(&gaps);
}
bool RaceReadout::GetTimeAttackSections(rk::STimeAttackSections& sections) {
    return rkGetTimeAttackSections(&sections);
}
bool RaceReadout::GetBattleInfo(rk::SBattleInfo& info) {
    return rkGetBattleInfo(&info);
}
bool RaceReadout::GetTargetDistance(rk::STargetDistance& distance) {
    return rkGetTargetDistance(&distance);
}

RaceReadout& RaceReadout::GetInstance() {
    return *g_pReadout;
}
// Null selects g_library, so GetInstance has an object to return. The pointer is not owned: a
// replacement must stay alive until another source is set.
void RaceReadout::SetInstance(RaceReadout* readout) {
    g_pReadout = readout != nullptr ? readout : &g_library;
}
