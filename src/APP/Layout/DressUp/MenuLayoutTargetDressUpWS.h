// The challenge result screen after a race of the ghost challenge: the block's maps with the race's progress, the
// cleared block and the completed cycle; after a completed cycle it gives that cycle's whole-challenge sticker, chosen
// like a dress-up part with a preview on the player's car (menu car 2). Main thread only.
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

class MenuLayoutTargetDressUpWS {
public:
    MenuLayoutTargetDressUpWS();
    ~MenuLayoutTargetDressUpWS();
    MenuLayoutTargetDressUpWS(const MenuLayoutTargetDressUpWS&) = delete;
    MenuLayoutTargetDressUpWS& operator=(const MenuLayoutTargetDressUpWS&) = delete;

    void Create(const MenuCommonParts* parts);
    void SetCarUtil(Mode::MenuCarUtilEx* work) { m_pCarUtil = work; }
    bool IsLoading();
    void Start() { m_bStart = true; }
    bool IsFinished() const { return m_bEnd; }
    void Update();
    void Draw();
    void DrawUpdateText();
    void Remove();

    enum Movie {
        kWhiteOut,
        kTitle,
        kGetParts,
        kSetParts,
        kCar0,
        kCar1,
        kHeader,
        kList,
        kMap,
        kBlock,
        kWhole,
        kMovieCount
    };
    FlashCommonInOut& GetMovie(Movie movie) { return m_movies[movie]; }
    /// The sticker that the cycle gives, 1 to 5.
    int GetSticker() const { return m_niPartNum; }
    bool IsShowingMap() const { return m_pStep == &MenuLayoutTargetDressUpWS::ModeMap; }
    bool IsShowingBlock() const { return m_pStep == &MenuLayoutTargetDressUpWS::ModeBlockClear; }
    bool IsShowingWhole() const { return m_pStep == &MenuLayoutTargetDressUpWS::ModeWholeClear; }
    /// The colour of a cycle's movies: red, blue, magenta, orange, cyan, and round again.
    static void GetCycleColor(int cycle, int& r, int& g, int& b);
    int GetSelection() const { return m_niSelection; }
    bool IsChanged() const { return m_bChanged; }
    bool IsSelecting() const { return m_pStep == &MenuLayoutTargetDressUpWS::ModeSelect; }
    bool IsGettingParts() const { return m_pStep == &MenuLayoutTargetDressUpWS::ModeGetParts; }
    bool IsSettingParts() const { return m_pStep == &MenuLayoutTargetDressUpWS::ModeSetParts; }
    int GetSubState() const { return m_niSubState; }

private:
    using Step = void (MenuLayoutTargetDressUpWS::*)();

    void ModeMap();
    void ModeBlockClear();
    void ModeWholeClear();
    void ModeInit();
    void ModeGetParts();
    void ModeSelect();
    void ModeSetParts();
    void ModeEndCam();
    void ModeEnd();
    /// The wait of the three challenge movies; true once the movie has been sent out.
    bool WaitMovie(Movie movie);
    void SetCycleColor(Movie movie);
    /// No sticker after the fifth cycle, nor for a special car.
    bool GivesSticker() const;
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

    Step m_pStep = &MenuLayoutTargetDressUpWS::ModeMap;
    int m_niSubState = 0;
    int m_niCounter = 0;
    bool m_bEnd = false;
    bool m_bStart = false;
    bool m_bCreated = false;

    int m_niRemaining = 0;  ///< Counted, as the dress-up screen does.
    int m_niLastRow = 0;
    int m_niIconCode = kDressUpSpecialSticker;
    int m_niPartNum = 0;
    int m_niItemsMax = 5;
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
