/*
 * Checks the error window in two settings. With the layout fixture, errors are set, drawn over a
 * screen filled with one colour and judged by counting pixels, and the numbers and texts are
 * checked without drawing. With the simulated board, an error has to light a lamp, and a touch on
 * the panel has to travel through the input thread into a movie's button. Setting an error needs
 * CreateErrorMessage first, and the device tests wait with RunUntil because the board answers some
 * frames later.
 */
#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Layout/Error/ErrorTexts.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Error/DebugCategory.h"
#include "ostrel/Context.h"
#include "tests/APP/Device/DeviceTest.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Layout/Voices.h"

namespace test {
namespace {

using ErrorWindowTest = LayoutFixture;

constexpr Pixel kBorder = {232, 56, 56};

TEST_F(ErrorWindowTest, OpensOverTheScreenWithOneSound) {
    RunningSound sound;
    // The movie covers the full 1360 x 768 in plain blue, so whatever is drawn over it can be
    // measured as missing blue pixels.
    SaveInOutMovie("TEST/A", {0, 0, 1360, 768}, {0, 0, 255, 255});
    FlashCommonInOut screen("TEST/A");
    screen.Create();
    ASSERT_TRUE(WaitUntil([&] { return !screen.IsLoading(); }));
    screen.SetUpdateEnable(true);
    screen.SetDrawEnable(true);
    screen.Update();
    LayoutLayerMgr::GetInstance().Regist([&] { screen.Draw(); }, 0);
    // Before CreateErrorMessage an error is refused, which the false result tells; the same call
    // succeeds below.
    EXPECT_FALSE(SetErrorMessage(MakeError(101)));
    ASSERT_TRUE(CreateErrorMessage());
    Mode::GameInfo& game = Mode::GameInfo::GetInstance();
    game.SetPlaceInfo({.kind = Mode::CabinetKind::Drive});

    EXPECT_TRUE(SetErrorMessage(MakeError(101)));
    // The second error replaces the first, yet one voice in all may sound, so a change of error
    // does not stack sounds.
    EXPECT_TRUE(SetErrorMessage(MakeError(604), 83));
    EXPECT_EQ(CountVoices(), 1);
    EXPECT_EQ(game.GetPlaceInfo().mBatchSettingState, Mode::GID_BATCH_ERROR);
    // The detail is shown as two full-width hexadecimal digits: 83 is 5 * 16 + 3, hence 53.
    EXPECT_THAT(GetErrorMessageSubText(GetErrorMessageCode()), testing::EndsWith("unit.（５３）"));
    const Picture open = DrawFrame(DrawErrorMessage);
    // The window is centred: 280 + 800 + 280 = 1360 across and 264 + 240 + 264 = 768 down.
    EXPECT_EQ(open.Bounds(kBorder), (Area{280, 264, 800, 240}));
    EXPECT_GT(open.Count(kWhite), 200);
    SetErrorMessageForceDisp();
    Keep(DrawFrame(DrawErrorMessage), "error");

    ClearErrorMessage();
    game.GetNetworkStatus().SetOfflineMode(false);
    // Clearing closes the window but keeps the last code, which can still be asked for.
    EXPECT_EQ(GetErrorMessageCode().value(), 604);
    const Picture closed = DrawFrame(DrawErrorMessage);
    // With the window gone, only a 40 x 40 icon hides the blue: 1044480 - 1600 = 1042880 pixels
    // remain.
    EXPECT_EQ(closed.Count(kBlue), 1360 * 768 - 40 * 40);
    EXPECT_GT(closed.Count({64, 208, 128}), 100);
    Sys::Setting::SettingData settings = Sys::Setting::GameSetting::GetInstance().Get();
    settings.mOfflineMode = 1;
    Sys::Setting::GameSetting::GetInstance().Set(settings);
    EXPECT_EQ(DrawFrame(DrawErrorMessage).Count(kBlue), 1360 * 768) << "no icon on a cabinet that is set offline";
    settings.mOfflineMode = 0;
    Sys::Setting::GameSetting::GetInstance().Set(settings);
    EXPECT_TRUE(DeleteErrorMessage());
}

TEST_F(ErrorWindowTest, EveryNumberHasItsCategoryAndTexts) {
    // Four full-width digits, with the number held within 0 to 9999: -5 becomes 0000 and 12345
    // becomes 9999.
    EXPECT_EQ(error_window::FormatNumber(604), "Ｅ０６０４");
    EXPECT_EQ(error_window::FormatNumber(-5), "Ｅ００００");
    EXPECT_EQ(error_window::FormatNumber(12345), "Ｅ９９９９");
    // A detail of 0 means none was given and shows as two stars.
    EXPECT_THAT(error_window::GetSubText(MakeError(604), 0), testing::EndsWith("（＊＊）"));
    EXPECT_EQ(error_window::GetMainText(MakeError(250)), "Pcb error");
    EXPECT_FALSE(MakeError(0));
    // Numbers outside the known ranges still make an error, of the general category.
    for (const int number : {-1, 450, 560, 1500, 2500}) {
        EXPECT_EQ(MakeError(number), Sys::Error::DebugError::General) << number;
    }
    // More than one character is asked for, so neither an empty text nor a lone placeholder
    // character passes.
    for (int number = 1; number < 2500; ++number) {
        EXPECT_GT(error_window::GetMainText(MakeError(number)).size(), 1u) << number;
        EXPECT_GT(error_window::GetSubText(MakeError(number), 0).size(), 1u) << number;
    }
}

using LayoutDeviceTest = TerminalTest;

TEST_F(LayoutDeviceTest, TheErrorLampBurnsWhileTheWindowIsOpen) {
    StartBoard();
    LedManager::Initialize();
    LedManager::Start();
    CreateErrorMessage();
    // Reads the output byte that the simulated board has received, not what the LED manager
    // intends, so it changes only once the output has reached the board.
    const auto isLit = [] {
        return (JvioControl::GetNodeInput(kIoBoardNode).generalOutputs[kLampOutputByte] & kOutputColorLamp) != 0;
    };
    SetErrorMessage(MakeError(604), 83);
    EXPECT_TRUE(RunUntil(isLit));
    ClearErrorMessage();
    EXPECT_TRUE(RunUntil([&] { return !isLit(); }));
    LedManager::Finalize();
}

TEST_F(LayoutDeviceTest, ATouchWorksAButtonButAReleaseOutsideDoesNot) {
    using namespace tools::movie;
    RunningSound sound;
    const auto touch = TouchInput::Create(TouchInput::kFromTop, 0);
    Mode::GameInfo::GetInstance().SetTouchInput(touch);
    TouchInput::SetEnable(true);
    ASSERT_TRUE(RunUntil(TouchIo::IsDiagnosticFinished));

    MovieWriter writer("BUTTON");
    const Character face = writer.Box({0, 0, 100, 100}, tools::movie::kWhite);
    Timeline clicking;
    // The sound sits in the sprite of the button's third state, so the one voice counted below
    // shows that the press changed the state.
    clicking.Play(writer.AddSound("click", kSystemBank, kToneSelect));
    const Character button = writer.Button({face,
                                            face,
                                            writer.Sprite(clicking),
                                            {0, 0, 100, 100},
                                            {{ostrel::kOnPress, {"_global.presses = _global.presses + 1;"}},
                                             {ostrel::kOnRelease, {"_global.releases = _global.releases + 1;"}}}});
    Timeline root;
    root.Add({button, At(400, 300)}).Run({"_global.presses = 0; _global.releases = 0;"});
    common::Bytes package = writer.Write(root, 0).package;
    LayoutFlash movie;
    ASSERT_TRUE(movie.CreateContent({package}));
    // The condition is asked after an update and a render, so even one that is true at once plays
    // a frame. The renderer is null because the test needs the movie's logic and no picture.
    const auto playUntil = [&](const std::function<bool()>& condition) {
        EXPECT_TRUE(RunUntil([&] {
            movie.Update();
            movie.GetContent()->context().renderer = nullptr;
            movie.GetContent()->render();
            return condition();
        }));
    };
    // One frame runs the root script, which sets both counters to 0 before the first touch.
    playUntil([] { return true; });

    // The button covers 400 to 500 across and 300 to 400 down, so this is its centre.
    hardware.Panel()->Touch(450, 350);
    playUntil([&] { return touch->IsTouching(); });
    EXPECT_EQ(movie.GetInt("presses"), 1);
    EXPECT_EQ(CountVoices(), 1);
    hardware.Panel()->Release();
    playUntil([&] { return !touch->IsTouching(); });
    EXPECT_EQ(movie.GetInt("releases"), 1);

    hardware.Panel()->Touch(450, 350);
    playUntil([&] { return touch->IsTouching(); });
    hardware.Panel()->Touch(800, 350);
    // The drag must have arrived before the finger lifts, or the release could still count at the
    // old place inside the button. 700 lies well beyond its right edge at 500.
    playUntil([&] { return touch->GetX() > 700; });
    hardware.Panel()->Release();
    playUntil([&] { return !touch->IsTouching(); });
    EXPECT_EQ(movie.GetInt("presses"), 2);
    // The second press counted, but its release at 800 did not.
    EXPECT_EQ(movie.GetInt("releases"), 1);
}

}  // namespace
}  // namespace test
