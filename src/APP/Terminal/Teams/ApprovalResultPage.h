// kPageTeamApproved: the leader's decisions on the applicants are saved; the window shows the team with its new counts
// of members, cars and applicants. In team management OK ends the visit; after the login's team notices it closes them
// and goes on to the top menu, or to the notice of the day that teams close. Main thread only.
#pragma once

#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

class CC121_5_3 : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

protected:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    const pb::ApproveTeamApplicantsResponse& approval() const;

    static constexpr std::size_t kHeader = 0;
    static constexpr std::size_t kWindow = 1;
    static constexpr std::size_t kBar = 2;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);
};

}  // namespace tlayout
