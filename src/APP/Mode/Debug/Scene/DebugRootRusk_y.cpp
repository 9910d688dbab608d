/*
 * Shows a list of slots and runs the chosen tool inside itself, one at a time. Step() has two
 * halves: with a child it drives that child's phases and ignores the list's keys, without one it
 * moves the cursor or makes a tool. A tool goes through init(), wait() until it answers true,
 * ctrl() once per frame until it returns a mode, then term() and deletion.
 */
#include "APP/Mode/Debug/Scene/DebugRootRusk_y.h"

#include <string>

#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Mode/Debug/Scene/DebugMenuCarCopy.h"
#include "APP/Mode/Debug/Scene/DebugMenuMiniGame.h"
#include "APP/Mode/Debug/Scene/DebugRusk_y.h"
#include "APP/Mode/Debug/Scene/MovieViewers.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

/// What a slot opens, as its list shows it; most slots are empty.
const char* SlotName(int slot) {
    // Keep these cases in step with MakeTool(): a slot added only there would open a tool but
    // still be listed as empty.
    switch (slot) {
    case DebugRootRusk_y::kEditorSlot:
        return "the event scene editor";
    case DebugRootRusk_y::kPreviewSlot:
        return "movie preview";
    case DebugRootRusk_y::kPlayerSlot:
        return "movie player";
    case DebugRootRusk_y::kCarCopySlot:
        return "car copy";
    case DebugRootRusk_y::kMiniGameSlot:
        return "braking test";
    default:
        return "-";
    }
}

}  // namespace

DebugRootRusk_y::DebugRootRusk_y() : DeveloperMode("DebugRootRusk_y") {
    ResetErrorMessageForceDisp();
}

DebugRootRusk_y::~DebugRootRusk_y() {
    // Deleting the child does not go through EndChild(), so term() is called here. After the
    // root's own term() the pointer is already null and the tool is not ended twice.
    if (m_pChild) {
        m_pChild->term();
    }
}

void DebugRootRusk_y::term() {
    EndChild();
}

// Only constructs the tool; the caller has to run init() and the phases after it.
std::unique_ptr<Base> DebugRootRusk_y::MakeTool(int slot) {
    switch (slot) {
    case kEditorSlot:
        return std::make_unique<DebugRusk_y>();
    case kPreviewSlot:
        return std::make_unique<TestRusk_y2>();
    case kPlayerSlot:
        return std::make_unique<TestRusk_y>();
    case kCarCopySlot:
        return std::make_unique<DebugMenuCarCopy>();
    case kMiniGameSlot:
        return std::make_unique<DebugMenuMiniGame>();
    default:
        return nullptr;
    }
}

// Does nothing without a child, so it may be called repeatedly. The tool's term() has to come
// before the reset, which deletes it.
void DebugRootRusk_y::EndChild() {
    if (m_pChild) {
        m_pChild->term();
        m_pChild.reset();
        m_niPhase = kDestroyed;
    }
}

ModeId DebugRootRusk_y::Step(const PadWords& words) {
    using namespace EditorKeys;
    if (m_pChild) {
        switch (m_niPhase) {
        case kRunning:
            // A tool's answer only says that it has finished: the root's list comes back, not the menu.
            if (m_pChild->ctrl() != kModeNone) {
                EndChild();
            }
            break;
        case kWaiting:
            // Asked once per frame; the tool's first ctrl() comes in the frame after it answers
            // true.
            if (m_pChild->wait()) {
                m_niPhase = kRunning;
            }
            break;
        case kEnding:
            EndChild();
            break;
        default:
            m_niPhase = kWaiting;
            break;
        }
        // Also returned in the frame in which a tool ends, so the key press that closed it is not
        // read again below as a command to the root.
        return kModeNone;
    }
    if (Held(words, kInfo) && Pressed(words, kDump)) {
        return kModeDebugMenu;
    }
    if (Pressed(words, kDecide)) {
        m_pChild = MakeTool(m_niCursor);
        // An empty slot gives null, and the list simply stays.
        if (m_pChild) {
            m_pChild->init();
            m_niPhase = kWaiting;
        }
        return kModeNone;
    }
    int cursor = m_niCursor;
    if (Pressed(words, kUp)) {
        --cursor;
    }
    if (Pressed(words, kDown)) {
        ++cursor;
    }
    // Wraps at both ends: up from 0 gives -1 and lands on 14, down from 14 gives 15 and lands on
    // 0. Both keys in one frame cancel out.
    m_niCursor = cursor < 0 ? kSlotCount - 1 : (cursor >= kSlotCount ? 0 : cursor);
    return kModeNone;
}

void DebugRootRusk_y::draw() {
    if (!m_pChild) {
        ToolPage page("SCENE TOOLS");
        for (int slot = 0; slot < kSlotCount; ++slot) {
            page.AddRow(std::to_string(slot), SlotName(slot), slot == m_niCursor);
        }
        ToolPage::DrawText(page.GetText());
    } else if (m_niPhase == kRunning) {
        // While the tool is still waiting, neither it nor the list is drawn.
        m_pChild->draw();
    }
}

}  // namespace Mode
