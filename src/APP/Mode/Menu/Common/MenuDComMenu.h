// The screen parts that every menu screen of a script-hosting mode shares: the background, the header and footer
// cover, the credit display, two screen faders, the versus-start message and the network-error message. The host owns
// one, its scripts act on it, and its sub-menus are handed it to bring the background in. Main thread only.
//
//     menu.Create();                     // from the script's "init,menu"
//     ...each frame menu.Update(); nothing waits on it while IsBusy()...
//     menu.RegistLayers({...});          // the host's layer numbers
//     menu.Reset();                      // before the menu scene goes
#pragma once

#include <array>
#include <initializer_list>
#include <string>

#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Script/ScriptLinks.h"

namespace Mode {

class MenuDComMenu : public ScriptCommonMenu {
public:
    /// One movie of the common menu. It is drawn only while its display is on.
    class Part : public FlashCommonInOut {
    public:
        explicit Part(std::string_view name) : FlashCommonInOut(name) {}

        /// Starts loading; once loaded the movie plays, and shows when its display is on.
        void Load();
        void Release() { Remove(); }
        bool IsBusy() { return IsLoading(); }
        void SetDisp(bool shown) { m_bShown = shown; }
        bool IsDisp() const { return m_bShown; }

        void Update() override;
        void Draw() override;
        void DrawUpdateText() override;

    private:
        bool m_bShown = false;
        bool m_bLoaded = false;
    };

    /// A wipe over the whole screen: 1 covers it, 2 uncovers it.
    class Fader : public Part {
    public:
        enum Wipe : int { kNone, kCover, kUncover };

        using Part::Part;

        void SetWipe(int wipe);
        bool IsWipeDone() const;
        void Update() override;

    private:
        int m_niWipe = kNone;
        bool m_bPending = false;
    };

    /// Credits and the game's price, from the play state in every frame.
    class Credit : public Part {
    public:
        using Part::Part;

        void SetPrice(int kind, int value) {
            m_niPriceKind = kind;
            m_niPriceValue = value;
        }
        int GetPriceKind() const { return m_niPriceKind; }
        void Update() override;

    private:
        int m_niPriceKind = 0;
        int m_niPriceValue = 0;
    };

    /// A message window that closes by itself after a while.
    class Message : public Part {
    public:
        static constexpr int kHoldFrames = 180;

        using Part::Part;

        void Show(int kind);
        bool IsClosed() const { return m_bClosed; }
        void Update() override;

    private:
        int m_niHold = 0;
        bool m_bClosed = true;
        bool m_bOpen = false;
    };

    enum Member : int { kFader1, kFader2, kBackground, kCover, kCredit, kVSStart, kNetErrMsg, kMemberCount };

    struct LayerEntry {
        Member member;
        int layer;
    };

    static constexpr int kHeaderCount = 4;
    static constexpr int kFooterCount = 2;

    MenuDComMenu();
    ~MenuDComMenu() override;

    /// Starts loading every part: background 0, cover, credit display, the faders with the black wipe, and the two
    /// messages.
    void Create();
    /// Once a frame.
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

    Part& GetBackground() { return m_background; }
    Credit& GetCredit() { return m_credit; }
    Fader& GetFader1() { return m_fader1; }
    Fader& GetFader2() { return m_fader2; }
    Part& GetVSStart() { return m_vsStart; }
    Message& GetNetErrMsg() { return m_netErrMsg; }
    Part& GetHeader(int type) { return m_headers[type]; }

    int& FadeStep() { return m_niFadeStep; }
    int& MessageStep() { return m_niMessageStep; }

    // For the scripts.
    void StartBackground() override;
    void HideBackground() override;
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
    bool HasNoHeader() const { return m_niHeader < 0; }
    /// The header's player texts from a player-info argument; -1 hides them.
    void SetHeaderPlayer(int info);
    void SetHeaderSubInfo(int info, int icon);

private:
    template <class Function>
    void ForEachPart(Function function);
    Part& CurrentHeader() { return m_headers[m_niHeader < 0 ? 0 : m_niHeader]; }
    Part& CurrentFooter() { return m_footers[m_niFooter]; }
    void DrawCover();

    Part m_background{"COM/CMN_BG00"};
    std::array<Part, kHeaderCount> m_headers{Part("COM/CMN_HEADER00"), Part("COM/CMN_HEADER01"),
                                             Part("COM/CMN_HEADER02"), Part("COM/CMN_HEADER03")};
    std::array<Part, kFooterCount> m_footers{Part("COM/CMN_FOOTER00"), Part("COM/CMN_FOOTER01")};
    Credit m_credit{"COM/CMN_CREDIT00"};
    Fader m_fader1{"COM/CMN_SCNWIPE_BLK00"};
    Fader m_fader2{"COM/CMN_SCNWIPE_BLK00"};
    Part m_vsStart{"COM/B091_01_MSG00"};
    Message m_netErrMsg{"COM/CMN_MSG_B021_00"};

    bool m_bShown = false;
    bool m_bBusy = true;
    bool m_bCreated = false;
    bool m_bHeaderLocked = false;
    int m_niHeader = -1;  ///< None chosen.
    int m_niFooter = 0;
    int m_niFadeStep = 0;
    int m_niMessageStep = 0;
};

/// The credit line of the menus: "FREE PLAY", or the credits against the game's price, each at most 99.
std::string FormatCreditText();

}  // namespace Mode
