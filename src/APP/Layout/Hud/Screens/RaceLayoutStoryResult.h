// The result of a story race that ended at the goal: win or lose with the clear time, the distance won or lost by, the
// run of wins, and the tune-up gauge filling with this race's points. When it has finished it writes the story record
// and the tune-up result. The story console owns it. Main thread only.
//
// Tune-up points: 120 make a level. How many a race earns depends on the episode's kind (basic 0 to 19, practice 20 to
// 49, the last 50 to 59), the player's level, whether the episode was cleared before, and the result.
#pragma once

#include <array>

#include "APP/Game/Race/Phase/RacePhase.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Hud/Screens/HudMovie.h"
#include "APP/Layout/Hud/Screens/ResultGaugeSound.h"
#include "Vorna/Interface/rkRecords.h"

class RaceLayoutStoryResult final : public RaceResultScreen {
public:
    static constexpr int kPointMax = 120;      ///< Tune-up points in a level.
    static constexpr int kCharacterCar = 109;  ///< The car of the first episode's character.

    RaceLayoutStoryResult();
    ~RaceLayoutStoryResult() override;

    void Create() override;

    /// `startAllowed` lets the result show once the goal is crossed; `endAllowed` lets the records be written.
    void Update(bool startAllowed, bool endAllowed);
    void Draw() override;

    bool IsOutFinished() const;  ///< The exit has played: the console moves on.
    bool IsFinished6() const;    ///< The records are written.

    // The rules, on the play state's records. Each of the three kinds answers for an episode index.
    static bool IsBasicTuneEpisode(int episode);
    static bool IsPracticeTuneEpisode(int episode);
    static bool IsHellTuneEpisode(int episode);
    static float GetAddBasicTuneRate(int episode, int level, bool won);
    static float GetAddPracticeTuneRate(int episode, int level, bool won);
    static float GetAddHellTuneRate(int episode, int level, bool won);

    /// The points after this race, into m_nPointAfter; the play state is not changed.
    void AddTuneUpPoint();
    /// Turns whole levels of m_nPointAfter into tune-up levels, and keeps the rest as points.
    void ResetTuneUpPoint();
    /// Plays, clears, losses, runs of wins and the character win.
    void SetStoryRecord();
    bool IsWinCharaceter(int episode, int carId) const;
    bool CheckWinCharaceter() const;

    /// What the race left, as Update takes it from the race library once the race has a result.
    void SetPlayResult(const rk::SPlayResult& result, const std::array<float, 4>& remainDistance);
    int GetPointAfter() const { return m_nPointAfter; }

private:
    void ShowResult();
    void WriteResultValues();
    void TakeRemainDistance();
    void TakePointBefore();
    bool IsWon() const { return m_PlayResult.nRank == 0; }

    rk::SPlayResult m_PlayResult;
    RacePhase m_Phase;
    int m_nPointBefore = -1;
    int m_nLevelBefore = -1;
    int m_nPointAfter = 0;
    ResultGaugeSound m_nGaugeSE;
    std::array<float, 4> m_fRemainDistance{};  ///< To the goal: the player, then rivals 1 to 3.
    bool m_bRemainDistanceValid = false;
};
