// The play-mode choice: three modes with a card, two without, under a countdown in the cover's header. The chosen
// mode stays in a value of the process. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutTimerObject.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutModeSelect {
public:
    static constexpr int kCountdown = 10;
    static constexpr int kRestartCountdown = 15;

    MenuLayoutModeSelect();
    virtual ~MenuLayoutModeSelect();

    void SetCommonParts(const MenuCommonParts* parts) { m_pCommon = parts; }

    void Create();
    bool IsLoading() { return m_movie.IsLoading(); }
    void Remove() { m_movie.Remove(); }
    bool IsRemoving() const { return m_movie.IsRemoving(); }
    void Update();
    void Draw();
    void DrawUpdateText() { m_movie.DrawUpdateText(); }
    bool IsEnd() const { return m_bEnd; }
    void Hold() { m_niSubState = 999; }

    static int GetSelectedMode();
    static void SetSelectedMode(int mode);

    FlashCommonYesNo& GetMovie() { return m_movie; }

private:
    void ModeInit();
    void ModeMain();
    void ModeEnd();
    int LastItem() const { return m_niCard != 0 ? 2 : 1; }
    MenuLayoutCover* Cover() const;

    void (MenuLayoutModeSelect::*m_pStep)() = &MenuLayoutModeSelect::ModeInit;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    bool m_bEnd = false;
    int m_niSubState = 0;
    int m_niCard = 0;
    FlashCommonYesNo m_movie;
    const MenuCommonParts* m_pCommon = nullptr;
    LayoutTimerObject m_countdown;
    bool m_bDrawRegistered = false;
};
