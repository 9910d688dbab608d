// The screen parts that every menu screen of a script-hosting mode shares: the background, the header and footer
// cover, the credit display, two screen faders, the versus-start message and the network-error message. The host owns
// one, its scripts act on it, and its sub-menus are handed it to bring the background in. Main thread only.
//
//     menu.Create();                     // from the script's "init,menu"
//     ...each frame menu.Update(); nothing waits on it while IsBusy()...
//     menu.RegistLayers({...});          // the host's layer numbers
//     menu.Reset();                      // before the menu scene goes
#pragma once

#include <initializer_list>
#include <string>

#include "APP/Layout/Menu/MenuResidentParts.h"
#include "APP/Layout/Script/ScriptLinks.h"

namespace Mode {

class MenuDComMenu : public ScriptCommonMenu {
public:
    enum Member : int { kFader1, kFader2, kBackground, kCover, kCredit, kVSStart, kNetErrMsg, kMemberCount };

    struct LayerEntry {
        Member member;
        int layer;
    };

    MenuDComMenu();
    ~MenuDComMenu() override;

    /// Starts loading every part: background 0, cover, credit display, the faders with the black wipe, and the two
    /// messages.
    void Create();
    /// Once a frame; also has the parts' texts printed.
    void Update();
    /// While any part but the background is loading.
    bool IsBusy() const { return m_bBusy; }
    bool IsCreated() const { return m_bCreated; }
    /// Releases every movie.
    void Reset();
    /// The steps of the scripts' FadeOut and FadeIn, and of NetErrMsgIn.
    void ClearSteps() {
        m_niFadeStep = 0;
        m_niMessageStep = 0;
    }

    /// Clears the layer manager and registers the members' draws under the host's layer numbers, in that order.
    void RegistLayers(std::initializer_list<LayerEntry> entries);

    // The shown flag: the background comes in once for a chain of sub-menus.
    bool IsShown() const { return m_bShown; }
    void SetShown(bool shown) { m_bShown = shown; }

    /// The sub-menus' wait: background, cover, credit display and both faders.
    bool IsBaseLoading();
    /// Display on, and in.
    void ShowBackground();

    /// What the menu screens are handed.
    const MenuCommonParts& GetParts() const { return m_parts.GetParts(); }
    MenuLayoutBG& GetBackground() { return m_parts.GetBackground(); }
    MenuLayoutCover& GetCover() { return m_parts.GetCover(); }
    MenuLayoutCredit& GetCredit() { return m_parts.GetCredit(); }
    MenuLayoutFader& GetFader1() { return m_parts.GetFader1(); }
    MenuLayoutFader& GetFader2() { return m_parts.GetFader2(); }
    MenuLayoutVSStart& GetVSStart() { return m_parts.GetVSStart(); }
    MenuLayoutNetErrMsg& GetNetErrMsg() { return m_parts.GetNetErrMsg(); }

    int& FadeStep() { return m_niFadeStep; }
    int& MessageStep() { return m_niMessageStep; }

    // For the scripts.
    void StartBackground() override;
    void HideBackground() override;
    void ForgetBackground() override { m_bShown = false; }
    bool IsBackgroundLoading() override;
    bool IsPartsLoading() override;
    void SetBackgroundType(int type) override;
    void ChooseHeader(int type) override;
    void UnlockHeader() override;
    void SetTitle(int title) override;
    void SetHeaderColor(int color) override;
    void SetFooterKey(int keySet, int color) override;
    void SetTimeCountdown(int count) override;
    void CoverIn() override;
    void CoverOut() override;
    bool IsCoverInEnd() override;
    bool IsCoverOutEnd() override;
    void UpdateCover() override;

    /// No header has been chosen since the last reset.
    bool HasNoHeader() const { return m_bNoHeader; }
    /// The header's player texts from a player-info argument; -1 hides them.
    void SetHeaderPlayer(int info);
    void SetHeaderSubInfo(int info, int icon);

private:
    MenuResidentParts m_parts;
    bool m_bShown = false;
    bool m_bBusy = true;
    bool m_bCreated = false;
    bool m_bNoHeader = true;
    int m_niFadeStep = 0;
    int m_niMessageStep = 0;
};

/// The credit line of the attract movie: "FREE PLAY", or the credits against the game's price, each at most 99.
std::string FormatCreditText();

}  // namespace Mode
