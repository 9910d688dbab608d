/*
 * Drives the card dispenser through three tests, each a small state machine stepped once per
 * Update. A run starts from the start row, sends the unit one command at a time and waits until it
 * is no longer busy before looking at its error or sending the next. The two card tests first ask
 * for the unit's status, because the stacker bit decides whether a card can be moved at all. Draw
 * picks its lines from a table indexed by the current state. A failed test keeps its error on show
 * and takes no new start until OnEnter makes it idle again.
 */
#include "APP/Mode/TestMode/Devices/VenderTests.h"

#include <utility>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Mode/TestMode/Devices/SubScreens.h"
#include "APP/System/Error/DeviceCategories.h"

namespace Mode {
namespace {

using Sys::Device::CardVender;
using Sys::Device::IcCard;
using Colour = TestModeColour;

constexpr int kTextStart = 204;
constexpr int kTextChooseStart = 206;
constexpr int kTextPleaseWait = 211;
constexpr int kTextFinished = 216;
constexpr int kTextCheckDispenser = 218;
constexpr int kTextExitHint = 221;
constexpr int kTextStackerEmpty = 222;
constexpr int kTextAddCards = 223;

constexpr int kTextResetTitle = 402;
constexpr int kTextResetIdle = 214;
constexpr int kTextResetting = 215;
constexpr int kTextReadTitle = 177;
constexpr int kTextReadIdle = 217;
constexpr int kTextReadTesting = 219;
constexpr int kTextCardComesOut = 220;
constexpr int kTextTakeCard = 401;
constexpr int kTextEjectTitle = 178;
constexpr int kTextEjectIdle = 224;
constexpr int kTextEjecting = 225;

constexpr int kBlinkBit = 0x10;
constexpr int kReadSeconds = 10;  ///< That the dispenser's reader looks for the carried card.

// The start row is row 0 and the exit row 13; the blank rows between leave room for the state's
// lines.
constexpr auto kRows = MakeStartAndExitRows<14>(kTextStart);

using Lines = TestModeVenderScreen::Lines;
constexpr int kErrorLine = TestModeVenderScreen::kErrorLine;

// What each test shows, a row a state in the order of its states.
constexpr Lines kResetLines[] = {
    {{kTextResetIdle, kTextChooseStart, 0}, true},  // Idle
    {{kErrorLine, 0, 0}, true},                     // Failed
    {{kTextResetting, kTextPleaseWait, 0}, false},  // Resetting
    {{kTextFinished, 0, 0}, false},                 // Done
};
constexpr Lines kReadTesting = {{kTextReadTesting, kTextCardComesOut, kTextPleaseWait}, false};
// Indexed by the state's number, so the entries must follow the order of VenderReadState. Asking
// comes late in that order but shows the same lines as the working states, so a run looks like one
// continuous test.
constexpr Lines kReadLines[] = {
    {{kTextReadIdle, kTextChooseStart, 0}, true},    // Idle
    {{kErrorLine, 0, kTextCheckDispenser}, true},    // Failed
    kReadTesting,                                    // Carrying
    kReadTesting,                                    // Reading
    kReadTesting,                                    // Ejecting
    {{kTextFinished, kTextTakeCard, 0}, false},      // Done
    kReadTesting,                                    // Asking
    {{kTextStackerEmpty, kTextAddCards, 0}, false},  // NoCard
};
constexpr Lines kEjecting = {{kTextEjecting, kTextPleaseWait, 0}, false};
constexpr Lines kEjectLines[] = {
    {{kTextEjectIdle, kTextChooseStart, 0}, true},   // Idle
    {{kErrorLine, kTextCheckDispenser, 0}, true},    // Failed
    kEjecting,                                       // Ejecting
    {{kTextFinished, kTextExitHint, 0}, false},      // Done
    kEjecting,                                       // Asking
    {{kTextStackerEmpty, kTextAddCards, 0}, false},  // NoCard
};
// These catch a state added without its lines, or the reverse: VenderReadState::NoCard is 7, so
// its table needs 8 entries. They cannot catch two entries in the wrong order.
static_assert(std::size(kResetLines) == static_cast<int>(VenderResetState::Done) + 1);
static_assert(std::size(kReadLines) == static_cast<int>(VenderReadState::NoCard) + 1);
static_assert(std::size(kEjectLines) == static_cast<int>(VenderEjectState::NoCard) + 1);

// Looks at the status bits as they stand, so ask for the status and wait for the unit before
// relying on the answer.
bool HasCardsInStacker() {
    return (CardVender::GetStatusBits() & Sys::Device::VenderWire::kCardsInStacker) != 0;
}

}  // namespace

TestModeVenderScreen::TestModeVenderScreen(int title) {
    SetItems(kRows);
    SetPage(title);
}

// The start row is tested after the menu's update, so a choice made in this frame sends the
// request in this frame. The answer is awaited in the Asking state.
bool TestModeVenderScreen::UpdateMenuAndAsk() {
    TestModeStdMenu::Update();
    if (!IsDecided(kTextStart)) {
        return false;
    }
    CardVender::GetStatus();
    return true;
}

bool TestModeVenderScreen::TakeError() {
    if (!CardVender::IsError()) {
        return false;
    }
    // Copied, so that Draw can go on showing the code whatever the unit reports later.
    m_error = CardVender::GetErrorCode();
    return true;
}

// Busy is tested before the error, so an error is taken only once the command is over. False
// therefore has two meanings, still working or just failed; callers need not tell them apart, as
// the state has already been set to Failed in the second case.
template <class State>
bool TestModeVenderScreen::AwaitUnit(State& state) {
    if (CardVender::IsBusy()) {
        return false;
    }
    if (TakeError()) {
        state = State::Failed;
        return false;
    }
    return true;
}

// If the status request itself failed, AwaitUnit has set Failed and no card is moved. An empty
// stacker counts as an end of the run, not as an error, so the cursor returns to the start row for
// another try.
template <class State>
void TestModeVenderScreen::StartFromStacker(State& state, bool (*start)(), State next, State noCard) {
    if (!AwaitUnit(state)) {
        return;
    }
    if (HasCardsInStacker()) {
        start();
        state = next;
    } else {
        Finish(state, noCard);
    }
}

template <class State>
void TestModeVenderScreen::Finish(State& state, State end) {
    state = end;
    MoveCursorTo(kTextStart);
}

void TestModeVenderScreen::Draw() {
    TestModeStdMenu::Draw();
    const Lines lines = GetLines();
    // Blinking lines are hidden in frames 0 to 15 and shown in 16 to 31. The tests' Update methods
    // advance the frame count, and do so even while the unit is busy.
    if (!lines.steady && (m_niFrame & kBlinkBit) == 0) {
        return;
    }
    for (int line = 0; line < 3; ++line) {
        const int x = m_niListX + 60;
        const int y = m_niListY + 120 + kRowHeight * line;
        if (lines.texts[line] == kErrorLine) {
            SetTextColour(Colour::Red);
            DrawErrorCode(x, y, m_error);
        } else if (lines.texts[line] != kTextEmpty) {
            SetTextColour(Colour::White);
            Print(x, y, lines.texts[line]);
        }
    }
}

// ---- Reset ----------------------------------------------------------------------------------------------------------

TestModeVenderTest::TestModeVenderTest() : TestModeVenderStateScreen(kTextResetTitle, kResetLines) {}

void TestModeVenderTest::Update() {
    ++m_niFrame;
    // Returning before the menu's update is what keeps the panel from leaving the screen during a
    // reset.
    if (CardVender::IsBusy()) {
        return;
    }
    TestModeStdMenu::Update();
    switch (m_eState) {
    case State::Idle:
    case State::Done:
        if (IsDecided(kTextStart)) {
            CardVender::Reset();
            m_eState = State::Resetting;
        }
        break;
    case State::Resetting:
        if (AwaitUnit(m_eState)) {
            Finish(m_eState, State::Done);
        }
        break;
    case State::Failed:
        break;
    }
}

// ---- Carry, read and eject ------------------------------------------------------------------------------------------

TestModeVenderEjectReadTest::TestModeVenderEjectReadTest() : TestModeVenderStateScreen(kTextReadTitle, kReadLines) {}

// For failures that are not the unit's own: an error of the card reader, or a card that could not
// be read. TakeError covers the unit's.
void TestModeVenderEjectReadTest::Fail(const boost::system::error_code& error) {
    m_error = error;
    m_eState = State::Failed;
}

// The menu runs only in the resting states Idle, Done, NoCard and Failed. From Asking to Ejecting
// it gets no update, so the exit row cannot be chosen while a card is on its way.
void TestModeVenderEjectReadTest::Update() {
    ++m_niFrame;
    switch (m_eState) {
    case State::Idle:
    case State::Done:
    case State::NoCard:
        OfferStart();
        break;
    case State::Asking:
        StartFromStacker(m_eState, CardVender::Carry, State::Carrying, State::NoCard);
        break;
    case State::Carrying:
        if (AwaitUnit(m_eState)) {
            // The reader starts to look once the unit has stopped with the card in place. The hold
            // time is set here but runs only after the reader has finished.
            IcCard::WaitTouch(IcCard::kVender, kReadSeconds, IcCard::kPausedPolling);
            m_niTimer = kHoldFrames;
            m_eState = State::Reading;
        }
        break;
    case State::Reading:
        // The order of these tests matters: the result means something only when the reader is
        // neither busy nor in error. Finding no card fails at once, with nothing to eject.
        // Otherwise the timer counts from 240 to 0 over 240 frames, and the next frame ejects the
        // card.
        if (IcCard::IsBusy(IcCard::kVender)) {
        } else if (IcCard::IsError(IcCard::kVender)) {
            Fail(IcCard::GetErrorCode(IcCard::kVender));
        } else if (IcCard::GetResult(IcCard::kVender) == IcCard::kNoCard) {
            Fail(make_error_code(Sys::Error::VenderError::CardRead));
        } else if (m_niTimer > 0) {
            --m_niTimer;
        } else {
            // A card that was not read leaves the reader as well, so that the next test finds it empty.
            m_bReadFailed = IcCard::GetResult(IcCard::kVender) != IcCard::kOk;
            CardVender::EjectRF();
            m_eState = State::Ejecting;
        }
        break;
    case State::Ejecting:
        // Nothing to do here: the unit is still working, or AwaitUnit has already set Failed. A
        // unit error thus takes precedence over a failed read.
        if (!AwaitUnit(m_eState)) {
        } else if (std::exchange(m_bReadFailed, false)) {
            Fail(make_error_code(Sys::Error::VenderError::CardRead));
        } else {
            Finish(m_eState, State::Done);
        }
        break;
    case State::Failed:
        TestModeStdMenu::Update();
        break;
    }
}

// ---- Eject ----------------------------------------------------------------------------------------------------------

TestModeVenderEjectTest::TestModeVenderEjectTest() : TestModeVenderStateScreen(kTextEjectTitle, kEjectLines) {}

void TestModeVenderEjectTest::Update() {
    ++m_niFrame;
    switch (m_eState) {
    case State::Idle:
    case State::Done:
    case State::NoCard:
        OfferStart();
        break;
    case State::Asking:
        // Ejects straight from the stacker, so there is no reader to wait for and Ejecting leads
        // directly to Done.
        StartFromStacker(m_eState, CardVender::Eject, State::Ejecting, State::NoCard);
        break;
    case State::Ejecting:
        if (AwaitUnit(m_eState)) {
            Finish(m_eState, State::Done);
        }
        break;
    case State::Failed:
        TestModeStdMenu::Update();
        break;
    }
}

}  // namespace Mode
