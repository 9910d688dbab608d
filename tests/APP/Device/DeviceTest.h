// The real drivers, talking to the rig's units over pseudo-terminals.
#pragma once

#include <thread>
#include <vector>

#include "APP/Device/Devices.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/System/Error/DeviceCategories.h"
#include "rig/Hardware/CabinetHardware.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {

using namespace Sys::Device;
using rig::LineFault;
using Role = rig::CabinetHardware::Role;

// The role decides which units the rig offers. A test sets faults on hardware, starts a driver and
// steps frames until the expected state shows.
template <Role kRole>
class DeviceTest : public SystemFixture {
protected:
    DeviceTest() {
        // The scripts must be in place before a driver asks for its port.
        hardware.WriteDeviceScripts(".");
        Sys::Utility::ResetFrameCount();
        m_pErrorLog->Load();
        EXPECT_TRUE(RunFramesUntil([this] { return m_pErrorLog->IsLoaded(); }));
    }

    ~DeviceTest() override {
        // The drivers are closed while hardware still exists, since members are destroyed only
        // after this body.
        FinalizeDevices();
        JvioControl::Finalize();
        m_pErrorLog.reset();
        Sys::ErrorLog::Manager::Finalize();
    }

    static void Frame() {
        UpdateDevices();
        LedManager::Update();
        Sys::Utility::CountFrame();
    }

    /// At the cabinet's pace, since the units run in real time.
    [[nodiscard]] static bool RunUntil(const std::function<bool()>& condition) {
        // Each check follows a pause and a whole frame, so a condition that already holds still
        // costs one.
        return WaitUntil([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            Frame();
            return condition();
        });
    }

    /// For time-outs: answers how many frames it took, without a pause between them.
    static int RushUntil(const std::function<bool()>& condition) {
        constexpr int kLimit = 10'000;
        int frames = 0;
        // Checked before the first frame: 0 means it held already, and 10,000 that the limit ran
        // out.
        for (; !condition() && frames < kLimit; ++frames) {
            Frame();
        }
        return frames;
    }

    static void StartBoard() {
        JvioControl::Initialize();
        // The wheel reads 0 until the first inputs arrive; its middle is 0x8000.
        ASSERT_TRUE(RunUntil([] { return JvioControl::GetNodeInput(kIoBoardNode).analogInputs[kAnalogWheel] != 0; }));
    }

    /// Oldest first.
    std::vector<int> LoggedErrors() const {
        std::vector<int> numbers;
        // Entry 0 is the newest, so three entries are read as 2, 1, 0.
        for (std::size_t n = m_pErrorLog->GetCount(Sys::ErrorLog::kSend); n > 0; --n) {
            numbers.push_back(m_pErrorLog->GetEntry(n - 1, Sys::ErrorLog::kSend).number);
        }
        return numbers;
    }

    rig::CabinetHardware hardware{kRole};

private:
    std::shared_ptr<Sys::ErrorLog::Manager> m_pErrorLog = Sys::ErrorLog::Manager::Initialize();
};

using DriveTest = DeviceTest<Role::Drive>;
using TerminalTest = DeviceTest<Role::Terminal>;

}  // namespace test
