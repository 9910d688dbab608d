/*
 * Header, footer and selector movies write their variables anew on update, and a preview drives
 * them with a state machine. It goes from the time selector to the yes/no and back through
 * in-between states, which wait until one movie has left and the other is ready. Select handles
 * the pad for both selectors and starts each swap; Update finishes it. Header, footer and
 * background are updated after the state's own work, whatever the state.
 */
#include "APP/Layout/Menu/MenuLayoutStartSel.h"

#include "APP/Device/Input/GameInput.h"
#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Player/Work.h"
#include "engine/Input/Input.h"

namespace {

// Pad codes of the preview.
constexpr std::uint32_t kPadRemoveHeld = 0x200;
// Removal needs this one newly pressed while kPadRemoveHeld is down.
constexpr std::uint32_t kPadRemovePressed = 0x100;
constexpr std::uint32_t kPadSwap = 0x1000;
constexpr std::uint32_t kPadRight = 0x2000;
constexpr std::uint32_t kPadIn = 0x4000;
constexpr std::uint32_t kPadLeft = 0x8000;

constexpr int kCountdownStart = 99;

/// Shared by every header of this kind.
struct HeaderClock {
    int countdown = kCountdownStart;
    int frames = 0;
};

// Made on first use. Each header's Update adds a frame here, so the countdown keeps to seconds
// when one header is updated once a frame.
HeaderClock& Clock() {
    static HeaderClock clock;
    return clock;
}

}  // namespace

// ---- The movies ---------------------------------------------------------------------------------------------------

int LayoutMenuHeader00::GetCountdown() {
    return Clock().countdown;
}

void LayoutMenuHeader00::ResetCountdown() {
    // Replaces both values, so the first second after a reset is a full one.
    Clock() = HeaderClock();
}

void LayoutMenuHeader00::Update() {
    MenuLayoutStartSelFlashBase::Update();
    HeaderClock& clock = Clock();
    if (++clock.frames == menu::kFramesPerSecond) {
        clock.frames = 0;
        // Goes from 1 to 0 and then back to 99, so a full lap takes 100 seconds.
        clock.countdown = clock.countdown == 0 ? kCountdownStart : clock.countdown - 1;
    }
    // The clock above has already advanced, so a movie that gets its content late shows the
    // current time.
    if (menu::HasContent(*this)) {
        menu::SetInt(*this, "title_txt00", 14);
        menu::SetInt(*this, "header_color00", 14);
        menu::SetInt(*this, "sub_icon00", 1);
        menu::SetInt(*this, "time_countdown00", clock.countdown);
    }
}

void LayoutMenuHeader::Update() {
    MenuLayoutStartSelFlashBase::Update();
    if (menu::HasContent(*this)) {
        menu::SetInt(*this, "header_color00", m_niVariant != 0 ? 1 : 0);
    }
}

void LayoutMenuFooter::Update() {
    MenuLayoutStartSelFlashBase::Update();
    if (!menu::HasContent(*this)) {
        return;
    }
    static constexpr const char* kKeys[] = {"key_select00", "key_select01", "key_select02", "key_select03"};
    for (int key = 0; key < 4; ++key) {
        // For the variant, keys 0, 1, 2, 3 get 3, 2, 1, 0.
        menu::SetInt(*this, kKeys[key], m_niVariant != 0 ? 3 - key : key);
    }
    menu::SetInt(*this, "footer_color00", m_niVariant != 0 ? 14 : 2);
}

void LayoutMenuSelector::SelectFirst() {
    menu::SetInt(*this, layout::kSelection, 0);
}

void LayoutMenuSelector::SelectSecond() {
    menu::SetInt(*this, layout::kSelection, 1);
}

int LayoutMenuSelector::GetSel() const {
    return menu::GetSelection(*this);
}

// ---- The preview --------------------------------------------------------------------------------------------------

MenuLayoutStartSel::MenuLayoutStartSel() : m_pInput(Sys::Device::GameInput::Create()) {
    // In their order of drawing.
    AddMovie(m_background);
    AddMovie(m_yesNo);
    AddMovie(m_timeSel);
    AddMovie(m_header);
    AddMovie(m_footer);
}

MenuLayoutStartSel::~MenuLayoutStartSel() = default;

void MenuLayoutStartSel::Create() {
    m_timeSel.Create();
    m_header.Create();
    m_footer.Create();
    m_footer.SetVariant(0);
    m_background.Create();
}

bool MenuLayoutStartSel::IsLoading() {
    // Each movie is asked before the `||`, so an earlier one that is still loading does not keep
    // the others from being polled. The yes/no is left out, as it is created only on a swap.
    bool loading = m_timeSel.IsLoading();
    loading = m_header.IsLoading() || loading;
    loading = m_footer.IsLoading() || loading;
    return m_background.IsLoading() || loading;
}

// The flag switches updating and drawing, but the in animations start whatever its value. The
// background is only switched, with no animation started here.
void MenuLayoutStartSel::In(bool flag) {
    for (MenuLayoutStartSelFlashBase* movie :
         {static_cast<MenuLayoutStartSelFlashBase*>(&m_timeSel), static_cast<MenuLayoutStartSelFlashBase*>(&m_header),
          static_cast<MenuLayoutStartSelFlashBase*>(&m_footer), &m_background}) {
        movie->SetUpdateEnable(flag);
        movie->SetDrawEnable(flag);
    }
    m_timeSel.In();
    m_header.In();
    m_footer.In();
}

// The tests form one chain, so a call takes at most one action, and removal comes before a swap.
// `next` also tells which selector to create: kToYesNo makes the yes/no, any other value the time
// selector.
template <class Selector>
bool MenuLayoutStartSel::Select(Selector& selector, std::uint32_t held, std::uint32_t pressed, State next) {
    if (selector.IsLoading()) {
        return false;
    }
    // Once removal has begun the pad is ignored; both selectors keep being updated until the
    // skeleton reports that nothing is being removed, and only then is the screen ended.
    if (m_bRemove) {
        m_timeSel.Update();
        m_yesNo.Update();
        if (!IsRemoving()) {
            SetEnd(true);
        }
        return true;
    }
    if ((held & kPadRemoveHeld) != 0 && (pressed & kPadRemovePressed) != 0) {
        m_bRemove = true;
        Remove();
    } else if ((pressed & kPadSwap) != 0) {
        // The old selector starts to leave while the new one starts to load, so the two overlap
        // and the next state has to wait for both.
        selector.Out();
        m_header.Out();
        m_footer.Out();
        if (next == kToYesNo) {
            m_yesNo.Create();
        } else {
            m_timeSel.Create();
        }
        m_niState = next;
    } else if ((pressed & kPadIn) != 0) {
        selector.In();
        m_header.In();
        m_footer.In();
    } else if ((pressed & kPadLeft) != 0) {
        selector.SelectFirst();
    } else if ((pressed & kPadRight) != 0) {
        selector.SelectSecond();
    }
    // Runs after a swap too, so the leaving selector still gets its update in this frame.
    selector.Update();
    return true;
}

void MenuLayoutStartSel::StepSelect(bool padInput) {
    std::uint32_t held = 0;
    std::uint32_t pressed = 0;
    if (padInput) {
        qoInputPadState pad;
        // `pad` is read only on success; on failure both masks stay 0 and no button counts as
        // pressed.
        if (qoInputGetState(0, &pad)) {
            held = pad.held;
            pressed = pad.pressed;
        }
    } else if (m_pInput != nullptr) {
        held = m_pInput->GetPadOn();
        pressed = m_pInput->GetPadTrigger();
    }
    if (padInput) {
        Select(m_yesNo, held, pressed, kLeaveYesNo);
    } else {
        Select(m_timeSel, held, pressed, kToYesNo);
    }
}

void MenuLayoutStartSel::Update() {
    switch (m_niState) {
    case kTimeSelect:
        StepSelect(false);
        break;
    case kToYesNo:
        m_timeSel.Update();
        m_yesNo.Update();
        // Both conditions are needed: the yes/no must have loaded and the time selector must have
        // left the screen.
        if (!m_yesNo.IsLoading() && m_timeSel.IsOutEnd()) {
            m_header.SetVariant(1);
            // Takes effect in the footer's Update at the end of this same call, so its order with
            // In does not matter.
            m_footer.SetVariant(1);
            m_header.In();
            m_footer.In();
            m_yesNo.SetUpdateEnable(true);
            m_yesNo.SetDrawEnable(true);
            m_yesNo.In();
            // Select creates the time selector again on the way back.
            m_timeSel.Remove();
            m_niState = kYesNo;
        }
        break;
    case kYesNo:
        StepSelect(true);
        break;
    case kLeaveYesNo:
        // The time selector, already created by Select, gets its updates again from kToTimeSelect
        // on.
        m_yesNo.Update();
        if (m_yesNo.IsOutEnd()) {
            m_yesNo.Remove();
            m_niState = kToTimeSelect;
        }
        break;
    case kToTimeSelect:
        m_timeSel.Update();
        m_yesNo.Update();
        // Waiting for the removal keeps another swap, which would create the yes/no again, from
        // starting while the old one is still going away.
        if (!m_timeSel.IsLoading() && !m_yesNo.IsRemoving()) {
            m_timeSel.SetUpdateEnable(true);
            m_timeSel.SetDrawEnable(true);
            m_timeSel.In();
            m_header.In();
            m_footer.In();
            m_header.SetVariant(0);
            m_footer.SetVariant(0);
            m_niState = kTimeSelect;
        }
        break;
    default:
        break;
    }
    // Outside the switch, so the header's countdown goes on during swaps and removal.
    m_header.Update();
    m_footer.Update();
    m_background.Update();
}

void MenuLayoutStartSel::DrawUpdateText() {
    Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
    Sys::Flash::Update();
    m_yesNo.DrawUpdateText();
    m_timeSel.DrawUpdateText();
    m_header.DrawUpdateText();
    m_footer.DrawUpdateText();
}
