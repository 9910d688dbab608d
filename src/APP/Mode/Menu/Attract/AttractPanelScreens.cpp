/*
 * Passes the attract's screen calls on to one MenuLayoutAttract, which is made with the object and
 * filled by Create. The common menu's background flag is the one piece of state worked on here:
 * Create copies it, the screen gets its address, and Setup writes it back. SetCommonMenu has to
 * come before Create, or the screen is given no common parts.
 */
#include "APP/Mode/Menu/Attract/AttractPanelScreens.h"

#include "APP/Layout/Attract/MenuLayoutAttract.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"

namespace Mode {

// The maker is built on the first call and handed out by reference, so assigning to it changes
// what each later Make() returns.
AttractScreens::Maker& AttractScreens::Factory() {
    static Maker maker = [] { return std::make_unique<AttractPanelScreens>(); };
    return maker;
}

AttractPanelScreens::AttractPanelScreens() : m_pScreen(std::make_unique<MenuLayoutAttract>()) {}

// Defaulted here because the header only forward-declares MenuLayoutAttract, and the unique_ptr
// needs the full type to delete it.
AttractPanelScreens::~AttractPanelScreens() = default;

void AttractPanelScreens::Create(int layout) {
    m_bBackgroundShown = m_pCommon != nullptr && m_pCommon->IsShown();
    m_pScreen->SetCommonParts(m_pCommon != nullptr ? &m_pCommon->GetParts() : nullptr, &m_bBackgroundShown);
    m_pScreen->Create(layout == kTerminalLayout ? MenuLayoutAttract::kTerminalFlags : MenuLayoutAttract::kDriveFlags);
}

void AttractPanelScreens::Remove() {
    m_pScreen->Remove();
}

bool AttractPanelScreens::IsLoading() {
    return m_pScreen->IsLoading();
}

// Called each frame until IsCreated. Once the screen is prepared, further calls change nothing and
// no longer overwrite the common menu's flag.
void AttractPanelScreens::Setup() {
    if (!m_pScreen->IsPrepared()) {
        m_pScreen->Prepare();
        if (m_pCommon != nullptr) {
            m_pCommon->SetShown(m_bBackgroundShown);
        }
    }
}

bool AttractPanelScreens::IsCreated() const {
    return m_pScreen->IsPrepared();
}

void AttractPanelScreens::UpdateTexts() {
    m_pScreen->Update();
}

void AttractPanelScreens::UpdateVisibility() {
    m_pScreen->UpdateVisibility();
}

void AttractPanelScreens::UpdateScreens() {
    m_pScreen->DrawUpdateText();
}

bool AttractPanelScreens::RunScreen(int screen) {
    return m_pScreen->Run(screen);
}

int AttractPanelScreens::GetCurrentScreen() const {
    return m_pScreen->GetCurrentPanel();
}

bool AttractPanelScreens::IsScreenShown() const {
    return m_pScreen->IsPanelShown();
}

int AttractPanelScreens::GetResult() const {
    return m_pScreen->GetEndReason();
}

void AttractPanelScreens::StartOut() {
    m_pScreen->Finish();
}

}  // namespace Mode
