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

/// kPageTeamDissolve (the leader's, `leader`) and kPageTeamLeave (a member's): dissolve, or leave, the team?
class CTeamEndQuestion final : public CTeamPage {
public:
    CTeamEndQuestion(const PageClassRow& row, CLocalShared& shared, bool leader)
        : CTeamPage(row, shared), m_bLeader(leader) {}

    static constexpr int kYesButton = 1;
    static constexpr int kNoButton = 2;

private:
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);
    CTLayoutSelectEventInOut& m_question = widgetAt<CTLayoutSelectEventInOut>(kQuestion);

    void onInitImpl() override {
        setBackground(1);
        const pb::Team& team = loginTeam();
        setTeamDataTexts(m_rShared.m_pageTexts, team.name(), makeTeamDataDisp(team), kLeaderOnly);
    }

    bool onWaitImpl() override {
        m_question.setInt("flg_leader", m_bLeader ? 1 : 0);
        return true;
    }

    int onCtrlImpl(int reason) override { return pressAtCountdown(reason, m_bar); }

    void onPressImpl() override {
        const int id = takeWindowPress(m_question);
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

    static constexpr std::size_t kBar = 0;
    static constexpr std::size_t kQuestion = 2;

    const bool m_bLeader;
};

}  // namespace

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
    startCountdown();
    return true;
}

int CC121_7_2_1::onCtrlImpl(int reason) {
    return endWindowAtCountdown(reason);
}

void CC121_7_2_1::onPressImpl() {
    const int id = takeWindowPress(m_window);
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

namespace {

/// kPageTeamDissolveSend, kPageTeamLeaveConfirm (the last confirmations, which send DissolveTeam and LeaveTeam) and
/// kPageTeamDissolved, kPageTeamLeft (the results), each with the team's sticker.
class CTeamEndWindow final : public CTeamPage {
public:
    enum Kind : int { kDissolveConfirmation, kLeaveConfirmation, kDissolved, kLeft };

    CTeamEndWindow(const PageClassRow& row, CLocalShared& shared, Kind kind) : CTeamPage(row, shared), m_kind(kind) {}

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);

    void onInitImpl() override {
        setBackground(1);
        if (m_kind == kLeft) {
            setPageText("but_text00", teamMessage(kOkText));
        }
        m_iStickerFont = playerStickerFont();
    }

    bool onWaitImpl() override {
        m_stickerFontValues[0] = m_iStickerFont;
        m_window.getMovie().SetUserValueTable(m_stickerFontValues);
        setPageText("text_sticker00_00", loginTeam().name());
        startCountdown();
        return true;
    }

    int onCtrlImpl(int reason) override { return endWindowAtCountdown(reason); }

    void onPressImpl() override {
        const int id = takeWindowPress(m_window);
        if (m_kind == kDissolved || m_kind == kLeft) {
            if (id == kOkButton) {
                setTransEventIdx_no_boost(kTableFinish);
            }
            return;
        }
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

    static constexpr std::size_t kWindow = 0;

    const Kind m_kind;
    int m_iStickerFont = 0;
    std::array<int, 1> m_stickerFontValues{};  ///< The window movie keeps a pointer to it.
};

// ---- The factory
// -----------------------------------------------------------------------------------------------------

constexpr PageMaker kEndingPages[] = {
    {"CC121_7_1", &MakePage<CTeamEndQuestion, true>},
    {"CC121_7_2_1", &MakePage<CC121_7_2_1>},
    {"CC121_7_2_2", &MakePage<CTeamEndWindow, CTeamEndWindow::kDissolveConfirmation>},
    {"CC121_7_3", &MakePage<CTeamEndWindow, CTeamEndWindow::kDissolved>},
    {"CC121_8_1", &MakePage<CTeamEndQuestion, false>},
    {"CC121_8_2", &MakePage<CTeamEndWindow, CTeamEndWindow::kLeaveConfirmation>},
    {"CC121_8_3", &MakePage<CTeamEndWindow, CTeamEndWindow::kLeft>},
};

}  // namespace

std::span<const PageMaker> TeamEndingPageMakers() {
    return kEndingPages;
}

}  // namespace tlayout
