// The dress-up screen after a target battle: every part that the battle added is announced, chosen from the list of
// its kind with a live preview on the player's car (menu car 2), fitted with a camera flight, and written into race
// slot 0, one after the other. The battle's result sub-mode creates it once, steps it once a frame and removes it.
// Main thread only.
//
//     Create(parts); SetCarUtil(work);  ... Update() each frame until !IsLoading() ...
//     Start();  ... Update() and Draw() until IsFinished() ...  Remove();
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/DressUp/DressUpPartScreen.h"
#include "APP/Layout/DressUp/DressUpRules.h"

class MenuLayoutTargetDressUp : public DressUpPartScreen {
public:
    static constexpr int kListSlots = 11;
    static constexpr int kAeroWorks = 6;

    MenuLayoutTargetDressUp();
    ~MenuLayoutTargetDressUp() override;

    void Create(const MenuCommonParts* parts);
    bool IsLoading() override;

    // What the screen shows and has chosen, for its movies' and the sub-mode's tests.
    FlashCommonInOut& GetMovie(Movie movie) { return m_movies[movie]; }
    FlashCommonInOut& GetList(int slot) { return m_lists[slot]; }
    /// The list movie of the current part; null before the first list.
    FlashCommonInOut* GetCurrentList() const { return m_pList; }
    int GetListOffset() const { return m_niListOffset; }
    int GetCurrentRow() const { return m_LastRow + 1; }
    int GetColorCount() const { return m_ColorNum; }
    bool IsSelecting() const { return m_pStep == &MenuLayoutTargetDressUp::ModeSelect; }
    bool IsGettingParts() const { return m_pStep == &MenuLayoutTargetDressUp::ModeGetParts; }
    bool IsSettingParts() const { return m_pStep == &MenuLayoutTargetDressUp::ModeSetParts; }

private:
    using Step = void (MenuLayoutTargetDressUp::*)();

    void ModeInit();
    void ModeGetParts();
    void ModeSelect();
    void ModeSetParts();
    void ModeEnd();
    /// At the step's first sub-state.
    void ChangeStep(Step step);
    /// After the movies and the lists: the countdown, then the current step.
    void OnUpdate() override;

    /// The part now shown.
    DressUpPartsInfo CurrentPart() const;
    int CurrentKind() const { return CurrentPart().type; }

    /// The name of a row of the tuning table; the empty text for the sentinel, the frames and a name that is missing.
    const char* GetPartName(int row, int variant) const;
    void SetItemsMax();
    void SetPartsIcon();
    void SetGetPartsVariables();
    void SetupSelect();
    void SetListColors();
    void CursorToSelection();
    void UpdatePreview();
    /// The list and offset of the kind, before a preview.
    void BeginPreview();
    /// Shows the previewed part's name and dresses menu car 2 with it.
    void ShowPreview(const char* name);
    /// Aero, bonnet, mirror and trunk: one field, whose value now is `current`.
    void PreviewPart(int current);
    void PreviewAero();
    void PreviewWheel();
    void PreviewBonnet();
    void PreviewWing();
    void PreviewMirror();
    void PreviewTrunk();
    void PreviewSticker();
    void PreviewNeon();
    void PreviewPlate();
    void CheckWingStatus();
    void SetSetPartsWindow();
    void SetWorksSelect();
    void RefreshList();
    void SetGetPartsStickerName();
    void EnterGetParts();
    void SetAeroPictures();
    void UpdateAeroWorks();
    void SetupAeroWorks();

    void SetStartCam() override;
    void MoveCam() override;
    void SetEndCam() override;
    void DrawList() override;

    void SetCover(int headerType, int subInfo, int footerKeys, int title);

    Step m_pStep = &MenuLayoutTargetDressUp::ModeInit;

    std::array<FlashCommonInOut, kListSlots> m_lists;
    std::array<bool, kListSlots> m_listCreated{};
    FlashCommonInOut* m_pList = nullptr;
    int m_niCamSlot = 0;

    std::array<std::unique_ptr<Mode::MenuCarUtilEx>, kAeroWorks> m_aeroWorks;
    bool m_bAeroWorksSet = false;

    int m_niListOffset = dressup::kListOffset;
};
