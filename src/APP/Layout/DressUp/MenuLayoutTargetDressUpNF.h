// The number-plate frame screen after a race of the ghost challenge: the frame that the player's progress has earned
// is announced, chosen from the frames' list with a preview on the player's car (menu car 2), fitted and written into
// race slot 0. Built like the dress-up screen, for a single part. Main thread only.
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

struct MenuCommonParts;
class MenuLayoutCover;

namespace Mode {
class MenuCarUtilEx;
}
namespace Sys::Device {
class GameInput;
}

class MenuLayoutTargetDressUpNF {
public:
    MenuLayoutTargetDressUpNF();
    ~MenuLayoutTargetDressUpNF();
    MenuLayoutTargetDressUpNF(const MenuLayoutTargetDressUpNF&) = delete;
    MenuLayoutTargetDressUpNF& operator=(const MenuLayoutTargetDressUpNF&) = delete;

    void Create(const MenuCommonParts* parts);
    void SetCarUtil(Mode::MenuCarUtilEx* work) { m_pCarUtil = work; }
    bool IsLoading();
    void Start() { m_bStart = true; }
    bool IsFinished() const { return m_bEnd; }
    void Update();
    void Draw();
    void DrawUpdateText();
    void Remove();

    enum Movie { kWhiteOut, kTitle, kGetParts, kSetParts, kCar0, kCar1, kHeader, kList, kMovieCount };
    FlashCommonInOut& GetMovie(Movie movie) { return m_movies[movie]; }
    /// The frame earned, 1 to 15; 0 shows frame 0 of the first group.
    int GetFrame() const { return m_niPartNum; }
    int GetSelection() const { return m_niSelection; }
    bool IsChanged() const { return m_bChanged; }
    bool IsSelecting() const { return m_pStep == &MenuLayoutTargetDressUpNF::ModeSelect; }
    bool IsGettingParts() const { return m_pStep == &MenuLayoutTargetDressUpNF::ModeGetParts; }
    bool IsSettingParts() const { return m_pStep == &MenuLayoutTargetDressUpNF::ModeSetParts; }
    int GetSubState() const { return m_niSubState; }

    /// The group and number of a frame 1 to 15 (0 gives group 16, number 0).
    static void SplitFrame(int frame, int& group, int& number);

private:
    using Step = void (MenuLayoutTargetDressUpNF::*)();

    void ModeInit();
    void ModeGetParts();
    void ModeSelect();
    void ModeSetParts();
    void ModeEnd();
    void ChangeStep(Step step, int subState = 0);

    void SetupSelect();
    void SetListColors();
    void UpdatePreview();
    void SetSetPartsWindow();
    void SetGetPartsVariables();
    void EnterGetParts();
    void SetCarPictures();
    void Commit();
    void SetStartCam();
    void MoveCam();
    void SetEndCam();
    int GetRender() const;
    int GetVisualModel() const;
    MenuLayoutCover* Cover() const;
    void SetInt(Movie movie, const char* name, int value);
    int GetInt(Movie movie, const char* name) const;

    Step m_pStep = &MenuLayoutTargetDressUpNF::ModeInit;
    int m_niSubState = 0;
    int m_niCounter = 0;
    bool m_bEnd = false;
    bool m_bStart = false;
    bool m_bCreated = false;

    int m_niRemaining = 0;  ///< Counted, as the dress-up screen does.
    int m_niLastRow = 0;
    int m_niIconCode = kDressUpPlate1;
    int m_niPartNum = 0;
    int m_niItemsMax = 15;
    int m_niColorNum = 0;

    std::array<FlashCommonInOut, kMovieCount> m_movies;
    dressup::DressUpCamera m_camera;
    dressup::FittingMotion m_fitting;
    LayoutTimerObject m_timer;
    const MenuCommonParts* m_pParts = nullptr;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    Mode::MenuCarUtilEx* m_pCarUtil = nullptr;

    DressUpRecord m_DressCur;
    DressUpRecord m_DressPreview;
    DressUpRecord m_DressChosen;
    int m_niSelPos = 0;
    int m_niSelection = 0;
    bool m_bChanged = true;
};
