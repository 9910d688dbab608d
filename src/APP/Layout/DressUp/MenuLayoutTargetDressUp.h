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

#include "APP/Game/Car/Tables/DressUp.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/DressUp/DressUpCamera.h"
#include "APP/Layout/DressUp/DressUpRules.h"

struct MenuCommonParts;
class MenuLayoutCover;

namespace Mode {
class MenuCarUtilEx;
}
namespace Sys::Device {
class GameInput;
}

class MenuLayoutTargetDressUp {
public:
    static constexpr int kListSlots = 11;
    static constexpr int kAeroWorks = 6;
    static constexpr int kTextureBank = 95;  ///< Of every dress-up movie.

    MenuLayoutTargetDressUp();
    ~MenuLayoutTargetDressUp();
    MenuLayoutTargetDressUp(const MenuLayoutTargetDressUp&) = delete;
    MenuLayoutTargetDressUp& operator=(const MenuLayoutTargetDressUp&) = delete;

    void Create(const MenuCommonParts* parts);
    void SetCarUtil(Mode::MenuCarUtilEx* work) { m_pCarUtil = work; }
    bool IsLoading();
    void Start() { m_bStart = true; }
    bool IsFinished() const { return m_bEnd; }
    /// Once a frame.
    void Update();
    void Draw();
    /// Has the movies' new texts printed; once a frame.
    void DrawUpdateText();
    void Remove();

    // What the screen shows and has chosen, for its movies' and the sub-mode's tests.
    enum Movie { kWhiteOut, kTitle, kGetParts, kSetParts, kCar0, kCar1, kHeader, kMovieCount };
    FlashCommonInOut& GetMovie(Movie movie) { return m_movies[movie]; }
    FlashCommonInOut& GetList(int slot) { return m_lists[slot]; }
    /// The list movie of the current part; null before the first list.
    FlashCommonInOut* GetCurrentList() const { return m_pList; }
    int GetSelection() const { return m_niSelection; }
    int GetListOffset() const { return m_niListOffset; }
    bool IsChanged() const { return m_bChanged; }
    int GetCurrentRow() const { return m_niLastRow + 1; }
    int GetColorCount() const { return m_niColorNum; }
    bool IsSelecting() const { return m_pStep == &MenuLayoutTargetDressUp::ModeSelect; }
    bool IsGettingParts() const { return m_pStep == &MenuLayoutTargetDressUp::ModeGetParts; }
    bool IsSettingParts() const { return m_pStep == &MenuLayoutTargetDressUp::ModeSetParts; }
    const LayoutTimerObject& GetTimer() const { return m_timer; }
    int GetSubState() const { return m_niSubState; }

private:
    using Step = void (MenuLayoutTargetDressUp::*)();

    void ModeInit();
    void ModeGetParts();
    void ModeSelect();
    void ModeSetParts();
    void ModeEnd();
    void ChangeStep(Step step, int subState = 0);

    /// The part now shown.
    DressUpPartsInfo CurrentPart() const;
    int CurrentKind() const { return CurrentPart().type; }

    void SetItemsMax();
    void SetPartsIcon();
    void SetGetPartsVariables();
    void SetupSelect();
    void SetListColors();
    void CursorToSelection();
    void UpdatePreview();
    void CheckWingStatus();
    void SetSetPartsWindow();
    void SetWorksSelect();
    void RefreshList();
    void SetGetPartsStickerName();
    void EnterGetParts();
    void SetCarPictures();
    void UpdateAeroWorks();
    void SetupAeroWorks();
    void Commit();

    void SetStartCam();
    void MoveCam();
    void SetEndCam();
    int GetRender() const;
    int GetVisualModel() const;

    void SetCover(int headerType, int subInfo, int footerKeys, int title);
    MenuLayoutCover* Cover() const;
    void SetInt(FlashCommonInOut* movie, const char* name, int value);
    int GetInt(const FlashCommonInOut* movie, const char* name) const;

    Step m_pStep = &MenuLayoutTargetDressUp::ModeInit;
    int m_niSubState = 0;
    int m_niCounter = 0;
    bool m_bEnd = false;
    bool m_bStart = false;
    bool m_bCreated = false;

    int m_niRemaining = 0;  ///< Parts still to show.
    int m_niLastRow = 0;    ///< The row shown last; the current part is the next.
    int m_niIconCode = 0;
    int m_niPartNum = 0;  ///< Within its kind; the list number for stickers.
    int m_niItemsMax = 0;
    int m_niColorNum = 0;

    std::array<FlashCommonInOut, kMovieCount> m_movies;
    std::array<FlashCommonInOut, kListSlots> m_lists;
    std::array<bool, kListSlots> m_listCreated{};
    FlashCommonInOut* m_pList = nullptr;

    dressup::DressUpCamera m_camera;
    int m_niCamSlot = 0;
    dressup::FittingMotion m_fitting;

    LayoutTimerObject m_timer;
    const MenuCommonParts* m_pParts = nullptr;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    Mode::MenuCarUtilEx* m_pCarUtil = nullptr;
    std::array<std::unique_ptr<Mode::MenuCarUtilEx>, kAeroWorks> m_aeroWorks;
    bool m_bAeroWorksSet = false;

    DressUpRecord m_DressCur;      ///< The car before the current part.
    DressUpRecord m_DressPreview;  ///< With the gained part in its standard form.
    DressUpRecord m_DressChosen;   ///< As the player left the list.

    int m_niSelPos = 0;  ///< The list cursor as last read, 1-based.
    int m_niSelection = 0;
    int m_niListOffset = dressup::kListOffset;
    bool m_bChanged = true;
};
