// What follows a story race: the tuning choice and its effect on the car when the race earned a step, the episode's
// finish event after a win, the awards for clearing the last episode, and the commit of the awards and the story
// progress into the play state. The story end sub-mode calls its phase groups in turn; each answers true once its
// screen has come in, been decided and gone out. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Menu/MenuLayoutGetItem.h"
#include "APP/Layout/Menu/MenuLayoutTuning.h"
#include "APP/Layout/Menu/MenuScreen.h"

class LayoutScript;

namespace Sys::Device {
class GameInput;
}

class MenuStoryModeEnd final : public LayoutScreen {
public:
    enum Result : int { kResultNone, kResultDecided, kResultTimeUp = 3 };

    static constexpr int kScreenCountdown = 10;
    static constexpr int kHelpMessage = 16001;
    static constexpr int kEventVolumeMode = 2;
    static constexpr int kMenuBgm = 5;
    static constexpr float kEventMusicLevel = 1.0f;  ///< Where the finish event starts its music.
    static constexpr float kEventMusicHeld = -1.0f;  ///< A fade step that fades nothing.
    static constexpr const char* kFinishScript = "STORY/event/finish%03d";

    MenuStoryModeEnd();
    ~MenuStoryModeEnd() override;

    void SetCommonParts(const MenuCommonParts* parts, bool* backgroundShown) {
        m_pCommon = parts;
        m_pBackgroundShown = backgroundShown;
    }

    void Mode_WaitCommon();
    bool IsCommonReady() const { return m_niCommonReady != 0; }

    bool Mode_B06108();                      ///< The tuning choice.
    bool Mode_B06109();                      ///< The tuning effect.
    bool Mode_B06110(LayoutScript* script);  ///< The finish event.
    bool Mode_B06111();                      ///< The music award.
    bool Mode_B06112();                      ///< The meter award.
    void Commit();

    int GetResult() const { return m_niResult; }
    /// The finish script of an episode, "STORY/event/finish" and three digits.
    static std::string FinishScriptName(int episode);
    /// The title of the tuning screen by the next milestone.
    static int TuningTitle(int milestone, bool changingCar, bool specialCar);

    MenuLayoutTuning& GetTuning() { return m_tuning; }
    MenuLayoutTuningEffect& GetTuningEffect() { return m_effect; }
    MenuLayoutGetItem& GetItem() { return m_item; }

private:
    // The numbered sub-states of the tuning effect's and the finish event's phases.
    /// The tuning effect comes in: the car is set up, then the screen brought in.
    enum EffectInStep : int {
        kEffectBuild = 0,
        kEffectCarWait = 1,
        kEffectIn = 2,
        kEffectInWait = 3,
        kEffectStart = 4
    };
    /// The effect's stages, each started when the last has ended; the completion notice only at a milestone.
    enum EffectStep : int {
        kEffectFlashOut = 0,
        kEffectPartsChange = 1,
        kEffectPowerUp = 2,
        kEffectFinish = 3,
        kEffectCamera = 4,
        kEffectCompleteIn = 5,
        kEffectCompleteOut = 6,
        kEffectEnd = 7,
    };
    /// The tuning effect goes: out, then its car released.
    enum EffectOutStep : int {
        kEffectOut = 0,
        kEffectOutWait = 1,
        kEffectRelease = 2,
        kEffectReleaseWait = 3,
        kEffectReleased = 4,
    };
    /// The finish event comes in: its script and music, then the wipe over the screen.
    enum EventInStep : int { kEventLoad = 0, kEventWipeIn = 1, kEventWipeWait = 2, kEventStarted = 3 };
    /// The finish event goes: the wipe off the screen, then the menu's music back.
    enum EventOutStep : int { kEventUncover = 0, kEventMusicBack = 1, kEventDone = 2 };

    bool Mode_B06108_In();
    bool Mode_B06108_Main();
    bool Mode_B06108_Out();
    bool Mode_B06109_In();
    bool Mode_B06109_Main();
    bool Mode_B06109_Out();
    bool Mode_B06110_In();
    bool Mode_B06110_Main();
    bool Mode_B06110_Out();
    bool Mode_B06111_In();
    bool Mode_B06111_Main();
    bool Mode_B06111_Out();
    bool Mode_B06112_In();
    bool Mode_B06112_Main();
    bool Mode_B06112_Out();
    bool AwardIn(int kind);
    bool AwardMain(int kind);
    bool AwardOut(int kind);
    int MeterKind() const;

    MenuLayoutCover* Cover() const { return m_pCommon != nullptr ? m_pCommon->cover : nullptr; }
    MenuLayoutFader* Wipe() const { return m_pCommon != nullptr ? m_pCommon->fader2 : nullptr; }
    void ShowCountdown();
    void GiveEventVolume(const char* failureLog);  ///< The log has a "%f" for the level.

    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niCommonReady = 0;
    int m_niEventScript = 0;
    int m_niPhase = menu::kPhaseIn;
    int m_niResult = kResultNone;
    int m_niSubState = 0;
    int m_niSavedVolumeMode = -1;    ///< -1 while nothing has been saved.
    float m_fEventBgmVolume = 0.0f;  ///< 0 to 1, as last given to the sound manager.
    LayoutTimerObject m_countdown;
    const MenuCommonParts* m_pCommon = nullptr;
    bool* m_pBackgroundShown = nullptr;
    LayoutScript* m_pScript = nullptr;
    MenuLayoutTuning m_tuning;
    MenuLayoutTuningEffect m_effect;
    MenuLayoutGetItem m_item;
};
