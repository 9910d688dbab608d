/*
 * Owns the eight pages and moves control between them: Create fills the slots, ChangeState exits
 * one page and enters another, Update forwards the frame to the current page, and Release ends it
 * all. The current page is a plain pointer into the owning array, so it must be cleared before its
 * slot is emptied.
 */
#include "APP/Layout/Confirm/ConfirmCarInfo.h"

#include "APP/Layout/Confirm/ConfirmBasic.h"
#include "APP/Layout/Confirm/ConfirmBattle.h"
#include "APP/Layout/Confirm/ConfirmSettings.h"
#include "APP/Layout/Confirm/ConfirmStory.h"
#include "APP/Layout/Confirm/ConfirmTarget.h"
#include "APP/Layout/Confirm/ConfirmTargetGhost.h"
#include "APP/Layout/Confirm/ConfirmTimeAttack.h"

ConfirmCarInfo::ConfirmCarInfo() = default;

ConfirmCarInfo::~ConfirmCarInfo() {
    Release();
}

// Each page sits at its number less one, the slot where ChangeState and Find look for it. Calling
// this again needs a Release first, since filling a slot destroys the page in it.
void ConfirmCarInfo::Create() {
    m_pages[kBasic - 1] = std::make_unique<ConfirmBasic>();
    m_pages[kStory - 1] = std::make_unique<ConfirmStory>();
    m_pages[kBattle - 1] = std::make_unique<ConfirmBattle>();
    m_pages[kTarget - 1] = std::make_unique<ConfirmTarget>();
    m_pages[kTargetGhost - 1] = std::make_unique<ConfirmTargetGhost>();
    m_pages[kTimeAttack - 1] = std::make_unique<ConfirmTimeAttack>();
    m_pages[kRaceSetting - 1] = std::make_unique<ConfirmRaceSetting>();
    m_pages[kGameSetting - 1] = std::make_unique<ConfirmGameSetting>();
}

void ConfirmCarInfo::Release() {
    // Exit has to run while the page still exists. The page number is kept.
    if (m_pCurrent != nullptr) {
        m_pCurrent->Exit();
        m_pCurrent = nullptr;
    }
    for (auto page = m_pages.rbegin(); page != m_pages.rend(); ++page) {
        page->reset();
    }
}

bool ConfirmCarInfo::ChangeState(int page) {
    if (page < kBasic || page > kPageCount) {
        m_pCurrent = nullptr;
        return false;
    }
    // Before Create and after Release there is nothing to enter, and no page change to count.
    if (!m_pages[page - 1]) {
        return false;
    }
    // Asking for the current page again also exits and enters it, which is how newly stored data
    // reaches the tables of a page already shown.
    if (m_pCurrent != nullptr) {
        m_pCurrent->Exit();
    }
    // Number and pointer are set before Enter, so a page that asks its owner during Enter already
    // finds itself current.
    m_niPage = page;
    m_pCurrent = m_pages[page - 1].get();
    m_pCurrent->Enter(this);
    return true;
}

void ConfirmCarInfo::Update() {
    if (m_pCurrent != nullptr) {
        m_pCurrent->Update();
    }
}

// A page inherits its data interface beside ConfirmStateInterface, so only a dynamic_cast can
// cross from one to the other. An empty slot gives null. The page must be 1 to 8, as the index is
// not checked.
template <class Interface>
Interface* ConfirmCarInfo::Find(Page page) const {
    return dynamic_cast<Interface*>(m_pages[page - 1].get());
}

// This and the getters below work whether or not their page is current, so data can be stored
// before ChangeState enters it.
ConfirmBasicInterface* ConfirmCarInfo::GetBasicInterface() const {
    return Find<ConfirmBasicInterface>(kBasic);
}

ConfirmStoryInterface* ConfirmCarInfo::GetStoryInterface() const {
    return Find<ConfirmStoryInterface>(kStory);
}

ConfirmBattleInterface* ConfirmCarInfo::GetBattleInterface() const {
    return Find<ConfirmBattleInterface>(kBattle);
}

ConfirmTargetInterface* ConfirmCarInfo::GetTargetInterface() const {
    return Find<ConfirmTargetInterface>(kTarget);
}

ConfirmTargetGhostInterface* ConfirmCarInfo::GetTargetGhostInterface() const {
    return Find<ConfirmTargetGhostInterface>(kTargetGhost);
}

ConfirmTimeAttackInterface* ConfirmCarInfo::GetTimeAttackInterface() const {
    return Find<ConfirmTimeAttackInterface>(kTimeAttack);
}

ConfirmRaceSettingInterface* ConfirmCarInfo::GetRaceSettingInterface() const {
    return Find<ConfirmRaceSettingInterface>(kRaceSetting);
}

ConfirmGameSettingInterface* ConfirmCarInfo::GetGameSettingInterface() const {
    return Find<ConfirmGameSettingInterface>(kGameSetting);
}
