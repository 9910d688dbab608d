// The two screens after a story race that earned a tuning step. MenuLayoutTuning lets the player raise power or
// handling, previewing both (gauges, the step's name and its lines, a warning when the car would lean too far to one
// side) and applies the choice on decide or time-up. MenuLayoutTuningEffect then shows the step on the car: the car
// with the old tuning, the parts fitted, the car rebuilt (a changing car as the car it turns into), horse power before
// and after, and a completion movie at 20, 30 and 32. The story end flow drives both by their numbered steps; what
// passes between them is in MenuStoryInfo. Main thread only.
#pragma once

#include <array>
#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "APP/Layout/MenuUtil/Car/MenuCarUtilEx.h"

namespace Sys::Device {
class GameInput;
}

/// The rules of one tuning step, as the play state applies them.
namespace tuning {

/// Whether the side may rise by one from `side` while the other side stays at `other`.
bool CanRaise(int side, int other);
/// The row of the step table for the levels after a step.
int StepRow(int power, int handling, bool powerMode);
/// 0 when the car leans too far to power, 1 to handling, -1 neither.
int IsAlert(int power, int handling);

}  // namespace tuning

class MenuLayoutTuning final : public LayoutScreen {
public:
    /// kApply applies the step shown and keeps the current step.
    enum Step : int { kStart = 0, kApply = 1, kIdle = 2, kInput = 3 };

    MenuLayoutTuning();
    ~MenuLayoutTuning() override;

    /// The movie of the car's kind: a special car, a changing car or any other.
    void Create() override;
    void In() { m_movie.In(); }
    void Out() { m_movie.Out(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Go(int mode) { m_steps.Go(static_cast<Step>(mode)); }

    void Reset();
    void Build();
    static int IsAlert(int power, int handling) { return tuning::IsAlert(power, handling); }

    int GetPreviewPower() const { return m_niPower; }
    int GetPreviewHandling() const { return m_niHandling; }
    bool IsPowerMode() const { return m_bPowerMode; }
    FlashCommonInOut& GetMovie() { return m_movie; }

private:
    using Steps = StepRunner<MenuLayoutTuning, Step>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart();
    void ModeApply();
    void ModeIdle() {}
    void ModeInput();
    void Show(int power, int handling, bool powerMode);

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niPower = 0;
    int m_niHandling = 0;
    bool m_bPowerMode = true;
    FlashCommonInOut m_movie;
};

class MenuLayoutTuningEffect final : public LayoutScreen {
public:
    /// Every mode but kStart does its work at once and then idles.
    enum Step : int {
        kStart = 0,
        kEnd = 1,
        kIdle = 2,
        kCarSetUp = 3,
        kRelease = 4,
        kCarRebuild = 5,
        kCarSet = 6,
        kWait = 7,
        kCamera = 8,
        kInComplete = 9,
        kOutComplete = 10,
    };
    enum CarState : int { kCarNone, kCarShown, kCarChange, kCarRemoved, kCarCreate, kCarLoading, kCarDelay };

    static constexpr int kPartsBank = 90;
    static constexpr std::uint32_t kPartsPictures = 0x764fff00;
    static constexpr int kCameraFrames = 200;
    static constexpr int kCarDelayFrames = 3;

    MenuLayoutTuningEffect();
    ~MenuLayoutTuningEffect() override;

    /// Also the parts' pictures, into their own bank.
    void Create() override;
    void Remove() override;
    void Go(int mode) { m_steps.Go(static_cast<Step>(mode)); }

    void Reset();
    void Build();

    // The main and header movies together.
    void In();
    void Out();
    bool IsInEnd() const;
    bool IsOutEnd() const;
    bool IsCompleteInEnd() const { return m_complete.IsInEnd(); }
    bool IsCompleteOutEnd() const { return m_complete.IsOutEnd(); }

    bool IsCarReady();
    bool IsReleased();
    bool IsInEnd_PartsChange();
    bool IsFlashOut() const;
    bool IsPowerHandlingUp() const;
    bool IsTuningFinish() const;
    bool IsCameraEnd();

    /// The car that a changing car turns into at a row's step, or -1 for none.
    static int NewCarOf(int carId, int tableCar);

    int GetCarState() const { return m_niCarState; }
    bool HasPartsPictures() const { return m_bPartsLoaded; }
    int GetBefore() const { return m_niBefore; }
    int GetAfter() const { return m_niAfter; }
    FlashCommonInOut& GetMain() { return m_main; }
    FlashCommonInOut& GetHeader() { return m_header; }
    FlashCommonInOut& GetComplete() { return m_complete; }

private:
    using Steps = StepRunner<MenuLayoutTuningEffect, Step>;
    static const Steps::Row kStepRows[];

    /// The car and the camera's count, then the step.
    void OnUpdate() override;
    void ModeStart();
    void ModeIdle() {}
    void ModeInComplete();
    // What the modes do as they are taken.
    void Finish() { SetEnd(true); }
    void SetUpCar();
    void ReleaseCar();
    void RebuildCar();
    void SetCar();
    void Wait();
    void StartCamera();
    void OutComplete() { m_complete.Out(); }
    void ShowCar();
    CarDispManager::MenuCarCreateParam CarParam(int carId, int power, int handling) const;

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niBefore = 0;
    int m_niAfter = 0;
    int m_niCamera = -1;  ///< Frames, -1 idle.
    Mode::MenuCarUtilEx m_carWorks;
    CarDispManager::MenuCarCreateParam m_newCar;
    int m_niCarState = kCarShown;
    int m_niDelay = 0;
    bool m_bPartsLoaded = false;
    FlashCommonInOut m_main{"MENU_D/B061/B061_09_00_TUNNING00"};
    FlashCommonInOut m_complete{"MENU_D/B061/B061_09_01_COMP_TUNNING00"};
    FlashCommonInOut m_header{"COM/CMN_HEADER04"};
};
