// kPageTeamMemberInfo: a member's view of his team's settings: its card, the sticker's style and whether it takes
// applicants, all to be looked at only. Only the common buttons leave it. Main thread only.
#pragma once

#include <array>

#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

class CC121_6_1 final : public CTeamPage {
public:
    using CTeamPage::CTeamPage;

    /// "team_states": the team takes applicants, is full with those waiting, or is full.
    enum TeamState : int { kRecruiting = 0, kFull = 1, kFullWithApplicants = 2 };

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    static constexpr std::size_t kHeader = 0;
    static constexpr std::size_t kStatus = 1;
    static constexpr std::size_t kBar = 2;

    std::uint32_t m_uiStickerFont = 0;
    bool m_bClosed = false;
    std::array<int, 5> m_fontValues{0, 1, 2, 3, 4};  ///< The status movie keeps a pointer to them.
    int m_niOpenState = 0;
    int m_niClosedState = 0;

    CTLayoutSelectEventInOut& m_status = widgetAt<CTLayoutSelectEventInOut>(kStatus);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(kBar);
};

}  // namespace tlayout
