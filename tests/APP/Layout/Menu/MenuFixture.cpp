/*
 * Feeds menu tests with a play state and simulated controls, and steps a screen frame by frame
 * until a condition holds. A key enters through Hold as one sample of analog values and switches;
 * Press puts steps of the screen around it, while Run and Load do the waiting. The resident
 * variant puts an update of the shared menu parts in front of the caller's step.
 */
#include "tests/APP/Layout/Menu/MenuFixture.h"

#include "APP/Device/Jvs/JvioNodeImage.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Message/MessageDBManager.h"

namespace test {

using namespace Sys::Device;

MenuFixture::MenuFixture() {
    game.SetGameInput(input);
    InitMenuLayoutText();
    // Gives the input a sample at rest, so a test's first step sees no key held.
    Hold(kNone);
}

// The layer manager is a singleton and may still hold draw callbacks that refer to a finished
// test's locals, so it is emptied here.
MenuFixture::~MenuFixture() {
    LayoutLayerMgr::GetInstance().Clear();
    Mode::GameInfo::Finalize();
}

void MenuFixture::Hold(Key key) {
    const Sys::Setting::SettingData rest;
    JvioNodeImage image;
    // Positions are offsets from the default calibration centres: kLeft gives 0 - 1, so the wheel
    // reads its centre minus kWheelTravel.
    image.analogInputs[kAnalogWheel] = rest.mCalibHandleCenter + kWheelTravel * ((key == kRight) - (key == kLeft));
    image.analogInputs[kAnalogAccel] = rest.mCalibAccelCenter + kPedalTravel * (key == kAccel);
    image.analogInputs[kAnalogBrake] = rest.mCalibBrakeCenter + kPedalTravel * (key == kBrake);
    image.switches[0] = key == kView ? kSwitchView : 0;
    input->Update(image);
}

void MenuFixture::Press(Key key, const std::function<void()>& step) {
    Hold(key);
    step();
    Hold(kNone);
    step();
}

bool MenuFixture::Run(int frames, const std::function<void()>& step, const std::function<bool()>& done) {
    for (int frame = 0; frame < frames; ++frame) {
        Sys::Utility::UpdateManager::Update();
        step();
        // Tested after the step, so a condition met in the last frame still counts; with zero
        // frames the result is false.
        if (done()) {
            return true;
        }
    }
    return false;
}

bool MenuFixture::Load(const std::function<void()>& step, const std::function<bool()>& done) {
    return RunFramesUntil([&] {
        step();
        return done();
    });
}

void MenuFixture::Run(int frames, const std::function<void()>& step) {
    Run(frames, step, [] { return false; });
}

void MenuFixture::SetCredits(int credits, bool freePlay) {
    // Changes a copy of the current record, so prices a test has set before stay in force.
    Mode::CreditRecord record = game.GetEventSetting();
    record.freePlay = freePlay;
    record.coinCredits = credits;
    record.serviceCredits = 0;
    game.SetEventSetting(record);
}

ResidentMenuFixture::ResidentMenuFixture() {
    resident.Create();
    EXPECT_TRUE(Load([&] { resident.Update(); }, [&] { return !resident.IsLoading(); }));
    resident.Update();
}

bool ResidentMenuFixture::LoadAll(const std::function<void()>& step, const std::function<bool()>& done) {
    return Load(
        [&] {
            resident.Update();
            step();
        },
        done);
}

bool ResidentMenuFixture::Until(int frames, const std::function<void()>& step, const std::function<bool()>& done) {
    return Run(
        frames,
        [&] {
            resident.Update();
            step();
        },
        done);
}

void ResidentMenuFixture::Press(Key key, const std::function<void()>& step) {
    const auto frame = [&] {
        resident.Update();
        step();
    };
    // The base Press closes the switch for one frame, so this adds the second; the caller's step
    // then runs three times instead of twice.
    if (key == kView) {
        Hold(key);
        frame();
    }
    MenuFixture::Press(key, frame);
}

}  // namespace test
