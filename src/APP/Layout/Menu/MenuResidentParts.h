// The parts that stay on screen across the drive menu's screens, owned together: the background, the cover, the
// credit display, two black wipes, the network error message and the versus start message. The drive menu's common
// menu holds one for the whole drive menu and hands GetParts() to its screens. Main thread only.
#pragma once

#include "APP/Layout/Menu/MenuLayoutBG.h"
#include "APP/Layout/Menu/MenuLayoutCover.h"
#include "APP/Layout/Menu/MenuLayoutMessages.h"
#include "APP/Layout/Menu/MenuScreen.h"

/// The background goes first in every call; it never holds up the loading.
class MenuResidentParts final : public LayoutScreen {
public:
    MenuResidentParts();
    ~MenuResidentParts() override;

    /// Starts loading every part, the wipes black.
    void Create() override;

    /// Registers the parts' draws with the layer manager, each under its own layer.
    void RegistLayers();
    /// Takes them out again, as must happen before the parts go.
    void UnregistLayers();

    const MenuCommonParts& GetParts() const { return m_parts; }

    MenuLayoutBG& GetBackground() { return m_background; }
    MenuLayoutCover& GetCover() { return m_cover; }
    MenuLayoutCredit& GetCredit() { return m_credit; }
    MenuLayoutFader& GetFader1() { return m_fader1; }
    MenuLayoutFader& GetFader2() { return m_fader2; }
    MenuLayoutNetErrMsg& GetNetErrMsg() { return m_netErrMsg; }
    MenuLayoutVSStart& GetVSStart() { return m_vsStart; }

private:
    static constexpr int kDrawMark = menu::kMarkResidentParts;

    MenuLayoutBG m_background;
    MenuLayoutCover m_cover;
    MenuLayoutCredit m_credit;
    MenuLayoutFader m_fader1;
    MenuLayoutFader m_fader2;
    MenuLayoutNetErrMsg m_netErrMsg;
    MenuLayoutVSStart m_vsStart;
    MenuCommonParts m_parts;
    bool m_bRegistered = false;
};
