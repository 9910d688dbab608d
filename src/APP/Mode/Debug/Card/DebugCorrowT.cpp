/*
 * Shows a list of card tools and runs the chosen one as a sub-mode inside this mode. Step creates
 * it, calls its init(), polls its wait() and then calls its ctrl() each frame, until an answer
 * other than kModeNone brings the list back. m_pSubMode is set from the creation until EndSubMode,
 * and draw hands over to it only while it is running.
 */
#include "APP/Mode/Debug/Card/DebugCorrowT.h"

#include <algorithm>

#include "APP/Mode/Debug/Card/CUpDataMC2ICC.h"
#include "APP/Mode/Debug/Card/CUserUnlock.h"
#include "APP/Mode/Debug/Card/LayoutSamples.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Mode/Terminal/MenuTTerminal.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

/// What a sub-mode answers when it is done; any other answer but kModeNone ends it in the same frame.
constexpr ModeId kSubModeEnds[] = {kModeTerminalAttract, kModeTerminalAttractMovie, kModeDebugMenu};

}  // namespace

// Gives null for an unknown entry; Step then stays in the menu.
std::unique_ptr<Base> DebugCorrowT::MakeEntry(int entry) {
    switch (entry) {
    case kEntryTerminal:
        return std::make_unique<MenuTTerminal>();
    case kEntrySample2D:
        return std::make_unique<CModeSample2D>();
    case kEntrySample2:
        return std::make_unique<CModeSample2>();
    case kEntryUserUnlock:
        return std::make_unique<CUserUnlock>();
    case kEntryPreviousCard:
        return std::make_unique<CUpDataMC2ICC>();
    default:
        return nullptr;
    }
}

DebugCorrowT::~DebugCorrowT() {
    term();
}

// Does nothing without a sub-mode, so the destructor may call it again after an earlier term().
void DebugCorrowT::term() {
    if (m_pSubMode) {
        EndSubMode();
    }
}

void DebugCorrowT::draw() {
    if (m_niStep == kStepRunning) {
        m_pSubMode->draw();
        return;
    }
    // Indexed by the same number that Step hands to m_maker, so the names must stay in the order
    // of the entry numbers.
    static constexpr const char* kEntryNames[kEntryCount] = {
        "the terminal's screens", "layout sample: the car selection", "layout sample: the top menu", "user unlock",
        "take-over of an old card"};
    ToolPage page("CARD TOOLS");
    for (int entry = 0; entry < kEntryCount; ++entry) {
        page.AddRow(kEntryNames[entry], "", entry == s_nsCursor);
    }
    page.AddLine("");
    page.AddLine(m_niStep == kStepMenu ? "UP/DOWN choose  ENTER open  E held + Q: back" : "opening...");
    ToolPage::DrawText(page.GetText());
}

// term() has to run before the reset, while the sub-mode still exists.
void DebugCorrowT::EndSubMode() {
    m_pSubMode->term();
    m_pSubMode.reset();
    m_niStep = kStepMenu;
}

ModeId DebugCorrowT::Step(const PadWords& words) {
    switch (m_niStep) {
    case kStepMenu:
        if (DeveloperInput::IsExitChord(words)) {
            return kModeDebugMenu;
        }
        if ((words.pressed & DeveloperInput::kPadUp) != 0) {
            s_nsCursor = static_cast<std::int16_t>(s_nsCursor == 0 ? kEntryCount - 1 : s_nsCursor - 1);
        } else if ((words.pressed & DeveloperInput::kPadDown) != 0) {
            s_nsCursor = static_cast<std::int16_t>(s_nsCursor == kEntryCount - 1 ? 0 : s_nsCursor + 1);
        } else if ((words.pressed & DeveloperInput::kPadDecide) != 0) {
            m_pSubMode = m_maker(s_nsCursor);
            if (m_pSubMode) {
                m_niStep = kStepCreated;
            }
        }
        break;
    case kStepCreated:
        // Creation, init and the first wait() each take a frame of their own: with Enter in frame
        // 0 and wait() true at once, ctrl() first runs in frame 3.
        m_pSubMode->init();
        m_niStep = kStepWaiting;
        break;
    case kStepWaiting:
        if (m_pSubMode->wait()) {
            m_niStep = kStepRunning;
        }
        break;
    case kStepRunning: {
        // The sub-mode reads its own pad words, so that the exit chord reaches it alone.
        const ModeId next = m_pSubMode->ctrl();
        if (next == kModeNone) {
            break;
        }
        // The answer only decides when the sub-mode ends, in the next frame or in this one; it is
        // not passed on. A tool that answers kModeDebugMenu therefore comes back to this list, and
        // only the exit chord in the menu step leaves it.
        if (std::ranges::find(kSubModeEnds, next) != std::end(kSubModeEnds)) {
            m_niStep = kStepEnding;
        } else {
            EndSubMode();
        }
        break;
    }
    case kStepEnding:
        EndSubMode();
        break;
    default:
        break;
    }
    return kModeNone;
}

}  // namespace Mode
