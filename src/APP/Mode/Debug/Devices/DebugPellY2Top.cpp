#include "APP/Mode/Debug/Devices/DebugPellY2Top.h"

#include "APP/Mode/Debug/Devices/DebugPellY2ErrorDisplay.h"
#include "APP/Mode/Debug/Devices/DebugPellY2FFBEffect.h"
#include "APP/Mode/Debug/Devices/DebugPellY2GameInput1.h"
#include "APP/Mode/Debug/Devices/DebugPellY2IcCardTest.h"
#include "APP/Mode/Debug/Devices/DebugPellY2JvioTest2.h"
#include "APP/Mode/Debug/Devices/DebugPellY2MgCardTest2.h"
#include "APP/Mode/Debug/Devices/DebugPellY2Setting.h"
#include "APP/Mode/Debug/Devices/DebugPellY2xxxFilterTest2.h"
#include "APP/System/Log/Log.h"

namespace Mode {

const MenuItem<DebugPellY2Top> DebugPellY2Top::kItems[] = {
    {"GAME INPUT1", &DebugPellY2Top::OpenGameInput},
    {"FFBEffect TEST", &DebugPellY2Top::OpenFfbEffect},
    {"JVIO TEST2", &DebugPellY2Top::OpenJvio},
    {kMenuSeparator, nullptr},
    {"ERROR DISPLAY", &DebugPellY2Top::OpenErrorDisplay},
    {kMenuSeparator, nullptr},
    {"MG CARD  TEST2", &DebugPellY2Top::OpenMgCard},
    {kMenuSeparator, nullptr},
    {"XXX FILTER TEST", &DebugPellY2Top::OpenFilter},
    {"XXX FILTER TEST2", &DebugPellY2Top::OpenFilter2},
    {"GAME SETTING", &DebugPellY2Top::OpenSetting},
    {"IC CARD TEST", &DebugPellY2Top::OpenIcCard},
    {"EXIT", &DebugPellY2Top::Exit},
};

std::shared_ptr<DebugPellY2Top> DebugPellY2Top::CreateInstance() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2Top::CreateInstance()\n");
    auto [page, menu] = CreateStanderdMenu<DebugPellY2Top>(kItems);
    menu->SetTitle(kTitle);
    menu->SetPosition(3, 2);
    return page;
}

DebugPellY2Top::DebugPellY2Top() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2Top::DebugPellY2Top()\n");
}

DebugPellY2Top::~DebugPellY2Top() {
    Sys::Printf(Sys::kLogInfo, "DebugPellY2Top::~DebugPellY2Top()\n");
}

void DebugPellY2Top::OpenGameInput(std::uint32_t) {
    DebugPellY2GameInput1::CreateInstance();
}

void DebugPellY2Top::OpenFfbEffect(std::uint32_t) {
    DebugPellY2FFBEffect::CreateInstance();
}

void DebugPellY2Top::OpenJvio(std::uint32_t) {
    DebugPellY2JvioTest2::CreateInstance();
}

void DebugPellY2Top::OpenErrorDisplay(std::uint32_t) {
    DebugPellY2ErrorDisplay::CreateInstance();
}

void DebugPellY2Top::OpenMgCard(std::uint32_t) {
    DebugPellY2MgCardTest2::CreateInstance();
}

void DebugPellY2Top::OpenFilter(std::uint32_t) {
    DebugPelly2xxxFilterTest::CreateInstance();
}

void DebugPellY2Top::OpenFilter2(std::uint32_t) {
    DebugPellY2xxxFilterTest2::CreateInstance();
}

void DebugPellY2Top::OpenSetting(std::uint32_t) {
    DebugPellY2Setting::CreateInstance();
}

void DebugPellY2Top::OpenIcCard(std::uint32_t) {
    DebugPellY2IcCardTest::CreateInstance();
}

void DebugPellY2Top::Exit(std::uint32_t) {
    PopTopMenu();
}

}  // namespace Mode
