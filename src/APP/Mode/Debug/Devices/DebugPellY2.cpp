#include "APP/Mode/Debug/Devices/DebugPellY2.h"

#include "APP/Mode/Debug/Devices/DebugPellY2Top.h"
#include "APP/Mode/Debug/Input/DebugLifeCycle.h"
#include "APP/Mode/Debug/Tasks/MenusManager.h"
#include "APP/Mode/Debug/Tasks/TaskManager.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

constexpr const char* kName = "DebugPellY2";

}  // namespace

DebugPellY2::DebugPellY2() : DeveloperMode(kName) {}

void DebugPellY2::init() {
    LogLifeCycle(LifeStep::Init, kName);
    DebugPellY2Top::CreateInstance();
    Sys::Printf(Sys::kLogInfo, "MODE INIT   :: [ DebugPellY2 ] OK\n");
}

bool DebugPellY2::wait() {
    LogLifeCycle(LifeStep::Wait, kName);
    return true;
}

ModeId DebugPellY2::Step(const PadWords& words) {
    if (m_bLeaving) {
        TaskManager::ManagerControl::Finalize();
        return kModeDebugMenu;
    }
    // The pages see this frame's presses before the chord is looked at.
    TaskManager::ManagerControl::Update();
    TaskManager::TerminateControl::Update();
    if (MenusManager::IsEmpty()) {
        m_bLeaving = true;
    }
    if (DeveloperInput::IsExitChord(words)) {
        m_bLeaving = true;
    }
    return kModeNone;
}

void DebugPellY2::draw() {
    TaskManager::ManagerControl::Draw();
}

void DebugPellY2::term() {
    LogLifeCycle(LifeStep::Term, kName);
}

}  // namespace Mode
