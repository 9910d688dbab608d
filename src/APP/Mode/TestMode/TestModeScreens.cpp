// The table of the test mode's screens, each made at the place of its number.
#include "APP/Mode/TestMode/Devices/CabinetCheck.h"
#include "APP/Mode/TestMode/Devices/IcCardTest.h"
#include "APP/Mode/TestMode/Devices/IoTest.h"
#include "APP/Mode/TestMode/Devices/MgCardTest.h"
#include "APP/Mode/TestMode/Devices/MonitorTest.h"
#include "APP/Mode/TestMode/Devices/NetworkTest.h"
#include "APP/Mode/TestMode/Devices/SoundTest.h"
#include "APP/Mode/TestMode/Main/TestModeMain.h"
#include "APP/Mode/TestMode/Records/TestModeBookkeeping.h"
#include "APP/Mode/TestMode/Settings/TestModeClosingTimeConfig.h"
#include "APP/Mode/TestMode/Settings/TestModeCoinConfig.h"
#include "APP/Mode/TestMode/Settings/TestModeGameConfig.h"
#include "APP/Mode/TestMode/Settings/TestModeOther.h"
#include "APP/Mode/TestMode/TestMode.h"

namespace Mode {
std::vector<std::shared_ptr<TestModeStdMenu>> MakeTestModeScreens() {
    std::vector<std::shared_ptr<TestModeStdMenu>> screens(kScreenCount);
    screens[kScreenMain] = std::make_shared<TestModeMain>();
    screens[kScreenCoin] = std::make_shared<TestModeCoinConfig>();
    screens[kScreenGame] = std::make_shared<TestModeGameConfig>();
    screens[kScreenEventMode] = std::make_shared<TestModeEventModeConfig>();
    screens[kScreenClosingTime] = std::make_shared<TestModeClosingTimeConfig>();
    screens[kScreenIoTest] = std::make_shared<TestModeIoTest>();
    screens[kScreenMonitorTest] = std::make_shared<TestModeMonitorTest>();
    screens[kScreenSoundTest] = std::make_shared<TestModeSoundTest>();
    screens[kScreenIcCardTest] = std::make_shared<TestModeIcCardTest>();
    screens[kScreenNetworkTest] = std::make_shared<TestModeNetworkTest>();
    screens[kScreenBookkeeping] = std::make_shared<TestModeBookkeeping>();
    screens[kScreenOther] = std::make_shared<TestModeOther>();
    screens[kScreenMgCardTest] = std::make_shared<TestModeMgCardTest>();
    screens[kScreenCabinetCheck] = std::make_shared<TestModeCabinetCheck>();
    return screens;
}

}  // namespace Mode
