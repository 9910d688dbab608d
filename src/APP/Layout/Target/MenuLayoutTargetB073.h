// The ghost competition: the title of the nationwide first place (the period, the player's rank and result, the
// competition's name plates), then the first place's ghost with its car, and the question whether to race it. Yes
// leaves the competition's ghost as the race target; no brings back the target chosen before. Main thread only.
#pragma once

#include <memory>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Target/TargetRecords.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"
#include "APP/Layout/Target/TargetMenuScreen.h"

class MenuLayoutCover;

class MenuLayoutTargetB073 final : public TargetMenuScreen {
public:
    enum EndId : int { kEndYes = 0, kEndTimeUp = 1, kEndNo = 2 };
    enum Tutorial : int { kTutorialNone = 0, kTutorialQualifying = 1, kTutorialFinal = 2 };
    enum Answer : int { kYes = 0, kNo = 1 };

    static constexpr int kTitleFrames = 300;  ///< The title shows at least so long.
    static constexpr const char* kMotion = "Flash/MOTION/TuningRotationHeight02.MED";

    MenuLayoutTargetB073();
    ~MenuLayoutTargetB073() override;

    void Create(const MenuCommonParts* parts) override;
    void Start() override { m_bStart = true; }
    bool IsLoading() override;
    bool IsBusy() const override { return m_CarUtilEx.IsLoading(); }
    int GetEndId() const override { return m_Endid; }
    int GetBackEndId() const override { return kEndNo; }
    void Remove() override;
    void Draw() override;
    void DrawUpdateText() override;

    int GetTutorialKind() const { return m_niTutorial; }
    int GetSelSelect() const { return m_SelSelect; }
    bool IsInTutorial() const { return m_pStep == &MenuLayoutTargetB073::ModeTutorial; }
    bool IsInTitle() const { return m_pStep == &MenuLayoutTargetB073::ModeTitle; }
    bool IsInView() const { return m_pStep == &MenuLayoutTargetB073::Mode4; }
    FlashCommonInOut& GetTutorialMovie() { return m_tutorial; }
    FlashCommonInOut& GetTitleMovie() { return m_title; }
    FlashCommonInOut& GetViewMovie() { return m_view; }

private:
    /// The step comes before the movies, which hold still once the screen has ended.
    void OnStep() override;
    bool AreMoviesUpdated() const override { return !IsEnd(); }

    using Step = void (MenuLayoutTargetB073::*)();
    /// The steps of the competition's title.
    enum class TitleStep : int { Show = 0, Play = 1, WaitOut = 2 };
    /// The steps of the competition's ghost: its car is set up and shown, and the player says yes or no.
    enum class ViewStep : int { Prepare = 0, SetCar = 1, WaitCar = 2, Choose = 3, Leave = 4 };

    void SetStep(Step step);
    void ModeLoadWait();
    void ModeTutorial();
    void ModeTitle();
    void Mode4();
    void ModeEnd();

    void PrepareTitle();
    void WriteViewTexts();
    void Decide(bool timeUp);
    void Finish();
    /// The competition's ghost, or the selected one while the competition has no start yet.
    void FillShown();

    Step m_pStep = nullptr;
    int m_niCounter = 0;
    int m_niSubState = 0;
    bool m_bStart = false;
    int m_SelSelect = kYes;
    int m_niTutorial = kTutorialNone;
    FlashCommonInOut m_tutorial;
    FlashCommonInOut m_title;
    FlashCommonInOut m_view;
    Mode::MenuCarUtilEx m_CarUtilEx;
    int m_Endid = kEndYes;
    const k529::protobuf::Car* m_pCar = nullptr;  ///< The shown record's, once the view has begun.
    CarDispManager::MenuCarCreateParam m_param;
    TargetGhost_Car_data m_saved;  ///< The target before the view, to bring back on no.
    TargetGhost_Car_data m_shown;
};
