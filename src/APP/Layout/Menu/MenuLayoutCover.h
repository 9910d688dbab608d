// The frame around every menu screen, and the credit display. The drive menu's common parts own one of each for the
// whole drive menu; the screens reach them through MenuCommonParts. Main thread only.
//
// The cover is a header at the top (title, colour, countdown, sub-information, the player) and a footer at the bottom
// with the keys that the player may press; the cabinet's button lamps blink for the keys shown.
#pragma once

#include <array>
#include <string>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Menu/MenuScreen.h"

class MenuLayoutCover final : public LayoutScreen {
public:
    static constexpr int kHeaderCount = 4;
    static constexpr int kFooterCount = 2;
    static constexpr int kKeySetCount = 19;
    static constexpr int kHideFooter = -1;  ///< For SetUserInfo.

    /// The keys of a footer set, the footer's width class and the lamps that blink with it.
    struct KeySet {
        std::array<int, 4> keys;
        int widthClass;
    };
    static const std::array<KeySet, kKeySetCount> kKeySets;

    MenuLayoutCover();

    /// The footers drawn, the headers not until one is chosen.
    void Create() override;

    void SetHeaderType(int header);
    int GetHeaderType() const { return m_niHeader; }
    /// Takes effect with the next In or SetFooterKey.
    void SetFooterType(bool second) { m_bFooterType = second; }
    bool GetFooterType() const { return m_bFooterType; }
    bool IsFooterShown() const { return m_bFooterShown; }

    void In();
    /// Also stops the blinking of the button lamps.
    void Out();
    bool IsInEnd() const;
    bool IsOutEnd() const;

    // On the current header; skipped while it has no content.
    void SetTitle(int title);
    void SetHeaderColor(int color);
    int GetHeaderColor() const { return m_niHeaderColor; }
    void SetTimeCountdown(int count);
    void SetSubInfo(int info, int icon);

    /// Colour -1 is the header's colour. Set 0 hides the footer.
    void SetFooterKey(int set, int color);
    /// The player's header texts, and the footer keys in the game mode's colour; -1 hides the footer.
    void SetUserInfo(int set);

    /// While set, the screens keep the current header instead of choosing their own.
    void SetHeaderLock(bool locked) { m_bHeaderLock = locked; }
    bool IsHeaderLock() const { return m_bHeaderLock; }

    /// Back to footer 0 shown, colour 0 and unlocked; every movie's in and out is reset. The header stays.
    void Reset();

    FlashCommonCmnLayout& GetHeader(int header) { return m_headers[header]; }
    FlashCommonCmnLayout& GetFooter(int footer) { return m_footers[footer]; }

private:
    bool IsHeader(int header) const { return header >= 0 && header < kHeaderCount; }
    FlashCommonCmnLayout& CurrentFooter() { return m_footers[m_bFooterType ? 1 : 0]; }
    const FlashCommonCmnLayout& CurrentFooter() const { return m_footers[m_bFooterType ? 1 : 0]; }
    FlashCommonCmnLayout* CurrentHeader() { return IsHeader(m_niHeader) ? &m_headers[m_niHeader] : nullptr; }
    void ShowCurrentFooter();
    static void ApplyLamps(const KeySet& set);

    std::array<FlashCommonCmnLayout, kFooterCount> m_footers;
    std::array<FlashCommonCmnLayout, kHeaderCount> m_headers;
    int m_niHeaderColor = 0;
    int m_niHeader = 0;
    bool m_bFooterShown = true;
    bool m_bHeaderLock = false;
    bool m_bFooterType = false;
};

/// "credit_txt00": the credits against the price of the credit kind, or free play; follows the counters every frame.
class MenuLayoutCredit final : public LayoutScreen {
public:
    /// Which price the text shows the credits against.
    enum Kind : int { kGame = 0, kContinue = 1, kCard = 2, kCourseCharge = 3 };
    static constexpr int kShownMax = 99;
    static constexpr size_t kMaxTextBytes = 31;

    MenuLayoutCredit();

    /// Not drawn until SetDisp.
    void Create() override;
    void SetKind(int kind);
    void SetDisp(bool shown) { m_movie.SetDrawEnable(shown); }
    bool IsDisp() const { return m_movie.IsDrawEnable(); }
    void Stop() { m_bStopRequest = true; }

    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Hold() { m_niSubState = menu::kPhaseHeld; }

    /// The text for the play state's counters and a credit kind.
    static std::string ComposeText(int kind);
    const std::string& GetText() const { return m_text; }

private:
    void OnUpdate() override { (this->*m_pStep)(); }
    void Compose();
    void ModeInit();
    void ModeMain();
    void ModeEnd();

    void (MenuLayoutCredit::*m_pStep)() = &MenuLayoutCredit::ModeInit;
    int m_niSubState = menu::kPhaseIn;
    int m_niKind = kGame;
    std::string m_text;
    bool m_bStopRequest = false;
    FlashCommonCmnLayout m_movie;
};

namespace menu {

// A missing cover has come in and gone out at once.
inline bool IsCoverInEnd(const MenuLayoutCover* cover) {
    return cover == nullptr || cover->IsInEnd();
}

inline bool IsCoverOutEnd(const MenuLayoutCover* cover) {
    return cover == nullptr || cover->IsOutEnd();
}

/// A screen that comes and goes with the cover.
template <class Screen>
void BringWithCover(MenuLayoutCover* cover, Screen& screen) {
    screen.In();
    if (cover != nullptr) {
        cover->In();
    }
}

template <class Screen>
bool IsInWithCover(const MenuLayoutCover* cover, const Screen& screen) {
    return screen.IsInEnd() && IsCoverInEnd(cover);
}

template <class Screen>
void LeaveWithCover(MenuLayoutCover* cover, Screen& screen) {
    if (cover != nullptr) {
        cover->Out();
    }
    screen.Out();
}

template <class Screen>
bool IsOutWithCover(const MenuLayoutCover* cover, const Screen& screen) {
    return screen.IsOutEnd() && IsCoverOutEnd(cover);
}

}  // namespace menu
