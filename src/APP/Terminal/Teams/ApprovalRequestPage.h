// The window over an applicant list that counts the decisions made and asks whether to send them. Yes sends
// ApproveTeamApplicants and waits for its answer; no goes back to the list with every decision kept. The leader's
// window (kPageTeamApproveConfirm) also sends his rejections; the members' twin after the login takes its own settings.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Teams/TeamPages.h"

namespace tlayout {

/// What tells one approval window from its twin.
struct ApprovalRequestSettings {
    struct MessageText {
        const char* key = nullptr;  ///< Null ends the list.
        int message = 0;
    };
    struct CountText {
        const char* key = nullptr;  ///< Null ends the list.
        std::int32_t decision = DECISION_HOLD;
    };
    std::array<MessageText, 3> texts{{{"text_mes00", 58033}, {"text_mes01", 58034}, {"text_mes02", 58035}}};
    std::array<CountText, 3> counts{{{"text_num_member00", DECISION_APPROVE},
                                     {"text_num_member01", DECISION_REJECT},
                                     {"text_num_member02", DECISION_HOLD}}};
    bool sendRejections = true;
    /// The first team word written after sending: the communication page chooses the result page by it.
    std::uint32_t resultRoute = 0;
};

class CApprovalRequestPage : public CTeamPage {
public:
    CApprovalRequestPage(const PageClassRow& row, CLocalShared& shared, const ApprovalRequestSettings& settings)
        : CTeamPage(row, shared), m_settings(settings) {}

    static constexpr int kYesButton = 1;
    static constexpr int kNoButton = 2;

protected:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    static constexpr std::size_t kWindow = 0;

    const ApprovalRequestSettings m_settings;

    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(kWindow);
};

/// kPageTeamApproveConfirm: the leader's window.
class CC121_5_2_2 final : public CApprovalRequestPage {
public:
    CC121_5_2_2(const PageClassRow& row, CLocalShared& shared)
        : CApprovalRequestPage(row, shared, ApprovalRequestSettings{}) {}
};

}  // namespace tlayout
