/*
 * Lists the device test pages as menu rows and opens the chosen one. The rows that open a page
 * point at instantiations of the one template Open, which calls that page's CreateInstance, while
 * EXIT pops the menu. CreateInstance hands the rows to CreateStanderdMenu, which gives back page
 * and menu together.
 */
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

// Fits any page with a static CreateInstance that needs no arguments. The pointer it returns is
// not kept, so this page has no hold on the one it opened.
template <class Page>
void DebugPellY2Top::Open(std::uint32_t) {
    Page::CreateInstance();
}

// A new page needs its header included above and a row here. DebugPelly2xxxFilterTest has no
// header of its own: it comes with that of DebugPellY2xxxFilterTest2.
const MenuItem<DebugPellY2Top> DebugPellY2Top::kItems[] = {
    {"GAME INPUT1", &DebugPellY2Top::Open<DebugPellY2GameInput1>},
    {"FFBEffect TEST", &DebugPellY2Top::Open<DebugPellY2FFBEffect>},
    {"JVIO TEST2", &DebugPellY2Top::Open<DebugPellY2JvioTest2>},
    {kMenuSeparator, nullptr},
    {"ERROR DISPLAY", &DebugPellY2Top::Open<DebugPellY2ErrorDisplay>},
    {kMenuSeparator, nullptr},
    {"MG CARD  TEST2", &DebugPellY2Top::Open<DebugPellY2MgCardTest2>},
    {kMenuSeparator, nullptr},
    {"XXX FILTER TEST", &DebugPellY2Top::Open<DebugPelly2xxxFilterTest>},
    {"XXX FILTER TEST2", &DebugPellY2Top::Open<DebugPellY2xxxFilterTest2>},
    {"GAME SETTING", &DebugPellY2Top::Open<DebugPellY2Setting>},
    {"IC CARD TEST", &DebugPellY2Top::Open<DebugPellY2IcCardTest>},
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

void DebugPellY2Top::Exit(std::uint32_t) {
    PopTopMenu();
}

}  // namespace Mode
