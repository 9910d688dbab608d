// The starter course and cars with the play state and a driver at the wheel, for tests of whole races.
#pragma once

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Race/RaceManager.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/File/LoadRequest.h"
#include "APP/System/Render/Render.h"
#include "engine/Draw/Draw.h"
#include "rig/Driver/Driver.h"
#include "tests/APP/Game/Course/Fixture/CourseFixture.h"

namespace test {

/// A whole race through the race manager, on the starter course and cars, with a driver at the wheel.
class RaceTest : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        LinkData("data/Car");
        LinkData("data/Vorna");
        game.SetDefault();
        game.SetGameInput(input);
        game.SetCarID(0, 0);
        game.SetNight(true);
    }

    void TearDown() override {
        if (Game::RaceManager::GetInstance() != nullptr) {
            EndRace();
        }
        game.SetGameInput(nullptr);
        game.SetModeIds({});
        CourseFixture::TearDown();
    }

    /// Ends the race as a race mode does: once the draw thread has played the frames that it was handed, which
    /// still draw the race's models and textures.
    static void EndRace() {
        qoDrawWaitIdle();
        Game::RaceManager::Finalize(true);
    }

    void Start(Mode::ModeId mode) {
        game.SetModeIds({.current = mode});
        ::RaceManager::InitScene(true);
        ASSERT_TRUE(Game::RaceManager::Initialize(::RaceManager::kSceneRace, false));
    }

    /// Frames until loading has finished, polled within each frame as a race mode polls, so that what the last poll
    /// queues for its frame (the cars' paint among it) is drawn. Answers how many polls answered true after the race
    /// manager was initialised, or -1 when the loading did not end.
    int Load() {
        int completing = 0;
        bool loading = true;
        const bool loaded = WaitUntil([&] {
            Frame([&] {
                loading = Game::RaceManager::IsLoading();
                completing += loading && Game::RaceManager::IsInitalized();
            });
            return !loading;
        });
        EXPECT_TRUE(loaded) << "the race did not load";
        return loaded ? completing : -1;
    }

    /// The driver's controls on the wheel and pedals, as the I/O board would report them.
    void FeedControls() {
        const rk::SSeqInput controls = driver.Drive();
        const Sys::Setting::SettingData rest;
        Sys::Device::JvioNodeImage image;
        image.analogInputs[Sys::Device::kAnalogWheel] =
            static_cast<std::uint16_t>(rest.mCalibHandleCenter + Sys::Device::kWheelTravel * controls.fSteer);
        image.analogInputs[Sys::Device::kAnalogAccel] =
            static_cast<std::uint16_t>(rest.mCalibAccelCenter + Sys::Device::kPedalTravel * controls.fAccel);
        image.analogInputs[Sys::Device::kAnalogBrake] =
            static_cast<std::uint16_t>(rest.mCalibBrakeCenter + Sys::Device::kPedalTravel * controls.fBrake);
        image.switches[0] = switches;
        input->Update(image);
    }

    /// One frame with the controls fed: `step` by default as a race mode steps and draws the race manager.
    void Frame(const std::function<void()>& step = [] {
        Game::RaceManager::Update();
        Game::RaceManager::Draw();
    }) {
        Sys::Render& render = *Sys::Render::GetInstance();
        render.BeginFrame();
        LoadRequest::GetInstance()->Update();
        FeedControls();
        step();
        render.end(true);
    }

    /// The mode switch terms a mode only once the draw thread has drawn the mode's last frame, which still reads the
    /// race's textures and models; a test that terms a mode itself waits the same way.
    static void LetDrawingEnd() { qoDrawWaitIdle(); }

    static rk::ERaceState GetState() {
        rk::SSeqState state;
        rkGetState(&state);
        return state.eState;
    }

    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    std::shared_ptr<Sys::Device::GameInput> input = std::make_shared<Sys::Device::GameInput>();
    rig::Driver driver;
    std::uint16_t switches = 0;  ///< Of the I/O board: the buttons and the lever.
};

}  // namespace test
