#include "APP/Mode/Debug/Devices/DebugPellY2JvioTest2.h"

#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Lamp/LampIO.h"
#include "APP/Mode/Debug/Devices/BuildStamp.h"
#include "APP/Mode/Debug/Input/DeveloperInput.h"
#include "APP/System/Log/Log.h"

namespace Mode {
namespace {

using Sys::Device::JvioControl;
using Sys::Device::LampIO;

/// Left and right act on the rows as decide does.
constexpr std::uint32_t kDecideMask = DeveloperInput::kPadDecide | DeveloperInput::kPadRight | DeveloperInput::kPadLeft;
constexpr int kCoinSlot = 0;
constexpr std::uint16_t kMechCoin1 = 1;
constexpr std::uint16_t kMechCoin3 = 3;
constexpr int kLevelCount = 16;      ///< Of a lamp's brightness.
constexpr int kFramesPerLevel = 4;   ///< Of a colour's ramp.
constexpr int kFramesPerPhase = 64;  ///< Red, green, blue, then all three.
constexpr int kPhaseCount = 4;
constexpr int kFramesPerDimmer = 16;  ///< Of the dimmable lamp's ramp.

}  // namespace

const MenuItem<DebugPellY2JvioTest2> DebugPellY2JvioTest2::kItems[] = {
    {"JVIO INFO", &DebugPellY2JvioTest2::ShowInfo},
    {"JVIO", &DebugPellY2JvioTest2::ShowBoard},
    {"JVIO DATA", &DebugPellY2JvioTest2::ShowNodeData},
    {"JVIO MONITOR", &DebugPellY2JvioTest2::ShowMonitor},
    {kMenuSeparator, nullptr},
    {"SetMechCoin(1)", &DebugPellY2JvioTest2::SetMechCoin1},
    {"SetMechCoin(3)", &DebugPellY2JvioTest2::SetMechCoin3},
    {kMenuSeparator, nullptr},
    {"Dec Coin 1", &DebugPellY2JvioTest2::DecCoin1},
    {"Dec Coin 2", &DebugPellY2JvioTest2::DecCoin2},
    {"Dec Service 1", &DebugPellY2JvioTest2::DecService1},
    {"Dec Service 2", &DebugPellY2JvioTest2::DecService2},
    {kMenuSeparator, nullptr},
    {"LAMP TEST1", &DebugPellY2JvioTest2::LampTest},
    {"EXIT", &DebugPellY2JvioTest2::Exit},
};

std::shared_ptr<DebugPellY2JvioTest2> DebugPellY2JvioTest2::CreateInstance() {
    auto [page, menu] = CreatePage("DebugPellY2JvioTest2", kItems, "JVIO2 " + GetBuildStamp());
    menu->SetDecideMask(kDecideMask);
    return page;
}

DebugPellY2JvioTest2::DebugPellY2JvioTest2() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2JvioTest2::DebugPellY2JvioTest2()\n");
}

DebugPellY2JvioTest2::~DebugPellY2JvioTest2() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2JvioTest2::~DebugPellY2JvioTest2()\n");
    // The exit chord releases the pages without closing them.
    if (m_bLockReleased) {
        JvioControl::SetCoinLock(true);
    }
}

void DebugPellY2JvioTest2::Init() {
    JvioControl::SetCoinLock(false);
    m_bLockReleased = true;
}

void DebugPellY2JvioTest2::Term() {
    JvioControl::SetCoinLock(true);
    m_bLockReleased = false;
}

void DebugPellY2JvioTest2::StepNode(int& node, std::uint32_t bits) {
    const bool left = (bits & DeveloperInput::kPadLeft) != 0;
    const bool right = (bits & DeveloperInput::kPadRight) != 0;
    if (left && !right) {
        --node;
    } else if (right && !left) {
        ++node;
    }
    if (node < 0) {
        node = kNodeCount - 1;
    } else if (node >= kNodeCount) {
        node = 0;
    }
}

void DebugPellY2JvioTest2::ShowBoard(std::uint32_t bits) {
    m_niView = kViewBoard;
    StepNode(m_niBoardNode, bits);
}

void DebugPellY2JvioTest2::ShowNodeData(std::uint32_t bits) {
    m_niView = kViewNodeData;
    StepNode(m_niDataNode, bits);
}

void DebugPellY2JvioTest2::SetMechCoin1(std::uint32_t) {
    JvioControl::SetMechCoin(kCounterNode, kCoinSlot, kMechCoin1);
}

void DebugPellY2JvioTest2::SetMechCoin3(std::uint32_t) {
    JvioControl::SetMechCoin(kCounterNode, kCoinSlot, kMechCoin3);
}

void DebugPellY2JvioTest2::DecCoin(int slot, std::uint32_t bits) {
    if ((bits & DeveloperInput::kPadDecide) == 0) {
        return;
    }
    const int count = JvioControl::GetCoinCount(kCounterNode, slot);
    Sys::Printf(Sys::kLogInfo, "NowCoin[%d][%d] = %d\n", kCounterNode, slot, count);
    if (count > 0) {
        Sys::Printf(Sys::kLogInfo, "DecCoin = 1\n");
        JvioControl::AddCoin(kCounterNode, slot, 1);
    }
}

void DebugPellY2JvioTest2::DecService(int slot) {
    if (JvioControl::GetServiceCount(kCounterNode, slot) > 0) {
        JvioControl::AddService(kCounterNode, slot, 1);
    }
}

void DebugPellY2JvioTest2::LampTest(std::uint32_t) {
    m_bLampTest = !m_bLampTest;
    if (m_bLampTest) {
        LampIO::VsLampOn();
        LampIO::ViewLampOn();
        LampIO::ColorOn();
        LampIO::LampOn();
    } else {
        LampIO::VsLampOff();
        LampIO::ViewLampOff();
        LampIO::ColorOff();
        LampIO::LampOff();
    }
}

bool DebugPellY2JvioTest2::State_Entry() {
    m_state.Set(&DebugPellY2JvioTest2::State_LampStep);
    return false;
}

bool DebugPellY2JvioTest2::State_LampStep() {
    if (!m_bLampTest) {
        return false;
    }
    ++m_niLampCounter;
    const int level = m_niLampCounter / kFramesPerLevel % kLevelCount;
    switch (m_niLampCounter / kFramesPerPhase % kPhaseCount) {
    case 0:
        LampIO::SetColor(level, 0, 0);
        break;
    case 1:
        LampIO::SetColor(0, level, 0);
        break;
    case 2:
        LampIO::SetColor(0, 0, level);
        break;
    default:
        LampIO::SetColor(level, level, level);
        break;
    }
    LampIO::SetLevel(m_niLampCounter / kFramesPerDimmer % kLevelCount);
    return false;
}

bool DebugPellY2JvioTest2::Draw() {
    DrawMenu();
    if (m_niView == kViewNodeData) {
        m_nodeImage = JvioControl::GetNodeInput(m_niDataNode);
    }
    m_bBoardError = JvioControl::IsError();
    return true;
}

}  // namespace Mode
