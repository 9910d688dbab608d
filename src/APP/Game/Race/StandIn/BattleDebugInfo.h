// Five made-up opponents, so that the battle displays of a race can run without linked cabinets. The versus and
// target races set it up with their race; the battle displays switch it on when no cabinet has joined, step it once a
// frame and take the opponents' names, titles, cars, tuning, gaps and ranks from it. Main thread only.
#pragma once

#include <array>

#include "APP/Game/Race/Phase/RacePhase.h"

class BattleDebugInfo {
public:
    static constexpr int kAdversaryCount = 5;
    static constexpr int kBattleCount = 3;  ///< Adversaries in play: battle numbers 0 to 2.
    static constexpr int kNotInPlay = -1;

    struct Adversary {
        int battleNo = kNotInPlay;
        char name[16] = {};
        int car = 0;  ///< A display car id.
        char title[28] = {};
        int tunePower = 0;
        int tuneHandling = 0;
        float gap = 0.0f;       ///< To the player, in display units; negative ahead of the player.
        int direction = 0;      ///< 1: the gap grows each frame; 0: it shrinks.
        int rank = kNotInPlay;  ///< 0-based place in the field with the player.
        int level = 0;
        int flag = 0;  ///< Read by the battle loading screen.
    };

    /// The one instance, which lives as long as the program.
    static BattleDebugInfo& Get();

    ~BattleDebugInfo();

    /// With every race that may show it: fresh test data and new battle numbers; inactive.
    void Setup();
    /// Once a frame while active.
    void Update();

    const Adversary* FindAdversary(int battleNo) const;
    bool IsHighLevel(int battleNo) const;  ///< Level above 20.
    bool IsFlagged(int battleNo) const;

    /// The test data, with battle numbers drawn at random.
    void FillTestData();
    void AssignBattleNumbers();
    void ChooseDirections();
    void MoveAndRank();
    /// Places the adversaries in play and the player by their gaps; equal gaps keep their record order.
    void Rank();

    int m_niSetupCount = 0;
    int m_niActive = 0;  ///< Set by the battle displays, cleared by Setup.
    RacePhase m_phase;
    int m_niPlayerRank = kNotInPlay;
    std::array<Adversary, kAdversaryCount> m_adversaries{};
};
