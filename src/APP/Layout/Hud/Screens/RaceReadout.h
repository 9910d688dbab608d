// What the race screens read of the race library each frame. By default the library itself answers; a rig or a
// developer's tool may put another source in its place. Main thread only.
#pragma once

#include "Vorna/Interface/rkRecords.h"

class RaceReadout {
public:
    virtual ~RaceReadout() = default;

    virtual bool GetState(rk::SSeqState& state);
    virtual bool GetRaceStatus(rk::SRaceStatus& status);
    virtual bool GetMeterInfo(rk::SMeterInfo& meter);
    virtual bool GetPlayResult(rk::SPlayResult& result);  ///< Once the race has a result.
    virtual bool GetPlayLog(rk::SPlayLog& log);
    virtual bool GetStoryRivalGap(rk::SStoryRivalGap& gaps);  ///< Story races only.
    virtual bool GetTimeAttackSections(rk::STimeAttackSections& sections);
    virtual bool GetBattleInfo(rk::SBattleInfo& info);              ///< Versus and event races only.
    virtual bool GetTargetDistance(rk::STargetDistance& distance);  ///< Target races only.

    /// The source in use; SetInstance(nullptr) returns to the race library.
    static RaceReadout& GetInstance();
    static void SetInstance(RaceReadout* readout);
};
