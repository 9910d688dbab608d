#include "APP/Mode/TestMode/Devices/IcCardTest.h"

#include <algorithm>
#include <utility>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Input/GameInput.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Mode/TestMode/Devices/VenderTests.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

using Sys::Device::GameInput;
using Sys::Device::IcCard;
using Sys::Device::IcCardResponse;
using Colour = TestModeColour;

constexpr int kBlinkBit = 0x10;  ///< Of a frame counter: 16 frames on, 16 off.

// The menu.
constexpr int kTextTitle = 10;
constexpr int kTextDataCheck = 172;
constexpr int kTextHardwareTest = 173;
constexpr int kTextLedTest = 174;
constexpr int kTextBeepTest = 175;
constexpr int kTextVenderReset = 176;
constexpr int kTextVenderReadTest = 177;
constexpr int kTextVenderEjectTest = 178;
constexpr int kTextLedLit = 179;
constexpr int kTextBeeping = 180;
constexpr int kLedPattern = 4;
constexpr int kBeepPattern = 5;

/// The roles differ only in the dispenser's second test.
constexpr std::array<TestModeItem, 10> MakeMenu(int dispenserTest) {
    return {TestModeItem::Line(kTextDataCheck),
            TestModeItem::Blank(),
            TestModeItem::Line(kTextHardwareTest),
            TestModeItem::Line(kTextLedTest),
            TestModeItem::Line(kTextBeepTest),
            TestModeItem::Blank(),
            TestModeItem::Line(kTextVenderReset),
            TestModeItem::Line(dispenserTest),
            TestModeItem::Blank(),
            TestModeItem::Line(kTextExit)};
}
constexpr auto kDriveMenu = MakeMenu(kTextVenderReadTest);
constexpr auto kTerminalMenu = MakeMenu(kTextVenderEjectTest);

/// The item that opens each sub-screen, in the order of SubScreen.
constexpr int kSubScreenItems[] = {kTextDataCheck, kTextHardwareTest, kTextVenderReset, kTextVenderReadTest,
                                   kTextVenderEjectTest};

// The data check.
constexpr int kTextStartCheck = 182;
constexpr int kCheckValueColumn = 280;
/// By result row: the label, then the texts by result index.
constexpr int kResultLabels[] = {183, 184, 185, 186, 187, 188};
constexpr int kProgressTexts[] = {189, 190, 191, 192, 193};
constexpr int kPlayerTexts[] = {194, 195, 196};
constexpr int kMemberTexts[] = {197, 198};
constexpr int kUserTexts[] = {199, 200};
constexpr int kLockTexts[] = {kTextOk, 201};
constexpr int kTextWaitingForTouch = 202;
constexpr int kTextNoAnswer = 203;

enum Progress { kReady, kTouching, kAsking, kFinished, kUnreadable };
enum Found { kFound, kNotUsableHere, kBarred };
enum Registered { kRegistered, kNotRegistered };
enum Lock { kUnlocked, kLocked };
enum ErrorShown { kErrorWaiting, kErrorOfReader, kErrorNoAnswer };

constexpr int kResultFrames = 180;
constexpr int kRefusalFrames = 300;

// The hardware test.
constexpr int kTextStart = 204;
/// By state: the three status rows.
constexpr int kHardwareRows[][3] = {
    {205, 206, 0}, {207, 208, 209}, {210, 211, 0}, {0, 0, 0}, {212, 0, 0}, {213, 0, 0}, {205, 206, 0},
};
constexpr int kReadFailedFrames = 300;

constexpr auto kDataCheckItems = MakeStartAndExitRows<15>(kTextStartCheck);
constexpr auto kHardwareItems = MakeStartAndExitRows<14>(kTextStart);

bool IsJapan() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

bool IsAccepted(const IcCardResponse& card) {
    switch (card.cardType) {
    case IcCardResponse::kCardType1:
    case IcCardResponse::kCardType2:
        return true;
    case IcCardResponse::kPhone:
        return IsJapan();
    default:
        return false;
    }
}

CardIdentity IdentityOf(const IcCardResponse& card) {
    const bool isPhone = card.cardType == IcCardResponse::kPhone;
    return {.chipId = card.chipId,
            .accessCode = isPhone ? std::string() : card.accessCode,
            .typeCode = card.typeCode,
            .regionCode = card.regionCode,
            .isPhone = isPhone};
}

void LedOff() {
    IcCard::ReqLed(IcCard::kPlayer, IcCard::kLedOff);
}

}  // namespace

// ---- The menu -------------------------------------------------------------------------------------------------------

TestModeIcCardTest::TestModeIcCardTest() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    m_subScreens.Add(std::make_shared<TestModeIcCardDataCheck>());
    m_subScreens.Add(std::make_shared<TestModeIcCardHwTest>());
    m_subScreens.Add(std::make_shared<TestModeVenderTest>());
    m_subScreens.Add(std::make_shared<TestModeVenderEjectReadTest>());
    m_subScreens.Add(std::make_shared<TestModeVenderEjectTest>());
    SetItems(IsTerminal() ? std::span<const TestModeItem>(kTerminalMenu) : kDriveMenu);
    SetPage(kTextTitle);
}

void TestModeIcCardTest::OnEnter(Sys::Setting::SettingData& settings) {
    m_settings = settings;
    const TestModeNetwork::Flags& flags = TestModeNetwork::GetInstance()->GetFlags();
    const auto grey = [this](std::initializer_list<int> items) {
        for (const int item : items) {
            SetItemState(item, false, false);
        }
    };
    if (flags.offline) {
        grey({kTextDataCheck});
    }
    if (flags.icCardUnusable) {
        grey({kTextDataCheck, kTextHardwareTest, kTextLedTest, kTextBeepTest});
    }
    if (flags.venderUnusable) {
        grey({kTextVenderReset, IsTerminal() ? kTextVenderEjectTest : kTextVenderReadTest});
    }
}

void TestModeIcCardTest::StoreSetting(Sys::Setting::SettingData& settings) {
    settings = m_settings;
}

int TestModeIcCardTest::ChooseSubScreen() const {
    if (!m_subScreens.IsMenuShown()) {
        return m_subScreens.IsLeaving() ? TestModeSubScreens::kMenu : m_subScreens.GetShown();
    }
    int target = TestModeSubScreens::kMenu;
    for (int screen = 0; screen < std::ssize(kSubScreenItems); ++screen) {
        if (IsDecided(kSubScreenItems[screen])) {
            target = screen;
        }
    }
    return target;
}

void TestModeIcCardTest::StopLedAndBeep() {
    if (std::exchange(m_bLedOn, false)) {
        LedOff();
    }
    if (std::exchange(m_bBeeping, false) && IcCard::IsBusy(IcCard::kPlayer)) {
        IcCard::Cancel(IcCard::kPlayer);
    }
}

void TestModeIcCardTest::Update() {
    const bool decide = IsPanelPressed(GameInput::kPanelEnter);
    ++m_niFrame;
    const int target = ChooseSubScreen();
    if (target != m_subScreens.GetShown()) {
        if (m_subScreens.IsMenuShown()) {
            StopLedAndBeep();
        }
        m_subScreens.Show(target, m_settings);
    }
    if (!m_subScreens.IsMenuShown()) {
        m_subScreens.Update(m_settings);
        return;
    }

    TestModeStdMenu::Update();
    const bool readerFree = !IcCard::IsBusy(IcCard::kPlayer);
    if (m_bLedOn) {
        if (decide) {
            m_bLedOn = false;
            LedOff();
        }
    } else if (IsDecided(kTextLedTest) && readerFree) {
        m_bLedOn = true;
        IcCard::ReqLed(IcCard::kPlayer, kLedPattern);
    }
    if (m_bBeeping) {
        if (!readerFree && IsDecided(kTextExit)) {
            m_bBeeping = false;
            IcCard::Cancel(IcCard::kPlayer);
        } else if (readerFree) {
            m_bBeeping = false;
        }
    } else if (IsDecided(kTextBeepTest) && readerFree) {
        m_bBeeping = true;
        IcCard::ReqBeep(IcCard::kPlayer, kBeepPattern);
    }
}

void TestModeIcCardTest::Draw() {
    if (!m_subScreens.IsMenuShown()) {
        return m_subScreens.Draw();
    }
    TestModeStdMenu::Draw();
    const int x = m_niListX;
    const int y = m_niListY;
    const int e = std::max(TextWidthOf(kTextLedTest), TextWidthOf(kTextBeepTest));
    const bool blink = (m_niFrame & kBlinkBit) != 0;
    SetTextColour(Colour::White);
    Print(x + e + 20, y + 72, "：");
    Print(x + e + 20, y + 96, "：");
    if (m_bLedOn) {
        Print(x + e + 60, y + 72, kTextOn);
        if (blink) {
            Print(x + 200, y + 264, kTextLedLit);
        }
    }
    if (m_bBeeping) {
        Print(x + e + 60, y + 96, kTextOn);
        if (blink) {
            Print(x + 200, y + 288, kTextBeeping);
        }
    }
}

// ---- The data check -------------------------------------------------------------------------------------------------

TestModeIcCardDataCheck::TestModeIcCardDataCheck() {
    SetItems(kDataCheckItems);
    SetPage(kTextDataCheck);
    m_niValueColumn = kCheckValueColumn;
}

void TestModeIcCardDataCheck::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_eState = State::Reset;
    m_results.fill(kNone);
}

void TestModeIcCardDataCheck::StartTouch() {
    IcCard::WaitTouch(IcCard::kPlayer, IcCard::kNoTimeLimit, IcCard::kPausedPolling);
    m_results.fill(kNone);
    m_results[kError] = kErrorWaiting;
    m_results[kProgress] = kTouching;
    m_eState = State::Touching;
}

void TestModeIcCardDataCheck::Update() {
    ++m_niFrame;
    switch (m_eState) {
    case State::Reset:
        m_results.fill(kNone);
        m_results[kProgress] = kReady;
        m_eState = State::Idle;
        [[fallthrough]];
    case State::Idle:
        TestModeStdMenu::Update();
        if (!IcCard::IsBusy(IcCard::kPlayer) && IsDecided(kTextStartCheck)) {
            StartTouch();
        }
        break;
    case State::Touching:
        state_Touching();
        break;
    case State::Asking:
        state_Asking();
        break;
    case State::Showing:
        if (m_niTimer > 0) {
            --m_niTimer;
        } else {
            m_results[kProgress] = kReady;
            m_eState = State::Idle;
        }
        break;
    case State::Unlock:
        TestModeNetwork::GetInstance()->RequestUserLock(m_uiUserId);
        m_eState = State::Unlocking;
        break;
    case State::Unlocking:
        if (const ESystemState lock = TestModeNetwork::GetInstance()->GetUserLockState();
            lock == ESystemState_NG || lock == ESystemState_OK) {
            m_eState = State::Showing;
        }
        break;
    case State::Cancelling:
        if (!IcCard::IsBusy(IcCard::kPlayer)) {
            LedOff();
            m_eState = State::Reset;
        }
        break;
    case State::ReaderShown:
        if (m_niTimer > 0) {
            --m_niTimer;
        } else {
            StartTouch();
        }
        break;
    }
}

void TestModeIcCardDataCheck::state_Touching() {
    if (IcCard::IsBusy(IcCard::kPlayer)) {
        if (IsPanelPressed(GameInput::kPanelEnter)) {
            IcCard::Cancel(IcCard::kPlayer);
            m_eState = State::Cancelling;
        }
        return;
    }
    m_results[kError] = kNone;
    const int result = IcCard::GetResult(IcCard::kPlayer);
    const IcCardResponse* card = IcCard::GetResponse(IcCard::kPlayer);
    if (IcCard::IsError(IcCard::kPlayer)) {
        m_error = IcCard::GetErrorCode(IcCard::kPlayer);
        m_results[kError] = kErrorOfReader;
        m_results[kProgress] = kUnreadable;
        ShowFor(0);
    } else if (result == IcCard::kOk && card != nullptr && IsAccepted(*card)) {
        NetService::GetInstance()->RequestLoadUser(IdentityOf(*card));
        m_results[kProgress] = kAsking;
        m_eState = State::Asking;
    } else if (result == IcCard::kOk || result == IcCard::kUnsupportedCard) {
        m_results[kProgress] = kFinished;
        m_results[kPlayer] = kNotUsableHere;
        ShowFor(kRefusalFrames);
    } else {
        m_results[kProgress] = kUnreadable;
        m_niTimer = kRefusalFrames;
        m_eState = State::ReaderShown;
    }
}

void TestModeIcCardDataCheck::state_Asking() {
    const std::shared_ptr<NetService> service = NetService::GetInstance();
    const ESystemState state = service->GetLoadUserState();
    if (state != ESystemState_NG && state != ESystemState_OK) {
        return;
    }
    LedOff();
    if (state == ESystemState_NG) {
        Sys::Printf(Sys::kLogInfo, "[TestModeIcCardCheck]RPC Fail\n");
        m_results[kError] = kErrorNoAnswer;
        m_results[kProgress] = kReady;
        m_eState = State::Idle;
        return;
    }
    const k529::protobuf::LoadUserResponse& response = service->GetLoadUserResponse();
    switch (response.error()) {
    case k529::protobuf::ERR_SUCCESS:
        Sys::Printf(Sys::kLogInfo, "[TestModeIcCardCheck]Success\n");
        m_results[kPlayer] = kFound;
        m_results[kMember] = response.has_quilcard_am_id() ? kRegistered : kNotRegistered;
        m_results[kUser] = response.has_quilcard_am_id() && response.has_user_id() ? kRegistered : kNotRegistered;
        m_results[kLock] = kUnlocked;
        m_results[kProgress] = kFinished;
        ShowFor(kResultFrames);
        if (m_results[kUser] == kRegistered) {
            m_uiUserId = response.user_id();
            m_eState = State::Unlock;
        }
        break;
    case k529::protobuf::ERR_USER_LOCKED:
        Sys::Printf(Sys::kLogInfo, "[TestModeIcCardCheck]Card lock\n");
        m_results[kLock] = kLocked;
        m_results[kProgress] = kFinished;
        ShowFor(kResultFrames);
        break;
    case k529::protobuf::ERR_ID_BANNED:
    case k529::protobuf::ERR_USER_VERSION:
        Sys::Printf(Sys::kLogInfo, "[TestModeIcCardCheck]Could not use card\n");
        m_results[kPlayer] = response.error() == k529::protobuf::ERR_ID_BANNED ? kBarred : kNotUsableHere;
        m_results[kProgress] = kFinished;
        ShowFor(kResultFrames);
        break;
    default:
        Sys::Printf(Sys::kLogInfo, "[TestModeIcCardCheck]Other error%d\n", static_cast<int>(response.error()));
        m_results[kPlayer] = kBarred;
        m_results[kProgress] = kReady;
        m_eState = State::Idle;
        break;
    }
}

void TestModeIcCardDataCheck::Draw() {
    TestModeStdMenu::Draw();
    static constexpr std::span<const int> kTexts[] = {kProgressTexts, kPlayerTexts, kMemberTexts,
                                                      kUserTexts,     kLockTexts,   {}};
    const int x = m_niListX;
    const int valueX = x + 80 + m_niValueColumn;
    for (int row = 0; row < kResultRows; ++row) {
        const int y = m_niListY + 48 + kRowHeight * row;
        const int index = m_results[row];
        SetTextColour(Colour::White);
        Print(x + 40, y, kResultLabels[row]);
        Print(x + 40 + m_niValueColumn, y, "：");
        if (index == kNone) {
            continue;
        }
        if (row == kError) {
            if (index == kErrorOfReader) {
                SetTextColour(Colour::Red);
                DrawErrorCode(valueX, y, m_error);
            } else {
                SetTextColour(index == kErrorNoAnswer ? Colour::Red : Colour::White);
                Print(valueX, y, index == kErrorNoAnswer ? kTextNoAnswer : kTextWaitingForTouch);
            }
        } else if (row != kProgress || index == kReady || (m_niFrame & kBlinkBit) != 0) {
            Print(valueX, y, kTexts[row][index]);
        }
    }
}

// ---- The hardware test ----------------------------------------------------------------------------------------------

TestModeIcCardHwTest::TestModeIcCardHwTest() {
    SetItems(kHardwareItems);
    SetPage(kTextHardwareTest);
}

void TestModeIcCardHwTest::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_eState = State::Idle;
}

void TestModeIcCardHwTest::Update() {
    ++m_niFrame;
    switch (m_eState) {
    case State::Idle:
    case State::ReadDone:
        TestModeStdMenu::Update();
        if (IsDecided(kTextStart) && !IcCard::IsBusy(IcCard::kPlayer)) {
            IcCard::WaitTouch(IcCard::kPlayer, IcCard::kNoTimeLimit, IcCard::kPausedPolling);
            m_eState = State::Waiting;
        }
        break;
    case State::Waiting:
        if (IsPanelPressed(GameInput::kPanelEnter)) {
            MoveCursorTo(kTextStart);
            IcCard::Cancel(IcCard::kPlayer);
            m_eState = State::Cancelling;
        } else if (!IcCard::IsBusy(IcCard::kPlayer)) {
            // Only a card that was read passes; every other outcome is a failed read.
            if (IcCard::IsError(IcCard::kPlayer)) {
                m_error = IcCard::GetErrorCode(IcCard::kPlayer);
                m_eState = State::ReaderError;
            } else if (IcCard::GetResult(IcCard::kPlayer) == IcCard::kOk) {
                m_eState = State::Read;
            } else {
                m_niTimer = kReadFailedFrames;
                m_eState = State::ReadFailed;
            }
            LedOff();
        }
        break;
    case State::Read:
        m_eState = State::ReadDone;
        break;
    case State::ReaderError:
        TestModeStdMenu::Update();
        break;
    case State::ReadFailed:
        if (m_niTimer > 0) {
            --m_niTimer;
        } else {
            IcCard::WaitTouch(IcCard::kPlayer, IcCard::kNoTimeLimit, IcCard::kPausedPolling);
            m_eState = State::Waiting;
        }
        break;
    case State::Cancelling:
        if (!IcCard::IsBusy(IcCard::kPlayer)) {
            LedOff();
            m_eState = State::Idle;
        }
        break;
    }
}

void TestModeIcCardHwTest::Draw() {
    TestModeStdMenu::Draw();
    const int x = m_niListX + 60;
    const int y = m_niListY + 120;
    const bool blink = (m_niFrame & kBlinkBit) != 0;
    if (m_eState == State::ReaderError) {
        if (blink) {
            SetTextColour(Colour::Red);
            DrawErrorCode(x, y, m_error);
        }
        return;
    }
    const int(&rows)[3] = kHardwareRows[static_cast<int>(m_eState)];
    SetTextColour(Colour::White);
    for (int row = 0; row < 3; ++row) {
        const bool steady = m_eState == State::Idle || (m_eState == State::Waiting && row != 1);
        if (rows[row] != 0 && (steady || blink)) {
            Print(x, y + kRowHeight * row, rows[row]);
        }
    }
}

}  // namespace Mode
