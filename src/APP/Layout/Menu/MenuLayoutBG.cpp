/*
 * Runs the menu background and the full-screen wipe. The background keeps two movie buffers: one
 * is current, and a type change loads the new movie into the other, crosses them over, flips the
 * index and then releases the old one over several frames. While a change is pending, StepSwap
 * takes over the update and requests to bring the background in or out wait. The fader loads one
 * wipe movie, starts its wipes through a movie variable and reads their end from the movie's
 * flags.
 */
#include "APP/Layout/Menu/MenuLayoutBG.h"

#include <algorithm>
#include <cstdio>

#include "APP/Layout/Base/InOutProtocol.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Input/Input.h"

namespace {

// Indexed by the wipe kind, so the order here must match kBlack, kWhite, kScroll.
constexpr const char* kWipeMovies[] = {"COM/CMN_SCNWIPE_BLK00", "COM/CMN_SCNWIPE_WHT00", "COM/CMN_SCNWIPE_SCRL00"};

// The developer's pad 0 overrides the kind of a wipe.
constexpr std::uint32_t kPadScrollWipe = 0x1000;
constexpr std::uint32_t kPadWhiteWipe = 0x2000;
constexpr std::uint32_t kPadBlackWipe = 0x8000;

constexpr const char* kWipeInOut = "scnwipe_inout";
constexpr const char* kWipeFlagIn = "scnwipe_flag_in";
constexpr const char* kWipeFlagOut = "scnwipe_flag_out";

}  // namespace

// ---- Background ---------------------------------------------------------------------------------------------------

MenuLayoutBG::MenuLayoutBG() {
    AddMovies(m_buffers);
}

// One texture bank belongs to each buffer, so both are released, whichever buffer is current.
MenuLayoutBG::~MenuLayoutBG() {
    Sys::Util::SysTextureReleaseBank(menu::kBankBackground);
    Sys::Util::SysTextureReleaseBank(menu::kBankBackground + 1);
}

// Gives the position of the name in kTypeNames, or -1 for a name that is not there.
int MenuLayoutBG::FindType(std::string_view name) {
    const auto found = std::ranges::find(kTypeNames, name);
    return found != kTypeNames.end() ? static_cast<int>(found - kTypeNames.begin()) : -1;
}

void MenuLayoutBG::Load() {
    m_niCurrent = 0;
    FlashCommonCmnLayout& buffer = m_buffers[0];
    buffer.SetNames("COM/CMN_BG00");
    buffer.GetLoader().SetBank(menu::kBankBackground);
    buffer.Create();
    buffer.SetUpdateEnable(true);
    buffer.SetDrawEnable(true);
}

void MenuLayoutBG::SetType(int type) {
    Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::SetType %d>%d\n", m_niRequestedType, type);
    // Asking again for the type already requested does nothing, so callers may repeat it. A
    // different type sets the swap to its first step, even when another swap is under way.
    if (type != m_niRequestedType) {
        m_niRequestedType = type;
        m_niSwapState = kSwapWaitCurrent;
        m_bChangePending = true;
    }
}

void MenuLayoutBG::OnUpdate() {
    (this->*m_pStep)();
    if (m_bChangePending) {
        StepSwap();
        return;
    }
    FlashCommonCmnLayout& current = m_buffers[m_niCurrent];
    if (!current.IsLoading() && current.IsCreated()) {
        // One request is served per frame, In before Out. With both set, In runs now and Out on
        // the next update that finds the movie ready.
        if (m_bInRequest) {
            current.In();
            m_bInRequest = false;
        } else if (m_bOutRequest) {
            current.Out();
            m_bOutRequest = false;
        }
    }
    current.Update();
}

// Counts the current call too: with m_niFrames at 2, the first call leaves 1 and returns false,
// the second leaves 0 and returns true.
bool MenuLayoutBG::CountDown() {
    return --m_niFrames <= 0;
}

// Runs one step per frame. The two references are bound on entry from m_niCurrent, so their roles
// change only on the call after the index flips.
void MenuLayoutBG::StepSwap() {
    FlashCommonCmnLayout& current = m_buffers[m_niCurrent];
    FlashCommonCmnLayout& other = m_buffers[Other()];
    switch (m_niSwapState) {
    case kSwapWaitCurrent:
        if (IsReady(current)) {
            m_niSwapState = kSwapLoadNew;
        }
        break;
    case kSwapLoadNew: {
        char name[64];
        // The type becomes a two-digit movie number: type 3 loads COM/CMN_BG03.
        std::snprintf(name, sizeof name, "COM/CMN_BG%02d", m_niRequestedType);
        Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create %s\n", name);
        other.SetNames(name);
        // The new movie goes into the bank of its own buffer, so the textures of the background
        // still showing stay untouched.
        other.GetLoader().SetBank(menu::kBankBackground + Other());
        other.Create();
        other.SetUpdateEnable(true);
        other.SetDrawEnable(true);
        m_niSwapState = kSwapWaitNew;
        break;
    }
    case kSwapWaitNew:
        other.Update();
        if (IsReady(other)) {
            menu::SetInt(other, layout::kSceneInOut, layout::kSceneReset);
            Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 2\n");
            m_niSwapState = kSwapCross;
        }
        break;
    case kSwapCross:
        current.Out();
        other.In();
        Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 3[%d,%d]\n", m_niCurrent, Other());
        m_niSwapState = kSwapCrossing;
        break;
    case kSwapCrossing:
        current.Update();
        other.Update();
        Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 4 [%d,%d]\n", current.IsOutEnd(), other.IsInEnd());
        // Only the new movie's end of entry decides; the old one's exit state is just logged.
        if (other.IsInEnd()) {
            // From here Draw uses the new buffer, and from the next step Other() means the old
            // one.
            m_niCurrent = Other();
            Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 4\n");
            m_niSwapState = kSwapHideOld;
        }
        break;
    case kSwapHideOld:
        // The current buffer is now the new one, and `other` the old one.
        other.SetUpdateEnable(true);
        other.SetDrawEnable(false);
        other.ResetInOutNow();
        m_niFrames = kSettleFrames;
        Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 5\n");
        m_niSwapState = kSwapSettle;
        break;
    case kSwapSettle:
        other.Update();
        if (CountDown()) {
            Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 6\n");
            m_niSwapState = kSwapRelease;
        }
        break;
    case kSwapRelease:
        other.Remove();
        m_niFrames = kSettleFrames;
        Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 7\n");
        m_niSwapState = kSwapSettle2;
        break;
    case kSwapSettle2:
        other.Update();
        if (CountDown()) {
            Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 8\n");
            m_niSwapState = kSwapRelease2;
        }
        break;
    case kSwapRelease2:
        other.Remove();
        Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 9\n");
        m_niSwapState = kSwapFreeBank;
        break;
    case kSwapFreeBank:
        // The old buffer's release takes effect with its next update, which the bank must not outlive.
        other.Update();
        Sys::Util::SysTextureReleaseBank(menu::kBankBackground + Other());
        Sys::Printf(Sys::kLogInfoD, "MenuLayoutBG::Create 10\n");
        // Hands the update back to the current buffer, which also lets a waiting In or Out request
        // through.
        m_bChangePending = false;
        m_niSwapState = kSwapIdle;
        break;
    default:
        m_bChangePending = false;
        m_niSwapState = kSwapIdle;
        break;
    }
}

void MenuLayoutBG::Remove() {
    // Drawing stops at once, but updates stay on because a release takes effect with the movie's
    // next update.
    ForEachMovie([](MenuLayoutStartSelFlashBase& buffer) {
        buffer.SetUpdateEnable(true);
        buffer.SetDrawEnable(false);
    });
    LayoutScreen::Remove();
}

void MenuLayoutBG::Draw() {
    FlashCommonCmnLayout& current = m_buffers[m_niCurrent];
    if (m_bDisp && IsReady(current)) {
        current.Draw();
    }
}

void MenuLayoutBG::DrawUpdateText() {
    FlashCommonCmnLayout& current = m_buffers[m_niCurrent];
    if (m_bDisp && IsReady(current)) {
        current.DrawUpdateText();
    }
}

// ---- Fader --------------------------------------------------------------------------------------------------------

void MenuLayoutFader::Create(int kind) {
    // When pad 0 cannot be read, nothing counts as held and the caller's kind stands. With several
    // buttons held, scroll wins over white, and white over black.
    qoInputPadState pad;
    const std::uint32_t held = qoInputGetState(0, &pad) ? pad.held : 0;
    int chosen = kind;
    if ((held & kPadScrollWipe) != 0) {
        chosen = kScroll;
    } else if ((held & kPadWhiteWipe) != 0) {
        chosen = kWhite;
    } else if ((held & kPadBlackWipe) != 0) {
        chosen = kBlack;
    }
    // Guards the table index; for a kind outside the range the movie keeps the names it already
    // has. The names must be set before the base class creates the movie.
    if (chosen >= kBlack && chosen <= kScroll) {
        m_movie.SetNames(kWipeMovies[chosen]);
    }
    LayoutScreen::Create();
}

void MenuLayoutFader::ModeInit() {
    if (m_movie.IsLoading()) {
        return;
    }
    m_movie.SetUpdateEnable(true);
    m_movie.SetDrawEnable(true);
    Sys::Printf(Sys::kLogInfoD, "  MenuLayoutFader::　init end 　\n");
    m_pStep = &MenuLayoutFader::ModeMain;
}

// Rests in kPhaseMain until the sub-state is set to kPhaseOut from outside this method, then
// resets it and moves on to ModeEnd, which runs from the next update.
void MenuLayoutFader::ModeMain() {
    if (m_niSubState == menu::kPhaseIn) {
        m_niSubState = menu::kPhaseMain;
    } else if (m_niSubState == menu::kPhaseOut) {
        m_niSubState = menu::kPhaseIn;
        m_pStep = &MenuLayoutFader::ModeEnd;
    }
}

void MenuLayoutFader::ModeEnd() {
    // This step repeats every update once reached, so the check limits the log line to the first
    // time.
    if (!IsEnd()) {
        Sys::Printf(Sys::kLogInfoD, "  MenuLayoutFader:: END \n");
    }
    SetEnd(true);
}

void MenuLayoutFader::SetWipe(int value) {
    menu::SetInt(m_movie, kWipeInOut, value);
}

bool MenuLayoutFader::IsWipeEnd() const {
    // The movie's own variable tells which wipe was started last, and each direction has its own
    // end flag. Any other value means that no wipe is running, which counts as ended so that a
    // caller waiting on it can go on.
    switch (m_movie.GetInt(kWipeInOut)) {
    case kWipeOut:
        return m_movie.GetInt(kWipeFlagOut) != 0;
    case kWipeIn:
        return m_movie.GetInt(kWipeFlagIn) != 0;
    default:
        return true;
    }
}
