// The pages of a login: the card touch, the notice that the terminal cannot be used, the window that waits for the
// player's data and team, and the notices of a refused login. The second-card lookup uses the window and the notices
// too. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

struct ResResult;

/// kPageLogin: shows itself for at least a second, then reads the login's answers and sends what follows them.
class CC051_3 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The models whose logos the player's cars may show.
    static constexpr int kLogoModels = 184;

    void setTransEventIdxAtRPCT051();
    void setTransEventIdxAtRPCT141();
    /// False when it ended the page.
    bool setTransEventIdxAtRPCT052();
    void setTransEventIdxAtRPCT127();
    void setTransEventIdxAtRPCT142();

private:
    CNoticePH& m_notice = widgetAt<CNoticePH>(0);

    enum Step : int {
        kShow = 0,
        kPoll = 1,
        kSendGrant = 2,
        kWaitGrant = 3,
        kUnlock = 4,
        kCarList = 5,
        kWaitLogos = 6,
        kDone = 7,
        kSendTeam = 8,
        kWaitTeam = 9,
        kAskGrant = 10,  ///< The grant's answer was lost: the friend's card is looked up to see what the server did.
        kWaitAskGrant = 11,
    };

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void poll();
    /// A lookup's answer that names neither the card nor its user: the error exit, logged unless the request or the
    /// server failed.
    void endWithError(const char* rule, const ResResult& result);
    void retryMark();
    /// The lookup after a lost grant: the friend's user holds the right now only if the grant was applied.
    void finishAskGrant();

    int m_niStep = kPoll;
};

}  // namespace tlayout
