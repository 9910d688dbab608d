/*
 * Switches the screen's pages in two steps. The flow hands over the next movie and asks for a
 * page, which is only noted; Update carries out the switch once the old movie has played out or is
 * gone. SetNextPage then makes the noted movie the current one, starts the page and clears the
 * request. The page objects live from Create to Terminate, and the current page is a plain pointer
 * to one of them.
 */
#include "APP/Mode/CarInfo/EntryCarInfo.h"

#include <cstdint>

#include "APP/Device/Lamp/LedManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Confirm/ConfirmCarInfo.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/Mode/CarInfo/EntryCarInfoPages.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

/// The trace gives a pointer as the hex of its low 32 bits.
unsigned TraceAddress(const void* pointer) {
    // The step through uintptr_t is needed because a pointer cannot be cast straight to a narrower
    // integer.
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer));
}

void LampsOff() {
    LedManager::SetViewLampBlink(false);
    LedManager::SetVsLampBlink(false);
}

}  // namespace

EntryCarInfo::EntryCarInfo() {
    Sys::Printf(Sys::kLogInfo, "EntryCarInfo CREATE :: [ EntryCarInfo ]\n");
}

EntryCarInfo::~EntryCarInfo() {
    Sys::Printf(Sys::kLogInfo, "EntryCarInfo DELETE :: [ EntryCarInfo ]\n");
}

void EntryCarInfo::Initialize(LayoutScript* script, MenuNetUtil* net, FlashCommonInOut* layout) {
    m_pScript = script;
    m_pNetUtil = net;
    m_pNextLayout = layout;
    // The name is copied now, while the movie is there to ask. GetLayout later needs it without
    // touching a movie that may be gone.
    m_nextLayoutName = layout != nullptr ? layout->GetMovieName() : "";
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo::Initialize @-@-@-@-@-@-@-@-@-@-@\n");
    Sys::Printf(Sys::kLogInfoD, "pScript:%x pNetUtil:%x pNextLayout:%x\n", TraceAddress(script), TraceAddress(net),
                TraceAddress(layout));
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo::Initialize End  @-@-@-@-@-@-@-@-@-@-@\n");
}

// Comes before the first switch, which SetNextPage refuses without the confirmation object and the
// page.
void EntryCarInfo::Create() {
    LampsOff();
    m_pConfirm = std::make_unique<ConfirmCarInfo>();
    m_pConfirm->Create();
    m_pages[0] = std::make_unique<EntryCarInfo_Page01>();
    m_pages[1] = std::make_unique<EntryCarInfo_Page02>();
    m_pages[2] = std::make_unique<EntryCarInfo_Page03>();
    m_pages[3] = std::make_unique<EntryCarInfo_Page04>();
    m_pages[4] = std::make_unique<EntryCarInfo_Page05>();
    m_pages[5] = std::make_unique<EntryCarInfo_Page06>();
    m_pages[6] = std::make_unique<EntryCarInfo_Page07>();
    m_pages[7] = std::make_unique<EntryCarInfo_Page08>();
    m_niPageChanges = 0;
}

bool EntryCarInfo::RequestPage(int page) {
    // A valid page is only noted, and a later request replaces one still pending. Any other number
    // takes effect at once and leaves a pending request as it was.
    if (page >= 1 && page <= kPageCount) {
        m_niRequest = page;
        return true;
    }
    m_pCurrent = nullptr;
    m_niPage = 0;
    return false;
}

FlashCommonInOut* EntryCarInfo::GetLayout() const {
    // A flow may release a page's movie before the screen is done with it.
    if (m_pScript != nullptr && m_pLayout != nullptr && m_pScript->GetLayout(m_layoutName) != m_pLayout) {
        return nullptr;
    }
    return m_pLayout;
}

std::shared_ptr<Sys::Device::GameInput> EntryCarInfo::GetGameInput() const {
    return GameInfo::GetInstance().GetGameInput();
}

void EntryCarInfo::Update() {
    if (m_pCurrent != nullptr && m_niPage >= 1 && m_niPage <= kPageCount) {
        if (m_pConfirm) {
            m_pConfirm->Update();
        }
        m_pCurrent->Update();
    }
    if (m_niRequest == 0) {
        return;
    }
    // Tests the stored pointer and not GetLayout: when the script has released the movie, the old
    // page must still be terminated below.
    if (m_pLayout != nullptr) {
        // The script plays the old page's movie out; the switch waits for its end, or for the movie to go.
        FlashCommonInOut* layout = GetLayout();
        if (layout != nullptr && !layout->IsOutEnd()) {
            return;
        }
        if (m_pCurrent != nullptr) {
            Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ NowPage Terminate @-@-@-@-@-@-@-@-@-@-@\n");
            m_pCurrent->Terminate();
            // Drops the texts of the page just ended by going back to those kept before the first
            // page.
            RestoreMenuLayoutText();
        }
        SetNextPage();
        return;
    }
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ FirstPage Initalize @-@-@-@-@-@-@-@-@-@-@\n");
    // Must come before the first page starts, as the pages register texts of their own.
    KeepMenuLayoutText();
    SetNextPage();
}

bool EntryCarInfo::SetNextPage() {
    // Page numbers start at 1 and the array at 0, so page 3 is m_pages[2].
    m_pCurrent = m_niRequest >= 1 && m_niRequest <= kPageCount ? m_pages[m_niRequest - 1].get() : nullptr;
    if (!m_pConfirm || m_pCurrent == nullptr) {
        return false;
    }
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ SetNextPage @-@-@-@-@-@-@-@-@-@-@\n");
    // The movie changes hands before the page starts, because the page writes into the owner's
    // current movie.
    m_pLayout = m_pNextLayout;
    m_layoutName = m_nextLayoutName;
    // A movie serves one switch; the next switch needs another Initialize first.
    m_pNextLayout = nullptr;
    m_pCurrent->Initialize(this);
    // The first page counts here too: three accepted changes give 3, of which Terminate passes on
    // 2.
    if (m_pConfirm->ChangeState(m_niRequest)) {
        ++m_niPageChanges;
    }
    m_pCurrent->Start();
    // Set only after Start, so that IsNowPage is true once the page has been written.
    m_niPage = m_niRequest;
    m_niRequest = 0;
    return true;
}

void EntryCarInfo::Terminate() {
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo::Terminate @-@-@-@-@-@-@-@-@-@-@\n");
    LampsOff();
    // Only the changes after the first page count.
    HonorProc::CheckDateHonor(m_niPageChanges > 0 ? m_niPageChanges - 1 : 0);
    // The current page ends while its confirmation data still exists.
    if (m_pCurrent != nullptr) {
        m_pCurrent->Terminate();
        m_pCurrent = nullptr;
    }
    // The pages go in reverse order, and before the confirmation object whose data they use.
    for (auto page = m_pages.rbegin(); page != m_pages.rend(); ++page) {
        page->reset();
    }
    if (m_pConfirm) {
        m_pConfirm->Release();
        m_pConfirm.reset();
    }
    InitMenuLayoutText();
    Sys::Printf(Sys::kLogInfoD, "@-@-@-@-@-@-@-@-@-@-@ EntryCarInfo::Terminate End  @-@-@-@-@-@-@-@-@-@-@\n");
}

void InstallCarInfoScreen() {
    // Stores a function and not a screen: each call builds a new one, which the caller owns.
    EntryLinks::Get().createCarInfo = [] { return std::make_unique<EntryCarInfo>(); };
}

}  // namespace Mode
