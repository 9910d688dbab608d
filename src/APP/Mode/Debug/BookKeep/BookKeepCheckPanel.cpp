#include "APP/Mode/Debug/BookKeep/BookKeepCheckPanel.h"

#include <cstdlib>
#include <ctime>

#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "engine/Draw/Draw.h"

namespace Mode {
namespace {

namespace BookKeep = Sys::BookKeep;
namespace ErrorLog = Sys::ErrorLog;
using Pad = DeveloperInput;

constexpr int kLastKind = BookKeep::kKindCount - 1;
constexpr int kListCount = 2;

ErrorLog::Lists ListOf(int list) {
    return list == 0 ? ErrorLog::kDisp : ErrorLog::kSend;
}

/// A code from 1 to 2498 whose last two digits are never 00 or 99.
std::uint32_t RandomErrorCode() {
    const int high = std::rand();
    const int low = std::rand();
    return static_cast<std::uint32_t>(low % 98 + (high % 25) * 100 + 1);
}

}  // namespace

void BookKeepCheckPanel::Init() {
    m_bEditable = false;
    m_niPage = kPageNotShown;
    m_niKind = 0;
    m_niIndex = 0;
    m_niList = 0;
}

int BookKeepCheckPanel::Step(const PadWords& words) {
    int result = 0;
    switch (m_niPage) {
    case kPageKinds:
        result = StepKinds(words);
        if (m_niPage == kPageErrors) {
            return 0;
        }
        break;
    case kPageItems:
        StepItems(words);
        break;
    case kPageErrors:
        StepErrors(words);
        return 0;
    default:
        m_niPage = kPageKinds;
        break;
    }
    if ((words.pressed & kKeySave) != 0) {
        if (const auto books = BookKeep::Manager::GetInstance()) {
            books->Save(static_cast<BookKeep::Kind>(m_niKind));
        }
    }
    return result;
}

int BookKeepCheckPanel::StepKinds(const PadWords& words) {
    if ((words.repeat & Pad::kPadUp) != 0) {
        m_niKind = m_niKind == 0 ? kLastKind : m_niKind - 1;
    } else if ((words.repeat & Pad::kPadDown) != 0) {
        m_niKind = m_niKind == kLastKind ? 0 : m_niKind + 1;
    } else if ((words.pressed & kKeyEnter) != 0) {
        if (BookKeep::Manager::GetInstance()) {
            m_niPage = kPageItems;
            m_niIndex = 0;
        }
    } else if ((words.pressed & kKeyAlternate) != 0) {
        if (ErrorLog::Manager::GetInstance()) {
            m_niPage = kPageErrors;
            m_niIndex = 0;
        }
    } else if ((words.pressed & kKeyBack) != 0) {
        return 1;
    }
    return 0;
}

void BookKeepCheckPanel::StepItems(const PadWords& words) {
    const auto kind = static_cast<BookKeep::Kind>(m_niKind);
    const int count = BookKeep::Manager::GetItemCount(kind);
    const auto books = BookKeep::Manager::GetInstance();
    const auto id = static_cast<std::int16_t>(m_niIndex);
    if ((words.repeat & Pad::kPadUp) != 0) {
        if (m_niIndex > 0) {
            --m_niIndex;
        }
    } else if ((words.repeat & Pad::kPadDown) != 0) {
        if (m_niIndex < count - 1) {
            ++m_niIndex;
        }
    } else if ((words.pressed & kKeyEnter) != 0 && m_bEditable) {
        if (books) {
            switch (books->GetItem(kind, id).GetType()) {
            case BookKeep::ItemType::Counter:
                books->CountUp(kind, id, true);
                break;
            case BookKeep::ItemType::Time:
                if (books->IsTimerRunning(kind, id)) {
                    books->StopTimer(kind, id, false, true, true);
                } else {
                    books->StartTimer(kind, id);
                }
                break;
            default:
                break;
            }
        }
    } else if ((words.pressed & kKeyBack) != 0) {
        m_niPage = kPageKinds;
    } else if ((words.pressed & kKeyAlternate) != 0 && m_bEditable) {
        if (books && books->GetItem(kind, id).GetType() == BookKeep::ItemType::Counter) {
            books->CountDown(kind, id, true);
        }
    }
}

void BookKeepCheckPanel::StepErrors(const PadWords& words) {
    const auto errors = ErrorLog::Manager::GetInstance();
    if (!errors) {
        return;
    }
    const ErrorLog::Lists list = ListOf(m_niList);
    const int count = static_cast<int>(errors->GetCount(list));
    if ((words.repeat & (Pad::kPadRight | Pad::kPadLeft)) != 0) {
        m_niList = (m_niList + 1) % kListCount;
        m_niIndex = 0;
    } else if ((words.repeat & Pad::kPadUp) != 0) {
        if (count != 0 && m_niIndex > 0) {
            --m_niIndex;
        }
    } else if ((words.repeat & Pad::kPadDown) != 0) {
        if (m_niIndex < count - 1) {
            ++m_niIndex;
        }
    } else if ((words.pressed & kKeyEnter) != 0 && m_bEditable) {
        errors->Put(RandomErrorCode(), static_cast<std::uint32_t>(std::time(nullptr)), list);
    } else if ((words.pressed & kKeyBack) != 0) {
        m_niPage = kPageKinds;
    } else if ((words.pressed & kKeySave) != 0) {
        // Read-only, the panel must not erase the operator's records.
        if (m_bEditable) {
            errors->Clear(list);
            m_niIndex = 0;
        }
    } else if ((words.pressed & kKeyAlternate) != 0 && m_bEditable) {
        errors->SaveList(list);
    }
}

void BookKeepCheckPanel::Draw() {
    static constexpr const char* kPageNames[] = {"", "the kinds", "the kind's items", "the error lists"};
    ToolPage page(std::string("BOOKKEEPING CHECK: ") + kPageNames[m_niPage] + (m_bEditable ? "  (editing)" : ""));
    page.AddRow("KIND", std::to_string(m_niKind), m_niPage == kPageKinds);
    page.AddRow("ITEM", std::to_string(m_niIndex), m_niPage == kPageItems);
    page.AddRow("ERROR LIST", m_niList == 0 ? "the operator's" : "the server's", m_niPage == kPageErrors);
    ToolPage::DrawText(page.GetText());
}

// ---- DebugBookKeepCheck ---------------------------------------------------------------------------------------------

DebugBookKeepCheck::DebugBookKeepCheck() {
    m_panel.Init();
}

DebugBookKeepCheck::~DebugBookKeepCheck() {
    LogLifeCycle(LifeStep::Delete, "DebugBookKeepCheck");
}

void DebugBookKeepCheck::term() {
    LogLifeCycle(LifeStep::Term, "DebugBookKeepCheck");
}

bool DebugBookKeepCheck::wait() {
    LogLifeCycle(LifeStep::Wait, "DebugBookKeepCheck");
    return true;
}

ModeId DebugBookKeepCheck::Step(const PadWords& words) {
    if (m_bExit) {
        return kModeDebugMenu;
    }
    m_panel.Step(words);
    if (DeveloperInput::IsExitChord(words)) {
        m_bExit = true;
    }
    return kModeNone;
}

void DebugBookKeepCheck::draw() {
    // The panel's draw is the whole screen's.
    m_panel.Draw();
}

}  // namespace Mode
