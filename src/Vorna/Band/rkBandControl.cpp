/*
 * Computes a speed factor for each car of a group from its distance to the others. Each frame
 * CBandGroup::Drive ranks the cars, derives one progress value for all and passes each control its
 * gaps. The control blends its rules, with a CBandSwitching per rule fading between waiting and
 * chasing, and shapes the result into fBoost. Last, the Inverted cars' rules are turned onto the
 * car registered first, which is treated as the player. Each fProgress must be current before the
 * group is driven.
 */
#include "Vorna/Band/rkBandControl.h"

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkFrameClock.h"
#include "Vorna/Base/rkPrint.h"

namespace rk {
namespace {

constexpr float kLeastBoost = 0.35f;
constexpr float kLeastInvertedBoost = 0.2f;
constexpr float kMostBoost = 2.0f;

// Barrier scales around 1, so 1.2 with a barrier of 0.9 gives 1.1; help is a floor under that sum.
float Combine(float chaseWait, float barrier, float help) {
    return std::max(help, chaseWait + barrier - 1.0f);
}

}  // namespace

void CBandSwitching::Init(const SBandBehavior* behavior) {
    pData = behavior;
    Reset();
}

void CBandSwitching::Reset() {
    Enter(EState::Waiting);
    fRateofChase = 0.0f;
}

// Restarting the clock makes holding and switching times count from entry into the state.
void CBandSwitching::Enter(EState state) {
    eState = state;
    fTime = 0.0f;
}

void CBandSwitching::Drive(float gap) {
    fTime += FrameClock().fStep;
    if (pData->fTimeHolding <= 0.0f) {
        rk::Print(" ======= FATAL ERROR !! CBandSwitching::Drive() : pData->fTimeHolding = %f <= 0\n",
                  pData->fTimeHolding);
    }
    if (pData->fTimeSwitching <= 0.0f) {
        rk::Print(" ======= FATAL ERROR !! CBandSwitching::Drive() : pData->fTimeSwitching = %f <= 0\n",
                  pData->fTimeSwitching);
    }

    // A time of zero or less only prints the message above: the hold then counts as over at once
    // and a switch completes in one step.
    const bool hasHeld = fTime >= pData->fTimeHolding;
    const bool hasSwitched = fTime >= pData->fTimeSwitching;
    const float switched = pData->fTimeSwitching > 0.0f ? fTime / pData->fTimeSwitching : 1.0f;
    switch (eState) {
    case EState::Waiting:
        fRateofChase = 0.0f;
        // A negative gap means this car is behind. A level gap of 0 does not start a chase, and it
        // ends one.
        if (hasHeld && gap < 0.0f) {
            Enter(EState::WaitToChase);
        }
        break;
    case EState::WaitToChase:
        // The gap is ignored during a switch, so a fade that has begun runs to its end.
        fRateofChase = switched;
        if (hasSwitched) {
            Enter(EState::Chasing);
        }
        break;
    case EState::Chasing:
        fRateofChase = 1.0f;
        if (hasHeld && gap >= 0.0f) {
            Enter(EState::ChaseToWait);
        }
        break;
    case EState::ChaseToWait:
        fRateofChase = 1.0f - switched;
        if (hasSwitched) {
            Enter(EState::Waiting);
        }
        break;
    }
}

void CBandSwitching::Print() const {
    constexpr const char* kStateNames[] = {"CHASING", "CHASEtoWAIT", "WAITING", "WAITtoCHASE"};
    rk::Print("CBandSw:  fRateofChase=%f, state:%s\n", fRateofChase, kStateNames[static_cast<int>(eState)]);
}

void CBandControl::Init(const SBandParam* param, EBandKind kind) {
    pParam = param;
    nKind = kind;
    for (int i = 0; i < kMaxBandBehaviors; ++i) {
        // Each switch keeps a pointer into param, which must therefore stay in place while this
        // control is used.
        m_aSwitch[i].Init(&param->behavior[i]);
    }
    Reset();
}

void CBandControl::Reset() {
    for (CBandSwitching& switching : m_aSwitch) {
        switching.Reset();
    }
    fTime = 0.0f;
    fChaseWait = 1.0f;
    fBarrier = 1.0f;
    fHelp = 1.0f;
    fBoost = 1.0f;
    nRank = 0;
    fProgress = 0.0f;
}

void CBandControl::DriveRules(std::span<const float> gaps) {
    // With no rules or no gaps, as for a player alone, three ones combine to a neutral 1.
    if (pParam->nBehaviorNum <= 0 || gaps.empty()) {
        fChaseWait = 1.0f;
        fBarrier = 1.0f;
        fHelp = 1.0f;
        return;
    }
    // Starting values for the folds below: the strongest chase or wait boost wins, while the
    // lowest barrier and help win, neither above 2.
    fChaseWait = 0.0f;
    fBarrier = kMostBoost;
    fHelp = kMostBoost;
    for (int i = 0; i < pParam->nBehaviorNum; ++i) {
        const SBandBehavior& behavior = pParam->behavior[i];
        // Rules beyond the last gap reuse it: with two gaps, rule 2 reads gap 1. A rival has one
        // gap for all its rules.
        const float gap = gaps[std::min<std::size_t>(i, gaps.size() - 1)];
        m_aSwitch[i].Drive(gap);
        const float boost = Lerp(behavior.wait.GetBoost(gap), behavior.chase.GetBoost(gap), m_aSwitch[i].fRateofChase);
        fChaseWait = std::max(fChaseWait, boost);
        fBarrier = std::min(fBarrier, behavior.barrier.GetBoost(gap));
        fHelp = std::min(fHelp, behavior.help.GetBoost(gap));
    }
}

void CBandControl::Drive(std::span<const float> gaps, float progress) {
    fTime += FrameClock().fStep;
    DriveRules(gaps);

    // Variant scales only the deviation from 1: 1.2 with variant 0.5 and shift 0.1 gives 1.2
    // again. Activity 0.5 then makes it 1.1.
    float boost = (Combine(fChaseWait, fBarrier, fHelp) - 1.0f) * pParam->variant.GetVariant(progress) + 1.0f +
                  pParam->variant.GetShift(progress);
    boost = 1.0f + pParam->active.GetActivity(progress) * (boost - 1.0f);
    boost += pParam->pulse.GetValue(progress);
    boost = boost > kMostBoost ? kMostBoost : std::max(kLeastBoost, boost);
    // Rate and time factor multiply after the clamp, so fBoost itself may leave the 0.35 to 2
    // range.
    fBoost = pParam->fRate * boost * pParam->time.GetFactor(fTime);
}

void CBandGroup::Create(float start, float goal, int capacity) {
    fStart = start;
    fGoal = goal;
    nCapacity = std::min(capacity, kCapacity);
    nNum = 0;
}

void CBandGroup::Release() {
    nCapacity = 0;
    nNum = 0;
}

// Order matters: the first control registered is the player. Controls beyond the capacity are
// ignored, and only pointers are kept, so they must outlive their use here.
void CBandGroup::Regist(CBandControl& control) {
    if (nNum < nCapacity) {
        apControl[nNum++] = &control;
    }
}

float CBandGroup::RankAndGetProgress() {
    // A bubble sort, because cars that are level must keep their order and a frame must not allocate.
    apSorted = apControl;
    for (int pass = 1; pass < nNum; ++pass) {
        for (int i = nNum - 1; i >= pass; --i) {
            if (apSorted[i]->fProgress > apSorted[i - 1]->fProgress) {
                std::swap(apSorted[i], apSorted[i - 1]);
            }
        }
    }
    // Falls back to the leader if all cars are Cpu. Walking from the back leaves the foremost
    // other car as reference.
    const CBandControl* reference = apSorted[0];
    for (int i = nNum - 1; i >= 0; --i) {
        apSorted[i]->nRank = i;
        if (apSorted[i]->nKind != EBandKind::Cpu) {
            reference = apSorted[i];
        }
    }
    return Ramp(reference->fProgress, fGoal, fStart);
}

void CBandGroup::Drive() {
    if (nNum <= 0) {
        return;
    }
    const float progress = RankAndGetProgress();
    // Ranking sorts the apSorted copy, so index 0 here is still the player.
    CBandControl& player = *apControl[0];
    std::array<float, kCapacity - 1> playerGaps{};
    for (int i = 1; i < nNum; ++i) {
        playerGaps[i - 1] = player.fProgress - apControl[i]->fProgress;
        // Each side sees its own lead as positive: a rival 10 behind gets -10, the player +10.
        const float gap = -playerGaps[i - 1];
        apControl[i]->Drive({&gap, 1}, progress);
    }
    player.Drive(std::span(playerGaps).first(nNum - 1), progress);
    // Must follow the drives above, which refresh the rivals' values and overwrite the player's
    // fBoost, so the division never builds up over frames.
    InvertOntoPlayer();
}

void CBandGroup::InvertOntoPlayer() {
    float chaseWait = kMostBoost;
    float barrier = 0.0f;
    float help = kMostBoost;
    bool isAny = false;
    for (int i = 1; i < nNum; ++i) {
        const CBandControl& control = *apControl[i];
        if (control.nKind == EBandKind::Inverted) {
            chaseWait = std::min(chaseWait, control.fChaseWait);
            barrier = std::max(barrier, control.fBarrier);
            help = std::min(help, control.fHelp);
            isAny = true;
        }
    }
    if (isAny) {
        // A combined 0.8 raises the player's boost by 1.25. The lower limit keeps the divisor off
        // zero and caps the gain at five times.
        apControl[0]->fBoost /= std::clamp(Combine(chaseWait, barrier, help), kLeastInvertedBoost, kMostBoost);
    }
}

}  // namespace rk
