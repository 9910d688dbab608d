// The play state with a game input whose operator's panel the test presses, and a canvas that records.
#pragma once

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "tests/APP/Mode/TestMode/RecordingCanvas.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace test {

/// The play state with a game input that the test presses the panel of.
class MenuFixture : public SystemFixture {
protected:
    explicit MenuFixture(Mode::CabinetKind kind = Mode::CabinetKind::Drive) {
        Mode::GameInfo& info = Mode::GameInfo::Initialize();
        info.SetGameInput(m_pInput);
        Mode::PlaceInfo place;
        place.kind = kind;
        info.SetPlaceInfo(place);
        Frame(0);
    }
    ~MenuFixture() override { Mode::GameInfo::Finalize(); }

    /// One frame with these panel bits held; the input takes two samples, since a switch counts once it has been
    /// closed in two in a row.
    void Frame(uint16_t held) {
        Sys::Device::JvioNodeImage image;
        image.switches[0] = held;
        m_pInput->Update(image);
        m_pInput->Update(image);
    }

    /// Pressed and released, with the screen's Update in each frame.
    void Press(Mode::TestModeStdMenu& screen, uint16_t bit) {
        Frame(bit);
        screen.Update();
        Frame(0);
        screen.Update();
    }

    std::shared_ptr<Sys::Device::GameInput> m_pInput = std::make_shared<Sys::Device::GameInput>();
    RecordingCanvas canvas;
};

}  // namespace test
