// The I/O board, and the devices that need nothing but to answer.
#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Camera/USBCamera.h"
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Input/TouchInput.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/StartUp/Checks/Checks.h"
#include "APP/System/Error/DeviceCategories.h"
#include "APP/System/Log/Log.h"

namespace Mode::Checks {
namespace {

using namespace Sys::Device;
using Line = StartUpStatus::Device;
using Sys::Error::CoinError;

// Waits for the I/O board, creates or resets the devices of the cabinet's role, then polls them
// one after another. Begin steps mark a device as being checked, and for optional ones skip the
// check when the settings leave it off. The Check steps answer Wait until the device is done and
// write the result into Run. The Init steps must come first, since they make the objects polled
// later. Faults generally fail the run, but a camera fault, a disconnected coin counter or an
// empty card stacker is only noted.
constexpr int kBoardSettleFrames = 10;  ///< Until the board's first inputs have arrived.
constexpr int kMouse = 0;

CoinCondition GetCoinCondition(const JvioNodeImage& image) {
    return image.coins[kCoinSlot].condition;
}

// A null log line means no log entry, as for a terminal whose board fails to boot; the error is
// recorded all the same.
Outcome FailBoard(Run& run, const char* logLine, const boost::system::error_code& error) {
    run.jvs = Run::Jvs::Error;
    if (logLine != nullptr) {
        Sys::Printf(Sys::kLogError, "%s", logLine);
    }
    return run.RecordAndFail(error);
}

// Called at the end of both Init steps. A jam is looked for first, so it is the one reported when
// the service switch is held down as well.
Outcome CheckCoinJamAndService(Run& run) {
    const JvioNodeImage image = JvioControl::GetNodeInput(kIoBoardNode);
    if (GetCoinCondition(image) == CoinCondition::Jammed) {
        return FailBoard(run, "[StartUp]Coin jammed\n", CoinError::Jam);
    }
    if ((image.switches[0] & kSwitchService) != 0) {
        return FailBoard(run, "[StartUp]JVIO Service SW error\n", CoinError::ServiceSwitch);
    }
    return Outcome::Next;
}

void CreateDriveDevices() {
    GameInfo& info = GameInfo::GetInstance();
    USBCamera::Create();
    OkaoSample::Create();
    info.SetGameInput(GameInput::Create());
    info.SetTouchInput(TouchInput::Create(TouchInput::kFromTop, TouchInput::kNoMouse));
    info.SetFFBEffect(FFBEffect::Create());
    // A drive works with two reader channels, kPlayer and kVender. The terminal passes false and
    // uses kPlayer alone.
    IcCard::Create(true);
    CardVender::Create(CardVender::kDriveModel);
}

// Needs CreateDriveDevices to have run in an earlier pass, as the wheel stored in GameInfo is used
// here. The game and touch inputs are kept from that pass without a reset.
void ResetDriveDevices() {
    USBCamera::Restart();
    OkaoSample::Restart();
    GameInfo::GetInstance().GetFFBEffect()->Reset();
    IcCard::Reset(IcCard::kPlayer);
    IcCard::Reset(IcCard::kVender);
    CardVender::Reset();
}

void CreateTerminalDevices() {
    GameInfo& info = GameInfo::GetInstance();
    info.SetGameInput(GameInput::Create());
    info.SetTouchInput(TouchInput::Create(TouchInput::kFromTop, kMouse));
    IcCard::Create(false);
    CardVender::Create(CardVender::kTerminalModel);
    MgCard::Create();
    MgCard::Open();
    // A refused request is only logged; the other devices are still set up and the start-up goes
    // on.
    if (!MgCard::SendInitialize(false, false)) {
        Sys::Printf(Sys::kLogError, "CardPrinter Initialize Error!!\n");
    }
}

void ResetTerminalDevices() {
    TouchIo::Restart();
    IcCard::Reset(IcCard::kPlayer);
    CardVender::Reset();
    MgCard::Initialize();
}

// The answer and the status line always agree: a vender not in use gets Off and Skip, so its Check
// step does not poll it.
Outcome BeginDevice(Line& line, bool isUsed) {
    line = isUsed ? Line::Checking : Line::Off;
    return isUsed ? Outcome::Next : Outcome::Skip;
}

// Busy is tested before error, so an error is judged only when the reader has finished. The caller
// chooses the good result, because the vender's reader may deserve Attention instead of Good.
Outcome CheckReader(Run& run, IcCard::Channel channel, Line& line, Line whenGood) {
    if (IcCard::IsBusy(channel)) {
        return Outcome::Wait;
    }
    if (IcCard::IsError(channel)) {
        line = Line::Error;
        return run.Fail(IcCard::GetErrorCode(channel));
    }
    line = whenGood;
    return Outcome::Next;
}

// Writes the status line only on an error. After Next the line still says Checking, and the caller
// decides what it becomes.
Outcome AwaitVender(Run& run) {
    if (CardVender::IsBusy()) {
        return Outcome::Wait;
    }
    if (CardVender::IsError()) {
        run.vender = Line::Error;
        return run.Fail(CardVender::GetErrorCode());
    }
    return Outcome::Next;
}

}  // namespace

Outcome BeginJvio(Run& run) {
    run.jvs = Run::Jvs::Checking;
    return Outcome::Next;
}

Outcome WaitJvio(Run& run) {
    if (!JvioControl::IsReady()) {
        // A board that is not ready is waited for without a time limit, unless it reports an
        // error.
        if (!JvioControl::IsError()) {
            return Outcome::Wait;
        }
        return FailBoard(run, run.IsDrive() ? "[StartUp]JVIO Boot failed\n" : nullptr, JvioControl::GetErrorCode());
    }
    // The first nine calls after the board is ready wait and the tenth goes on.
    if (++run.frames < kBoardSettleFrames) {
        return Outcome::Wait;
    }
    // The counter is shared with other steps, so it is left at zero for them.
    run.frames = 0;
    // After settling, only a wrong board stops the start-up here; other error codes are let
    // through.
    if (JvioControl::IsError() && JvioControl::GetErrorCode() == Sys::Error::IoError::WrongBoard) {
        return FailBoard(run, "[StartUp]JVIO I/O Error2\n", JvioControl::GetErrorCode());
    }
    return Outcome::Next;
}

// A jam counts as Good at this point. It is caught by CheckCoinJamAndService, at the end of the
// Init step.
Outcome CheckCoin(Run& run) {
    const CoinCondition condition = GetCoinCondition(JvioControl::GetNodeInput(kIoBoardNode));
    if (condition == CoinCondition::Busy) {
        return Outcome::Wait;
    }
    ClearErrorMessage();
    // Recorded for the operator, but not a failure: the start-up goes on without the counter.
    if (condition == CoinCondition::CounterDisconnected) {
        run.jvs = Run::Jvs::CounterDisconnected;
        Record(static_cast<int>(CoinError::CounterDisconnected));
    } else {
        run.jvs = Run::Jvs::Good;
    }
    return Outcome::Next;
}

Outcome InitDriveDevices(Run& run) {
    if (run.isRepeated) {
        ResetDriveDevices();
    } else {
        CreateDriveDevices();
    }
    run.warning = Run::Warning::WheelMoves;
    // Applied after a creation and after a reset alike, so a repeated run also follows settings
    // changed since the last one.
    FFBEffect::SetEnable(run.used.forceFeedback);
    IcCard::SetEnable(IcCard::kPlayer, run.used.icCard);
    IcCard::SetEnable(IcCard::kVender, run.used.vender);
    CardVender::SetEnable(run.used.vender);

    GameInfo& info = GameInfo::GetInstance();
    // Test mode and coins are let in only after the devices have been set up. The check below
    // comes last, so these locks are already open when it fails.
    info.SetTestModeRequestLock(false);
    info.SetCoinLock(false);
    return CheckCoinJamAndService(run);
}

// Has no wheel to warn of, so the warning is hidden at once. The coin lock is left alone; on a
// repeated run Boot has already closed it for a terminal.
Outcome InitTerminalDevices(Run& run) {
    if (run.isRepeated) {
        ResetTerminalDevices();
    } else {
        CreateTerminalDevices();
    }
    run.warning = Run::Warning::Hidden;
    TouchInput::SetEnable(run.used.touchPanel);
    IcCard::SetEnable(IcCard::kPlayer, run.used.icCard);
    CardVender::SetEnable(run.used.vender);
    MgCard::SetPrinterEnable(run.used.cardPrinter);

    GameInfo::GetInstance().SetTestModeRequestLock(false);
    return CheckCoinJamAndService(run);
}

Outcome BeginCamera(Run& run) {
    run.camera = Run::Check::Checking;
    return Outcome::Next;
}

// While the camera is closed only its own failure counts; once it is open, OkaoSample decides.
// Either failure is marked and still answers Next, so a cabinet starts without a working camera.
Outcome CheckCamera(Run& run) {
    const bool isOpen = USBCamera::IsInitialized();
    if (isOpen && OkaoSample::IsReady()) {
        run.camera = Run::Check::Good;
    } else if (isOpen ? OkaoSample::IsFailed() : USBCamera::IsFailed()) {
        run.camera = Run::Check::Failed;
    } else {
        return Outcome::Wait;
    }
    return Outcome::Next;
}

Outcome BeginFfb(Run& run) {
    if (run.used.forceFeedback) {
        GameInfo::GetInstance().GetFFBEffect()->StartCheck();
    } else {
        // CheckFfb, which otherwise hides the warning, is skipped for a wheel not in use, so it is
        // hidden here.
        run.warning = Run::Warning::Hidden;
    }
    return BeginDevice(run.forceFeedback, run.used.forceFeedback);
}

Outcome CheckFfb(Run& run) {
    const auto wheel = GameInfo::GetInstance().GetFFBEffect();
    if (!wheel->IsReady()) {
        return Outcome::Wait;
    }
    // The wheel has finished moving, whether the result is good or not.
    run.warning = Run::Warning::Hidden;
    if (!wheel->IsError()) {
        run.forceFeedback = Line::Good;
        return Outcome::Next;
    }
    run.forceFeedback = Line::Error;
    // FFBIo's own error is preferred, since it is more exact. Without one, the fault is put down
    // to the link and recorded.
    if (FFBIo::IsCreated() && FFBIo::IsError()) {
        return run.Fail(FFBIo::GetErrorCode());
    }
    return run.RecordAndFail(Sys::Error::StrPcbError::Link);
}

Outcome BeginIcCard(Run& run) {
    return BeginDevice(run.icCard, run.used.icCard);
}

Outcome CheckIcCard(Run& run) {
    return CheckReader(run, IcCard::kPlayer, run.icCard, Line::Good);
}

Outcome BeginVender(Run& run) {
    return BeginDevice(run.vender, run.used.vender);
}

// An empty stacker gives Attention and does not stop the start-up. A terminal is done after that.
// On a drive, a card lying at the reader is ejected and the branch leads to the wait for it: with
// both bits set the vender is Good, yet a card is still ejected.
Outcome CheckVender(Run& run) {
    if (const Outcome outcome = AwaitVender(run); outcome != Outcome::Next) {
        return outcome;
    }
    const uint8_t bits = CardVender::GetStatusBits();
    run.vender = (bits & VenderWire::kCardsInStacker) != 0 ? Line::Good : Line::Attention;
    if (!run.IsDrive()) {
        return Outcome::Next;
    }
    // Read later by CheckVenderIcCard, which then shows Attention instead of Good.
    run.hasVenderEjected = CardVender::IsJamDetected();
    if ((bits & VenderWire::kCardAtReader) == 0) {
        return Outcome::Next;
    }
    CardVender::EjectRF();
    return Outcome::Branch;
}

// The flag is set only when the eject has ended without an error; a failed one has already marked
// the vender and failed the run.
Outcome WaitVenderEject(Run& run) {
    const Outcome outcome = AwaitVender(run);
    if (outcome == Outcome::Next) {
        run.hasVenderEjected = true;
    }
    return outcome;
}

Outcome BeginVenderIcCard(Run& run) {
    return BeginDevice(run.venderIcCard, run.used.vender);
}

Outcome CheckVenderIcCard(Run& run) {
    return CheckReader(run, IcCard::kVender, run.venderIcCard, run.hasVenderEjected ? Line::Attention : Line::Good);
}

// A panel not in use is shown as Failed too, but it is skipped and raises no error.
Outcome BeginTouch(Run& run) {
    run.touchPanel = run.used.touchPanel ? Run::Check::Checking : Run::Check::Failed;
    return run.used.touchPanel ? Outcome::Next : Outcome::Skip;
}

Outcome CheckTouch(Run& run) {
    const bool hasAnswered = TouchIo::IsDiagnosticFinished();
    if (hasAnswered && TouchIo::GetDiagnosticResult() == TouchIo::kDiagnosticGood) {
        run.touchPanel = Run::Check::Good;
        return Outcome::Next;
    }
    // An error cuts the wait short only while there is no answer; once the diagnostic has
    // finished, its result decides.
    if (!hasAnswered && !TouchIo::IsError()) {
        return Outcome::Wait;
    }
    run.touchPanel = Run::Check::Failed;
    // A finished diagnostic with a bad result only fails the run, while a panel that never
    // answered is recorded as well.
    return hasAnswered ? run.Fail(TouchIo::GetErrorCode()) : run.RecordAndFail(TouchIo::GetErrorCode());
}

}  // namespace Mode::Checks
