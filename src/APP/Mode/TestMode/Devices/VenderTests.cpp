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

constexpr auto kRows = MakeStartAndExitRows<14>(kTextStart);

bool HasCardsInStacker() {
    return (CardVender::GetStatusBits() & Sys::Device::VenderWire::kCardsInStacker) != 0;
}

}  // namespace

TestModeVenderScreen::TestModeVenderScreen(int title) {
    SetItems(kRows);
    SetPage(title);
}

bool TestModeVenderScreen::TakeError() {
    if (!CardVender::IsError()) {
        return false;
    }
    m_error = CardVender::GetErrorCode();
    return true;
}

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

TestModeVenderTest::TestModeVenderTest() : TestModeVenderScreen(kTextResetTitle) {}

void TestModeVenderTest::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_eState = State::Idle;
}

void TestModeVenderTest::Update() {
    ++m_niFrame;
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

TestModeVenderScreen::Lines TestModeVenderTest::GetLines() const {
    switch (m_eState) {
    case State::Idle:
        return {{kTextResetIdle, kTextChooseStart, 0}, true};
    case State::Failed:
        return {{kErrorLine, 0, 0}, true};
    case State::Resetting:
        return {{kTextResetting, kTextPleaseWait, 0}, false};
    case State::Done:
        break;
    }
    return {{kTextFinished, 0, 0}, false};
}

// ---- Carry, read and eject ------------------------------------------------------------------------------------------

TestModeVenderEjectReadTest::TestModeVenderEjectReadTest() : TestModeVenderScreen(kTextReadTitle) {}

void TestModeVenderEjectReadTest::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_eState = State::Idle;
}

void TestModeVenderEjectReadTest::Fail(const boost::system::error_code& error) {
    m_error = error;
    m_eState = State::Failed;
}

void TestModeVenderEjectReadTest::Update() {
    ++m_niFrame;
    switch (m_eState) {
    case State::Idle:
    case State::Done:
    case State::NoCard:
        TestModeStdMenu::Update();
        if (IsDecided(kTextStart)) {
            CardVender::GetStatus();
            m_eState = State::Asking;
        }
        break;
    case State::Asking:
        StartFromStacker(m_eState, CardVender::Carry, State::Carrying, State::NoCard);
        break;
    case State::Carrying:
        if (AwaitUnit(m_eState)) {
            IcCard::WaitTouch(IcCard::kVender, kReadSeconds, IcCard::kPausedPolling);
            m_niTimer = kHoldFrames;
            m_eState = State::Reading;
        }
        break;
    case State::Reading:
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

TestModeVenderScreen::Lines TestModeVenderEjectReadTest::GetLines() const {
    switch (m_eState) {
    case State::Idle:
        return {{kTextReadIdle, kTextChooseStart, 0}, true};
    case State::Failed:
        return {{kErrorLine, 0, kTextCheckDispenser}, true};
    case State::Done:
        return {{kTextFinished, kTextTakeCard, 0}, false};
    case State::NoCard:
        return {{kTextStackerEmpty, kTextAddCards, 0}, false};
    case State::Carrying:
    case State::Reading:
    case State::Ejecting:
    case State::Asking:
        break;
    }
    return {{kTextReadTesting, kTextCardComesOut, kTextPleaseWait}, false};
}

// ---- Eject ----------------------------------------------------------------------------------------------------------

TestModeVenderEjectTest::TestModeVenderEjectTest() : TestModeVenderScreen(kTextEjectTitle) {}

void TestModeVenderEjectTest::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_eState = State::Idle;
}

void TestModeVenderEjectTest::Update() {
    ++m_niFrame;
    switch (m_eState) {
    case State::Idle:
    case State::Done:
    case State::NoCard:
        TestModeStdMenu::Update();
        if (IsDecided(kTextStart)) {
            CardVender::GetStatus();
            m_eState = State::Asking;
        }
        break;
    case State::Asking:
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

TestModeVenderScreen::Lines TestModeVenderEjectTest::GetLines() const {
    switch (m_eState) {
    case State::Idle:
        return {{kTextEjectIdle, kTextChooseStart, 0}, true};
    case State::Failed:
        return {{kErrorLine, kTextCheckDispenser, 0}, true};
    case State::Done:
        return {{kTextFinished, kTextExitHint, 0}, false};
    case State::NoCard:
        return {{kTextStackerEmpty, kTextAddCards, 0}, false};
    case State::Ejecting:
    case State::Asking:
        break;
    }
    return {{kTextEjecting, kTextPleaseWait, 0}, false};
}

}  // namespace Mode
