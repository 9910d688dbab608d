// A new car's purchase: maker, car type, colour and transmission, one screen after the other under one time limit.
// The host (the entry hub) calls, one state a frame: Create; WaitReady until IsReady; then each frame Update, and while
// IsLoading nothing more, else UpdateEventMessage and the step of its state (StepCarMaker ... StepCarTransmission),
// which answers true when its screen has gone out; GetStepResult then tells how. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Mode/Entry/BuyCar/BuyCarScreens.h"

class ScriptCommonMenu;

namespace Sys::Device {
class GameInput;
}

namespace Mode {

/// The four screens are its parts, in their order; the event message, made only in event mode, follows them in every
/// call.
class MenuBuyCar final : public LayoutScreen {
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
    ~MenuBuyCar() override;

    /// Null leaves out everything that concerns the header, the footer and the background.
    void SetCommonMenu(ScriptCommonMenu* menu) { m_pCommonMenu = menu; }

    /// Starts a purchase: every screen at its first mode and loading, and their draws registered.
    void Create() override;
    void WaitReady();
    bool IsReady() const { return m_niReady != 0; }
    bool IsLoading() override;
    void UpdateEventMessage();
    bool StepCarMaker();
    bool StepCarType();
    bool StepCarColor();
    bool StepCarTransmission();
    void Finish() {}
    void DrawUpdateText() override;
    /// Ends the purchase: its record goes, and every movie.
    void Remove() override;
    bool IsRemoving() const override;

    int GetStepResult() const { return m_niResult; }
    int GetRemainingSeconds() const { return m_niRemaining; }
    MenuLayoutCarMaker& GetMaker() { return m_maker; }
    MenuLayoutCarType& GetCarType() { return m_carType; }
    MenuLayoutCarColor& GetColor() { return m_color; }
    MenuLayoutCarTransmission& GetTransmission() { return m_transmission; }

private:
    enum Screen : int { kMaker, kType, kColor, kTransmission };

    /// Where a screen's in sequence stands. Every screen walks these in this order, skipping those it has no use for.
    enum class InStep {
        Start,           ///< Reset the screen, set its time and, but for the maker, start its car display.
        WaitLoadingIn,   ///< Car type: until the loading movie and the event message have come in.
        WaitCarBuilt,    ///< Until the screen's car display has been built.
        WaitLoadingOut,  ///< Car type: until the loading movie has gone out.
        PlayIn,          ///< The screen, the cover and (but for the car type) the event message start coming in.
        WaitIn,          ///< Until they have come in.
        Input,           ///< The screen takes the player's input: the sequence is complete.
    };

    /// Where a screen's out sequence stands.
    enum class OutStep {
        PlayOut,      ///< The cover, the screen and the event message start going out.
        WaitOut,      ///< Until they have gone out.
        Hide,         ///< The maker goes idle at once; the others hide their movie and remove their car display.
        WaitRemoved,  ///< Until the car display has gone.
        Idle,         ///< The screen waits: the sequence is complete.
    };

    /// After the screens: the event message, then the purchase's seconds.
    void OnUpdate() override;
    bool Step(Screen screen);
    bool InSequence(Screen screen);
    bool WaitDecision(Screen screen);
    bool OutSequence(Screen screen);
    bool InMaker();
    bool InCarType();
    bool InColor();
    bool InTransmission();
    BuyCarScreen& GetScreen(Screen screen);
    bool InAfter(bool done, InStep next);
    bool EnterInput(BuyCarScreen& screen, int mode);
    bool OutAfter(bool done, OutStep next);
    bool EnterIdle(BuyCarScreen& screen);
    bool IsCarRemoved(Screen screen);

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
    InStep m_inStep = InStep::Start;
    OutStep m_outStep = OutStep::PlayOut;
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
