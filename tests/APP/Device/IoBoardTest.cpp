/*
 * Checks the link to the I/O board at several levels: the bytes on the wire, the Q9JVIO calls, the
 * JvioControl driver with a simulated board, and the input and coin logic fed with hand-made
 * images. Tests of the driver mostly begin with StartBoard and step frames, while tests of Q9JVIO
 * set the port, open, initialize and then send and receive by themselves. The global operator new
 * is replaced for the whole program, so that the last test can count what its own thread allocates
 * during a poll.
 */
#include <X11/keysym.h>

#include <cstdlib>
#include <new>
#include <optional>
#include <utility>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioThread.h"
#include "APP/Device/Jvs/Library/Q9JVIO.h"
#include "APP/Device/Lamp/LampIO.h"
#include "APP/Device/Serial/DeviceSetting.h"
#include "APP/Setting/SettingData.h"
#include "rig/Hardware/HardwareControls.h"
#include "tests/APP/Device/DeviceTest.h"

namespace test {
namespace {

/// Of the calling thread, by operator new, which every container of the library's calls.
thread_local std::size_t t_niAllocations = 0;

}  // namespace
}  // namespace test

void* operator new(std::size_t size) {
    ++test::t_niAllocations;
    // A request for no bytes must still give a valid pointer, while malloc(0) may return null, so
    // at least one byte is asked for.
    if (void* const memory = std::malloc(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Both forms are replaced along with operator new, because its memory comes from malloc and has to
// go back through free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace test {
namespace {

using IoBoardTest = DriveTest;
using Sys::Error::IoError;

int Coins() {
    return JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot);
}

TEST(DeviceWire, FramesAreTheAgreedBytes) {
    // The length counts what follows it, the sum included: two data bytes give 3. The sum keeps
    // its low byte: 0xFF + 0x03 + 0xF0 + 0xD9 = 0x2CB, so 0xCB.
    EXPECT_EQ((JvsWire::Packet{0xFF, {0xF0, 0xD9}}.Encode()), (common::Bytes{0xE0, 0xFF, 0x03, 0xF0, 0xD9, 0xCB}));
    // A data byte equal to the start byte 0xE0 is sent as 0xD0, 0xDF. Length and sum still go by
    // the plain byte: 1 + 2 + 0xE0 = 0xE3.
    EXPECT_EQ((JvsWire::Packet{1, {0xE0}}.Encode()), (common::Bytes{0xE0, 0x01, 0x02, 0xD0, 0xDF, 0xE3}));
    EXPECT_EQ(VenderWire::Encode('4', common::AsBytes("2")), (common::Bytes{0x02, 0x34, 0, 1, 0x32, 0x67, 0x03}));
}

TEST_F(IoBoardTest, CoinsAreTakenExactlyOnceOnALossyLine) {
    StartBoard();
    EXPECT_EQ(JvioControl::GetStatusText(1, 2), " 2P-16Sw,2Coin,8Adin,18Gout,2Adout,16Spi");
    // The board starts locked and turns the coin away, so this one must not appear in the nine
    // counted below.
    EXPECT_FALSE(hardware.Io()->InsertCoin());
    JvioControl::SetCoinLock(false);
    // Waits for the driver's view and for the board itself, since a coin inserted before the board
    // has unlocked would be lost.
    ASSERT_TRUE(RunUntil([&] { return !JvioControl::IsCoinLock() && !hardware.Io()->IsCoinLocked(); }));
    for (int i = 0; i < 9; ++i) {
        hardware.Io()->InsertCoin();
    }
    ASSERT_TRUE(RunUntil([] { return Coins() == 9; }));
    EXPECT_EQ(hardware.Io()->GetMechanicalCount(), 9);

    hardware.Io()->SetLineFault(LineFault::Lossy);
    for (const int left : {7, 5, 3}) {
        // Takes two off the count: 9 becomes 7, then 5, then 3.
        JvioControl::AddCoin(kIoBoardNode, kCoinSlot, 2);
        ASSERT_TRUE(RunUntil([&] {
            // Checked in every frame: the driver's count must show the spending from the start,
            // though the board's own count follows only once the order gets through. An order
            // repeated after a loss must not be taken twice.
            EXPECT_EQ(Coins(), left);
            return JvioControl::GetNodeInput(kIoBoardNode).coins[kCoinSlot].count <= left;
        }));
        EXPECT_EQ(hardware.Io()->GetCoinCount(), left);
    }
    EXPECT_FALSE(JvioControl::IsError());
    // A node and slot out of range give 0 and are not used as an index.
    EXPECT_EQ(JvioControl::GetCoinCount(-1, 9), 0);
}

TEST_F(IoBoardTest, KeysWorkTheControlsThroughNoise) {
    hardware.Io()->SetLineFault(LineFault::Noise);
    StartBoard();
    const auto input = GameInput::Create();
    EXPECT_EQ(input->GetHandle(), 0);
    rig::HardwareControls controls(hardware);
    for (const int key : {XK_Left, XK_Up, XK_5, XK_t, XK_s, XK_v}) {
        controls.HandleKey(key, true);
    }
    ASSERT_TRUE(RunUntil([&] {
        return input->GetHandle() == -1 && input->GetAccel() == 1 && JvioControl::GetServiceCount(kIoBoardNode, 0) == 1;
    }));
    EXPECT_EQ(input->GetShiftPosition(), 4);
    EXPECT_TRUE(input->IsTestSwitch());
    EXPECT_EQ(input->GetCursorOn(), 0x54u);
    EXPECT_EQ(input->GetPanelOn(), 0x4000u);

    const auto late = GameInput::Create();
    // Two frames are enough for a pressed switch to be accepted, so a late input that took held
    // keys as new would show them by now.
    Frame();
    Frame();
    EXPECT_EQ(late->GetCursorOn(), 0u) << "what was held at its creation";
}

TEST_F(IoBoardTest, ATapOfAWheelKeyTurnsTheWheelAsFarAsAHeldKeyAndBack) {
    using namespace std::chrono_literals;
    rig::HardwareControls controls(hardware);
    const auto io = hardware.Io();  // Holds the hardware's own clock still.
    const double start = io->GetAxis(kAnalogWheel);
    controls.HandleKey(XK_Left, true);
    // Let go before any time has passed, so the wheel reaches the lock only if the tap's travel is
    // carried through. After 100 ms it is on its way, a second later at -1, and another second
    // later back at 0.
    controls.HandleKey(XK_Left, false);
    io->Advance(100ms);
    EXPECT_LT(io->GetAxis(kAnalogWheel), start) << "on its way";
    io->Advance(1s);
    EXPECT_EQ(io->GetAxis(kAnalogWheel), -1.0) << "at the lock, as a held key takes it";
    io->Advance(1s);
    EXPECT_EQ(io->GetAxis(kAnalogWheel), 0.0) << "back in the middle";

    controls.HandleKey(XK_Right, true);
    io->Advance(1s);
    // The key was held for the whole travel, so nothing is left to carry through and the wheel
    // turns back straight away.
    controls.HandleKey(XK_Right, false);
    io->Advance(1s);
    EXPECT_EQ(io->GetAxis(kAnalogWheel), 0.0) << "a held key lets go at once";
}

TEST_F(IoBoardTest, LampsReachTheBoard) {
    StartBoard();
    LedManager::Initialize();
    LedManager::Start();
    EXPECT_FALSE(LedManager::SetViewLampBlink(true));
    EXPECT_TRUE(RunUntil([&] { return hardware.Io()->GetLamps().view; }));
    // On and then off again is what proves the blinking; either state alone could be a steady
    // lamp.
    EXPECT_TRUE(RunUntil([&] { return !hardware.Io()->GetLamps().view; }));
    LedManager::SetErrorLamp(true);
    EXPECT_TRUE(RunUntil([&] { return hardware.Io()->GetLamps().color == std::array{15, 15, 0}; }));

    LedManager::AllOff();
    LampIO::LampOn();
    LampIO::SetLevel(9);
    ASSERT_TRUE(RunUntil([&] { return hardware.Io()->GetLamps().dimmable == 9; }));
    EXPECT_EQ(hardware.Io()->GetLamps().color, (std::array{0, 0, 0}));
}

TEST_F(IoBoardTest, TheLastOutputsReachTheBoardBeforeTheLinkCloses) {
    StartBoard();
    JvioControl::SetCoinLock(false);
    ASSERT_TRUE(RunUntil([&] { return !hardware.Io()->IsCoinLocked(); }));
    JvioControl::SetCoinLock(true);
    // No frame runs between the order and the closing, so Finalize itself has to see to it that
    // the lock is still sent.
    JvioControl::Finalize();
    // Waits without stepping frames, as the driver is already gone.
    EXPECT_TRUE(WaitUntil([&] { return hardware.Io()->IsCoinLocked(); }));
}

TEST_F(IoBoardTest, AMissingBoardGives301) {
    hardware.Io()->SetLineFault(LineFault::Unplugged);
    // StartBoard is no use here: it waits for a wheel value, which an unplugged board never sends.
    JvioControl::Initialize();
    ASSERT_TRUE(RunUntil(JvioControl::IsError));
    EXPECT_EQ(JvioControl::GetErrorCode(), IoError::NoBus);
    EXPECT_FALSE(JvioControl::IsReady());
}

TEST_F(IoBoardTest, AForeignBoardGives302AndSilenceThen303) {
    hardware.Io()->SetIdentity("other;model");
    // The inputs arrive from a foreign board too, so this start succeeds and the error has to be
    // asked for. Once the line falls silent, the lost link takes its place.
    StartBoard();
    EXPECT_EQ(JvioControl::GetErrorCode(), IoError::WrongBoard);
    hardware.Io()->SetLineFault(LineFault::Unplugged);
    ASSERT_TRUE(RunUntil([] { return JvioControl::GetErrorCode() == IoError::LinkLost; }));
    EXPECT_EQ(JvioControl::GetErrorCode().message(), "I/O error3");
}

TEST_F(IoBoardTest, OutputsStayOffWhileTheMainLoopHangs) {
    // Nothing in the test moves this clock, so it advances by the board loop's own pauses, and
    // seconds of its time go by quickly.
    common::ManualClock noPauses;
    Q9JVIO_SetPort(DeviceSetting::GetInstance()->GetJvioPortPath(), 115200);
    JvioThread board(true, Q9JVIO_GetMutex(), noPauses);
    std::jthread thread(std::ref(board));
    board.SetGeneralOutput(kIoBoardNode, kControlOutputByte, 0xFF, kOutputWheelMotor);
    // Plays the living main loop: every look at the motor also renews the request for outputs.
    const auto powerAfterRequest = [&] {
        board.RequestOutputUpdate();
        return hardware.Wheel()->IsPowered();
    };
    EXPECT_TRUE(WaitUntil(powerAfterRequest));
    // Looks without a request, as if the main loop hung, and the motor must lose its power.
    EXPECT_TRUE(WaitUntil([&] { return !hardware.Wheel()->IsPowered(); }));
    const int powerOns = hardware.Wheel()->GetPowerOnCount();
    // For three more seconds on the loop's clock the motor may not be switched on again, even
    // briefly, which the count of power-ons would show.
    EXPECT_TRUE(WaitUntil([&, start = noPauses.Now()] { return noPauses.Now() - start > std::chrono::seconds(3); }));
    EXPECT_EQ(hardware.Wheel()->GetPowerOnCount(), powerOns);
    // The output set at the start is still remembered: a new request alone brings the power back.
    EXPECT_TRUE(WaitUntil(powerAfterRequest));
    // Tells the loop to end before the jthread's destructor joins it. The thread is declared last,
    // so it is joined while board and clock still exist. The checks above are non-fatal because an
    // early return would skip this call.
    board.Stop();
}

TEST_F(IoBoardTest, ScriptsChooseTheDevices) {
    // One script gives three cases: the first answer is false for MGCARD only, the second is false
    // for JVIO only, and 3MTS raises an error. Other names get port 7, hence /port7 below.
    WriteFile("data/Device/DeviceSetting.lua", R"(
        function GetDeviceParam(name)
            if name == "3MTS" then error("broken") end
            return name ~= "MGCARD", name ~= "JVIO", 7, 57600, 7, 2, 1, true
        end
        function GetSerialPortPath(port) return "/port" .. port end)");
    const DeviceSetting setting;
    EXPECT_FALSE(setting.IsJvioEnabled());
    // The rate of 57600 is not among the supported ones and is marked as such, while parity 1
    // becomes odd.
    EXPECT_EQ(setting.GetJvioParam(), (SerialParam{5, Baud::Unsupported, 7, 2, Parity::Odd, true}));
    EXPECT_EQ(setting.GetStr2PortPath(), "/port7");
    // The script answers parity 1 here too, so even parity shows that its values are passed over
    // when its first answer is false.
    EXPECT_EQ(setting.GetMgCardParam().parity, Parity::Even);
    EXPECT_EQ(setting.GetMgCardPortPath(), "nul");
    EXPECT_EQ(setting.Get3mtsPortPath(), "nul");
}

TEST(CoinWatch, ErrorsComeOnTheirFrameAcrossTheCountersWrap) {
    Sys::Utility::ResetFrameCount();
    CoinWatch watch;
    JvioNodeImage image;
    image.switches[0] = kSwitchService;
    for (int frame = 1; frame <= 601; ++frame) {
        Sys::Utility::CountFrame();
        // Every seventh frame is Busy, and the jam still has to show at frame 30. So a short Busy
        // neither clears the jam nor starts its count again.
        image.coins[0].condition = frame % 7 == 0 ? CoinCondition::Busy : CoinCondition::Jammed;
        watch.Update(image);
        ASSERT_EQ(watch.IsJammed(), frame >= 30) << frame;
        ASSERT_EQ(watch.IsServiceStuck(), frame >= 600) << frame;
    }
    // One clean image ends both errors at once, while a disconnected counter is reported without
    // any delay.
    image = {};
    image.coins[0].condition = CoinCondition::CounterDisconnected;
    watch.Update(image);
    EXPECT_TRUE(watch.IsCounterDisconnected() && !watch.IsJammed() && !watch.IsServiceStuck());
}

TEST(GameInput, NormalisesDebouncesAndRepeats) {
    const Sys::Setting::SettingData factory;
    GameInput input;
    // Wheel and pedals are given as distances from the factory calibration, so the cases do not
    // depend on its values.
    const auto sample = [&](int wheel, int pedals, std::uint16_t switches) {
        JvioNodeImage image;
        image.analogInputs[kAnalogWheel] = factory.mCalibHandleCenter + wheel;
        image.analogInputs[kAnalogAccel] = factory.mCalibAccelCenter + pedals;
        image.analogInputs[kAnalogBrake] = factory.mCalibBrakeCenter + pedals;
        image.switches[0] = switches;
        input.Update(image);
    };
    // A pedal 1024 off its rest position still counts as not pressed; 19456 is fully pressed.
    sample(0, 1024, 0);
    EXPECT_EQ(input.GetAccel(), 0);
    sample(22119, 19456, 0xA0 | kSwitchView);
    EXPECT_EQ(input.GetHandle(), 1);
    EXPECT_EQ(input.GetBrake(), 1);
    EXPECT_EQ(input.GetShiftPosition(), 0);
    EXPECT_FALSE(input.IsCursorSwitch1Trigger());
    EXPECT_TRUE(input.IsMenuKey(32) && !input.IsMenuKey(16) && !input.IsMenuKey(8));
    // The view switch triggers only now, on its second sample in a row. The wheel stays at 22119
    // and yet reads 0 this time.
    sample(22119, 19456, 0x30 | kSwitchView | kSwitchTerminal);
    EXPECT_TRUE(input.IsCursorSwitch1Trigger());
    EXPECT_EQ(input.GetHandle(), 0);
    EXPECT_EQ(input.GetShiftPosition(), kNeutralGear);

    std::vector<int> pulses;
    // The wheel held to the left acts as a menu key: a pulse at once, the next after 30 frames,
    // then one every 10. The loop ends before the pulse due at 60.
    for (int frame = 0; frame < 55; ++frame) {
        sample(-30000, 0, 0);
        if (input.IsMenuKey(GameInput::kCursorLeft)) {
            pulses.push_back(frame);
        }
    }
    EXPECT_EQ(pulses, (std::vector{0, 30, 40, 50}));
}

TEST_F(IoBoardTest, TheLibraryReconnectsWhenAskedTo) {
    std::string report;
    Q9JVIO_SetPort(DeviceSetting::GetInstance()->GetJvioPortPath(), 115200);
    ASSERT_EQ(Q9JVIO_Open("R", report), 1);
    ASSERT_TRUE(WaitUntil([&] { return Q9JVIO_Initialize(report) == 0; }));
    // The answer is how many are granted: the board has 8 analogue inputs, so asking for 16 gives
    // 8, whereas 17 is refused outright.
    EXPECT_EQ(Q9JVIO_UseFunction(1, 'A', 16), 8);
    EXPECT_EQ(Q9JVIO_UseFunction(1, 'A', 17), -13);
    EXPECT_EQ(Q9JVIO_UseFunction(1, 'R', 1), -14);

    hardware.Io()->SetLineFault(LineFault::Unplugged);
    ASSERT_TRUE(WaitUntil([] { return Q9JVIO_Send(1) == Q9JVIO_TRY_RECONNECTION; }));
    hardware.Io()->SetLineFault(LineFault::None);
    // Sending works again without another open or initialize, so the library has restored the link
    // by itself. The wheel's middle position below then shows that a reply was really read.
    ASSERT_TRUE(WaitUntil([] { return Q9JVIO_Send(1) == 1; }));
    ASSERT_TRUE(WaitUntil([] { return Q9JVIO_Receive() == 1; }));
    EXPECT_EQ(Q9JVIO_GetNode(1).analogInputs[kAnalogWheel], 0x8000);
}

TEST_F(IoBoardTest, APollTakesNoMemoryOnceUnderWay) {
    std::string report;
    Q9JVIO_SetPort(DeviceSetting::GetInstance()->GetJvioPortPath(), 115200);
    ASSERT_EQ(Q9JVIO_Open("", report), 1);
    ASSERT_TRUE(WaitUntil([&] { return Q9JVIO_Initialize(report) == 0; }));
    // Each kind of input and output is turned on, so that a poll builds and reads all their parts.
    for (const auto& [letter, count] : {std::pair{'P', 2}, {'B', 16}, {'C', 2}, {'A', 8}, {'G', 18}, {'O', 2}}) {
        ASSERT_GT(Q9JVIO_UseFunction(kIoBoardNode, letter, count), 0) << letter;
    }
    ASSERT_GT(Q9JVIO_UseOption(kIoBoardNode, 'D', 1), 0);
    ASSERT_GT(Q9JVIO_UseOption(kIoBoardNode, 'S', 16), 0);
    Q9JVIO_SetParamRepeat(kIoBoardNode, true);
    // Each poll carries serial bytes and a coin change, so that every part of a request and of its reply is met.
    const auto poll = [] {
        Q9JVIO_Node& record = Q9JVIO_GetNode(kIoBoardNode);
        record.transmitCount = 4;
        record.transmitBytes[0] = 0xE0;  // Escaped on the wire.
        record.coins[0].pendingIncrease = 1;
        // The count is taken around the three library calls only, since the waiting done by the
        // test may allocate memory itself.
        const std::size_t before = t_niAllocations;
        const bool sent = Q9JVIO_Send(kIoBoardNode) == 1;
        std::size_t taken = t_niAllocations - before;
        // A poll that was not sent gives no number, so it cannot pass for one that took no memory.
        if (!sent) {
            return std::optional<std::size_t>();
        }
        int result = 0;
        const bool answered = WaitUntil([&] {
            const std::size_t looking = t_niAllocations;
            result = Q9JVIO_Receive();
            taken += t_niAllocations - looking;
            return result != 0;
        });
        const std::size_t ending = t_niAllocations;
        // Called even when no answer came, so that the cycle is closed before the next poll.
        Q9JVIO_EndCycle();
        taken += t_niAllocations - ending;
        if (!answered) {
            return std::optional<std::size_t>();
        }
        return result == 1 ? std::optional(taken) : std::nullopt;
    };
    // The first poll may still allocate, for instance to let buffers grow, so it only has to
    // succeed. The twenty that follow must take nothing.
    ASSERT_TRUE(poll().has_value());
    for (int each = 0; each < 20; ++each) {
        const std::optional<std::size_t> taken = poll();
        ASSERT_TRUE(taken.has_value()) << each;
        EXPECT_EQ(*taken, 0u) << "in poll " << each;
    }
}

}  // namespace
}  // namespace test
