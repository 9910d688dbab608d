#include "APP/Mode/Debug/Devices/DebugPellY2ErrorDisplay.h"

#include "APP/System/Log/Log.h"

namespace Mode {

const MenuItem<DebugPellY2ErrorDisplay> DebugPellY2ErrorDisplay::kItems[] = {
    {"All Erase", &DebugPellY2ErrorDisplay::AllErase},
    {"EXIT", &DebugPellY2ErrorDisplay::Exit},
};

std::shared_ptr<DebugPellY2ErrorDisplay> DebugPellY2ErrorDisplay::CreateInstance() {
    return CreatePage("DebugPellY2ErrorDisplay", kItems, "DebugPellY2ErrorDisplay").first;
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
    DrawMenu();
    return true;
}

}  // namespace Mode
