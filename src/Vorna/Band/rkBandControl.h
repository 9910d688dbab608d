// The rubber band at work: one controller in every racing car, and the group that measures the gaps between them.
#pragma once

#include <array>
#include <span>

#include "Vorna/Band/rkBandParam.h"

namespace rk {

/// Swings one behaviour between its wait rule and its chase rule.
class CBandSwitching {
public:
    enum class EState { Chasing, ChaseToWait, Waiting, WaitToChase };

    void Init(const SBandBehavior* behavior);
    void Reset();
    void Drive(float gap);
    void Print() const;

    EState eState = EState::Waiting;
    float fRateofChase = 0.0f;  ///< The weight of the chase rule, 0..1.

private:
    void Enter(EState state);

    const SBandBehavior* pData = nullptr;
    float fTime = 0.0f;  ///< Seconds in the current state.
};

enum class EBandKind {
    Cpu,       ///< A CPU rival.
    Player,    ///< A car that somebody drives or drove; the first of these sets the race's progress.
    Inverted,  ///< A car that cannot be boosted itself: the player gets the inverse of its boost.
};

/// One car's band. The owner writes fProgress every frame and applies fBoost to its motion.
class CBandControl {
public:
    void Init(const SBandParam* param, EBandKind kind);  ///< The set must outlive the controller.
    void Reset();
    /// One gap for each behaviour in use; a behaviour without a gap of its own takes the last one.
    void Drive(std::span<const float> gaps, float progress);

    const SBandParam* pParam = nullptr;
    EBandKind nKind = EBandKind::Cpu;
    float fChaseWait = 1.0f;
    float fBarrier = 1.0f;
    float fHelp = 1.0f;
    float fBoost = 1.0f;
    int nRank = 0;           ///< Place in the last sort, 0 for the leader.
    float fProgress = 0.0f;  ///< mm along the race.

private:
    void DriveRules(std::span<const float> gaps);

    std::array<CBandSwitching, kMaxBandBehaviors> m_aSwitch;
    float fTime = 0.0f;
};

/// The controllers of one race. The player's is registered first.
class CBandGroup {
public:
    static constexpr int kCapacity = 4;

    void Create(float start, float goal, int capacity = kCapacity);
    void Release();
    void Regist(CBandControl& control);  ///< Ignored when the group is full.
    void Drive();

    float fStart = 0.0f;  ///< mm.
    float fGoal = 0.0f;   ///< mm.

private:
    float RankAndGetProgress();
    void InvertOntoPlayer();

    std::array<CBandControl*, kCapacity> apControl{};
    std::array<CBandControl*, kCapacity> apSorted{};
    int nCapacity = 0;
    int nNum = 0;
};

}  // namespace rk
