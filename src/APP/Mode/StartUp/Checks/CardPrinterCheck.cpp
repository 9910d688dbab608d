// The terminal's magnetic card unit: a card that was left in it, and the cleaning of its head.
#include "APP/Device/Input/GameInput.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/StartUp/Checks/Checks.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"

namespace Mode::Checks {
namespace {

namespace BookKeep = Sys::BookKeep;
using Cleaning = StartUpStatus::Cleaning;
using Line = StartUpStatus::Device;
using Sys::Device::GameInput;
using Sys::Device::MgCard;

// Compared with the prints since the last clear: 99 pass as good, 100 bring up the cleaning
// prompt.
constexpr uint32_t kPrintsBetweenCleanings = 100;

Outcome FailUnit(Run& run) {
    run.cardPrinter = Line::Error;
    return run.Fail(MgCard::GetErrorCode());
}

// Answers Next only when the unit has finished its command without an error, so callers may read
// the status bits right after it. Any other outcome is for the caller to return as it is.
Outcome AwaitUnit(Run& run) {
    if (!MgCard::IsReady()) {
        return Outcome::Wait;
    }
    return MgCard::IsError() ? FailUnit(run) : Outcome::Next;
}

void ClearPrintCount() {
    const auto books = BookKeep::Manager::GetInstance();
    books->Clear(BookKeep::kSystem, BookKeep::System::kPrints, BookKeep::kSinceClear);
    books->Save(BookKeep::kSystem);
}

// Each of these follows a command that has ended without an error, and answers the next step.

Cleaning AfterWaitingForCard() {
    // The read has to be issued anew here, so the step goes back to AskCard.
    if (MgCard::IsThirdStatus2()) {
        return Cleaning::AskCard;
    }
    if (MgCard::IsFirstStatus1To3()) {
        MgCard::StartCleaning();
        return Cleaning::Clean;
    }
    // Neither case applies yet. A new status request gives the next frames a command to wait for
    // and a fresh status to judge.
    MgCard::RequestStatus();
    return Cleaning::WaitCard;
}

// Cleaning is started again for as long as the third status is 2. Otherwise the card goes out and
// the print count is cleared at once, before the card has been taken.
Cleaning AfterCleaning() {
    if (MgCard::IsThirdStatus2()) {
        MgCard::StartCleaning();
        return Cleaning::Clean;
    }
    MgCard::Eject();
    ClearPrintCount();
    return Cleaning::WaitTaken;
}

// Unlike a finished cleaning, a cancelled one leaves the print count alone, so the prompt is due
// again at the next check.
Cleaning AfterCancelling() {
    if (MgCard::IsThirdStatus2()) {
        return Cleaning::AskCard;
    }
    if (MgCard::IsFirstStatus1To3()) {
        MgCard::Eject();
    }
    return Cleaning::WaitCancelledTaken;
}

// Serves both waits for the card to be taken. Only WaitTaken repeats the eject on a third status
// of 2; both end at first status 0 and otherwise keep polling with a new status request.
Cleaning AfterEjecting(Cleaning step) {
    if (step == Cleaning::WaitTaken && MgCard::IsThirdStatus2()) {
        MgCard::Eject();
    } else if (MgCard::IsFirstStatus0()) {
        return Cleaning::Hidden;
    } else {
        MgCard::RequestStatus();
    }
    return step;
}

Cleaning StepCleaning(Cleaning step) {
    if (step == Cleaning::AskCard) {
        MgCard::ReadData(false, false, MgCard::kAllTracks);
        return Cleaning::WaitCard;
    }
    // Tested before IsReady(), because the read may still be pending while the unit waits for a
    // card, and Enter must be able to break it off.
    if (step == Cleaning::WaitCard && IsPanelPressed(GameInput::kPanelEnter)) {
        MgCard::Cancel();
        return Cleaning::Cancel;
    }
    if (!MgCard::IsReady()) {
        return step;
    }
    if (MgCard::IsError()) {
        return Cleaning::Error;
    }
    switch (step) {
    case Cleaning::WaitCard:
        return AfterWaitingForCard();
    case Cleaning::Clean:
        return AfterCleaning();
    case Cleaning::Cancel:
        return AfterCancelling();
    default:
        return AfterEjecting(step);
    }
}

}  // namespace

Outcome BeginCardPrinter(Run& run) {
    if (GameInfo::GetInstance().IsSuccessionClosed()) {
        // Switched off in the run itself, so the lines below treat the unit like one that the
        // operator has turned off.
        run.used.cardPrinter = false;
        MgCard::SetPrinterEnable(false);
        Sys::Printf(Sys::kLogInfo, "MGCardPrinter Disabled CloseSuccession\n");
    }
    run.cardPrinter = run.used.cardPrinter ? Line::Checking : Line::Off;
    return run.used.cardPrinter ? Outcome::Next : Outcome::Skip;
}

Outcome CheckCardPrinter(Run& run) {
    if (const Outcome outcome = AwaitUnit(run); outcome != Outcome::Next) {
        return outcome;
    }
    if (!MgCard::IsFirstStatus1To3() && !MgCard::IsFirstStatus4()) {
        return Outcome::Next;
    }
    MgCard::Eject();
    run.cardPrinter = Line::Attention;
    run.showsRemoveCard = true;
    return Outcome::Branch;
}

// Polls the unit until its first status is 0, with one status request per finished command, and
// only then takes the request to remove the card off the screen.
Outcome WaitCardRemoved(Run& run) {
    if (const Outcome outcome = AwaitUnit(run); outcome != Outcome::Next) {
        return outcome;
    }
    if (!MgCard::IsFirstStatus0()) {
        MgCard::RequestStatus();
        return Outcome::Wait;
    }
    run.showsRemoveCard = false;
    return Outcome::Next;
}

Outcome CheckCleaningCount(Run& run) {
    // The cleaning prompt is answered by touch alone, so without a panel it could never be left.
    if (!run.used.touchPanel) {
        run.cardPrinter = Line::NoTouchPanel;
        return Outcome::Skip;
    }
    const auto prints = BookKeep::Manager::GetInstance()->GetItem(BookKeep::kSystem, BookKeep::System::kPrints);
    if (prints.GetCount(BookKeep::kSinceClear) < kPrintsBetweenCleanings) {
        run.cardPrinter = Line::Good;
        return Outcome::Skip;
    }
    run.cardPrinter = Line::CleaningDue;
    run.showsCleaningPrompt = true;
    run.frames = 0;
    return Outcome::Next;
}

Outcome AskCleaning(Run& run) {
    const Choice choice = GetTouchedChoice();
    if (choice == Choice::None) {
        return Outcome::Wait;
    }
    run.showsCleaningPrompt = false;
    run.frames = 0;
    // The right button declines. The count restarts all the same, so the next prompt comes after
    // another 100 prints.
    if (choice == Choice::Right) {
        ClearPrintCount();
        return Outcome::Skip;
    }
    run.cleaning = Cleaning::AskCard;
    return Outcome::Next;
}

Outcome RunCleaning(Run& run) {
    // The error step stays until Enter is pressed; only then does the unit's error code become the
    // result of the check.
    if (run.cleaning == Cleaning::Error) {
        if (!IsPanelPressed(GameInput::kPanelEnter)) {
            return Outcome::Wait;
        }
        run.cleaning = Cleaning::Hidden;
        return FailUnit(run);
    }
    // Both endings arrive at Hidden, so the step before it tells them apart: WaitTaken means a
    // completed cleaning and marks the unit good, WaitCancelledTaken leaves the line as it was.
    const Cleaning lastStep = run.cleaning;
    run.cleaning = StepCleaning(lastStep);
    if (run.cleaning != Cleaning::Hidden) {
        return Outcome::Wait;
    }
    if (lastStep == Cleaning::WaitTaken) {
        run.cardPrinter = Line::Good;
    }
    run.frames = 0;
    return Outcome::Next;
}

}  // namespace Mode::Checks
