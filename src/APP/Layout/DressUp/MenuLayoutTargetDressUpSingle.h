// What the two screens after a race of the ghost challenge share: one part that the race earned is announced, chosen
// from its list with a preview on the player's car (menu car 2), fitted with a camera flight and written into race
// slot 0. The number-plate frame and the whole-challenge sticker differ only in the part's kind, its names and its
// movies. Main thread only.
//
//     Create(parts); SetCarUtil(work);  ... Update() each frame until !IsLoading() ...
//     Start();  ... Update() and Draw() until IsFinished() ...  Remove();
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "APP/Layout/DressUp/DressUpPartScreen.h"

class MenuLayoutTargetDressUpSingle : public DressUpPartScreen {
public:
    /// The list follows the part movies; a screen may add more after it.
    static constexpr int kList = kPartMovieCount;
    static constexpr int kSharedMovieCount = kList + 1;
    static constexpr int kMaxMovies = 11;

    /// What tells the two screens apart besides their hooks.
    struct Settings {
        std::span<const char* const> movies;  ///< Names of the list and the screen's own movies, in their order.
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
    ~MenuLayoutTargetDressUpSingle() override;

    void Create(const MenuCommonParts* parts);
    bool IsLoading() override;

    /// A part movie, the list, or a movie of the screen's own.
    FlashCommonInOut& GetMovie(int movie);
    const FlashCommonInOut& GetMovie(int movie) const;
    bool IsSelecting() const { return m_pStep == &MenuLayoutTargetDressUpSingle::ModeSelect; }
    bool IsGettingParts() const { return m_pStep == &MenuLayoutTargetDressUpSingle::ModeGetParts; }
    bool IsSettingParts() const { return m_pStep == &MenuLayoutTargetDressUpSingle::ModeSetParts; }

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
    /// After the part has been written into the car.
    virtual void Finish();

    void ModeInit();
    void ModeGetParts();
    void ModeSelect();
    void ModeSetParts();
    void ModeEnd();
    /// At the step's first sub-state.
    void ChangeStep(Step step);
    /// After the movies: the countdown, then the current step.
    void OnUpdate() override;

    void SetupSelect();
    void SetListColors();
    void UpdatePreview();
    void SetSetPartsWindow();
    void SetStartCam() override;
    void MoveCam() override;
    void SetEndCam() override;
    void DrawList() override;
    using DressUpPartScreen::GetInt;
    using DressUpPartScreen::SetInt;
    void SetInt(int movie, const char* name, int value) { SetInt(&GetMovie(movie), name, value); }
    int GetInt(int movie, const char* name) const { return GetInt(&GetMovie(movie), name); }

    Settings m_settings;
    int m_niMovieCount = kPartMovieCount;  ///< The part movies, the list and the screen's own.
    Step m_pStep = &MenuLayoutTargetDressUpSingle::ModeInit;
    std::array<FlashCommonInOut, kMaxMovies - kPartMovieCount> m_ownMovies;
};
