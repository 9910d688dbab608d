// The challenge map: fifty courses in ten blocks. The player picks a block (skipped while one is in progress), a map
// of it, then a ghost of that course by level; the choice goes back as the challenge record of the play state, the
// root id of a challenge and the selected entry of the ghost summary. Cleared blocks and maps are walked past.
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Target/TargetCarPictures.h"
#include "APP/Layout/Target/TargetListFetch.h"
#include "APP/Layout/Target/TargetMenuScreen.h"
#include "APP/Layout/Target/TargetScreenParts.h"

class MenuLayoutCover;

class MenuLayoutTargetB071a final : public TargetMenuScreen {
public:
    static constexpr int kBlockCount = 10;
    static constexpr int kCourseCount = 50;
    static constexpr int kMapSlots = 8;
    static constexpr int kWindowSlots = 9;
    static constexpr int kMaxClearedTotal = 999999;

    enum Status : int { kUntouched = 0, kInProgress = 1, kCleared = 2 };
    enum EndId : int { kEndChosen = 0, kEndTimeUp = 3, kEndBack = 4 };

    static constexpr std::array<int, kBlockCount> kMapsPerBlock = {1, 6, 4, 6, 4, 6, 6, 5, 4, 8};
    static constexpr std::array<std::array<int, kMapSlots>, kBlockCount> kCourses = {{
        {0},
        {1, 2, 3, 4, 5, 6},
        {7, 8, 9, 10},
        {11, 12, 47, 48, 13, 49},
        {14, 15, 16, 17},
        {18, 19, 20, 21, 22, 23},
        {24, 25, 26, 27, 28, 29},
        {30, 31, 32, 33, 34},
        {35, 36, 37, 38},
        {39, 40, 41, 42, 43, 44, 45, 46},
    }};
    /// How many region ids, from 1 on, each block holds.
    static constexpr std::array<int, kBlockCount> kRegionsPerBlock = {1, 6, 4, 3, 4, 6, 6, 5, 4, 8};

    MenuLayoutTargetB071a();
    ~MenuLayoutTargetB071a() override;

    void Create(const MenuCommonParts* parts) override;
    void Start() override { m_bActive = true; }
    /// Only while set running and not ended: the step, then the movies.
    void Update() override;
    bool IsLoading() override;
    bool IsCreated() const;
    bool IsBusy() const override { return m_pictures.IsBusy(); }
    int GetEndId() const override { return m_Endid; }
    int GetBackEndId() const override { return kEndBack; }
    void Remove() override;
    void Draw() override;
    void DrawUpdateText() override;

    // The choice's rules, also for tests.
    /// The block to start on: the region's block in the Japanese locale, then the nearest one not cleared.
    int DefaultBlock(int regionId) const;
    /// The region's own course when it is not cleared, else the first map not cleared.
    int DefaultMap(int regionId) const;
    /// The challenge's query code of a course; it also marks course 48 in the target data.
    static int QueryCode(int course);
    /// The six places of the cleared total as full-width digits, without leading zeros.
    static std::string FullWidthNumber(int number);

    int GetBlock() const { return m_niBlock; }
    int GetMap() const { return m_niMap; }
    int GetGhostCursor() const { return m_niGhost; }
    bool IsBlockInProgress() const { return m_bBlockInProgress; }
    int GetClearedTotal() const { return m_niClearedTotal; }
    int GetColourIndex() const { return m_niColour; }
    FlashCommonInOut& GetBlockMovie() { return m_block; }
    FlashCommonInOut& GetMapMovie() { return m_map; }
    FlashCommonInOut& GetGhostMovie() { return m_ghost; }

private:
    using Step = void (MenuLayoutTargetB071a::*)();

    /// What a walk through a list ended in this frame.
    enum class Walked { Nothing, Decide, TimeUp, Back };
    /// The steps of the block and map choices: the movie comes in, the walk, and the way out by what ended it.
    enum class WalkStep : int { Prepare = 0, WaitIn = 1, Walk = 2, LeaveTimeUp = 3, LeaveDecided = 4, LeaveBack = 5 };

    void OnStep() override;
    void SetStep(Step step);
    void ModeLoadWait();
    void ModeTutorial();
    /// The walk of the block and map choices, then, once the movie is out, the defaults on time-up, `decided` on
    /// decide and `back` on back.
    void WalkAndLeave(FlashCommonInOut& movie, Step decided, Step back);
    /// The movie comes in, and the cover with `title` and the time left.
    void BringIn(FlashCommonInOut& movie, int title);
    /// True once the movie has come in; the countdown, held while its list loaded, goes on from then.
    bool IsInAndCounting(FlashCommonInOut& movie);
    void BackFromBlocks();
    void BackFromMaps();
    void ModeBlockSel();
    void ModeMapSel();
    void ModeGhostFetch();
    void ModeGhostList();
    void ModeEnd();

    void EvaluateBlocks();
    void CountCleared();
    void FillMapStatus();
    void CommitDefaults();
    void Decide();
    void FillGhostList();

    // The block and map lists, which skip what is cleared.
    int ItemCount(const FlashCommonInOut& movie) const;
    int ItemStatus(const FlashCommonInOut& movie, int item) const;
    int& Cursor(const FlashCommonInOut& movie);
    void WriteCompletion(FlashCommonInOut& movie);
    void WriteArrows(FlashCommonInOut& movie);
    Walked Walk(FlashCommonInOut& movie);
    void WriteColour(FlashCommonInOut& movie) const;

    int RegionId() const;
    bool IsDecide() const;
    bool IsBack() const;

    Step m_pStep = nullptr;
    int m_niSubState = 0;
    bool m_bActive = false;
    bool m_bTutorial = false;
    int m_Endid = kEndChosen;

    FlashCommonInOut m_block;
    FlashCommonInOut m_map;
    FlashCommonInOut m_ghost;
    FlashCommonInOut m_tutorial;

    int m_niBlock = -1;
    int m_niMap = -1;
    int m_niGhost = -1;  ///< From 1: the ghost level.
    int m_niOwnLevel = 1;
    std::array<int, kBlockCount> m_blockStatus{};
    std::array<int, kMapSlots> m_mapStatus{};
    int m_niClearedBlocks = 0;
    bool m_bBlockInProgress = false;
    int m_niClearedTotal = 0;
    int m_niColour = 0;

    int m_niDirection = 0;  ///< Of the walk under way: -1, 0 or +1.
    int m_niLeftSteps = 0;
    int m_niRightSteps = 0;
    bool m_bDecideNoted = false;
    bool m_bBackNoted = false;

    TargetCarPictures m_pictures;
    std::string m_text;
    TargetListFetch m_fetch;
};
