// What the two screens after a race of the ghost challenge share: one part that the race earned is announced, chosen
// from its list with a preview on the player's car (menu car 2), fitted with a camera flight and written into race
// slot 0. The number-plate frame and the whole-challenge sticker differ only in the part's kind, its names and its
// movies. Main thread only.
//
//     Create(parts); SetCarUtil(work);  ... Update() each frame until !IsLoading() ...
//     Start();  ... Update() and Draw() until IsFinished() ...  Remove();
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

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

class MenuLayoutTargetDressUpSingle {
public:
    /// The movies that both screens have, by index; a screen may add more after them.
    enum Movie { kWhiteOut, kTitle, kGetParts, kSetParts, kCar0, kCar1, kHeader, kList, kSharedMovieCount };
    static constexpr int kMaxMovies = 11;

    /// What tells the two screens apart besides their hooks.
    struct Settings {
        std::span<const char* const> movies;  ///< Names, in the order of the movie indices.
        int iconCode = 0;                     ///< The part's kind, as the movies show it.
        int itemsMax = 0;                     ///< Items of the list.
        int chooseMessage = 0;                ///< The guide while choosing.
        int getPartsTitle = 0;
        int listTitle = 0;
        int listFooterKeys = 0;
        const char* initLog = nullptr;  ///< Logged while the first step waits; null when it does not wait.
        bool logsChips = false;         ///< The list's colour chips are logged every frame.
    };

    explicit MenuLayoutTargetDressUpSingle(const Settings& settings);
    virtual ~MenuLayoutTargetDressUpSingle();
    MenuLayoutTargetDressUpSingle(const MenuLayoutTargetDressUpSingle&) = delete;
    MenuLayoutTargetDressUpSingle& operator=(const MenuLayoutTargetDressUpSingle&) = delete;

    void Create(const MenuCommonParts* parts);
    void SetCarUtil(Mode::MenuCarUtilEx* work) { m_pCarUtil = work; }
    bool IsLoading();
    void Start() { m_bStart = true; }
    bool IsFinished() const { return m_bEnd; }
    void Update();
    void Draw();
    void DrawUpdateText();
    void Remove();

    FlashCommonInOut& GetMovie(int movie) { return m_movies[static_cast<size_t>(movie)]; }
    int GetSelection() const { return m_niSelection; }
    bool IsChanged() const { return m_bChanged; }
    bool IsSelecting() const { return m_pStep == &MenuLayoutTargetDressUpSingle::ModeSelect; }
    bool IsGettingParts() const { return m_pStep == &MenuLayoutTargetDressUpSingle::ModeGetParts; }
    bool IsSettingParts() const { return m_pStep == &MenuLayoutTargetDressUpSingle::ModeSetParts; }
    int GetSubState() const { return m_niSubState; }

protected:
    using Step = void (MenuLayoutTargetDressUpSingle::*)();

    // ---- What the part's kind decides
    /// The part that the race earned, from its record.
    virtual int EarnedPart() const = 0;
    virtual std::vector<std::string> CameraFiles() const = 0;
    virtual void SetGetPartsVariables() = 0;
    /// Colours of the list's item under the cursor.
    virtual int ColorCount() const = 0;
    /// The chosen item on the previewed car, and its name.
    virtual void ApplySelection(DressUpRecord& car) = 0;
    /// The car wears a part of the kind.
    virtual bool IsWorn(const DressUpRecord& record) const = 0;
    virtual bool Differs(const DressUpRecord& a, const DressUpRecord& b) const = 0;
    /// The result window's item while nothing new is chosen.
    virtual int DefaultShown() const = 0;
    virtual bool IsLastPart() const = 0;
    virtual void FitGained(DressUpRecord& record) = 0;
    /// The chosen item's own text on the result window.
    virtual void ShowChosenName() {}
    virtual void DrawExtraMovies() {}
    /// After the part has been written into the car.
    virtual void Finish();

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
    void EnterGetParts();
    void SetCarPictures();
    void Commit();
    void SetStartCam();
    void MoveCam();
    void SetEndCam();
    int GetRender() const;
    int GetVisualModel() const;
    MenuLayoutCover* Cover() const;
    void SetInt(int movie, const char* name, int value);
    int GetInt(int movie, const char* name) const;
    /// The movies in use.
    std::span<FlashCommonInOut> Movies() { return std::span(m_movies).first(m_movieNames.size()); }

    Settings m_settings;
    std::span<const char* const> m_movieNames;
    Step m_pStep = &MenuLayoutTargetDressUpSingle::ModeInit;
    int m_niSubState = 0;
    int m_niCounter = 0;
    bool m_bEnd = false;
    bool m_bStart = false;
    bool m_bCreated = false;

    int m_niRemaining = 0;  ///< Counted, as the dress-up screen does.
    int m_niLastRow = 0;
    int m_niIconCode = 0;
    int m_niPartNum = 0;
    int m_niItemsMax = 0;
    int m_niColorNum = 0;

    std::array<FlashCommonInOut, kMaxMovies> m_movies;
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
