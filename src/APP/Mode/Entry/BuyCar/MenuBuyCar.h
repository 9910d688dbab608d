// A new car's purchase: maker, car type, colour and transmission, one screen after the other under one time limit.
// The host (the entry hub) calls, one state a frame: Create; WaitReady until IsReady; then each frame Update, and while
// IsLoading nothing more, else UpdateEventMessage and the step of its state (StepCarMaker ... StepCarTransmission),
// which answers true when its screen has gone out; GetStepResult then tells how. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Mode/Entry/BuyCar/BuyCarScreens.h"

class ScriptCommonMenu;

namespace Sys::Device {
class GameInput;
}

namespace Mode {

class MenuBuyCar {
public:
    enum StepResult : int { kResultNone, kResultDecided, kResultBack, kResultTimeUp };
    enum Phase : int { kPhaseIn, kPhaseDecision, kPhaseOut, kPhaseFinish };

    static constexpr int kMakerSeconds = 99;
    static constexpr int kShortSeconds = 10;  ///< After a time-up, and on the transmission screen.
    static constexpr int kScreenLayer = 7;
    static constexpr int kEventLayer = 6;
    static constexpr int kLayerMark = 40;  ///< Of its draws in the layer manager.
    static constexpr const char* kEventMovie = "COM/CMN_MSG_EVENT00";

    MenuBuyCar();
    virtual ~MenuBuyCar();

    /// Null leaves out everything that concerns the header, the footer and the background.
    void SetCommonMenu(ScriptCommonMenu* menu) { m_pCommonMenu = menu; }

    void Create();
    void WaitReady();
    bool IsReady() const { return m_niReady != 0; }
    bool IsLoading();
    void Update();
    void UpdateEventMessage();
    bool StepCarMaker();
    bool StepCarType();
    bool StepCarColor();
    bool StepCarTransmission();
    void Finish() {}
    void DrawUpdateText();
    void Remove();
    bool IsRemoving() const;

    int GetStepResult() const { return m_niResult; }
    int GetRemainingSeconds() const { return m_niRemaining; }
    MenuLayoutCarMaker& GetMaker() { return m_maker; }
    MenuLayoutCarType& GetCarType() { return m_carType; }
    MenuLayoutCarColor& GetColor() { return m_color; }
    MenuLayoutCarTransmission& GetTransmission() { return m_transmission; }

private:
    enum Screen : int { kMaker, kType, kColor, kTransmission };

    bool Step(Screen screen);
    bool InSequence(Screen screen);
    bool WaitDecision(Screen screen);
    bool OutSequence(Screen screen);
    bool InMaker();
    bool InCarType();
    bool InColor();
    bool InTransmission();
    BuyCarScreen& GetScreen(Screen screen);

    void ShowCount();
    void SetUpCover(int header, int keySet, int title);
    void PlayIn(FlashCommonInOut& movie);
    bool IsInEnd(FlashCommonInOut& movie) const;
    void PlayOut(FlashCommonInOut& movie);
    bool IsOutEnd(FlashCommonInOut& movie) const;
    bool IsEventMode() const;
    bool IsEventAbort() const;
    void StartTimer(int seconds, bool paused);

    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niReady = 0;
    int m_niPhase = kPhaseIn;
    int m_niResult = kResultNone;
    int m_niSubStep = 0;
    int m_niPaused = 0;
    int m_niRemaining = -1;
    MenuLayoutCarMaker m_maker;
    MenuLayoutCarType m_carType;
    MenuLayoutCarColor m_color;
    MenuLayoutCarTransmission m_transmission;
    FlashCommonInOut m_event{kEventMovie};
    LayoutTimerObject m_timer;
    ScriptCommonMenu* m_pCommonMenu = nullptr;
    bool m_bEventCreated = false;
};

}  // namespace Mode
