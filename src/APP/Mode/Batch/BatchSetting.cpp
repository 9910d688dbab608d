/*
 * Joins the state course of the base class to the screen, the link and the settings. Each frame
 * ctrl refreshes the network status and then runs one base state, which calls back here to update
 * the screen, read the terminal's state or take its settings. The settings are copied when the
 * mode is built, merged with the terminal's report in that copy, and then handed to GameInfo. What
 * init loads for the screen and the link, term gives back.
 */
#include "APP/Mode/Batch/BatchSetting.h"

#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Mode/Batch/ShopSettings.h"
#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Resources/TestModePictures.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"
#include "APP/System/Render/Resources.h"
#include "common/Text.h"

namespace Mode {
namespace {

constexpr int kCommonShaderGroup = 0;

enum Text : int {
    kTextTitle = 323,
    kTextChanging = 324,
    kTextPleaseWait = 211,
    kTextDoNotSwitchOff = 325,
    kTextCreditsCleared = 326,
    kTextCreditsClearedSecond = 327,
    kTextCredits = 328,
    kTextCoins = 329,
    kTextServiceCredits = 22,
};

constexpr TestModeItem kRows[] = {TestModeItem::Blank()};

// Changes the flag in a copy of the whole record and stores that, so the credits in it stay as
// they were.
void SetCountCoins(bool count) {
    GameInfo& info = GameInfo::GetInstance();
    CreditRecord credits = info.GetEventSetting();
    credits.countCoins = count;
    info.SetEventSetting(credits);
}

}  // namespace

TestModeBatchSetting::TestModeBatchSetting() {
    SetItems(kRows);
    m_niListX = 152;
    m_niListY = 180;
    m_niTitle = kTextTitle;
}

void TestModeBatchSetting::Update() {
    NetManager::GetInstance()->UpdateEventSetting();
    TestModeStdMenu::Update();
}

void TestModeBatchSetting::Draw() {
    TestModeStdMenu::Draw();
    SetTextColour(TestModeColour::White);
    PrintCentred(132, kTextChanging);
    PrintCentred(156, kTextPleaseWait);
    // Only this warning blinks. White is set again after it, so that the lines below do not turn
    // red.
    if (IsBlinkOn()) {
        SetTextColour(TestModeColour::Red);
        PrintCentred(204, kTextDoNotSwitchOff);
    }
    SetTextColour(TestModeColour::White);
    PrintCentred(276, kTextCreditsCleared);
    PrintCentred(300, kTextCreditsClearedSecond);

    const CreditRecord& credits = GameInfo::GetInstance().GetEventSetting();
    const int x = m_niListX;
    // The label widths are measured, so the numbers move along with the text. With a first label
    // 60 wide and x at 152, the colon is at 232, the number at 252 and the second label at 372.
    const int w = TextWidthOf(kTextCredits);
    const int w22 = TextWidthOf(kTextServiceCredits);
    Print(x, 372, kTextCredits);
    // Colon, wide blanks and slash are one string; the number is then drawn into the gap.
    Print(x + w + 20, 372, "：　　　　／");
    DrawWide(x + w + 40, 372, common::FormatMessageText("%3d", {credits.coinCredits}));
    Print(x + w + 160, 372, kTextServiceCredits);
    Print(x + w + w22 + 160, 372, "：");
    DrawWide(x + w + w22 + 180, 372, common::FormatMessageText("%3d", {credits.serviceCredits}));

    const int w329 = TextWidthOf(kTextCoins);
    // This is the board's own coin count, read anew at each draw, and not a part of the credit
    // record above.
    const Sys::Device::JvioNodeImage board = Sys::Device::JvioControl::GetNodeInput(Sys::Device::kIoBoardNode);
    Print(x, 420, kTextCoins);
    Print(x + w329 + 20, 420, "：");
    DrawWide(x + w329 + 40, 420, common::FormatMessageText("%3d", {board.coins[Sys::Device::kCoinSlot].count}));
}

// Later merges start from this copy, so a value that the terminal does not send keeps what the
// cabinet had.
BatchSetting::BatchSetting() : m_settings(Sys::Setting::GameSetting::GetInstance().Get()) {
    Sys::Printf(Sys::kLogInfo, "BatchSetting::BatchSetting()\n");
    m_screen.OnEnter(m_settings);
}

BatchSetting::~BatchSetting() = default;

void BatchSetting::init() {
    Sys::Printf(Sys::kLogInfo, "BatchSetting::init()\n");
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    place.mBatchSettingState = GID_BATCH_SETTING;
    place.ClearNames();
    info.SetPlaceInfo(place);
    CabinetState cabinet = info.GetCabinetState();
    cabinet.watchDevices = false;
    info.SetCabinetState(cabinet);
    // Coin counting stays off from here until term.
    SetCountCoins(false);
    TestModeNetwork::Initialize();
    LedManager::AllOff();
    if (const auto effect = info.GetFFBEffect()) {
        effect->TorqueOff(false);
    }
    // A result of 0 means failure. It is only logged, and the mode runs on without the pictures.
    if (Sys::Util::SysTextureLoadBankFile(kTestModePictureFile, kTestModePictureBank, kFirstTestModePicture, 1) == 0) {
        Sys::Printf(Sys::kLogError, "[BatchSetting]cannot read %s\n", kTestModePictureFile);
    }
    // The load goes on after this call; wait holds the mode back until it is done, and term
    // releases its buffer.
    Sys::Shader::Load(kCommonShaderGroup);
}

void BatchSetting::term() {
    // Runs after ctrl has named the next mode, and so after ClearCredits: counting resumes only
    // once the old credits are gone.
    SetCountCoins(true);
    TestModeNetwork::Finalize();
    Sys::Util::SysTextureReleaseBank(kTestModePictureBank);
    Sys::Shader::ReleaseLoadBuffer();
}

bool BatchSetting::wait() {
    Sys::Printf(Sys::kLogInfo, "BatchSetting::wair()\n");
    return !Sys::Shader::IsLoading();
}

ModeId BatchSetting::ctrl() {
    // Comes before the base state, so that GetTerminalState sees this frame's status.
    if (TestModeNetwork* status = TestModeNetwork::GetInstance()) {
        status->update();
    }
    return BatchSettingStates::ctrl();
}

void BatchSetting::draw() {
    BeginTestModeFrame();
    m_screen.Draw();
    EndTestModeFrame();
}

void BatchSetting::UpdateScreen() {
    m_screen.Update();
}

// A missing status object reads the same as a terminal that is not linked, so the base class needs
// no null check.
int BatchSetting::GetTerminalState() const {
    const TestModeNetwork* status = TestModeNetwork::GetInstance();
    return status != nullptr ? status->GetBatchState(TestModeNetwork::kTerminalSlot) : TestModeNetwork::kNotLinked;
}

/// The clock stays as the start-up set it.
bool BatchSetting::ApplyBatchSetting() {
    // Holding the pointer keeps the link alive while the reference to its messages is in use.
    const std::shared_ptr<NetManager> link = NetManager::GetInstance();
    const std::vector<k529::protobuf::Message>& messages = link->GetMessages();
    // The size is tested first, since the list may be too short to have the terminal's slot.
    if (std::ssize(messages) <= TestModeNetwork::kTerminalSlot ||
        !messages[TestModeNetwork::kTerminalSlot].has_batch_setting()) {
        return false;
    }
    m_settings = MergeBatchSetting(m_settings, messages[TestModeNetwork::kTerminalSlot].batch_setting());
    GameInfo::GetInstance().SetSettingData(m_settings);
    return true;
}

}  // namespace Mode
