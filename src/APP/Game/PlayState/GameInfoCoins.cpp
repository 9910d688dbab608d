// GameInfo: the frame's update, and the credits.
#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioControl.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/SettingHolder.h"
#include "APP/Sound/Manager/SoundManager.h"
#include "APP/System/Error/DeviceCategories.h"

namespace Mode {
namespace {

using Sys::Device::JvioControl;
using Sys::Device::kIoBoardNode;
namespace BookKeep = Sys::BookKeep;

constexpr int kCoinSlot = 0;

void PlayTone(SystemTone tone) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->playSe(kSystemBank, tone);
    }
}

void Book(BookKeep::Kind kind, int16_t id) {
    if (const auto books = BookKeep::Manager::GetInstance()) {
        books->CountUp(kind, id, true);
    }
}

boost::system::error_code GetBoardError() {
    using Sys::Error::CoinError;
    if (JvioControl::IsError()) {
        return JvioControl::GetErrorCode();
    }
    if (JvioControl::IsCoinError1()) {
        return CoinError::Jam;
    }
    if (JvioControl::IsCoinError2()) {
        return CoinError::ServiceSwitch;
    }
    if (JvioControl::IsCoinError3()) {
        return CoinError::CounterDisconnected;
    }
    return {};
}

}  // namespace

void GameInfo::Update() {
    if (m_pSettings) {
        m_pSettings->Update();
    }
    if (JvioControl::IsReady()) {
        TakeCoins();
        ApplyCoinLock();
    }
    WatchBoard();
    m_bTestSwitch = m_pGameInput && m_pGameInput->IsTestSwitch();
    UpdateVantuStatus();
}

/// One of each a frame, so that each is heard and booked.
void GameInfo::TakeCoins() {
    if (m_credits.startingUp || !m_credits.countCoins) {
        return;
    }
    const bool isTerminal = m_place.kind == CabinetKind::Terminal;

    // A coin that slipped past the lock has been paid, and counts.
    if (JvioControl::GetCoinCount(kIoBoardNode, kCoinSlot) > 0) {
        JvioControl::AddCoin(kIoBoardNode, kCoinSlot, 1);
        m_credits.coinCredits += m_credits.GetCreditsPerCoin();
        Book(isTerminal ? BookKeep::kTTOpeCoin : BookKeep::kDriveOpeCoin, BookKeep::kCoins);
        PlayTone(kToneCredit);
    }
    if (JvioControl::GetServiceCount(kIoBoardNode, kCoinSlot) > 0) {
        JvioControl::AddService(kIoBoardNode, kCoinSlot, 1);
        ++m_credits.serviceCredits;
        if (isTerminal) {
            Book(BookKeep::kTTOpe, BookKeep::TTOpe::kServiceSwitch);
        } else {
            Book(BookKeep::kDriveOpe, BookKeep::DriveOpe::kServiceSwitch);
        }
        PlayTone(kToneCredit);
    }
}

/// Each error is reported once, when it appears. The start-up checks the board by itself.
void GameInfo::WatchBoard() {
    const bool isWatching = m_cabinetState.watchDevices && !m_credits.startingUp;
    const boost::system::error_code error = isWatching ? GetBoardError() : boost::system::error_code();
    if (error && error.value() != m_niBoardError) {
        Sys::ErrorLog::Put(error);
        m_pLinks->showError(error);
    }
    m_niBoardError = error.value();
}

void GameInfo::ApplyCoinLock() {
    JvioControl::SetCoinLock(m_credits.coinLock || m_credits.IsFull());
}

void GameInfo::SetCoinLock(bool locked) {
    m_credits.coinLock = locked;
    ApplyCoinLock();
}

void GameInfo::SetEventSetting(const CreditRecord& credits) {
    m_credits = credits;
    ApplyCoinLock();
}

void GameInfo::AddCredit() {
    ++m_credits.coinCredits;
    PlayTone(kToneCredit);
}

bool GameInfo::UseCredits(int count) {
    const bool paid = m_credits.Take(count);
    ApplyCoinLock();
    return paid;
}

}  // namespace Mode
