/*
 * Gives a target race its ghost opponent from the trail that comes with the set-up. The trail's
 * bytes go to a temporary file first, because the rivals take a ghost by path. The ghost is then
 * added with a parameter record built from the target's car, and its trail is checked against the
 * ramp of the race only after that, so a misfit is dropped again. Champion mode takes tuning and
 * band from fixed values or arguments; otherwise the band is built from the tunes of both cars.
 */
#include "Vorna/Race/rkTarget.h"

#include "Vorna/Base/rkFile.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {
namespace {

constexpr const char* kTrailPath = "data/Vorna/rkTrailTempFile.trail";
constexpr float kStartTolerance = 30.0f * kMetre;
constexpr STrailTuning kChampionTuning{2100.0f, 2.0f, 0.98f, 0.97f};

// The champion arguments: three rows of factors with a column for each course, then the values that they scale.
constexpr int kSecondFactorRow = 12;
constexpr int kThirdFactorRow = 24;
// Ten values are read from here, arguments 42 to 51, so 50 and 51 serve both as fOffPrg and fOnPrg
// and as the first two tuning values.
constexpr int kBandArguments = 42;
constexpr int kTuningArguments = 50;  ///< The first two are also the band's last two.

STrailTuning ChampionTuning(const SConfigTarget& target) {
    if (!target.champArg.bEnable) {
        return kChampionTuning;
    }
    const std::span<const float> all = target.champArg.fArg;
    const std::span<const float> own = all.subspan(kTuningArguments);
    // The column must stay below 12, or it would reach into the next row. Column 3 gives fArg[50]
    // * fArg[3].
    return {own[0] * all[GetRampChampColumn(target.eRamp)], own[1], own[2], own[3]};
}

SBandFixedArgs ChampionBand(const SConfigTarget& target) {
    if (!target.champArg.bEnable) {
        return {};
    }
    const std::span<const float> all = target.champArg.fArg;
    const std::span<const float> own = all.subspan(kBandArguments);
    const int column = GetRampChampColumn(target.eRamp);
    // Only the waits depend on the course. For column 3 their factors are arguments 3, 15 and 27,
    // and the first of these scales the tuning too.
    return {.fTimeHolding = own[0],
            .fTimeSwitching = own[1],
            .fWaitMin = own[2] * all[column],
            .fWaitOfs = own[3] * all[kSecondFactorRow + column],
            .fWaitRange = own[4] * all[kThirdFactorRow + column],
            .fBarrierMin = own[5],
            .fBarrierDiff = own[6],
            .fBarrierRange = own[7],
            .fOffPrg = own[8],
            .fOnPrg = own[9]};
}

STrailParam MakeGhostParam(const SConfig& config, ERegion region) {
    const SConfigTarget& target = config.target;
    STireDimension tires;
    GetTireDimension(tires, target.car);
    STrailParam param = CSimpleParamBuilder::Build(target.car.eCarType, tires,
                                                   target.bChampMode ? ChampionTuning(target) : STrailTuning{});
    param.band = target.bChampMode
                     ? MakeBandParamFixed(ChampionBand(target))
                     : MakeBandParamTargetCar(region, config.nTunePower, config.nTuneHandling, target.nTunePower,
                                              target.nTuneHandling, target.nLiveHour, target.bCrown);
    return param;
}

/// A trail that names another ramp is reported, but raced all the same.
bool FitsRamp(const CSampler& trail, int rampId) {
    const char* rampName = NameOrNone(rkGetRampName(rampId));
    if (!trail.IsRamp(rampId)) {
        Print(" !!!!!!!!!!! ERROR ! Trail Ramp(%s) is not equal Target.eRamp(%s)\n",
              NameOrNone(rkGetRampName(trail.GetRamp())), rampName);
        // The checks below are left out, for they measure the start against the race's ramp.
        return true;
    }
    const SRamp& ramp = GetRamp(rampId);
    const SSampleInfo& first = trail.GetSamples().front();
    if (first.eAreaId != ramp.areaId) {
        Print(" !!!!!!!!!!! ERROR ! Trail Ramp Area ILLEGAL (Ramp:%s, %s != %s )\n", rampName,
              NameOrNone(rkGetAreaName(first.eAreaId)), NameOrNone(rkGetAreaName(ramp.areaId)));
        return false;
    }
    if (std::abs(first.fOdo - ramp.az) > kStartTolerance) {
        Print("!!!!!!!!! ERROR ! Trail Ramp AZ ILLEGAL (Ramp:%s,  %f, %f )\n", rampName, first.fOdo, ramp.az);
        return false;
    }
    return true;
}

}  // namespace

void AddTargetGhost(const SConfig& config, ERegion region, CRivals& rivals) {
    const SConfigTarget& target = config.target;
    if (target.nTrailSize <= 0 ||
        !WriteWholeFile(kTrailPath, target.pTrailData, static_cast<std::size_t>(target.nTrailSize))) {
        return;
    }
    // FitsRamp runs only if the ghost was added, since it reads the ghost's trail.
    if (!rivals.AddGhost(MakeGhostParam(config, region), kTrailPath) ||
        !FitsRamp(rivals.FindGhost()->GetTrail(), target.eRamp)) {
        Print(" === CSeqInside : ERROR ! pTarget couldnot init. FN=%s\n", kTrailPath);
        rivals.DropGhost();
    }
}

}  // namespace rk
