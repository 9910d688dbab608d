// The play-mode choice: three modes with a card, two without, under a countdown in the cover's header. The chosen
// mode stays in a value of the process. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutModeSelect final : public LayoutScreen {
public:
    static constexpr int kCountdown = 10;
    static constexpr int kRestartCountdown = 15;

    MenuLayoutModeSelect();
    ~MenuLayoutModeSelect() override;

    void SetCommonParts(const MenuCommonParts* parts) { m_pCommon = parts; }

    /// The movie of the card's or of the guest's modes, drawn at once.
    void Create() override;
    /// Keeps the screen where it is, choosing nothing.
    void Hold() { m_niSubState = menu::kPhaseHeld; }

    static int GetSelectedMode();
    static void SetSelectedMode(int mode);

    FlashCommonYesNo& GetMovie() { return m_movie; }

private:
    void OnUpdate() override { (this->*m_pStep)(); }
    void ModeInit();
    void ModeMain();
    void ModeEnd();
    int LastItem() const { return m_niCard != 0 ? 2 : 1; }
    MenuLayoutCover* Cover() const;

    void (MenuLayoutModeSelect::*m_pStep)() = &MenuLayoutModeSelect::ModeInit;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    int m_niSubState = menu::kPhaseIn;
    int m_niCard = 0;
    FlashCommonYesNo m_movie;
    const MenuCommonParts* m_pCommon = nullptr;
    LayoutTimerObject m_countdown;
};
