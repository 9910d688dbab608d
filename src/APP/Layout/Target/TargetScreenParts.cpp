/*
 * Small building blocks that target screens call once a frame or when a step changes. Keys are
 * reduced to one action, a left choice sends its movie and the cover out together, and two step
 * machines run the tutorial and the failure message. The tutorial keeps its step in the caller's
 * sub-state, while FailureNotice keeps its own phase. Both wait for a movie's in or out animation
 * to end before they go on, so they need a call in each frame until they return true.
 */
#include "APP/Layout/Target/TargetScreenParts.h"

#include <algorithm>

#include "APP/Device/Input/GameInput.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/SubState.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/Layout/Target/TargetMenuState.h"

namespace target_screen {

using Sys::Device::GameInput;

// The else-if chain sets the precedence: with left and accel both reported, direction is -1 and
// decide stays false. A null input gives no key.
MenuKeys ReadMenuKeys(const GameInput* input) {
    const auto key = [input](unsigned bit) { return input != nullptr && input->IsMenuKey(bit); };
    MenuKeys keys;
    if (key(GameInput::kCursorLeft)) {
        keys.direction = -1;
    } else if (key(GameInput::kCursorRight)) {
        keys.direction = 1;
    } else if (key(GameInput::kCursorAccel)) {
        keys.decide = true;
    } else if (key(GameInput::kCursorBrake)) {
        keys.back = true;
    }
    return keys;
}

// Time-up shares the decide case, so the movie gets get_scene_back 0 and the decide tone, just as
// if the player had chosen.
void LeaveChoice(MenuLayoutStartSelFlashBase& movie, MenuLayoutCover* cover, Leave kind) {
    movie.Out();
    if (cover != nullptr) {
        cover->Out();
    }
    switch (kind) {
    case Leave::Decide:
    case Leave::TimeUp:
        menu::SetInt(movie, "get_scene_back", 0);
        movie.PlaySE(kToneDecide);
        break;
    case Leave::Back:
        menu::SetInt(movie, "get_scene_back", 1);
        movie.PlaySE(kToneBack);
        break;
    }
}

void ChooseHeader(MenuLayoutCover* cover) {
    if (cover != nullptr && !cover->IsHeaderLock()) {
        cover->SetHeaderType(kHeaderType);
    }
}

void PlayMove(MenuLayoutStartSelFlashBase& movie) {
    movie.PlaySE(kToneMove);
    Mode::MenuDriveUtil::GetInstance().ClickHandle();
}

bool TutorialFrame(int& subState, MenuLayoutStartSelFlashBase& tutorial, MenuLayoutStartSelFlashBase& toneMovie,
                   MenuLayoutCover* cover, bool decide) {
    switch (layout::SubStateAs<TutorialStep>(subState)) {
    case TutorialStep::In:
        tutorial.In();
        tutorial.SetDrawEnable(true);
        if (cover != nullptr) {
            cover->Out();
        }
        layout::SetSubState(subState, TutorialStep::Read);
        return false;
    case TutorialStep::Read:
        if (tutorial.IsInEnd() && decide) {
            toneMovie.PlaySE(kToneDecide);
            tutorial.Out();
            layout::SetSubState(subState, TutorialStep::WaitOut);
        } else if (tutorial.IsOutEnd()) {
            // A tutorial that has gone out without the decide key also moves on, so the step
            // cannot hang here.
            layout::SetSubState(subState, TutorialStep::WaitOut);
        }
        return false;
    case TutorialStep::WaitOut:
    // Unknown sub-states end up here too. The sub-state is not changed at the end, so a caller
    // that went on calling would restart the countdown in each frame.
    default:
        if (!tutorial.IsOutEnd()) {
            return false;
        }
        LayoutTimerObject& timer = TargetMenuState::GetTimer();
        timer.Start(TargetMenuState::kCountdown);
        timer.Update();
        return true;
    }
}

void CreateMovie(MenuLayoutStartSelFlashBase& movie, const char* name, bool draw) {
    movie.SetNames(name);
    movie.GetLoader().SetBank(kBank);
    movie.Create();
    movie.SetUpdateEnable(true);
    movie.SetDrawEnable(draw);
}

bool FailureNotice::Update(MenuLayoutStartSelFlashBase* wait, MenuLayoutStartSelFlashBase* message, bool decide,
                           bool closingTone) {
    switch (m_phase) {
    case Phase::WaitOut:
        if (wait == nullptr || wait->IsOutEnd()) {
            if (message != nullptr) {
                message->In();
                message->SetDrawEnable(true);
            }
            m_niCounter = kMessageFrames;
            m_phase = Phase::Shown;
        }
        return false;
    case Phase::Shown:
        if (message == nullptr || message->IsInEnd()) {
            // The count runs only once the message is fully in. From 1800 down to -1 takes 1801
            // such frames; without a message movie the same time passes with nothing shown.
            m_niCounter = std::max(m_niCounter - 1, -1);
            if (m_niCounter == -1 || decide) {
                if (message != nullptr) {
                    if (closingTone) {
                        message->PlaySE(kToneDecide);
                    }
                    message->Out();
                }
                m_phase = Phase::Closing;
            }
        }
        return false;
    case Phase::Closing:
        if (message != nullptr && !message->IsOutEnd()) {
            return false;
        }
        if (message != nullptr) {
            message->SetDrawEnable(false);
        }
        // Back to the first phase, so the same object can serve the next failure.
        m_phase = Phase::WaitOut;
        return true;
    }
    return false;
}

}  // namespace target_screen
