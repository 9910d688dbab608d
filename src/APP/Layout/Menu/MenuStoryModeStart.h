// The way from choosing the story to its race: the story select and the episode select under one countdown, the time
// of day and the music for players who have completed the story three times, the host's "setting" script for cars
// tuned beyond 20 steps, and the transfer of the choices into the play state. The story start sub-mode calls its
// phases in turn; each phase group answers true once its screen has come in, been decided and gone out. Main thread
// only.
//
//     flow.SetCommonParts(&parts, &backgroundShown); flow.Create(); each frame Update(), and while !IsLoading():
//     Mode_WaitCommon until IsCommonReady, then Mode_B06102, Mode_B06103, ... as the owner decides;
//     ApplyStoryConfig; Remove; destroy (which takes the screens' draws out of the layer manager).
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Menu/MenuLayoutCarSetting.h"
#include "APP/Layout/Menu/MenuLayoutStorySelect.h"
#include "APP/Layout/Menu/MenuScreen.h"

class LayoutScript;

namespace Sys::Device {
class GameInput;
}

class MenuStoryModeStart final : public LayoutScreen {
public:
    enum Result : int { kResultNone, kResultDecided, kResultBack, kResultTimeUp };

    static constexpr int kStoryCountdown = 20;
    static constexpr int kTimeCountdown = 15;
    static constexpr int kStoryTitle = 45;
    static constexpr int kEpisodeTitle = 46;
    static constexpr int kTimeTitle = 23;

    MenuStoryModeStart();
    ~MenuStoryModeStart() override;

    /// The host's; without parts every call on them is skipped. `backgroundShown` is the host's flag that the
    /// background has come in for this chain of menus; it may be null.
    void SetCommonParts(const MenuCommonParts* parts, bool* backgroundShown) {
        m_pCommon = parts;
        m_pBackgroundShown = backgroundShown;
    }

    /// The car setting and the course are asked first.
    bool IsLoading() override;

    void Mode_WaitCommon();
    bool IsCommonReady() const { return m_niCommonReady != 0; }

    bool Mode_B06102();  ///< The story select.
    bool Mode_B06103();  ///< The episode select.
    bool Mode_B02101();  ///< The time of day and the music.
    bool Mode_SettingScript(LayoutScript* script);
    void ApplyStoryConfig();

    int GetResult() const { return m_niResult; }
    int GetCountdownValue() const { return m_niCountdownValue; }

    MenuLayoutStorySel& GetStorySel() { return m_storySel; }
    MenuLayoutEpisodeSel& GetEpisodeSel() { return m_episodeSel; }
    MenuLayoutTimeSel& GetTimeSel() { return m_timeSel; }

private:
    /// The countdown, after the screens.
    void OnUpdate() override;

    bool Mode_B06102_In();
    bool Mode_B06102_Main();
    bool Mode_B06102_Out();
    bool Mode_B06103_In();
    bool Mode_B06103_Main();
    bool Mode_B06103_Out();
    bool Mode_B02101_In();
    bool Mode_B02101_Main();
    bool Mode_B02101_Out();

    MenuLayoutCover* Cover() const { return m_pCommon != nullptr ? m_pCommon->cover : nullptr; }
    void SetUpCover(int header, int keySet, int title);
    void ShowCountdown(int count);

    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niCommonReady = 0;
    int m_niPhase = menu::kPhaseIn;
    int m_niResult = kResultNone;
    int m_niSubState = 0;
    int m_niCountdownValue = -1;
    MenuLayoutTimeSel m_timeSel;
    MenuLayoutCarSetting m_carSetting;
    MenuLayoutCourse m_course;
    MenuLayoutEpisodeSel m_episodeSel;
    MenuLayoutStorySel m_storySel;
    LayoutTimerObject m_countdown;
    const MenuCommonParts* m_pCommon = nullptr;
    bool* m_pBackgroundShown = nullptr;
};
