/*
 * Runs the play-mode choice through a member pointer that holds the current step: one step waits
 * for the movie to load, the next reads input against a countdown, and the last marks the screen
 * as ended. The middle step has sub-states of its own for coming in, choosing and going out. A
 * cover is optional; where there is one, its animations hold back the changes of sub-state. The
 * chosen mode is stored only after everything has gone out, so GetSelectedMode does not show a new
 * choice before then.
 */
#include "APP/Layout/Menu/MenuLayoutModeSelect.h"

#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/System/Log/Log.h"

namespace {

using Sys::Device::GameInput;

int g_niSelectedMode = 0;

/// Without a card the list skips the second mode.
constexpr int kModesWithoutCard[] = {0, 2};

}  // namespace

MenuLayoutModeSelect::MenuLayoutModeSelect() : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {
    AddMovie(m_movie);
}

MenuLayoutModeSelect::~MenuLayoutModeSelect() = default;

int MenuLayoutModeSelect::GetSelectedMode() {
    return g_niSelectedMode;
}

void MenuLayoutModeSelect::SetSelectedMode(int mode) {
    g_niSelectedMode = mode;
}

MenuLayoutCover* MenuLayoutModeSelect::Cover() const {
    return m_pCommon != nullptr ? m_pCommon->cover : nullptr;
}

void MenuLayoutModeSelect::Create() {
    // Read once per Create: the movie, the last item and the mapping from item to mode all follow
    // this one value, so they agree for the life of the screen.
    m_niCard = Mode::GameInfo::GetInstance().GetUserData().cardPlay ? 1 : 0;
    m_movie.SetNames(m_niCard != 0 ? "MENU_D/B051/B051_15_SEL00" : "MENU_D/B051/B051_15_SEL01");
    CreateMovies(true);
    RegisterDraw(menu::kLayerScreen, menu::kMarkModeSelect);
}

void MenuLayoutModeSelect::ModeInit() {
    if (m_movie.IsLoading()) {
        return;
    }
    menu::SetInt(m_movie, layout::kSelection, 0);
    m_movie.In();
    m_countdown.Start(kCountdown);
    m_niSubState = menu::kPhaseIn;
    Sys::Printf(Sys::kLogInfoD, "  MenuLayoutModeSelect::　init end 　\n");
    m_pStep = &MenuLayoutModeSelect::ModeMain;
}

void MenuLayoutModeSelect::ModeMain() {
    MenuLayoutCover* cover = Cover();
    switch (m_niSubState) {
    case menu::kPhaseIn:
        // Input and countdown wait until the cover has come in; without a cover this passes on the
        // first update.
        if (cover == nullptr || cover->IsInEnd()) {
            m_niSubState = menu::kPhaseMain;
            Sys::Device::OkaoSample::StopRecognize();
            Sys::Printf(Sys::kLogInfo, "[OKAO] StopRecognize()\n");
        }
        break;
    case menu::kPhaseMain: {
        m_countdown.Update();
        if (cover != nullptr) {
            cover->SetTimeCountdown(m_countdown.GetCount());
        }
        bool decided = false;
        // Once time is up input is ignored, so the item selected at that moment is the one taken.
        if (!m_countdown.IsTimeUp() && m_pInput != nullptr) {
            const std::uint32_t repeat = m_pInput->GetCursorRepeat();
            const int item = menu::GetSelection(m_movie);
            if ((repeat & GameInput::kCursorLeft) != 0) {
                // Clamped rather than wrapped: left on item 0 stays at 0, and right on the last
                // item stays there.
                menu::SetInt(m_movie, layout::kSelection, std::max(item - 1, 0));
            } else if ((repeat & GameInput::kCursorRight) != 0) {
                menu::SetInt(m_movie, layout::kSelection, std::min(item + 1, LastItem()));
            } else if (m_pInput->IsCursorPedal1Trigger()) {
                decided = true;
            } else if ((repeat & GameInput::kCursorView) != 0) {
                m_countdown.Start(kRestartCountdown);
            }
        }
        if (decided || m_countdown.IsTimeUp()) {
            m_niSubState = menu::kPhaseOut;
            if (cover != nullptr) {
                cover->Out();
            }
            m_movie.Out();
        }
        break;
    }
    case menu::kPhaseOut:
        if (m_movie.IsOutEnd() && (cover == nullptr || cover->IsOutEnd())) {
            const int item = menu::GetSelection(m_movie);
            if (m_niCard != 0) {
                // An item out of range falls back to mode 0. Without a card, item 1 becomes mode 2
                // through the table.
                g_niSelectedMode = item >= 0 && item <= 2 ? item : 0;
            } else {
                g_niSelectedMode = item >= 0 && item <= 1 ? kModesWithoutCard[item] : 0;
            }
            m_niSubState = menu::kPhaseIn;
            m_pStep = &MenuLayoutModeSelect::ModeEnd;
        }
        break;
    default:
        // Hold's sub-state ends up here, so the countdown stands still and no mode is stored.
        break;
    }
}

void MenuLayoutModeSelect::ModeEnd() {
    // This step stays current, so the test keeps later updates from logging the end again.
    if (!IsEnd()) {
        Sys::Printf(Sys::kLogInfoD, "  MenuLayoutModeSelect:: END \n");
    }
    SetEnd(true);
}
