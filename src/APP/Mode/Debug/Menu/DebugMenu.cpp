/*
 * Keeps a cursor over the static table of pages and turns pad input into the id of the mode to
 * open. Step first acts on the entry chosen in the previous frame, then moves row and page, and
 * last stores the id now under the cursor; DescribePage only reads that state. CountEntries has to
 * run after a page change and before the row is used, since both the row's wrap and the drawn list
 * depend on its count.
 */
#include "APP/Mode/Debug/Menu/DebugMenu.h"

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Performance.h"
#include "engine/Core/Print.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

constexpr int kNoFade = 0;

}  // namespace

DebugMenu::DebugMenu(std::function<bool(ModeId)> hasMode) : DeveloperMode("DebugMenu"), m_hasMode(std::move(hasMode)) {
    CountEntries();
    m_eSelected = kPages[m_niPage][m_niRow].id;
    // Whatever a debug mode chose before, the next one starts from a fresh play.
    GameInfo::GetInstance().SetDefault();
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopBGM(kNoFade);
    }
}

void DebugMenu::init() {
    Sys::Printf(Sys::kLogInfo, "MODE INIT   :: [ DebugMenu ]\n");
    Sys::Performance::DumpTextureStatus();
    qoDrawSetClearColor(0.5f, 0.5f, 0.5f, 0.0f);
    qoDrawSetClearDepth(1.0f);
    GameInfo::GetInstance().SetTestModeRequestLock(false);
    Sys::Fade::StartFade(Sys::Fade::kBlackIn);
}

void DebugMenu::term() {
    Sys::Printf(Sys::kLogInfo, "MODE TERM   :: [ DebugMenu ]\n");
    qoDebugBreak();
}

bool DebugMenu::wait() {
    Sys::Printf(Sys::kLogInfo, "MODE WAIT   :: [ DebugMenu ]\n");
    return true;
}

ModeId DebugMenu::Step(const PadWords& words) {
    if (DeveloperInput::IsExitChord(words)) {
        return kModeExit;
    }
    // Decide and cancel both open the entry. If its mode is absent, only a warning is logged and
    // the frame goes on to the cursor moves below.
    if ((words.pressed & (DeveloperInput::kPadDecide | DeveloperInput::kPadCancel)) != 0) {
        // The id is the one under the cursor before this frame's move.
        if (m_hasMode(m_eSelected)) {
            LayoutScriptMgr::GetInstance().SetNextMode();
            return m_eSelected;
        }
        Sys::Printf(Sys::kLogWarning, "DebugMenu: this program has no mode %d\n", m_eSelected);
    }
    if ((words.repeat & DeveloperInput::kPadUp) != 0) {
        --m_niRow;
    }
    if ((words.repeat & DeveloperInput::kPadDown) != 0) {
        ++m_niRow;
    }
    if ((words.pressed & DeveloperInput::kPadLeft) != 0) {
        --m_niPage;
    }
    if ((words.pressed & DeveloperInput::kPadRight) != 0) {
        ++m_niPage;
    }
    if (m_niPage < 0) {
        m_niPage = kPageCount - 1;
    } else if (m_niPage >= kPageCount) {
        m_niPage = 0;
    }
    // The new page may be shorter: from row 15 of page 1 (19 entries), Right leads to page 2 with
    // 13 entries, so the row falls outside and wraps to 0. A row that still fits is kept.
    CountEntries();
    if (m_niRow < 0) {
        m_niRow = m_niEntryCount - 1;
    } else if (m_niRow >= m_niEntryCount) {
        m_niRow = 0;
    }
    m_eSelected = kPages[m_niPage][m_niRow].id;
    return kModeNone;
}

void DebugMenu::draw() {
    ToolPage::DrawText(DescribePage());
}

std::string DebugMenu::DescribePage() const {
    ToolPage page("DEBUG MENU  page " + std::to_string(m_niPage) + "  (0 to " + std::to_string(kPageCount - 1) + ")");
    for (int row = 0; row < m_niEntryCount; ++row) {
        const DebugMenuEntry& entry = kPages[m_niPage][row];
        page.AddRow(std::string(entry.name) + " (" + std::to_string(entry.id) + ")",
                    m_hasMode(entry.id) ? "" : "not in this program", row == m_niRow);
    }
    page.AddLine("");
    page.AddLine("UP/DOWN the entry  LEFT/RIGHT the page  ENTER or SPACE open it");
    page.AddLine("E held + Q: end the program (in a tool: back to this menu)");
    return page.GetText();
}

// Counts up to the first kModeNone, so each page needs one free slot as its end marker; page 1
// fills 19 of its 20 slots, which is the limit.
void DebugMenu::CountEntries() {
    const Page& page = kPages[m_niPage];
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (page[slot].id == kModeNone) {
            m_niEntryCount = slot;
            return;
        }
    }
}

}  // namespace Mode
