#include "APP/Layout/Menu/MenuLayoutModeSelect.h"

#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/System/Log/Log.h"

namespace {

using Sys::Device::GameInput;

int g_niSelectedMode = 0;

/// Without a card the list skips the second mode.
constexpr int kModesWithoutCard[] = {0, 2};

}  // namespace

MenuLayoutModeSelect::MenuLayoutModeSelect() : m_pInput(Mode::GameInfo::GetInstance().GetGameInput()) {}

MenuLayoutModeSelect::~MenuLayoutModeSelect() {
    if (m_bDrawRegistered) {
        LayoutLayerMgr::GetInstance().Unregist(menu::kMarkModeSelect);
    }
}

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
    m_niCard = Mode::GameInfo::GetInstance().GetUserData().cardPlay ? 1 : 0;
    m_movie.SetNames(m_niCard != 0 ? "MENU_D/B051/B051_15_SEL00" : "MENU_D/B051/B051_15_SEL01");
    m_movie.Create();
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    if (!m_bDrawRegistered) {
        m_bDrawRegistered =
            LayoutLayerMgr::GetInstance().Regist([this] { Draw(); }, menu::kLayerScreen, menu::kMarkModeSelect);
    }
    m_bEnd = false;
}

void MenuLayoutModeSelect::Update() {
    m_movie.Update();
    (this->*m_pStep)();
}

void MenuLayoutModeSelect::Draw() {
    if (m_movie.IsDrawEnable()) {
        m_movie.Draw();
    }
}

void MenuLayoutModeSelect::ModeInit() {
    if (m_movie.IsLoading()) {
        return;
    }
    menu::SetInt(m_movie, layout::kSelection, 0);
    m_movie.In();
    m_countdown.Start(kCountdown);
    m_niSubState = 0;
    Sys::Printf(Sys::kLogInfoD, "  MenuLayoutModeSelect::　init end 　\n");
    m_pStep = &MenuLayoutModeSelect::ModeMain;
}

void MenuLayoutModeSelect::ModeMain() {
    MenuLayoutCover* cover = Cover();
    switch (m_niSubState) {
    case 0:
        if (cover == nullptr || cover->IsInEnd()) {
            m_niSubState = 1;
            Sys::Device::OkaoSample::StopRecognize();
            Sys::Printf(Sys::kLogInfo, "[OKAO] StopRecognize()\n");
        }
        break;
    case 1: {
        m_countdown.Update();
        if (cover != nullptr) {
            cover->SetTimeCountdown(m_countdown.GetCount());
        }
        bool decided = false;
        if (!m_countdown.IsTimeUp() && m_pInput != nullptr) {
            const std::uint32_t repeat = m_pInput->GetCursorRepeat();
            const int item = menu::GetSelection(m_movie);
            if ((repeat & GameInput::kCursorLeft) != 0) {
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
            m_niSubState = 2;
            if (cover != nullptr) {
                cover->Out();
            }
            m_movie.Out();
        }
        break;
    }
    case 2:
        if (m_movie.IsOutEnd() && (cover == nullptr || cover->IsOutEnd())) {
            const int item = menu::GetSelection(m_movie);
            if (m_niCard != 0) {
                g_niSelectedMode = item >= 0 && item <= 2 ? item : 0;
            } else {
                g_niSelectedMode = item >= 0 && item <= 1 ? kModesWithoutCard[item] : 0;
            }
            m_niSubState = 0;
            m_pStep = &MenuLayoutModeSelect::ModeEnd;
        }
        break;
    default:
        break;
    }
}

void MenuLayoutModeSelect::ModeEnd() {
    if (!m_bEnd) {
        Sys::Printf(Sys::kLogInfoD, "  MenuLayoutModeSelect:: END \n");
    }
    m_bEnd = true;
}
