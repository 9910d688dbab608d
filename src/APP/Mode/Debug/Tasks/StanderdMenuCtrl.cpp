#include "APP/Mode/Debug/Tasks/StanderdMenuCtrl.h"

#include <algorithm>
#include <utility>

#include "APP/Mode/Debug/Panels/ToolPage.h"
#include "APP/Mode/Debug/Tasks/InputManager.h"
#include "APP/System/Log/Log.h"

namespace Mode {

VirtualCursol::VirtualCursol(int first, int second, int start, bool wrap)
    : m_niUpper(std::max(first, second)), m_niLower(std::min(first, second)), m_niPosition(start), m_bWrap(wrap) {
    Adjust();
}

int VirtualCursol::Inc(int n) {
    m_niPosition += n;
    Adjust();
    return m_niPosition;
}

int VirtualCursol::Dec(int n) {
    m_niPosition -= n;
    Adjust();
    return m_niPosition;
}

void VirtualCursol::Adjust() {
    if (!m_bWrap) {
        m_niPosition = std::clamp(m_niPosition, m_niLower, m_niUpper);
        return;
    }
    const int span = m_niUpper - m_niLower;
    if (span <= 0) {
        m_niPosition = m_niLower;
        return;
    }
    const int remainder = (m_niPosition - m_niLower) % span;
    m_niPosition = remainder < 0 ? m_niUpper + remainder : m_niLower + remainder;
}

std::shared_ptr<StanderdMenuCtrl> StanderdMenuCtrl::Create(spMenuTableInterface a_spMTI) {
    return std::make_shared<StanderdMenuCtrl>(std::move(a_spMTI));
}

StanderdMenuCtrl::StanderdMenuCtrl(spMenuTableInterface a_spMTI)
    : m_spTable(std::move(a_spMTI)),
      m_cursor(0, m_spTable ? static_cast<int>(m_spTable->GetCount()) : 0, 0, true),
      m_spInput(InputManager::GetInstance()->GetAccessor(kInputChannel)) {
    Sys::Printf(Sys::kLogInfo, "Mode/Debug/Tasks/StanderdMenuCtrl( spMenuTableInterface a_spMTI )\n");
}

StanderdMenuCtrl::~StanderdMenuCtrl() {
    Sys::Printf(Sys::kLogInfo, "Mode/Debug/Tasks/StanderdMenuCtrl::~StanderdMenuCtrl()\n");
}

void StanderdMenuCtrl::Init() {
    if (m_spTable) {
        m_spTable->Init();
    }
}

bool StanderdMenuCtrl::IsInitDone() {
    return !m_spTable || m_spTable->IsInitDone();
}

void StanderdMenuCtrl::Term() {
    if (m_spTable) {
        m_spTable->Term();
    }
}

bool StanderdMenuCtrl::IsTermDone() {
    return !m_spTable || m_spTable->IsTermDone();
}

void StanderdMenuCtrl::Update() {
    const std::uint32_t trigger = m_spInput->GetTrigger();
    const std::uint32_t repeat = m_spInput->GetRepeat();
    if ((repeat & kCursorUp) != 0) {
        m_cursor.Dec(1);
    }
    if ((repeat & kCursorDown) != 0) {
        m_cursor.Inc(1);
    }
    if ((trigger & m_uiDecideMask) != 0) {
        OnDecide(m_cursor.Get(), trigger & m_uiDecideMask);
    } else if ((trigger & m_uiCancelMask) != 0) {
        OnCancel(m_cursor.Get(), trigger & m_uiCancelMask);
    }
    if (m_spTable) {
        m_spTable->Update();
    }
}

void StanderdMenuCtrl::Draw() {
    if (m_spTable && m_spTable->Draw()) {
        return;
    }
    DrawItems();
}

void StanderdMenuCtrl::DrawItems() {
    m_lines.clear();
    if (m_bTitled) {
        m_lines.push_back(m_title);
    }
    for (unsigned index = 0; m_spTable && index < m_spTable->GetCount(); ++index) {
        const char* name = m_spTable->GetName(index);
        const char* mark = static_cast<int>(index) == m_cursor.Get() ? ">" : " ";
        m_lines.push_back(std::string(mark) + (name != nullptr ? name : ""));
    }
    std::string text;
    for (const std::string& line : m_lines) {
        text += line + "\n";
    }
    ToolPage::DrawText(text);
}

void StanderdMenuCtrl::OnDecide(int index, std::uint32_t bits) {
    DecideItem(index, bits);
}

void StanderdMenuCtrl::OnCancel(int index, std::uint32_t bits) {
    CancelItem(index, bits);
}

void StanderdMenuCtrl::DecideItem(int index, std::uint32_t bits) {
    if (m_spTable) {
        m_spTable->DecideItem(static_cast<unsigned>(index), bits);
    }
}

void StanderdMenuCtrl::CancelItem(int index, std::uint32_t bits) {
    if (!m_spTable || !m_spTable->CancelItem(static_cast<unsigned>(index), bits)) {
        MenusManager::GetInstance()->Pop();
    }
}

void StanderdMenuCtrl::SetPosition(int x, int y) {
    m_niX = x;
    m_niY = y;
}

void StanderdMenuCtrl::SetTitle(const std::string& title) {
    m_title = title;
    if (!title.empty()) {
        m_bTitled = true;
    }
}

std::uint32_t StanderdMenuCtrl::SetDecideMask(std::uint32_t mask) {
    return std::exchange(m_uiDecideMask, mask);
}

std::uint32_t StanderdMenuCtrl::SetCancelMask(std::uint32_t mask) {
    return std::exchange(m_uiCancelMask, mask);
}

}  // namespace Mode
