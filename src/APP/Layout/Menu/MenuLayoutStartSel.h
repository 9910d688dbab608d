// Header, footer and selector movies that fill in their own variables, and a preview that shows them together and is
// worked from the developer's pads. The game's flow builds its frame with MenuLayoutCover instead. Main thread only.
#pragma once

#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"

namespace Sys::Device {
class GameInput;
}

/// "COM/CMN_HEADER00" with a countdown of its own that all instances share: 99 down to 0, one a second.
class LayoutMenuHeader00 : public MenuLayoutStartSelFlashBase {
public:
    LayoutMenuHeader00() : MenuLayoutStartSelFlashBase("COM/CMN_HEADER00") {}
    void Update() override;
    void SetVariant(int flag) { m_niVariant = flag; }
    static int GetCountdown();
    static void ResetCountdown();

private:
    int m_niVariant = 0;
};

/// "COM/CMN_HEADER01" in colour 1 for the variant, else 0.
class LayoutMenuHeader : public MenuLayoutStartSelFlashBase {
public:
    LayoutMenuHeader() : MenuLayoutStartSelFlashBase("COM/CMN_HEADER01") {}
    void Update() override;
    void SetVariant(int flag) { m_niVariant = flag; }

private:
    int m_niVariant = 0;
};

/// "COM/CMN_FOOTER00" with the keys 0 to 3, or reversed in colour 14 for the variant.
class LayoutMenuFooter : public MenuLayoutStartSelFlashBase {
public:
    LayoutMenuFooter() : MenuLayoutStartSelFlashBase("COM/CMN_FOOTER00") {}
    void Update() override;
    void SetVariant(int flag) { m_niVariant = flag; }

private:
    int m_niVariant = 0;
};

/// A selector of two: "sel_select00" 0 or 1.
class LayoutMenuSelector : public MenuLayoutStartSelFlashBase {
public:
    using MenuLayoutStartSelFlashBase::MenuLayoutStartSelFlashBase;
    void SelectFirst();
    void SelectSecond();
    int GetSel() const;  ///< -1 without content.
};

class LayoutMenuYesNoSel : public LayoutMenuSelector {
public:
    LayoutMenuYesNoSel() : LayoutMenuSelector("COM/CMN_SEL00") {}
};

class LayoutMenuTimeSel : public LayoutMenuSelector {
public:
    LayoutMenuTimeSel() : LayoutMenuSelector("MENU/B021_01_SEL00") {}
};

/// The preview: the time selector under the header and footer; the pad's up button swaps it with the yes/no. Its
/// removal and drawing are the skeleton's, over all five movies; the yes/no is made only when it is swapped in.
class MenuLayoutStartSel final : public LayoutScreen {
public:
    enum State : int { kTimeSelect, kToYesNo, kYesNo, kLeaveYesNo, kToTimeSelect };

    MenuLayoutStartSel();
    ~MenuLayoutStartSel() override;

    /// The time selector, the header, the footer and the background, neither updated nor drawn until In.
    void Create() override;
    bool IsLoading() override;
    void In(bool flag);
    /// The current state's movies, then the header, the footer and the background.
    void Update() override;
    void DrawUpdateText() override;

    int GetState() const { return m_niState; }
    LayoutMenuYesNoSel& GetYesNo() { return m_yesNo; }
    LayoutMenuTimeSel& GetTimeSel() { return m_timeSel; }
    LayoutMenuHeader00& GetHeader() { return m_header; }
    LayoutMenuFooter& GetFooter() { return m_footer; }

private:
    /// Answers whether the selector was handled, which is not while it loads.
    template <class Selector>
    bool Select(Selector& selector, std::uint32_t held, std::uint32_t pressed, State next);
    void StepSelect(bool padInput);

    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    LayoutMenuHeader00 m_header;
    LayoutMenuFooter m_footer;
    MenuLayoutStartSelFlashBase m_background{"COM/BG_SEL_B021_IN"};
    LayoutMenuYesNoSel m_yesNo;
    LayoutMenuTimeSel m_timeSel;
    bool m_bRemove = false;
    int m_niState = kTimeSelect;
};
