// kPageCompetitionOpponent and kPageCompetitionOpponentWindow: a competition's special ghost as the car's opponent.
#include <algorithm>
#include <ctime>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Honor/HonorProc.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Time/DateTime.h"
#include "APP/Terminal/Competition/CompetitionPages.h"
#include "APP/Terminal/Competition/CompetitionTexts.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/CompetitionRequests.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "common/Text.h"

namespace tlayout {
namespace {

// These ids come back from takeSelectedId and also prefix the entries of the button state strings,
// as in "3:1,50:4,51:4". 1 to 3 sit on the page itself, 50 and 51 answer the registration popup.
enum OpponentButton : int { kPrevCompetition = 1, kNextCompetition = 2, kRegister = 3, kYes = 50, kNo = 51 };
// Values of the layout variable popup_win_inout. The layout keeps the last one written, and
// onWaitImpl reads it back to learn whether the popup was left open.
enum PopupMove : int { kPopupStay = 0, kPopupOpen = 1, kPopupClose = 2 };

}  // namespace

std::string CC110_5_1::makeCompePeriodText(const pb::GhostCompetitionSchedule& schedule) {
    const LocalDate start = localDate(static_cast<std::int32_t>(schedule.qualifying_period_start_at()));
    const LocalDate end = localDate(static_cast<std::int32_t>(schedule.competition_end_at()));
    const std::string first = common::FormatMessageText(
        "%s:%d%s%d%s%d", {competitionMessage(kPeriodText), start.year, ".", start.month, ".", start.day});
    // The year has to be compared before the month. March 2024 to March 2025 has equal months and
    // would otherwise be shortened to a bare day.
    if (start.year != end.year) {
        return common::FormatMessageText("%s\uff5e%d%s%d%s%d", {first, end.year, ".", end.month, ".", end.day});
    }
    if (start.month != end.month) {
        return common::FormatMessageText("%s\uff5e%d%s%d", {first, end.month, ".", end.day});
    }
    return common::FormatMessageText("%s\uff5e%d", {first, end.day});
}

// This refers into the holder that the terminal's pages share, so what it yields changes with the
// response the holder has. Don't keep the reference across a new request.
const pb::GhostCompetitionTarget& CC110_5_1::target() const {
    return m_rShared.m_rHolders.m_ghostCompetitionTarget.response();
}

// Dropping the making-car mark makes onWaitImpl build the car anew on each entry. When either
// return key is present, the page is being re-entered from its own request, so the competition the
// player had paged to is kept.
void CC110_5_1::onInitImpl() {
    m_bPopupOpen = 0;
    if (m_rValueStore.exists(kKeyCompetitionMakingCar)) {
        m_rValueStore.takeInt(kKeyCompetitionMakingCar);
    }
    if (m_rValueStore.exists(kKeyTargetFromOpponent) || m_rValueStore.exists(kKeyRankingFromOpponent)) {
        return;
    }
    // Competition ids start at 1 and the index at 0, so latest 5 gives index 4 of 5. With latest 0
    // the index becomes -1 and the count 0: settingText then returns at once and setTabBtn gives
    // both paging buttons state 2.
    const int latest = getLatestGhostCompetitionId();
    m_niCompeIdx = latest - 1;
    m_niCompeNum = latest;
}

// Works in steps over repeated calls. The first call orders the car and sets the mark, later ones
// return false until the car display is ready, and the last one fills the layout and returns true.
bool CC110_5_1::onWaitImpl() {
    if (!m_rValueStore.exists(kKeyCompetitionMakingCar)) {
        makeTargetCar(target().ghost_car().car());
        m_rValueStore.setInt(kKeyCompetitionMakingCar, 1);
        return false;
    }
    if (!isCarDispReady()) {
        return false;
    }
    CTLayoutSelectEventInOut& champion = m_champion;
    if (m_rValueStore.exists(kKeyRankingFromOpponent)) {
        // Back from a registration: its popup closes.
        m_rValueStore.takeInt(kKeyRankingFromOpponent);
        // The popup is closed only if the layout still has it open. m_bPopupOpen must be cleared
        // before settingBtn, which derives the button states from it.
        if (champion.getInt("popup_win_inout") == kPopupOpen) {
            champion.setInt("popup_win_inout", kPopupClose);
            m_bPopupOpen = 0;
            settingBtn();
        } else {
            champion.setInt("popup_win_inout", kPopupStay);
        }
    } else if (m_rValueStore.exists(kKeyTargetFromOpponent)) {
        m_rValueStore.takeInt(kKeyTargetFromOpponent);
        // After paging, the picture is not registered with the layout again; null skips that step
        // and only frame and motion are set.
        showTargetPicture(nullptr);
    } else {
        showTargetPicture(&champion);
    }
    settingText(m_niCompeIdx);
    champion.setBtnStatesText(setTabBtn() + ",10:3");
    return true;
}

// The index is shown one-based: index 0 of 5 reads "1／5".
void CC110_5_1::setTabNumberText() {
    setPageText("text_tab01", std::to_string(m_niCompeIdx + 1) + "\uff0f" + std::to_string(m_niCompeNum));
}

// Only the competition's name and the tab number follow the index. The area, period and car texts
// come from the response in the holder, so they change once a new target has arrived and
// onWaitImpl calls this again.
void CC110_5_1::settingText(int index) {
    if (index == -1) {
        return;
    }
    const pb::GhostCar& ghost = target().ghost_car();
    const pb::Car car = ghost.car();
    if (GhostCompetitionTargetResourceInterface* resource = GhostCompetitionTargetMgr::GetResource();
        resource != nullptr) {
        // The resource is looked up by competition id, hence index + 1. Without an entry or a name
        // the tab keeps the text it had.
        if (const ConventionDispInfo* info = resource->GetConventionDispInfo(index + 1);
            info != nullptr && info->nameText != nullptr) {
            setPageText("text_tab00", info->nameText);
        }
    }
    setTabNumberText();
    setPageText("text_area_info00", competitionMessage(kAreaText));
    setPageText("text_area_info01", getMessageTextOfEntry(static_cast<std::uint16_t>(ghost.area())));
    setPageText("text_area_info02", makeCompePeriodText(target().competition_schedule()));
    setTargetCarTexts(car, {.name = "text_name00",
                            .region = "text_nr_info00",
                            .titles = {"text_shogo00", "text_shogo00_00", "text_shogo00_01"},
                            .status = "text_car_info00",
                            .shop = "text_save_shop00",
                            .date = "text_save_date00",
                            .team = "team_name00"});
    CTLayoutBasic& champion = m_champion;
    // The layout takes the class id as two separate digits: id 17 ends the string in "1:7", id 5
    // in "0:5".
    const int classId = Mode::GameInfo::GetClassName(static_cast<int>(car.level())).id;
    champion.setText("tab_info_states",
                     common::FormatMessageText(
                         "1:%d:%d:%d", {getAreaIconId(static_cast<int>(ghost.area())), classId / 10, classId % 10}));
    constexpr int kSmallLogo = 0;
    setCarLogoTexture(champion.getMovie(), "cmn_car_logo_s04.tga", car, kSmallLogo);
    setPageText("text_whole_1st_info00", "");
}

// State 2 marks the end of the range and wins over the popup; otherwise a button gets 1 while the
// popup is open and 0 while it is closed. At index 0 of 3 with the popup closed the result is
// "1:2,2:0".
std::string CC110_5_1::setTabBtn() const {
    const int open = m_bPopupOpen != 0 ? 1 : 0;
    const int prev = m_niCompeIdx <= 0 ? 2 : open;
    const int next = m_niCompeIdx >= m_niCompeNum - 1 ? 2 : open;
    return common::FormatMessageText("1:%d,2:%d", {prev, next});
}

// Swaps the page's buttons and the popup's answers between their states. Call it after each change
// of m_bPopupOpen, since it reads the flag and does not set it.
void CC110_5_1::settingBtn() {
    const char* rest = m_bPopupOpen != 0 ? ",3:1,50:4,51:4" : ",3:0,50:0,51:0";
    m_champion.setBtnStates(setTabBtn() + rest);
}

void CC110_5_1::changeCompetition() {
    settingText(m_niCompeIdx);
    m_champion.setBtnStates(setTabBtn());
    setTabNumberText();
    // The mark tells the next onInitImpl to keep the index and onWaitImpl to skip registering the
    // picture. Without it the page would jump back to the latest competition.
    if (!m_rValueStore.exists(kKeyTargetFromOpponent)) {
        m_rValueStore.setInt(kKeyTargetFromOpponent, 1);
    }
    requestGhostCompetitionTarget(m_rShared.m_rHolders.m_ghostCompetitionTarget, {m_niCompeIdx + 1, 0, 1});
    setTransEventIdx_no_boost(TERMINAL_EVENT_T111WaitKeep_f);
}

// On a mismatch nothing is sent and no transition is set, so the popup stays up and can still be
// answered.
void CC110_5_1::registerOpponent() {
    // Only the target of the competition shown is registered, never one that another page left in the holder.
    const int competitionId = m_niCompeIdx + 1;
    if (!isCompetitionId(competitionId) || static_cast<int>(target().competition_id()) != competitionId) {
        Sys::Printf(Sys::kLogErrorT, "CC110_5_1 no target of competition %d to register\n", competitionId);
        return;
    }
    m_rShared.m_rHolders.m_registerOpponentGhost.send(
        &pb::Rpc::register_opponent_ghost, [&](pb::RegisterOpponentGhostRequest& request) {
            makeRegisterOpponentGhostRequest(request, loadedCar().car_id(), target().special_ghost_id());
        });
    setTransEventIdx_no_boost(TERMINAL_EVENT_T112Wait_f);
}

void CC110_5_1::onPressImpl() {
    const int button = m_champion.takeSelectedId();
    CTLayoutSelectEventInOut& champion = m_champion;
    // While the popup is open only Yes and No act; another id has already been taken from the
    // layout and is dropped. Yes leaves the popup open, and onWaitImpl closes it when the page is
    // re-entered with kKeyRankingFromOpponent.
    if (m_bPopupOpen != 0) {
        if (button == kYes) {
            playTerminalSe(kToneDecide);
            registerOpponent();
        } else if (button == kNo) {
            playTerminalSe(kToneDecide);
            champion.setInt("popup_win_inout", kPopupClose);
            m_bPopupOpen = 0;
            settingBtn();
        }
        return;
    }
    switch (button) {
    case kPrevCompetition:
    case kNextCompetition:
        playTerminalSe(kTonePaging);
        if (m_niCompeNum < 1) {
            // No competition has been held: there is no target to ask for.
            return;
        }
        // The index is clamped to 0 and count - 1. Paging forward at index 2 of 3 stays at 2, and
        // the same target is requested again.
        m_niCompeIdx =
            button == kPrevCompetition ? std::max(m_niCompeIdx - 1, 0) : std::min(m_niCompeIdx + 1, m_niCompeNum - 1);
        changeCompetition();
        return;
    case kRegister:
        playTerminalSe(kToneDecide);
        champion.setInt("popup_win_inout", kPopupOpen);
        m_bPopupOpen = 1;
        settingBtn();
        return;
    default:
        return;
    }
}

// ---- kPageCompetitionOpponentWindow ---------------------------------------------------------------------------------

void CC110_5_3::onInitImpl() {
    // Counted once per entry of the page, whichever way it is left later.
    if (auto bookkeeping = Sys::BookKeep::Manager::GetInstance(); bookkeeping != nullptr) {
        bookkeeping->CountUp(Sys::BookKeep::kTTOpe, Sys::BookKeep::TTOpe::kHallOfFameGhostSent, false);
    }
    if (m_pHeader != nullptr) {
        m_pHeader->startCountDown();
    }
}

// The key is stored before the press is handed to pressAtCountdown, because onPressImpl tells a
// timeout from the player's own press by that key alone.
int CC110_5_3::onCtrlImpl(int reason) {
    if (reason != kReasonCountdown) {
        return kCtrlNothing;
    }
    Sys::Printf(Sys::kLogInfoT, "C110_5_3 onCtrlImpl タイムアウト\n");
    m_rValueStore.setInt(kKeyOpponentTimeUp, 1);
    return pressAtCountdown(reason, m_resultWindow, {1});
}

void CC110_5_3::onPressImpl() {
    playTerminalSe(kToneDecide);
    // The id is taken but not looked at: the exit depends only on the time-up key.
    m_resultWindow.takeSelectedId();
    if (!m_rValueStore.exists(kKeyOpponentTimeUp)) {
        setTransEventIdx_no_boost(kTableBack);
        return;
    }
    m_rValueStore.takeInt(kKeyOpponentTimeUp);
    // kKeyTimeoutFinish is left for the pages that follow only when the player is logged in; the
    // car choice is cleared in both cases.
    if (isLoggedIn() != 0) {
        m_rValueStore.setInt(kKeyTimeoutFinish, 1);
    }
    m_rSelectedCar.chosen = 0;
    setTransEventIdx_no_boost(kTableFinish);
}

}  // namespace tlayout
