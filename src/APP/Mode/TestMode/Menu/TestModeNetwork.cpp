/*
 * Keeps one shared status object between Initialize and Finalize, which the operator's screens
 * read through GetInstance. CheckDevices collects the device flags, while update copies slot
 * states and service answers into members, so the getters return what the last update stored.
 * StartBatch only opens the dialog; its later steps are taken by the menu.
 */
#include "APP/Mode/TestMode/Menu/TestModeNetwork.h"

#include "APP/Device/IcCard/IcCard.h"
#include "APP/Device/MgCard/MgCard.h"
#include "APP/Device/Vender/CardVender.h"
#include "APP/Device/Wheel/FFBEffect.h"
#include "APP/Device/Wheel/FFBIo.h"
#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Network/Core/Network.h"
#include "APP/Network/Core/SystemInfoRequestData.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/GameSetting.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Protobuf/message.pb.h"

namespace Mode {
namespace {

using Sys::Device::IcCard;

std::unique_ptr<TestModeNetwork> g_pInstance;

constexpr int kPlayerChannel = 0;
constexpr int kVenderChannel = 1;

// A missing effect object is not a fault by itself, but a missing or unready FFBIo is. IsCreated
// is asked first, so the instance is not used before it exists.
bool IsForceFeedbackBroken() {
    const auto effect = GameInfo::GetInstance().GetFFBEffect();
    if (effect && effect->IsError()) {
        return true;
    }
    return !FFBIo::IsCreated() || !FFBIo::GetInstance()->IsReady() || FFBIo::IsError();
}

}  // namespace

TestModeNetwork::TestModeNetwork() : m_pService(NetService::GetInstance()) {}

void TestModeNetwork::Initialize() {
    if (!g_pInstance) {
        g_pInstance.reset(new TestModeNetwork());
    }
}

void TestModeNetwork::Finalize() {
    g_pInstance.reset();
}

TestModeNetwork* TestModeNetwork::GetInstance() {
    return g_pInstance.get();
}

void TestModeNetwork::CheckDevices() {
    const Sys::Setting::SettingData settings = Sys::Setting::GameSetting::GetInstance().Get();
    const bool isDrive = GameInfo::GetInstance().GetPlaceInfo().kind == CabinetKind::Drive;
    // Flags are only added to here: a second call can set more of them but does not clear one,
    // even if the device has recovered.
    m_flags.icCardUnusable |= settings.mIcCardRw == 0 || IcCard::IsError(kPlayerChannel);
    m_flags.venderUnusable |= settings.mIcCardVender == 0 || Sys::Device::CardVender::IsError() ||
                              (isDrive && IcCard::IsError(kVenderChannel));
    if (isDrive) {
        m_flags.forceFeedbackUnusable |= settings.mForceFeedback == 0 || IsForceFeedbackBroken();
    } else {
        m_flags.mgCardUnusable |= settings.mMgCardRw == 0 || Sys::Device::MgCard::IsError();
    }
    m_flags.offline |= GameInfo::GetInstance().GetNetworkStatus().GetOfflineMode();
}

void TestModeNetwork::update() {
    const SystemInfoRequestData status = m_pService->GetNetworkStatus();
    const std::shared_ptr<NetManager> link = NetManager::GetInstance();
    const std::vector<k529::protobuf::Message>& messages = link->GetMessages();
    // A reply with fewer than five slots is ignored, and the former states and drive count stay.
    if (std::ssize(status.slots) >= kSlots) {
        m_niLinkedDrives = 0;
        for (int slot = 0; slot < kSlots; ++slot) {
            if (status.slots[slot].state != SystemInfoRequestData::SlotState::Present) {
                m_slotStates[slot] = kNotLinked;
                continue;
            }
            if (slot < kDriveSlots) {
                ++m_niLinkedDrives;
            }
            // A linked slot without a message keeps its last state; one that was not linked before
            // stays at kNotLinked until its first message. The terminal's slot gets a state too
            // but is not counted as a drive.
            if (std::ssize(messages) >= kSlots && messages[slot].has_batch_setting_state()) {
                m_slotStates[slot] = messages[slot].batch_setting_state();
            }
        }
    }
    m_eSystemInfo = m_pService->IsSystemInfoRequested();
    m_eUserLock = m_pService->GetUserLockState();

    const auto bookkeeping = Sys::BookKeep::Manager::GetInstance();
    if (bookkeeping && !Sys::Network::IsChecking() && !bookkeeping->IsTimerRunning(Sys::BookKeep::kSystem, 0)) {
        bookkeeping->StartPowerOnTimers();
        Sys::Printf(Sys::kLogInfo, " TestModeNetwork::%s(): restart system timer\n", "update");
    }
}

void TestModeNetwork::RequestUserLock(uint32_t userId) {
    // Cleared before the new request, so that the answer to an earlier card is not read as this
    // one's. The next update stores the service's state here.
    m_eUserLock = ESystemState_None;
    m_uiUserLockId = userId;
    m_pService->UpdateUserLock(userId, 0);
}

bool TestModeNetwork::StartBatch() {
    // Opens only from Closed. The answer is left as it was last time, and the snapshot is filled
    // again in the Starting step.
    if (m_dialog.state != Dialog::Closed) {
        return false;
    }
    m_dialog.state = Dialog::Starting;
    m_dialog.waitFrames = 0;
    return true;
}

}  // namespace Mode
