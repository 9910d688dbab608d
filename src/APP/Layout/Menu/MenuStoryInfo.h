// The story mode's working record in the drive menu, and the story and tuning queries that the story screens share.
// It holds what the player chooses before a story race (episode, time of day, music) and the tuning step just taken
// after one, and turns the choices into the play state's story race. One record lives for one story sub-menu: its
// init calls Initialize, its term Finalize. Every other call creates the record when there is none. Main thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Game/PlayState/Tables/TableRows.h"

class MenuStoryInfo {
public:
    static constexpr int kStoriesPerDivision = 4;
    static constexpr int kEpisodesPerStory = 5;
    static constexpr int kLastEpisode = 59;
    static constexpr int kMaxTuning = 32;
    static constexpr int kNoChoice = -1;

    // A row of a tuning step table, word by word; -1 in a text or picture word is none.
    enum TuneWord : int {
        kWordStepName = 0,
        kWordFirstItem = 1,  ///< Five item texts.
        kWordFirstPart = 6,  ///< Three part texts.
        kWordFrame = 9,      ///< Of the tuning movie.
        kWordPicture = 10,   ///< In the parts picture pack.
        kWordHeaderText = 11,
        kWordNewCar = 12,  ///< For the changing cars only.
        kWordIcon = 13,    ///< 0 to 7; 7 goes by the drive type.
        kTuneWords = 14,
    };
    static constexpr int kItemLines = 5;
    static constexpr int kPartLines = 3;

    // Rows: power steps 1 to 10, handling steps 1 to 10, the totals 21 to 32, two warnings, two first steps.
    static constexpr int kFirstHandlingRow = 10;
    static constexpr int kFirstHighRow = 20;
    static constexpr int kPowerAlertRow = 32;
    static constexpr int kHandlingAlertRow = 33;
    static constexpr int kFlaggedFirstStepRow = 34;
    static constexpr int kCar50FirstStepRow = 35;
    static constexpr int kTuneRows = 36;

    using TuneRow = std::array<int, kTuneWords>;

    /// The record; the story sub-menus create and destroy it.
    struct Record {
        virtual ~Record() = default;

        int m_nEpisode = kNoChoice;  ///< Episode index 0 to 59.
        int m_nTime = kNoChoice;     ///< 0 day, 1 night.
        int m_nBgm = kNoChoice;      ///< A music id, or kBgmRandom.
        int m_nTuneRow = kNoChoice;  ///< Of the step just taken.
        int m_bPowerUp = 0;          ///< 1 when that step raised power.
        int m_nPowerBefore = 0;
        int m_nHandleBefore = 0;
    };

    MenuStoryInfo() = delete;

    static void Initialize();  ///< Also brings the lock bits up to date.
    static void Finalize();
    static Record& Get();

    // Progress; an episode counts by its position in the division.
    static bool IsEpisodeLocked(int episode);
    static bool IsStoryLocked(int story);
    static bool IsEpisodeCleared(int episode);
    static int GetFirstPlayableEpisode(int story);  ///< 0 to 4.
    static int GetClearedEpisodeNum(int story);     ///< Cleared in a row from its first one.
    static int GetCurrentStory();                   ///< 0 to 3, or 4 with the division cleared.
    static int GetDivision();
    static bool HasTuneUp();
    static bool IsFullTune();
    static int GetTuneComplete();      ///< The total when it is 20, 30 or 32, else -1.
    static int GetNextTuneComplete();  ///< 20, 30 or 32.

    // The episode table; an index outside it reads its first entry.
    static unsigned GetEpisodeFinishFlags(int episode);
    static int GetEpisodeRampID(int episode);
    static Mode::StageEntry GetEpisodeStageEntry(int episode);

    // Choices.
    static int SetEpisode(int story, int episode);  ///< Answers the episode index.
    static void SetTime(int time) { Get().m_nTime = time; }
    static void SetBgm(int id) { Get().m_nBgm = id; }
    static void NextBgm();  ///< Steps the play state's music and plays its preview.
    static int GetUserBgmNumber();
    /// The pair of story music of the user's music number, pair 0 above 5.
    static Mode::BgmPair GetEpisodeBgm(int episode);

    static void ApplyStoryConfig();
    static void ApplyBgm();

    // Tuning; both remember the level before the step.
    static bool TunePowerUp(bool newLevel);
    static bool TuneHandleUp(bool newLevel);
    static void RecalcHorsePower();
    static void SetCarID(int carId, int aero, bool tire);

    // The player's current car.
    static int GetCarDriveType();
    static bool IsFirstStepSpecial();
    static bool IsSpecialCar();
    static bool IsChangingCar();
    static bool IsFirstStepSpecial(int carId);
    static bool IsSpecialCar(int carId);
    static bool IsChangingCar(int carId);
    static const TuneRow& GetTuneRow(int row);  ///< Of the table of the car's kind; row 0 outside 0 to 35.
    static std::string GetTuneStepName(int row);
    static std::string GetTuneItemText(int row, int line);
    static std::string GetTunePartText(int row, int line);

    // The awards for the last episode.
    static int GetFinalClearAward();   ///< 0 to 3, or -1.
    static int GetNoLossClearAward();  ///< 0 or 1, or -1.
    static void CommitAwards();
    static void AdvanceDivision();

    // The tables, by kind, for the tests and the developers' views.
    enum TableKind : int { kChangingCars, kSpecialCars, kOtherCars };
    static const TuneRow& GetTableRow(int kind, int row);
    static int GetStepNameMessage(int index);
    static int GetItemMessage(int kind, int index);
    static int GetPartMessage(int kind, int index);
};
