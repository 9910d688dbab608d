// The end of a player's place in his team: the leader dissolves it (kPageTeamDissolve to kPageTeamDissolved: the
// question, the warning to a team younger than 30 days, the last confirmation, the result), a member leaves it (103 to
// 105: the question, the confirmation, the result). The windows open over the question, which stays drawn under them.
// Only no goes back to the team's menu; every other way ends the visit. Main thread only.
#pragma once

#include <array>

#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// kPageTeamDissolveConfirm: the team is younger than 30 days; on its founding day yes dissolves it at once.
class CC121_7_2_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    /// The days that the team still lacks of 30, as the warning shows them.
    int daysLeft() const;

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    static constexpr std::size_t kWindow = 0;
};

}  // namespace tlayout
