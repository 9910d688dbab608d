#include "APP/Terminal/Teams/TeamEndingPages.h"

#include <algorithm>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Teams/TeamDataCard.h"
#include "common/Text.h"

namespace tlayout {
namespace {

constexpr int kOkText = 18026;
constexpr int kDaysText = 80637;    ///< The first line; "%d" days outside the English locale.
constexpr int kDaysTextEn = 80638;  ///< The second line; "%d" days in the English locale.
constexpr int kWarningText = 58036;
constexpr int kWaitingDays = 30;
constexpr int kLeaderOnly = 0;
constexpr int kYesButton = 1;
constexpr int kNoButton = 2;
constexpr int kOkButton = 1;

void SendDissolve(CLocalShared& shared, std::uint32_t userId) {
    shared.m_rHolders.m_dissolveTeam.send(
        &pb::Rpc::dissolve_team, [&](pb::DissolveTeamRequest& request) { makeDissolveTeamRequest(request, userId); });
}

void SendLeave(CLocalShared& shared, std::uint32_t userId) {
    shared.m_rHolders.m_leaveTeam.send(&pb::Rpc::leave_team,
                                       [&](pb::LeaveTeamRequest& request) { makeLeaveTeamRequest(request, userId); });
}

}  // namespace

// ---- kPageTeamDissolve and kPageTeamLeave
// ---------------------------------------------------------------------------------------------------

void CTeamEndQuestion::onInitImpl() {
    setBackground(1);
    const pb::Team& team = loginTeam();
    setTeamDataTexts(m_rShared.m_pageTexts, team.name(), makeTeamDataDisp(team), kLeaderOnly);
}

bool CTeamEndQuestion::onWaitImpl() {
    m_question.setInt("flg_leader", m_bLeader ? 1 : 0);
    return true;
}

int CTeamEndQuestion::onCtrlImpl(int reason) {
    return pressAtCountdown(reason, m_bar);
}

void CTeamEndQuestion::onPressImpl() {
    const int id = m_question.takeSelectedId();
    playTerminalSe(kToneDecide);
    if (id == kYesButton) {
        if (!m_bLeader) {
            setTransEventIdx_no_boost(kTableOpenWindow);
            return;
        }
        // The 30 days count from the team's own founding time.
        const std::time_t founded = loginTeam().created_at();
        setTransEventIdx_no_boost(Mode::GameInfo::GetInstance().Is30daysOver(founded) ? kTableOpenSecondWindow
                                                                                      : kTableOpenWindow);
    } else if (id == kNoButton) {
        setTransEventIdx_no_boost(m_bLeader ? kTableBack : kTableCancel);
    }
}

// ---- kPageTeamDissolveConfirm
// -----------------------------------------------------------------------------------------------------------

int CC121_7_2_1::daysLeft() const {
    const std::time_t founded = m_rShared.m_rHolders.m_loadTeamInformation.response().team_created_at();
    // A founding that the clock has not reached yet counts as today's, not as more than 30 days to wait.
    return std::min(Mode::GameInfo::GetInstance().GetDays(founded), kWaitingDays);
}

void CC121_7_2_1::onInitImpl() {
    setBackground(1);
}

bool CC121_7_2_1::onWaitImpl() {
    const int days = daysLeft();
    // The language decides in which line the number stands: its texts put the conversion in one of them. Both are
    // filled, so that a text database of another language never shows a bare conversion.
    setPageText("text_mes00", common::FormatMessageText(teamMessage(kDaysText), {days}));
    setPageText("text_mes01", common::FormatMessageText(teamMessage(kDaysTextEn), {days}));
    setPageText("text_mes02", teamMessage(kWarningText));
    if (m_pHeader != nullptr) {
        m_pHeader->startCountDown();
    }
    return true;
}

int CC121_7_2_1::onCtrlImpl(int reason) {
    return endWindowAtCountdown(reason);
}

void CC121_7_2_1::onPressImpl() {
    const int id = m_window.takeSelectedId();
    playTerminalSe(kToneDecide);
    if (id == kNoButton) {
        setTransEventIdx_no_boost(kTableReturn);
        return;
    }
    if (id != kYesButton) {
        return;
    }
    // The founding day reads the answer's own founding time; on it the last confirmation is skipped.
    const std::time_t founded = m_rShared.m_rHolders.m_loadTeamInformation.response().team_created_at();
    if (Mode::GameInfo::GetInstance().Is24HourOver(founded)) {
        setTransEventIdx_no_boost(TERMINAL_EVENT_Ok);
        m_uiFlg = LSO_NotRelease;
        return;
    }
    SendDissolve(m_rShared, player().user_id());
    setTransEventIdx_no_boost(TERMINAL_EVENT_T126Wait_f);
}

// ---- kPageTeamDissolveSend, kPageTeamDissolved, kPageTeamLeaveConfirm and kPageTeamLeft
// ----------------------------------------------------------------------------------------

void CTeamEndWindow::onInitImpl() {
    setBackground(1);
    if (m_kind == kLeft) {
        setPageText("but_text00", teamMessage(kOkText));
    }
    m_iStickerFont = playerStickerFont();
}

bool CTeamEndWindow::onWaitImpl() {
    m_stickerFontValues[0] = m_iStickerFont;
    m_window.getMovie().SetUserValueTable(m_stickerFontValues);
    setPageText("text_sticker00_00", loginTeam().name());
    if (m_pHeader != nullptr) {
        m_pHeader->startCountDown();
    }
    return true;
}

int CTeamEndWindow::onCtrlImpl(int reason) {
    return endWindowAtCountdown(reason);
}

void CTeamEndWindow::onPressImpl() {
    const bool result = m_kind == kDissolved || m_kind == kLeft;
    if (result) {
        playTerminalSe(kToneDecide);
        if (m_window.takeSelectedId() == kOkButton) {
            setTransEventIdx_no_boost(kTableFinish);
        }
        return;
    }
    const int id = m_window.takeSelectedId();
    playTerminalSe(kToneDecide);
    if (id == kNoButton) {
        setTransEventIdx_no_boost(kTableReturn);
    } else if (id == kYesButton && m_kind == kDissolveConfirmation) {
        SendDissolve(m_rShared, player().user_id());
        setTransEventIdx_no_boost(TERMINAL_EVENT_T126Wait_f);
    } else if (id == kYesButton) {
        SendLeave(m_rShared, player().user_id());
        setTransEventIdx_no_boost(TERMINAL_EVENT_T125Wait_f);
    }
}

}  // namespace tlayout
