/*
 * Each ctrl call runs one state through m_pState, and a state that has to wait simply returns and
 * is asked again next frame. The path goes from state_Initial through a device wait for the drive
 * or the terminal, then the building of the screens, to state_Menu, which runs one screen per
 * frame. From there state_Finish and its wait lead to state_End, or a changed offline mode leads
 * through state_RebootInit to state_Idle. m_settings is the working copy that the screens edit and
 * that state_Menu publishes in GameInfo after each update.
 */
#include "APP/Mode/TestMode/TestMode.h"

#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Camera/USBCamera.h"
#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/Input/TouchIo.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Device/Lamp/LedManager.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutVSManager.h"
#include "APP/Layout/Error/ErrorMessage.h"
#include "APP/Mode/TestMode/Main/TestModeMain.h"
#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"
#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "APP/Mode/TestMode/Resources/TestModePictures.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/GameSetting.h"
#include "APP/Shader/Shader.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"

namespace Mode {
namespace {

using namespace Sys::Device;

constexpr int kCommonShaderGroup = 0;
constexpr int kPlayerChannel = 0;
constexpr int kVenderChannel = 1;
constexpr uint8_t kCardInReaderBit = 0x04;  ///< Of the card vendor's first status byte.
constexpr int kGameVolumeMode = 1;
constexpr int kBannerX = 168;
constexpr int kBannerY = 320;

// The main menu's rows, and the screens they open; on the terminal, 4 opens the event mode after the batch dialog.
struct MenuRow {
    int textId;
    int screen;
};
// Searched on both kinds of cabinet and matched by text, so the order is free. Texts 6 and 7 share
// one screen.
constexpr MenuRow kDriveRows[] = {
    {2, kScreenCoin},        {3, kScreenGame},          {80, kScreenEventMode},   {5, kScreenClosingTime},
    {6, kScreenIoTest},      {7, kScreenIoTest},        {8, kScreenMonitorTest},  {9, kScreenSoundTest},
    {10, kScreenIcCardTest}, {12, kScreenNetworkTest},  {13, kScreenBookkeeping}, {14, kScreenOther},
    {11, kScreenMgCardTest}, {16, kScreenCabinetCheck},
};
constexpr int kTerminalEventRow = 4;

// Reads the whole record, changes the state and writes it back, so that the other fields survive.
void PublishBatchState(BatchSettingState state, bool clearNames) {
    GameInfo& info = GameInfo::GetInstance();
    PlaceInfo place = info.GetPlaceInfo();
    place.mBatchSettingState = state;
    if (clearNames) {
        place.ClearNames();
    }
    info.SetPlaceInfo(place);
}

void SetCountCoins(bool count) {
    GameInfo& info = GameInfo::GetInstance();
    CreditRecord credits = info.GetEventSetting();
    credits.countCoins = count;
    info.SetEventSetting(credits);
}

void StopSounds() {
    // There may be no sound manager; the sound helpers then do nothing.
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopAllSeLoop();
        sound->stopBGM(0);
    }
}

void ResetUserVolume() {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->ResetVolumeUser();
    }
}

void ClearCreditsAndCoins() {
    GameInfo& info = GameInfo::GetInstance();
    CreditRecord credits = info.GetEventSetting();
    credits.ClearCredits();
    info.SetEventSetting(credits);
    if (const int coins = JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot); coins > 0) {
        JvioControl::AddCoin(kIoBoardNode, kCoinSlot, coins);
    }
    if (const int presses = JvioControl::GetServiceCount(kIoBoardNode, kCoinSlot); presses > 0) {
        JvioControl::AddService(kIoBoardNode, kCoinSlot, presses);
    }
}

// The status bits count only while the vendor reports no error, so a failing vendor is treated as
// empty and holds up neither entry nor exit.
bool IsVenderCardInReader() {
    return !CardVender::IsError() && (CardVender::GetStatusBits() & kCardInReaderBit) != 0;
}

/// A reader that waits for a card at its slot is stopped.
void CancelWaitingMgCard() {
    // In another state the command under way is left to finish. The callers keep polling until the
    // reader is ready.
    if (MgCard::GetStatusChars().third == MgCardWire::kWaitingForCard) {
        MgCard::Cancel();
    }
}

}  // namespace

TestMode::TestMode(std::shared_ptr<UpdateClient> updates) : m_pUpdates(std::move(updates)) {
    // Has to come first, as the flags below are read from m_settings.
    TakeSettings();
    // FollowOfflineMode compares with this value; a difference starts the reboot countdown.
    m_ucOfflineAtStart = m_settings.mOfflineMode;
    // The fitted devices are noted once. A device switched on or off in the menus does not change
    // which ones are waited for on the way out.
    m_bIcCardRw = m_settings.mIcCardRw != 0;
    m_bIcCardVender = m_settings.mIcCardVender != 0;
    m_bMgCardRw = m_settings.mMgCardRw != 0;
    m_bForceFeedback = m_settings.mForceFeedback != 0;
    m_bTouchPanel = m_settings.mTouchPanel != 0;
    Sys::Printf(Sys::kLogInfo, "TestMode::TestMode()\n");
    GameInfo& info = GameInfo::GetInstance();
    CabinetSetting cabinet = info.GetCabinetSetting();
    cabinet.innerCardReady = false;
    info.SetCabinetSetting(cabinet);
}

TestMode::~TestMode() = default;

void TestMode::TakeSettings() {
    m_settings = Sys::Setting::GameSetting::GetInstance().Get();
}

bool TestMode::IsDrive() const {
    return GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Drive;
}

TestModeStdMenu* TestMode::GetCurrentScreen() const {
    // Null for a number out of range, and also before state_InitialFinish has built the screens.
    return m_niScreen >= 0 && m_niScreen < std::ssize(m_screens) ? m_screens[m_niScreen].get() : nullptr;
}

const TestModeStdMenu* TestMode::GetScreen(int screen) const {
    return screen >= 0 && screen < std::ssize(m_screens) ? m_screens[screen].get() : nullptr;
}

// Several steps here are undone in term and have to stay paired with it: the disabled error log,
// the coins that do not count, the network status object and the picture bank.
void TestMode::init() {
    Sys::Printf(Sys::kLogInfo, "TestMode::init()\n");
    OkaoSample::StopRecognize();
    PublishBatchState(GID_BATCH_GAME, true);
    GameInfo& info = GameInfo::GetInstance();
    CabinetState cabinet = info.GetCabinetState();
    cabinet.watchDevices = false;
    info.SetCabinetState(cabinet);
    SetCountCoins(false);
    Sys::ErrorLog::Manager::GetInstance()->Disable();
    TestModeNetwork::Initialize();
    NetManager::GetInstance()->SetModeState(-1, -1);
    LedManager::AllOff();
    // A failed load is logged and the mode carries on.
    if (Sys::Util::SysTextureLoadBankFile(kTestModePictureFile, kTestModePictureBank, kFirstTestModePicture, 1) == 0) {
        Sys::Printf(Sys::kLogError, "[TestMode]cannot read %s\n", kTestModePictureFile);
    }
    Sys::Shader::Load(kCommonShaderGroup);
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->stopAllSeLoop();
        sound->stopPreviewBGM();
        sound->stopBGM(0);
    }
    ResetUserVolume();
    LayoutVSManager::Reset();
    SetErrorMessageForceDisp();
    // state_TerminalInitialWait starts its own sequence from here.
    m_eCardWait = CardWait::Start;
    m_bCardRemaining = false;
}

void TestMode::term() {
    OkaoSample::StopRecognize();
    Sys::ErrorLog::Manager::GetInstance()->Enable();
    // The bookkeeping may be absent, here as in state_Initial.
    if (const auto bookkeeping = Sys::BookKeep::Manager::GetInstance()) {
        bookkeeping->LeaveTestMode();
    }
    SetCountCoins(true);
    TestModeNetwork::Finalize();
    ResetUserVolume();
    Sys::Util::SysTextureReleaseBank(kTestModePictureBank);
    Sys::Shader::ReleaseLoadBuffer();
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->SetVolumeMode(kGameVolumeMode);
    }
}

bool TestMode::wait() {
    Sys::Printf(Sys::kLogInfo, "TestMode::wair()\n");
    // False means that the wait goes on. The settings are taken again once the shaders are in, but
    // the device flags and the offline mode at start keep their values from the constructor.
    if (Sys::Shader::IsLoading()) {
        return false;
    }
    TakeSettings();
    return true;
}

ModeId TestMode::ctrl() {
    // The status is brought up to date first, so that the state run below works with this frame's
    // values.
    if (TestModeNetwork* status = TestModeNetwork::GetInstance()) {
        status->update();
    }
    (this->*m_pState)();
    return m_bFinished ? kModeStartUp : kModeNone;
}

void TestMode::draw() {
    BeginTestModeFrame();
    TestModeCanvas& canvas = TestModeCanvas::Get();
    // The banner shows before the menu opens and again on the way out. The check matters on the
    // terminal, where the screens already exist while the card reader is still being cleared.
    if (!m_bScreensActive || m_bLeaving) {
        canvas.DrawPicture(kPictureWaitBanner, kBannerX, kBannerY, false);
    } else if (TestModeStdMenu* screen = GetCurrentScreen()) {
        screen->Draw();
    }
    // Drawn last, over the banner or the screen.
    if (m_bCardRemaining) {
        canvas.DrawPicture(kPictureTakeCard, TestModeStdMenu::kScreenCentre, 384, true);
    }
    EndTestModeFrame();
}

// ---- Entry ----------------------------------------------------------------------------------------------------------

void TestMode::state_Initial() {
    m_bScreensActive = false;
    if (!IsDrive()) {
        GameInfo::GetInstance().SetCoinLock(true);
    }
    if (const auto bookkeeping = Sys::BookKeep::Manager::GetInstance()) {
        // The timer is chosen by the kind of cabinet and stopped before the bookkeeping enters
        // test mode.
        bookkeeping->StopTimer(IsDrive() ? Sys::BookKeep::kDriveOpe : Sys::BookKeep::kTTOpe, 0, true, true, true);
        bookkeeping->EnterTestMode();
    }
    m_pState = IsDrive() ? &TestMode::state_DriveInitialWait : &TestMode::state_TerminalDeviceWait;
}

void TestMode::state_DriveInitialWait() {
    const auto effect = GameInfo::GetInstance().GetFFBEffect();
    // Without an effect object there is nothing to wait for.
    if (m_bForceFeedback && effect && !effect->IsReady()) {
        return;
    }
    if (m_bIcCardRw && IcCard::IsBusy(kPlayerChannel)) {
        return;
    }
    if (m_bIcCardVender && (CardVender::IsBusy() || IcCard::IsBusy(kVenderChannel))) {
        return;
    }
    // Reached only when the vendor is no longer busy, so an eject asked for earlier has ended. If
    // the card is still inside, the next check sets Ejecting again and repeats the eject. The
    // state therefore stays at Ejected only when the reader is empty, and state_InitialFinish then
    // shows the notice.
    if (m_eVenderEject == VenderEject::Ejecting) {
        m_eVenderEject = VenderEject::Ejected;
    }
    if (m_bIcCardVender && IsVenderCardInReader()) {
        m_eVenderEject = VenderEject::Ejecting;
        CardVender::EjectRF();
        return;
    }
    if (m_bIcCardRw) {
        IcCard::ReqLed(kPlayerChannel, IcCard::kLedOff);
    }
    // Depends on the object alone, not on the force feedback setting.
    if (effect) {
        effect->TorqueOff(false);
    }
    m_pState = &TestMode::state_InitialFinish;
}

void TestMode::state_TerminalDeviceWait() {
    // A panel in error is not waited for; otherwise it has to exist and to have ended its self
    // test.
    if (m_bTouchPanel && !TouchIo::IsError() && !(TouchIo::IsCreated() && TouchIo::IsDiagnosticFinished())) {
        return;
    }
    if ((m_bIcCardRw && IcCard::IsBusy(kPlayerChannel)) || (m_bIcCardVender && CardVender::IsBusy())) {
        return;
    }
    if (m_bMgCardRw && !MgCard::IsReady()) {
        // A reader waiting at its slot would stay busy until somebody inserts a card, so the wait
        // is cancelled and readiness is checked again next frame.
        CancelWaitingMgCard();
        return;
    }
    if (m_bIcCardRw) {
        IcCard::ReqLed(kPlayerChannel, IcCard::kLedOff);
    }
    m_pState = &TestMode::state_InitialFinish;
}

void TestMode::state_InitialFinish() {
    TestModeNetwork::GetInstance()->CheckDevices();
    m_screens = MakeTestModeScreens();
    // A screen may have changed the settings while it was built: the working copy follows.
    TakeSettings();
    m_niScreen = kScreenMain;
    m_screens[kScreenMain]->OnEnter(m_settings);
    // The cast relies on MakeTestModeScreens putting a TestModeMain at kScreenMain.
    auto& main = static_cast<TestModeMain&>(*m_screens[kScreenMain]);
    if (m_eVenderEject == VenderEject::Ejected) {
        main.ShowDispenserNotice();
    }
    // The drive can open the menu at once, having emptied its vendor before. The terminal first
    // has to get a forgotten card out of its reader.
    if (IsDrive()) {
        Sys::Printf(Sys::kLogInfo, "[TestMode]state_InitialFinish ドライブ　\n");
        m_bScreensActive = true;
        m_pState = &TestMode::state_Menu;
    } else {
        Sys::Printf(Sys::kLogInfo, "[TestMode]state_InitialFinish ターミナル　\n");
        m_pState = &TestMode::state_TerminalInitialWait;
    }
}

void TestMode::state_TerminalInitialWait() {
    const auto toMenu = [this] {
        m_bScreensActive = true;
        m_pState = &TestMode::state_Menu;
    };
    // Without a card reader the whole sequence is skipped.
    if (!m_bMgCardRw) {
        toMenu();
        return;
    }
    switch (m_eCardWait) {
    case CardWait::Start:
        // The reader is initialised only when it is idle; until then the step stays at Start.
        if (MgCard::IsReady()) {
            MgCard::Initialize();
            m_eCardWait = CardWait::Initializing;
        }
        break;
    case CardWait::Initializing:
        if (!MgCard::IsReady()) {
            break;
        }
        // A reader in error must not keep the operator out of the menu, so it counts as done.
        if (MgCard::IsError()) {
            m_eCardWait = CardWait::Done;
        } else if (MgCard::IsFirstStatus1To3() || MgCard::IsFirstStatus4()) {
            MgCard::Eject();
            m_bCardRemaining = true;
            Sys::Printf(Sys::kLogInfo, "[TestMode]TestMode::state_TerminalInitialWait カードが残っている\n");
            m_eCardWait = CardWait::Ejecting;
        } else {
            Sys::Printf(Sys::kLogInfo, "[TestMode]TestMode::state_TerminalInitialWait ok\n");
            m_eCardWait = CardWait::Done;
        }
        break;
    case CardWait::Ejecting:
        Sys::Printf(Sys::kLogInfo, "[TestMode]TestMode::state_TerminalInitialWait 排出完了待ち %d\n", 1);
        if (!MgCard::IsReady()) {
            break;
        }
        if (MgCard::IsError()) {
            m_eCardWait = CardWait::Done;
        } else if (MgCard::IsFirstStatus0()) {
            Sys::Printf(Sys::kLogInfo, "[TestMode]TestMode::state_TerminalInitialWait 排出完了待ち %d\n", 3);
            m_bCardRemaining = false;
            // While test mode is still requested, a new status is asked for and the check repeats
            // until the card is gone. If the request ends first, the mode leaves without having
            // opened the menu.
            m_eCardWait = CardWait::Done;
        } else if (GameInfo::GetInstance().IsTestModeRequested()) {
            Sys::Printf(Sys::kLogInfo, "[TestMode]TestMode::state_TerminalInitialWait 排出完了待ち %d\n", 4);
            MgCard::RequestStatus();
        } else {
            m_bLeaving = true;
            m_pState = &TestMode::state_Finish;
        }
        break;
    // Each step ends its frame, so the menu opens one frame after the step that finished.
    case CardWait::Done:
        toMenu();
        break;
    }
}

// ---- The screens ----------------------------------------------------------------------------------------------------

void TestMode::state_Menu() {
    bool leaves = false;
    const int target = ChooseScreen(leaves);
    // Leaving skips the update, so the settings published in the frame before are the last ones.
    if (leaves) {
        m_bLeaving = true;
        m_pState = &TestMode::state_Finish;
        return;
    }
    // A change of screen comes before the update, so that OnEnter has loaded the settings before
    // the new screen stores its own.
    OpenScreen(target);
    TestModeStdMenu* screen = GetCurrentScreen();
    screen->Update();
    screen->StoreSetting(m_settings);
    // Published every frame, so a stored change takes effect in GameInfo without leaving the
    // screen.
    GameInfo::GetInstance().SetSettingData(m_settings);
    // Runs last, to see an offline mode changed by the update just made.
    FollowOfflineMode();
}

/// The screen to show in this frame. `leaves` when the main menu's exit row was chosen.
int TestMode::ChooseScreen(bool& leaves) {
    int target = m_niRequested != kNoScreen ? m_niRequested : m_niScreen;
    // Away from the main menu only the exit row changes the screen, and it leads back to the main
    // menu.
    if (m_niScreen != kScreenMain) {
        return m_screens[m_niScreen]->IsDecided(kTextExit) ? static_cast<int>(kScreenMain) : target;
    }
    const TestModeStdMenu& main = *m_screens[kScreenMain];
    for (const MenuRow& row : kDriveRows) {
        // Text 80 counts on the drive alone; the terminal goes by its own row below.
        if (main.IsDecided(row.textId) && (row.textId != 80 || IsDrive())) {
            target = row.screen;
        }
    }
    if (!IsDrive() && main.IsDecided(kTerminalEventRow)) {
        target = kScreenEventMode;
        // The request is remembered because OpenScreen does nothing while the main menu's dialog
        // is up. The following frames repeat this target until the dialog has closed.
        m_niRequested = kScreenEventMode;
    }
    leaves = main.IsDecided(kTextExit);
    return target;
}

void TestMode::OpenScreen(int target) {
    // Staying on a screen must not run its OnEnter again, as that would reload its values and lose
    // an edit in progress.
    if (target == m_niScreen || m_screens[kScreenMain]->IsDialogActive()) {
        return;
    }
    m_niScreen = target;
    m_niRequested = target;
    const TestModeNetwork* status = TestModeNetwork::GetInstance();
    // Checked once the dialog has closed. Without a finished batch the event mode is refused, and
    // the request is dropped so that it does not come back in the next frame.
    if (!IsDrive() && m_niRequested == kScreenEventMode && !status->IsBatchDone()) {
        m_niScreen = kScreenMain;
        m_niRequested = kNoScreen;
    }
    // Also runs for the main menu when the event mode was refused.
    m_screens[m_niScreen]->OnEnter(m_settings);
}

/// Ten seconds after the offline mode was changed the machine reboots; there is no way back.
void TestMode::FollowOfflineMode() {
    // Tested first, so once the countdown has begun neither setting the mode back nor the end of
    // the test mode request is looked at here.
    if (m_bRebootPending) {
        if (m_niRebootCountdown > 0) {
            --m_niRebootCountdown;
        } else {
            m_bLeaving = true;
            m_pState = &TestMode::state_RebootInit;
        }
    } else if (m_settings.mOfflineMode != m_ucOfflineAtStart) {
        m_bRebootPending = true;
        m_niRebootCountdown = kRebootFrames;
    } else if (!GameInfo::GetInstance().IsTestModeRequested()) {
        m_bLeaving = true;
        m_pState = &TestMode::state_Finish;
    }
}

// ---- Leaving --------------------------------------------------------------------------------------------------------

void TestMode::state_Finish() {
    // Runs for one frame and only asks the devices to stop; the wait state that follows polls them
    // until they have.
    SetErrorMessageForceDisp();
    if (!IsDrive()) {
        // The names are kept here, unlike on entry, where they are cleared.
        PublishBatchState(GID_BATCH_ATTRACT, false);
    }
    StopSounds();
    if (!IsDrive()) {
        GameInfo::GetInstance().SetCoinLock(true);
    }
    ClearCreditsAndCoins();
    if (IsDrive()) {
        // The checks go in this order because the instance is used only after it is known to
        // exist.
        if (m_bForceFeedback && FFBIo::IsCreated() && FFBIo::GetInstance()->IsReady() && !FFBIo::IsError()) {
            FFBIo::GetInstance()->RequestPowerOff();
        }
        if (m_bIcCardRw && IcCard::IsBusy(kPlayerChannel)) {
            IcCard::Cancel(kPlayerChannel);
        }
        if (m_bIcCardVender && IcCard::IsBusy(kVenderChannel)) {
            IcCard::Cancel(kVenderChannel);
        }
        if (USBCamera::IsInitialized() && !USBCamera::IsError()) {
            USBCamera::RequestStop();
        }
        m_pState = &TestMode::state_DriveFinishWait;
    } else {
        if (m_bIcCardRw && IcCard::IsBusy(kPlayerChannel)) {
            IcCard::Cancel(kPlayerChannel);
        }
        // The wait state needs the reader to be ready, so one that waits at its slot has to be
        // cancelled first.
        if (m_bMgCardRw && !MgCard::IsReady()) {
            CancelWaitingMgCard();
        }
        m_pState = &TestMode::state_TerminalFinishWait;
    }
}

void TestMode::state_DriveFinishWait() {
    if (m_bIcCardRw && IcCard::IsBusy(kPlayerChannel)) {
        return;
    }
    if (m_bIcCardVender) {
        if (CardVender::IsBusy() || IcCard::IsBusy(kVenderChannel)) {
            return;
        }
        // Ejects and returns; when the vendor is idle again the reader is looked at anew. The
        // state moves on only with the reader empty or the vendor in error.
        if (IsVenderCardInReader()) {
            CardVender::EjectRF();
            return;
        }
    }
    if (m_bIcCardRw) {
        IcCard::ReqLed(kPlayerChannel, IcCard::kLedOff);
    }
    m_pState = &TestMode::state_End;
}

void TestMode::state_TerminalFinishWait() {
    if ((m_bMgCardRw && !MgCard::IsReady()) || (m_bIcCardRw && IcCard::IsBusy(kPlayerChannel)) ||
        (m_bIcCardVender && CardVender::IsBusy())) {
        return;
    }
    // A card left inside is ejected, and the state comes round again until the reader reports
    // otherwise. A reader in error is passed over.
    if (m_bMgCardRw && !MgCard::IsError() && MgCard::IsFirstStatus1To3()) {
        MgCard::Eject();
        return;
    }
    if (m_bIcCardRw) {
        IcCard::ReqLed(kPlayerChannel, IcCard::kLedOff);
    }
    m_pState = &TestMode::state_End;
}

void TestMode::state_End() {
    // ctrl reads the flag right after the state, so the change to kModeStartUp is returned in this
    // same call.
    m_bFinished = true;
}

void TestMode::state_RebootInit() {
    Sys::Printf(Sys::kLogInfo, "[TestMode]state_RebootInit()\n");
    if (!IsDrive()) {
        PublishBatchState(GID_BATCH_ATTRACT, false);
    }
    StopSounds();
    // Locked on both kinds of cabinet, while state_Finish locks the terminal alone. The card
    // devices are not waited for on this path.
    GameInfo::GetInstance().SetCoinLock(true);
    m_pState = &TestMode::state_Reboot;
}

void TestMode::state_Reboot() {
    constexpr RebootLog kSteps = {.stoppingUpdates = "[TestMode]Sys::Vantu::Manager::Stop()\n",
                                  .stoppingNetwork = "[TestMode]Sys::Network::Stop()\n",
                                  .rebooting = "[TestMode]Sys::Network::Reboot()\n"};
    // Called again each frame until it reports that it is done. The update client is dereferenced,
    // so the constructor needs a non-null one.
    if (!RebootMachine(*m_pUpdates, kSteps)) {
        return;
    }
    Sys::Printf(Sys::kLogInfo, "[TestMode]state_Reboot() finish\n");
    m_pState = &TestMode::state_Idle;
}

// m_bFinished stays false here, so ctrl goes on returning kModeNone and the wait banner remains
// until the machine goes down.
void TestMode::state_Idle() {}

}  // namespace Mode
