// GameInfo: the frame's update, and the credits.
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/IoBoard.h"
#include "APP/Game/PlayState/PlayLinks.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/ErrorLog/ErrorLog.h"
#include "APP/Setting/SettingHolder.h"
#include "APP/Sound/Manager/SoundManager.h"

namespace Mode {
namespace {

namespace BookKeep = Sys::BookKeep;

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

}  // namespace

void GameInfo::SetIoBoard(std::unique_ptr<IoBoard> board) {
    m_pBoard = std::move(board);
}

// Without a board no coin is taken, no error is looked for, and m_bTestSwitch keeps its last
// value.
void GameInfo::Update() {
    if (m_pSettings) {
        m_pSettings->Update();
    }
    if (m_pBoard) {
        TakeCoins();
        WatchBoard();
        m_bTestSwitch = m_pBoard->IsTestSwitchOn();
    }
    UpdateVantuStatus();
}

/// One of each a frame, so that each is heard and booked.
void GameInfo::TakeCoins() {
    // Nothing is taken from the board here during start-up or while coins are not counted, and the
    // coin lock stays as it was last set.
    if (m_credits.startingUp || !m_credits.countCoins) {
        return;
    }
    const bool isTerminal = m_place.kind == CabinetKind::Terminal;

    // A coin that slipped past the lock has been paid, and counts.
    if (m_pBoard->TakeCoin()) {
        m_credits.coinCredits += m_credits.GetCreditsPerCoin();
        Book(isTerminal ? BookKeep::kTTOpeCoin : BookKeep::kDriveOpeCoin, BookKeep::kCoins);
        PlayTone(kToneCredit);
    }
    if (m_pBoard->TakeServicePress()) {
        ++m_credits.serviceCredits;
        if (isTerminal) {
            Book(BookKeep::kTTOpe, BookKeep::TTOpe::kServiceSwitch);
        } else {
            Book(BookKeep::kDriveOpe, BookKeep::DriveOpe::kServiceSwitch);
        }
        PlayTone(kToneCredit);
    }
    // The credits added above may have filled the record, so the lock is worked out again at the
    // end of each counted frame.
    ApplyCoinLock();
}

/// Each error is reported once, when it appears. The start-up checks the board by itself.
void GameInfo::WatchBoard() {
    const bool isWatching = m_cabinetState.watchDevices && !m_credits.startingUp;
    // While the board is not watched, a blank error stands in and sets m_niBoardError back to 0,
    // so an error that is still there when watching resumes is reported again. Codes of 5, 5, 0, 5
    // on successive watched frames give two reports.
    const boost::system::error_code error = isWatching ? m_pBoard->GetError() : boost::system::error_code();
    if (error && error.value() != m_niBoardError) {
        Sys::ErrorLog::Put(error);
        m_pLinks->showError(error);
    }
    m_niBoardError = error.value();
}

void GameInfo::ApplyCoinLock() {
    if (m_pBoard) {
        m_pBoard->SetCoinLock(m_credits.coinLock || m_credits.IsFull());
    }
}

void GameInfo::SetCoinLock(bool locked) {
    m_credits.coinLock = locked;
    ApplyCoinLock();
}

void GameInfo::SetEventSetting(const CreditRecord& credits) {
    // The new record brings its own counts and its own coinLock, so the board must be told at
    // once.
    m_credits = credits;
    ApplyCoinLock();
}

void GameInfo::AddCredit() {
    // Unlike a coin from the board, this credit is not booked.
    ++m_credits.coinCredits;
    PlayTone(kToneCredit);
}

bool GameInfo::UseCredits(int count) {
    const bool paid = m_credits.Take(count);
    // Spending can bring the record below full, which lets the lock open unless coinLock holds it
    // shut.
    ApplyCoinLock();
    return paid;
}

}  // namespace Mode
