// The device screens against the real drivers and the rig's units, with a play state whose panel the test presses.
#pragma once

#include "APP/Device/Input/GameInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "tests/APP/Device/DeviceTest.h"
#include "tests/APP/Mode/TestMode/RecordingCanvas.h"

namespace test {

template <Role kRole>
class DeviceScreenTest : public DeviceTest<kRole> {
protected:
    DeviceScreenTest() {
        Mode::GameInfo& info = Mode::GameInfo::Initialize();
        info.SetGameInput(m_pInput);
        Mode::PlaceInfo place;
        place.kind = kRole == Role::Drive ? Mode::CabinetKind::Drive : Mode::CabinetKind::Terminal;
        info.SetPlaceInfo(place);
        Mode::TestModeNetwork::Initialize();
    }

    ~DeviceScreenTest() override {
        Mode::TestModeNetwork::Finalize();
        Mode::GameInfo::Finalize();
    }

    /// The panel with these bits held, sampled twice: a switch counts once it has been closed in two samples.
    void Hold(uint16_t bits) {
        Sys::Device::JvioNodeImage image;
        image.switches[0] = bits;
        m_pInput->Update(image);
        m_pInput->Update(image);
    }

    /// A frame of the screen, as the test mode runs it.
    void Step(Mode::TestModeStdMenu& screen) {
        screen.Update();
        screen.StoreSetting(settings);
    }

    void Press(Mode::TestModeStdMenu& screen, uint16_t bit) {
        Hold(bit);
        Step(screen);
        Hold(0);
        Step(screen);
    }

    /// Chooses the row with that text id.
    void Choose(Mode::TestModeStdMenu& screen, int id) {
        screen.MoveCursorTo(id);
        Press(screen, Sys::Device::kSwitchEnter);
    }

    /// Frames of the devices and of the screen, at the cabinet's pace.
    [[nodiscard]] bool RunScreenUntil(Mode::TestModeStdMenu& screen, const std::function<bool()>& condition) {
        return DeviceTest<kRole>::RunUntil([&] {
            Step(screen);
            return condition();
        });
    }

    Sys::Setting::SettingData settings;
    std::shared_ptr<Sys::Device::GameInput> m_pInput = std::make_shared<Sys::Device::GameInput>();
    RecordingCanvas canvas;
};

}  // namespace test
