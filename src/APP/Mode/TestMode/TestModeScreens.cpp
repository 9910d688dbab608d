// The table of the test mode's screens. A screen is added by making it here, at the place of its number.
#include "APP/Mode/TestMode/Devices/CabinetCheck.h"
#include "APP/Mode/TestMode/Devices/IcCardTest.h"
#include "APP/Mode/TestMode/Devices/IoTest.h"
#include "APP/Mode/TestMode/Devices/MgCardTest.h"
#include "APP/Mode/TestMode/Devices/MonitorTest.h"
#include "APP/Mode/TestMode/Devices/NetworkTest.h"
#include "APP/Mode/TestMode/Devices/SoundTest.h"
#include "APP/Mode/TestMode/Main/TestModeMain.h"
#include "APP/Mode/TestMode/TestMode.h"

namespace Mode {
namespace {

/// Holds the place of a screen that this build lacks: its title, and the way back.
class TestModeAbsentScreen final : public TestModeStdMenu {
public:
    explicit TestModeAbsentScreen(int title) {
        static constexpr TestModeItem kRows[] = {TestModeItem::Line(kTextExit)};
        SetItems(kRows);
        m_niTitle = title;
        m_niListX = 152;
        m_niListY = 180;
    }

    const char* GetName() const override { return "TestModeAbsentScreen"; }
};

}  // namespace

std::vector<std::shared_ptr<TestModeStdMenu>> MakeTestModeScreens() {
    std::vector<std::shared_ptr<TestModeStdMenu>> screens(kScreenCount);
    screens[kScreenMain] = std::make_shared<TestModeMain>();
    screens[kScreenCoin] = std::make_shared<TestModeAbsentScreen>(2);
    screens[kScreenGame] = std::make_shared<TestModeAbsentScreen>(3);
    screens[kScreenEventMode] = std::make_shared<TestModeAbsentScreen>(80);
    screens[kScreenClosingTime] = std::make_shared<TestModeAbsentScreen>(5);
    screens[kScreenIoTest] = std::make_shared<TestModeIoTest>();
    screens[kScreenMonitorTest] = std::make_shared<TestModeMonitorTest>();
    screens[kScreenSoundTest] = std::make_shared<TestModeSoundTest>();
    screens[kScreenIcCardTest] = std::make_shared<TestModeIcCardTest>();
    screens[kScreenNetworkTest] = std::make_shared<TestModeNetworkTest>();
    screens[kScreenBookkeeping] = std::make_shared<TestModeAbsentScreen>(13);
    screens[kScreenOther] = std::make_shared<TestModeAbsentScreen>(14);
    screens[kScreenMgCardTest] = std::make_shared<TestModeMgCardTest>();
    screens[kScreenCabinetCheck] = std::make_shared<TestModeCabinetCheck>();
    return screens;
}

}  // namespace Mode
