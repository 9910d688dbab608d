// The interface's life cycle, and its getters for the clocks, the meter and the results.
#include <algorithm>

#include "Vorna/Race/rkRace.h"
#include "Vorna/Race/rkSequencer.h"
#include "Vorna/vorna.h"

using namespace rk;

namespace {

// A float of 83.45 may lie just below that value and would be cut to 83.449; with this added it
// stays at 83.450.
constexpr float kHalfThousandth = 0.0005f;  ///< Keeps a display that cuts digits from showing one too few.
constexpr int kLossCheckGear = 6;
constexpr float kLossCheckBrake = 0.9f;

constexpr float kTachoRest = 0.04f;
constexpr int kLampPeriod = 5;  ///< Frames,
constexpr int kLampPause = 2;   ///< of which the shift lamp is dark for these.

constexpr float kSceneryRange = 180.0f * kMetre;  ///< A rival who does not compete is marked only this close ahead.

// Gives the running race only if its mode is one of those passed, else null. The getters for a
// single mode can so treat "no race" and "other mode" alike and leave their output untouched.
const SRaceField* FieldIn(auto... modes) {
    const SRaceField* field = GetRaceField();
    return field != nullptr && ((field->config.GameMode == modes) || ...) ? field : nullptr;
}

float CutToHundredths(float seconds) {
    // Cuts towards zero and does not round: 83.456 becomes 83.45.
    return std::trunc(seconds * 100.0f) * 0.01f;
}

// Card play keeps the full time. Otherwise the thousandths are blanked: 83.456 becomes 83.4505,
// shown as 83.450.
float ShownRaceTime(const SRaceField& field) {
    const SConfig& config = field.config;
    float time = field.checkpoints.GetElapsed();
    if (!config.bIsCardPlay) {
        time = CutToHundredths(time) + kHalfThousandth;
    }
    // For those who know: top gear and full brake put the episode's losses into the thousandths.
    if (config.GameMode == EGameMode::Story && field.input.nGear == kLossCheckGear &&
        field.input.fBrake > kLossCheckBrake) {
        // With 83.456 and a loss of 7 this gives 83.45 + 0.007 + 0.0005, shown as 83.457. The half
        // thousandth inside the cut keeps a time that was already cut from losing another
        // hundredth. A loss of 10 or more carries into the hundredths.
        time =
            CutToHundredths(time + kHalfThousandth) + static_cast<float>(config.story.nLoss) * 0.001f + kHalfThousandth;
    }
    return time;
}

// While the transmission is not engaged its own gear is not shown. The lever's gear stands in if
// the state before the present one was the countdown, and the input's gear otherwise.
int ShownGear(const SRaceField& field) {
    const CTransmission& transmission = field.player.GetTransmission();
    if (transmission.IsEngaged()) {
        return transmission.GetGear();
    }
    return field.referee->GetPreviousState() == ERaceState::CountDown ? field.leverGear : field.input.nGear;
}

}  // namespace

void rkSeqInit(const SConfig* config) {
    SeqInit(config);
}

void rkSeqExec(const SSeqInput* input, const SPadInput* pad) {
    SeqExec(input, pad);
}

void rkSeqExecNoInput(const SSeqInput* input) {
    SeqExec(input, nullptr);
}

void rkSeqEnd() {
    SeqEnd(nullptr, nullptr);
}

void rkSeqEndSave(char* ghostBuffer, int* ghostSize) {
    SeqEnd(ghostBuffer, ghostSize);
}

// Succeeds even without a race, which is reported as the state None.
bool rkGetState(SSeqState* state) {
    const SRaceField* field = GetRaceField();
    *state = {field != nullptr ? field->referee->GetState() : ERaceState::None};
    return true;
}

bool rkGetRaceStatus(SRaceStatus* status) {
    const SRaceField* field = GetRaceField();
    if (field == nullptr) {
        return false;
    }
    const CReferee& referee = *field->referee;
    const float goalOdo = field->checkpoints.GetGoalOdo();
    *status = {.fCountDown = referee.GetCountDown(),
               .fRestTime = referee.GetTimeLeft(),
               .fRaceTime = ShownRaceTime(*field),
               .fRetireCountDown = referee.GetRetireCountDown(),
               .bRetireWarning = referee.IsRetireWarning()};
    // The distances have to be filled in after the assignment above, which replaces the whole
    // struct. They are indexed by car, with the player at 0.
    status->fRestDist[kPlayerIndex] = goalOdo - field->GetTimedOdo();
    for (int car = 1; car <= kMaxRivals; ++car) {
        const std::optional<float> odo = field->rivals.GetRunOdo(car);
        // A car without an odometer reading is put endlessly far from the goal; 0 would look like
        // an arrival.
        status->fRestDist[car] = odo ? goalOdo - *odo : kFloatMax;
    }
    return true;
}

bool rkGetMeterInfo(SMeterInfo* meter) {
    const SRaceField* field = GetRaceField();
    if (field == nullptr) {
        return false;
    }
    // A rev ratio of 0 rests the needle at 0.04 and 0.5 puts it at 0.52. The shift lamp blinks by
    // the frame count: dark in frames 10 and 11, lit in 12 to 14, as long as the car asks for it.
    const CMyCar& player = field->player;
    *meter = {.bValid = true,
              .eView = field->view,
              .fSpeed = player.GetSpeed() * kToKmh,
              .fTacho = Lerp(kTachoRest, 1.0f, player.GetTransmission().GetShownRevRatio()),
              .fBoost = player.GetBoostPressure(),
              .nGear = ShownGear(*field),
              .bShiftLamp = player.ShiftLamp() && field->frameCount % kLampPeriod >= kLampPause,
              .nShiftLampLevel = player.ShiftLampLevel()};
    return true;
}

bool rkGetPlayResult(SPlayResult* result) {
    const SRaceField* field = GetRaceField();
    // Defeat and Suspend are not among the states with a result, so they answer false as well.
    if (field == nullptr || !IsRaceOver(field->referee->GetState())) {
        return false;
    }
    const SRanking& ranking = field->referee->GetFinalRanking();
    *result = {.nRank = ranking.rank[kPlayerIndex],
               .fClearTime = field->checkpoints.GetElapsed(),
               .fAdvantage = ranking.GetAdvantage(),
               .fMileage = std::max(field->player.GetOdo() - field->startOdo, 0.0f),
               .bFinished = field->referee->GetState() == ERaceState::Goal ? 1 : 0,
               .nRoughOrSmooth = field->roughOrSmooth.Get(),
               .nWildOrCool = field->wildOrCool.Get()};
    if (field->config.GameMode == EGameMode::Target) {
        // Rounding comes before the test for 0, so a lead too small to survive it counts as a tie
        // and costs the first place, rank 0.
        result->fAdvantage = RoundDistance(result->fAdvantage);
        // A target must be beaten, not matched.
        if (result->fAdvantage == 0.0f && result->nRank == 0) {
            result->nRank = 1;
        }
    }
    return true;
}

bool rkGetPlayLog(SPlayLog* log) {
    const SRaceField* field = GetRaceField();
    return field != nullptr && field->playLog.Output(*log);
}

bool rkGetStoryInfo(SStoryInfo* info) {
    const SRaceField* field = FieldIn(EGameMode::Story);
    if (field == nullptr) {
        return false;
    }
    const int partner = field->player.GetHitBody().car.nPartner;
    const SRanking& ranking = field->referee->GetFinalRanking();
    info->fStart = field->band.fStart;
    info->fGoal = field->band.fGoal;
    info->fPlayerOdoMax = field->player.GetFurthestOdo();
    // Traffic cars start at index 4 and are reported as 0; only racers keep their index.
    info->nHitCar = partner < kFirstTrafficIndex ? partner : 0;
    info->bGoal = field->referee->GetState() == ERaceState::Goal;
    info->nFirstCar = ranking.order[0];
    info->nSecondCar = ranking.order[1];
    info->bCarFlag[kPlayerIndex] = false;
    for (int car = 1; car <= kMaxRivals; ++car) {
        // Slots of cars without a CPU rival are not written and keep what the caller had in them.
        // The odometers start with car 1 in slot 0, while the flags are indexed by car.
        if (const SCpuRival* rival = field->rivals.FindCpu(car)) {
            info->fRivalOdoMax[car - 1] = rival->car.GetFurthestOdo();
            info->bCarFlag[car] = false;
        }
    }
    return true;
}

bool rkGetStoryRivalGap(SStoryRivalGap* gaps) {
    const SRaceField* field = FieldIn(EGameMode::Story);
    if (field == nullptr) {
        return false;
    }
    *gaps = {};
    for (int i = 0; i < kMaxRivals; ++i) {
        if (const SCpuRival* rival = field->rivals.FindCpu(i + 1)) {
            // Positive while the player leads.
            gaps->fGap[i] = field->player.GetRunOdo() - rival->car.GetRunOdo();
            gaps->bEnd[i] = rival->car.GetEndFlag();
            // A rival with the end flag stays shown when behind the player, or up to 180 m ahead:
            // gaps of 50 m and -100 m show it, -200 m does not.
            gaps->bShown[i] = rival->controller.IsActive() && (!gaps->bEnd[i] || -gaps->fGap[i] < kSceneryRange);
        }
    }
    return true;
}

bool rkGetTimeAttackSections(STimeAttackSections* sections) {
    const SRaceField* field = FieldIn(EGameMode::TimeAttack);
    if (field == nullptr) {
        return false;
    }
    field->checkpoints.GetSections(*sections);
    return true;
}

bool rkGetBattleInfo(SBattleInfo* info) {
    const SRaceField* field = FieldIn(EGameMode::Battle, EGameMode::Event);
    if (field == nullptr) {
        return false;
    }
    const SRanking& ranking = field->referee->GetCurrentRanking();
    info->nRank = ranking.rank[kPlayerIndex];
    for (int car = 1; car <= kMaxRivals; ++car) {
        // Car 1 goes to slot 0. A positive gap means that the player is ahead.
        info->fGap[car - 1] = ranking.odo[kPlayerIndex] - ranking.odo[car];
    }
    return true;
}

bool rkGetTargetDistance(STargetDistance* distance) {
    const SRaceField* field = FieldIn(EGameMode::Target);
    if (field == nullptr) {
        return false;
    }
    const CReferee& referee = *field->referee;
    // Both conditions are needed to switch to the final ranking; without champ mode the current
    // one is used even after the finish is latched.
    const bool isSettled = field->config.target.bChampMode && referee.IsFinishLatched();
    const SRanking& ranking = isSettled ? referee.GetFinalRanking() : referee.GetCurrentRanking();
    // The opponent is car 1. The gap is rounded before its sign is tested, so a rounded 0 sets the
    // flag just as being behind does, in line with the tie rule of rkGetPlayResult.
    const float gap = RoundDistance(ranking.odo[kPlayerIndex] - ranking.odo[1]);
    *distance = {gap <= 0.0f, gap};
    return true;
}
