/*
 * Boots a simulated drive or terminal cabinet and checks the status of each device, the recorded
 * errors and the mode that follows. A test sets faults and settings on the hardware first, calls
 * PowerOn, runs to a named state if it must step in there, and finishes with RunToEnd or
 * RunToHalt. The drive tests cover good, repeated and switched-off devices, a table of faults
 * covers the halts, and the last group covers the card printer's cleaning. The print count in the
 * bookkeeping decides whether cleaning is offered.
 */
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Device/Wheel/ForceFeedBack.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "tests/APP/Mode/CabinetFixture.h"

namespace test {
namespace {

using namespace Sys::Device;
namespace BookKeep = Sys::BookKeep;
using Line = Status::Device;
using rig::CabinetHardware;
using rig::LineFault;
using testing::Contains;

using DriveDevices = DriveFixture;

TEST_F(DriveDevices, AllPassAndARepeatedStartResetsThem) {
    // Settings are made before PowerOn, so that the start-up finds them when it reads the wheel's
    // centre and the board's id.
    settings.mCalibMotorCenter = 520;
    settings.mPcbId = 2;
    PowerOn();
    AddTerminal();
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_EQ(status().bootKind, Status::BootKind::First);
    EXPECT_THAT((std::array{status().forceFeedback, status().icCard, status().vender, status().venderIcCard}),
                testing::Each(Line::Good));
    EXPECT_EQ(status().camera, Status::Check::Failed) << "a missing camera stops nothing";
    EXPECT_EQ(ForceFeedBack::GetHandleOffset(), 9);
    EXPECT_EQ(Sys::Network::GetSelfPcbId(), 2);
    EXPECT_TRUE(info().GetEventSetting().startingUp);
    EXPECT_TRUE(BookKeep::Manager::GetInstance()->IsTimerRunning(BookKeep::kDriveOpe, BookKeep::Ope::kPowerOnTime));

    // Kept to show that the repeated start resets the wheel's effect object and does not make
    // another one.
    const auto wheel = info().GetFFBEffect();
    StartAgain();

    // This time a card stands at the dispenser's reader. One that is there before the reset is a jam.
    ASSERT_TRUE(RunTo(State::DriveBeginVender));
    // Pausing holds the start-up before the dispenser's step, so the test can move a card to the
    // reader by itself. The dispenser has to be idle before it accepts the order.
    isStartUpPaused = true;
    ASSERT_TRUE(RunUntil([] { return !CardVender::IsBusy(); }));
    ASSERT_TRUE(CardVender::Carry());
    isStartUpPaused = false;
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_EQ(status().bootKind, Status::BootKind::Repeated);
    EXPECT_EQ(info().GetFFBEffect(), wheel);
    // A card at the reader asks for attention but does not stop the start, and it can still be
    // taken out afterwards.
    EXPECT_EQ(status().venderIcCard, Line::Attention);
    EXPECT_TRUE(hardware.Vendor()->TakeCard());

    mode->term();
    // Only the mode's end clears the starting flag and switches on the watch over the devices.
    EXPECT_FALSE(info().GetEventSetting().startingUp);
    EXPECT_TRUE(info().GetCabinetState().watchDevices);
}

// The devices and the bookkeeping end with the services that made them, so that a start-up under new services must
// make them again rather than reset what is gone.
TEST_F(DriveDevices, AStartUnderNewServicesIsAFirstStartAgain) {
    // The devices' own results do not matter here, so they are switched off.
    UseNoDevices();
    PowerOn();
    AddTerminal();
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    mode->term();
    PowerOff();
    // The null instance proves that the services took the bookkeeping with them, which is what
    // makes the next start a first one.
    ASSERT_EQ(BookKeep::Manager::GetInstance(), nullptr);

    PowerOn();
    AddTerminal();
    ASSERT_TRUE(RunTo(State::ClearRole));
    ASSERT_EQ(status().bootKind, Status::BootKind::First);
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_TRUE(BookKeep::Manager::GetInstance()->IsTimerRunning(BookKeep::kDriveOpe, BookKeep::Ope::kPowerOnTime));
}

TEST_F(DriveDevices, ThoseSwitchedOffMayBeMissingAndADisconnectedCounterIsOnlyRecorded) {
    UseNoDevices();
    // The devices are both switched off and unplugged, so a start-up that still tried to reach
    // them would notice.
    hardware.Wheel()->SetLineFault(LineFault::Unplugged);
    hardware.Reader()->SetLineFault(LineFault::Unplugged);
    hardware.Vendor()->SetLineFault(LineFault::Unplugged);
    hardware.Io()->SetCoinCondition(CoinCondition::CounterDisconnected);
    PowerOn();
    AddTerminal();
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_THAT((std::array{status().forceFeedback, status().icCard, status().vender, status().venderIcCard}),
                testing::Each(Line::Off));
    EXPECT_EQ(status().jvs, Status::Jvs::CounterDisconnected);
    // The disconnected counter leaves error 103 in the log, yet the start-up has reached its
    // normal end.
    EXPECT_THAT(LoggedErrors(), Contains(103));
    EXPECT_FALSE(IcCard::GetEnable(IcCard::kPlayer));
}

TEST_F(DriveDevices, TheTestSwitchIsHonouredOnlyOnceTheyAreStarted) {
    hardware.Io()->SetTestSwitch(true);
    // A busy coin line keeps the start-up in its coin check while the test switch is already on.
    hardware.Io()->SetCoinCondition(CoinCondition::Busy);
    PowerOn();
    ASSERT_TRUE(RunTo(State::DriveCheckCoin));
    // A hundred frames pass with the switch on and no mode is chosen. Once the coin line is
    // normal, the start-up goes on and the switch takes effect.
    Rush(100);
    EXPECT_EQ(answer, Mode::kModeNone);
    hardware.Io()->SetCoinCondition(CoinCondition::Normal);
    EXPECT_EQ(RunToEnd(), Mode::kModeTest);
}

// One broken device: which cabinet has it, how it is caused before power-on, and the error number
// at which the start-up must halt.
struct Fault {
    const char* name;
    bool isOnTerminal;
    void (*cause)(CabinetHardware&);
    int error;
    // False for the two board faults, where the board that carries the test switch is itself wrong
    // or missing.
    bool allowsTestMode = true;
};

// GoogleTest finds this by its name and uses it to print the parameter. The text also becomes the
// end of the test's name, so each name must be unique and made of letters, digits or underscores.
void PrintTo(const Fault& fault, std::ostream* stream) {
    *stream << fault.name;
}

// A panel that fails its diagnosis and one that is unplugged share the number 2405, so both causes
// are tried.
const Fault kFaults[] = {
    {"WrongBoard", false, [](CabinetHardware& it) { it.Io()->SetIdentity("another board"); }, 302, false},
    {"NoBoard", true, [](CabinetHardware& it) { it.Io()->SetLineFault(LineFault::Unplugged); }, 301, false},
    {"CoinJam", false, [](CabinetHardware& it) { it.Io()->SetCoinCondition(CoinCondition::Jammed); }, 101},
    {"ServiceHeld", true, [](CabinetHardware& it) { it.Io()->SetSwitch(kSwitchService, true); }, 102},
    {"NoWheel", false, [](CabinetHardware& it) { it.Wheel()->SetLineFault(LineFault::Unplugged); }, 2212},
    {"NoReader", true, [](CabinetHardware& it) { it.Reader()->SetLineFault(LineFault::Unplugged); }, 702},
    {"NoVenderReader", false, [](CabinetHardware& it) { it.VendorReader()->SetLineFault(LineFault::Unplugged); }, 722},
    {"NoVender", false, [](CabinetHardware& it) { it.Vendor()->SetLineFault(LineFault::Unplugged); }, 2301},
    {"BadTouchPanel", true, [](CabinetHardware& it) { it.Panel()->SetDiagnosticResult(1); }, 2405},
    {"NoTouchPanel", true, [](CabinetHardware& it) { it.Panel()->SetLineFault(LineFault::Unplugged); }, 2405},
    {"NoPrinter", true, [](CabinetHardware& it) { it.Magnetic()->SetLineFault(LineFault::Unplugged); }, 611},
};

class DeviceFault : public testing::WithParamInterface<Fault>, public CabinetFixture {
protected:
    // GoogleTest sets the parameter before it makes the fixture, so it can already choose the
    // cabinet here.
    DeviceFault() : CabinetFixture(GetParam().isOnTerminal ? Kind::Terminal : Kind::Drive) {}
};

TEST_P(DeviceFault, HaltsWithItsNumberShownAndRecordedOnce) {
    GetParam().cause(hardware);
    PowerOn();
    // An unplugged wheel is not reported at once. At 60 frames a second, 3600 frames use up the
    // minute before the halt is looked for.
    if (hardware.Wheel()->GetLineFault() == LineFault::Unplugged) {
        ASSERT_TRUE(RunTo(State::DriveCheckFfb));
        Rush(3600);  // It is given a minute.
    }
    ASSERT_EQ(RunToHalt(), GetParam().error);
    // The halt lasts over many frames, but the error may be recorded only once.
    EXPECT_THAT(LoggedErrors(), Contains(GetParam().error).Times(1));
    if (GetParam().allowsTestMode) {
        hardware.Io()->SetTestSwitch(true);
        EXPECT_EQ(RunToEnd(), Mode::kModeTest);
        EXPECT_FALSE(IsErrorMessageDisp());
    }
}

INSTANTIATE_TEST_SUITE_P(StartUp, DeviceFault, testing::ValuesIn(kFaults), testing::PrintToStringParamName());

class CardPrinter : public TerminalFixture {
protected:
    // The two buttons lie side by side at the same height, cleaning at 400 and skipping at 900.
    static constexpr int kCleanX = 400;
    static constexpr int kSkipX = 900;
    static constexpr int kButtonY = 500;

    void BootWithPrints(int prints) {
        // The prints are added after the bookkeeping exists and before the printer's step reads
        // the count. Earlier there would be no manager, and later the question would already be
        // decided.
        PowerOn();
        ASSERT_TRUE(RunTo(State::TerminalBeginCardPrinter));
        for (int print = 0; print < prints; ++print) {
            BookKeep::Manager::GetInstance()->CountUp(BookKeep::kSystem, BookKeep::System::kPrints, false);
        }
    }

    void BeginCleaning() {
        // A hundred prints is the lowest count at which cleaning is offered. The helper returns
        // when the printer waits for the cleaning card.
        BootWithPrints(100);
        ASSERT_TRUE(RunTo(State::TerminalAskCleaning));
        Touch(kCleanX, kButtonY);
        ASSERT_TRUE(RunUntil([this] { return hardware.Magnetic()->IsWaitingForCard(); }));
    }

    static uint32_t Prints() {
        const auto item = BookKeep::Manager::GetInstance()->GetItem(BookKeep::kSystem, BookKeep::System::kPrints);
        return item.GetCount(BookKeep::kSinceClear);
    }
};

TEST_F(CardPrinter, WaitsUntilALeftCardIsTakenAndAsksNothingBelowAHundredPrints) {
    hardware.Magnetic()->Insert({});
    // An empty dispenser only asks for attention, as the last check shows.
    hardware.Vendor()->SetStock(0);
    BootWithPrints(99);
    ASSERT_TRUE(RunTo(State::TerminalWaitCardRemoved));
    int frames = 0;
    // The counter rises on each test of the condition, so this lets 60 frames pass. The request to
    // remove the card is still shown after them.
    ASSERT_TRUE(RunUntil([&] { return ++frames == 60; }));
    EXPECT_TRUE(status().showsRemoveCard);
    ASSERT_TRUE(hardware.Magnetic()->Take());
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_FALSE(status().showsRemoveCard);
    EXPECT_EQ(status().cardPrinter, Line::Good);
    EXPECT_EQ(status().vender, Line::Attention);
}

TEST_F(CardPrinter, SkippingTheCleaningClearsTheCount) {
    BootWithPrints(100);
    ASSERT_TRUE(RunTo(State::TerminalAskCleaning));
    // 680 lies between the buttons at 400 and 900, so the touch must leave the question open.
    Touch(680, kButtonY);
    EXPECT_TRUE(status().showsCleaningPrompt) << "between the buttons";
    Touch(kSkipX, kButtonY);
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    // Skipping sets the count to zero although nothing was cleaned, and the status alone still
    // says that cleaning is due.
    EXPECT_EQ(status().cardPrinter, Line::CleaningDue);
    EXPECT_EQ(Prints(), 0u);
    EXPECT_EQ(hardware.Magnetic()->GetCleaningCount(), 0);
}

TEST_F(CardPrinter, CleansWithACard) {
    BeginCleaning();
    hardware.Magnetic()->Insert({});
    ASSERT_TRUE(RunUntil([this] { return status().cleaning == Status::Cleaning::WaitTaken; }));
    // The card can be taken only once the printer lets it go, so the attempt is repeated until it
    // yields one.
    ASSERT_TRUE(RunUntil([this] { return hardware.Magnetic()->Take().has_value(); }));
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_EQ(status().cardPrinter, Line::Good);
    EXPECT_EQ(Prints(), 0u);
    EXPECT_EQ(hardware.Magnetic()->GetCleaningCount(), 1);
}

TEST_F(CardPrinter, ACancelledCleaningStaysDue) {
    BeginCleaning();
    // Enter cancels while the printer waits for the card. Unlike skipping, this keeps the count at
    // 100.
    hardware.Io()->Tap(kSwitchEnter);
    ASSERT_EQ(RunToEnd(), Mode::kModeWarning);
    EXPECT_EQ(status().cardPrinter, Line::CleaningDue);
    EXPECT_EQ(Prints(), 100u);
}

TEST_F(CardPrinter, AFailedCleaningHaltsOnceItsErrorHasBeenSeen) {
    BeginCleaning();
    // The printer is lost in the middle of cleaning. The error stays on show until enter is
    // tapped, and only then does the start-up halt with 611, the number of a missing printer.
    hardware.Magnetic()->SetLineFault(LineFault::Unplugged);
    ASSERT_TRUE(RunUntil([this] { return status().cleaning == Status::Cleaning::Error; }));
    hardware.Io()->Tap(kSwitchEnter);
    EXPECT_EQ(RunToHalt(), 611);
    EXPECT_EQ(Prints(), 100u);
}

}  // namespace
}  // namespace test
