// The end of a player's place in his team: the leader dissolves it (kPageTeamDissolve to kPageTeamDissolved: the
// question, the warning to a team younger than 30 days, the last confirmation, the result), a member leaves it (103 to
// 105: the question, the confirmation, the result). The windows open over the question, which stays drawn under them.
// Only no goes back to the team's menu; every other way ends the visit. Main thread only.
#pragma once

#include <array>

#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// kPageTeamDissolve (the leader's, `leader`) and kPageTeamLeave (a member's): dissolve, or leave, the team?
class CTeamEndQuestion final : public CTeamPage {
public:
    CTeamEndQuestion(const PageClassRow& row, CLocalShared& shared, bool leader)
        : CTeamPage(row, shared), m_bLeader(leader) {}

    static constexpr int kYesButton = 1;
    static constexpr int kNoButton = 2;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    static constexpr std::size_t kBar = 0;
    static constexpr std::size_t kQuestion = 2;

    const bool m_bLeader;

    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);
    CTLayoutSelectEventInOut& m_question = widgetAt<CTLayoutSelectEventInOut>(kQuestion);
};

/// kPageTeamDissolveConfirm: the team is younger than 30 days; on its founding day yes dissolves it at once.
class CC121_7_2_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    /// The days that the team still lacks of 30, as the warning shows them.
    int daysLeft() const;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    static constexpr std::size_t kWindow = 0;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);
};

/// kPageTeamDissolveSend, kPageTeamLeaveConfirm (the last confirmations, which send DissolveTeam and LeaveTeam) and
/// kPageTeamDissolved, kPageTeamLeft (the results), each with the team's sticker.
class CTeamEndWindow final : public CTeamPage {
public:
    enum Kind : int { kDissolveConfirmation, kLeaveConfirmation, kDissolved, kLeft };

    CTeamEndWindow(const PageClassRow& row, CLocalShared& shared, Kind kind) : CTeamPage(row, shared), m_kind(kind) {}

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    static constexpr std::size_t kWindow = 0;

    const Kind m_kind;
    int m_iStickerFont = 0;
    std::array<int, 1> m_stickerFontValues{};  ///< The window movie keeps a pointer to it.

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);
};

}  // namespace tlayout
