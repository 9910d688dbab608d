#include "APP/Mode/Debug/Devices/DebugPellY2ErrorDisplay.h"

#include "APP/System/Log/Log.h"

namespace Mode {

const MenuItem<DebugPellY2ErrorDisplay> DebugPellY2ErrorDisplay::kItems[] = {
    {"All Erase", &DebugPellY2ErrorDisplay::AllErase},
    {"EXIT", &DebugPellY2ErrorDisplay::Exit},
};

std::shared_ptr<DebugPellY2ErrorDisplay> DebugPellY2ErrorDisplay::CreateInstance() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2ErrorDisplay::CreateInstance()\n");
    auto [page, menu] = CreateStanderdMenu<DebugPellY2ErrorDisplay>(kItems);
    menu->SetTitle("DebugPellY2ErrorDisplay");
    menu->SetPosition(3, 2);
    page->m_menu = menu;
    return page;
}

DebugPellY2ErrorDisplay::DebugPellY2ErrorDisplay() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2ErrorDisplay::DebugPellY2ErrorDisplay()\n");
}

DebugPellY2ErrorDisplay::~DebugPellY2ErrorDisplay() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2ErrorDisplay::~DebugPellY2ErrorDisplay()\n");
}

bool DebugPellY2ErrorDisplay::State_Entry() {
    m_state.Set(&DebugPellY2ErrorDisplay::State_Idle);
    return false;
}

bool DebugPellY2ErrorDisplay::Draw() {
    if (const std::shared_ptr<StanderdMenuCtrl> menu = m_menu.lock()) {
        menu->DrawItems();
    }
    return true;
}

}  // namespace Mode
