// Ghosts by level: the player picks a ghost level on a scale, then an area, then one ghost of the server's summary
// for both; the scale's last entry leads to the areas' crown holders instead. The choice is left in the target data
// with the root id of a choice by level. Locked crown holders are shown but slid over. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Target/TargetCarPictures.h"
#include "APP/Layout/Target/TargetListFetch.h"
#include "APP/Layout/Target/TargetMenuScreen.h"
#include "APP/Layout/Target/TargetSkipList.h"

class MenuLayoutCover;
class TargetGhostCarData;

class MenuLayoutTargetB071b final : public TargetMenuScreen {
public:
    enum EndId : int { kEndNone = 0, kEndGhostList = 1, kEndCrownList = 2, kEndBack = 4 };

    static constexpr int kCrownEntry = 10;  ///< The level scale's entry after level 10.
    static constexpr int kListLength = 10;

    MenuLayoutTargetB071b();
    ~MenuLayoutTargetB071b() override;

    void Create(const MenuCommonParts* parts) override;
    void Start() override { m_bStart = true; }
    bool IsLoading() override;
    bool IsBusy() const override { return m_pictures.IsBusy(); }
    int GetEndId() const override { return m_Endid; }
    int GetBackEndId() const override { return kEndBack; }
    void Remove() override;
    void Draw() override;
    void DrawUpdateText() override;

    int GetSelLevel() const { return m_SelLevel; }
    int GetSelAreaId() const { return m_SelAreaId; }
    int GetListCursor() const { return m_skip.GetCursor(); }
    bool IsInGhostList() const { return m_pStep == &MenuLayoutTargetB071b::ModeGhostList; }
    bool IsInCrownList() const { return m_pStep == &MenuLayoutTargetB071b::ModeCrownList; }
    bool IsInAreaChoice() const { return m_pStep == &MenuLayoutTargetB071b::ModeAreaSel; }
    FlashCommonInOut& GetLevelMovie() { return m_level; }
    FlashCommonInOut& GetAreaMovie() { return m_area; }
    FlashCommonInOut& GetGhostMovie() { return m_ghost; }
    FlashCommonInOut& GetCrownMovie() { return m_crown; }
    FlashCommonInOut& GetTutorialMovie() { return m_tutorial; }

private:
    /// The step comes before the movies, which hold still once the screen has ended.
    void OnStep() override;
    bool AreMoviesUpdated() const override { return !IsEnd(); }

    using Step = void (MenuLayoutTargetB071b::*)();
    /// The steps of the crown holders' cars, one a frame, before their list.
    enum class CrownLoadStep : int { RemoveCars = 0, Pause = 1, Start = 2, Load = 3, Done = 4 };
    using Choice = TargetSkipList::Choice;

    void SetStep(Step step);
    void ModeLoadWait();
    void ModeTutorial();
    void ModeLevelSel();
    void ModeAreaSel();
    void ModeGhostFetch();
    void ModeGhostList();
    void ModeCrownCarLoad();
    void ModeCrownList();
    void ModeEnd();

    void SelectEnd(FlashCommonInOut& movie, target_screen::Leave kind);
    void SetGhostListData();
    void SetListCars(FlashCommonInOut& movie, const TargetGhostCarData& list);
    void SelectGhost();

    TargetGhostCarData* GhostSummary() const;
    TargetGhostCarData* CrownList() const;
    void PrepareCover(int title) const;

    Step m_pStep = nullptr;
    int m_niTutorialSkip = 0;  ///< Create adds one when the tutorial has been seen; 0 shows it.
    int m_niSubState = 0;
    FlashCommonInOut m_level;
    FlashCommonInOut m_tutorial;
    FlashCommonInOut m_area;
    FlashCommonInOut m_ghost;
    FlashCommonInOut m_crown;
    bool m_bAreaBack = false;
    bool m_bAreaTimeUp = false;
    TargetSkipList m_skip;  ///< The cursor of both lists.
    int m_Endid = kEndNone;
    bool m_bStart = false;
    TargetCarPictures m_pictures;
    int m_SelLevel = 0;    ///< 0 to 9 the ghost levels 1 to 10, 10 the crown holders.
    int m_SelAreaId = -1;  ///< Area + 1.
    int m_SelCoursePos = 0;
    bool m_bRestore = false;
    TargetListFetch m_fetch;
};
