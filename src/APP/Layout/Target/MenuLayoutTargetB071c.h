// Revenges and history: the player races one of the cars that beat the player's car (a revenge), or picks an
// opponent of an earlier ghost battle and then the area of that opponent's ghost on an area map. Time-up on the
// history list races a ghost of the opponent under the cursor drawn at random. The choice is left in the target data
// with the root id of a revenge or of the history. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Target/TargetAreaMap.h"
#include "APP/Layout/Target/TargetCarPictures.h"
#include "APP/Layout/Target/TargetListFetch.h"
#include "APP/Layout/Target/TargetMenuScreen.h"
#include "APP/Layout/Target/TargetSkipList.h"

class MenuLayoutCover;
class TargetGhostCarData;

class MenuLayoutTargetB071c final : public TargetMenuScreen {
public:
    enum EndId : int { kEndNone = 0, kEndList = 1, kEndTimeUp = 3, kEndBack = 4 };
    enum MenuItem : int { kItemRevenges = 0, kItemHistory = 1 };

    static constexpr int kListLength = 10;
    static constexpr int kAreas = TargetAreaMap::kAreas;

    MenuLayoutTargetB071c();
    ~MenuLayoutTargetB071c() override;

    void Create(const MenuCommonParts* parts) override;
    void Start() override { m_bStart = true; }
    bool IsLoading() override;
    bool IsBusy() const override { return m_pictures.IsBusy(); }
    int GetEndId() const override { return m_Endid; }
    int GetBackEndId() const override { return kEndBack; }
    void Remove() override;
    void Draw() override;
    void DrawUpdateText() override;

    int GetMenuCursor() const { return m_niMenuCursor; }
    int GetRevengeCursor() const { return m_skip.GetCursor(); }
    int GetHistoryCursor() const { return m_niHistoryCursor; }
    int GetAreaMapCursor() const { return m_niAreaMapCursor; }
    int GetSelCourseId() const { return m_SelCourseId; }
    int GetGhostListRandomId() const { return m_GhostListRandomId; }
    bool IsInMenu() const { return m_pStep == &MenuLayoutTargetB071c::ModeMenu; }
    bool IsInRevengeList() const { return m_pStep == &MenuLayoutTargetB071c::ModeRevengeList; }
    bool IsInHistoryList() const { return m_pStep == &MenuLayoutTargetB071c::ModeHistoryList; }
    bool IsInAreaMap() const { return m_pStep == &MenuLayoutTargetB071c::ModeAreaMap; }
    FlashCommonInOut& GetMenuMovie() { return m_menu; }
    FlashCommonInOut& GetTutorialMovie() { return m_tutorial; }
    FlashCommonInOut& GetRevengeMovie() { return m_revenge; }
    FlashCommonInOut& GetHistoryMovie() { return m_history; }
    FlashCommonInOut& GetAreaMapMovie() { return m_areaMap; }

    /// Whether a random ghost of the history may stand on the area, by the capped content level.
    static bool IsRandomAreaRefused(int area, int contentLevel);

private:
    /// The step comes before the movies, which hold still once the screen has ended.
    void OnStep() override;
    bool AreMoviesUpdated() const override { return !IsEnd(); }

    using Step = void (MenuLayoutTargetB071c::*)();

    /// The steps of the ghost list that a history entry asks for, under the network wait.
    enum class GhostListStep : int { ShowWait = 0, WaitShown = 1, WaitList = 2, Draw = 3, WaitHidden = 4 };

    void SetStep(Step step);
    void ModeLoadWait();
    void ModeTutorial();
    void ModeMenu();
    void ModeRevengeFetch();
    void ModeHistoryFetch();
    void ModeRevengeList();
    void ModeHistoryList();
    void Mode4_0_1();
    void ModeAreaMap();
    void ModeEnd();

    /// The revenges' and the history's request with the network wait; `history` chooses which.
    void Fetch(bool history);
    void WriteMenuItems();
    void SetRevengeListData();
    void SetHistoryListData();
    void SetListData(FlashCommonInOut& movie, const TargetGhostCarData& list, int cursor, bool logRegion);
    void DrawRandomGhost();
    void LeaveList(FlashCommonInOut& movie, target_screen::Leave kind);

    TargetGhostCarData* Revenges() const;
    TargetGhostCarData* History() const;
    void PrepareCover(int title) const;

    Step m_pStep = nullptr;
    int m_niTutorialSkip = 0;  ///< Create adds one when the tutorial has been seen; 0 shows it.
    int m_niCounter = 0;
    int m_niSubState = 0;
    FlashCommonInOut m_menu;
    FlashCommonInOut m_tutorial;
    FlashCommonInOut m_revenge;
    FlashCommonInOut m_history;
    FlashCommonInOut m_areaMap;
    TargetCarPictures m_pictures;
    int m_Endid = kEndNone;
    TargetSkipList m_skip;  ///< The revenge list's cursor, from 1.
    int m_niHistoryCursor = 1;
    int m_niAreaMapCursor = 1;
    int m_niMenuCursor = kItemRevenges;
    bool m_bStart = false;
    int m_SelCourseId = 0;  ///< The ghost-list entry of the area under the map's cursor.
    int m_GhostListRandomId = 0;
    TargetAreaMap m_map;  ///< The area map's cursor.
    TargetListFetch m_fetch;
};
