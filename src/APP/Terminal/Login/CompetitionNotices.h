// What the ghost competition has to tell a player after the login: the notice of its phase, shown until the player has
// seen it for that stage, and after a won competition the prize notice. The notices mark what they showed, so that the
// visit's result tells the server. Main thread only.
#pragma once

#include <ctime>
#include <string>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// "２０１３．７．４": the local date of the qualifying's start, or "" without a competition manager.
std::string makeSchejuleStr(std::time_t qualifyingStart);

/// kPageCompetitionNotice of the notices module.
class CC051_10_0 final : public CPageBase {
public:
    /// What the window shows ("whole_1st_state00").
    enum WindowState : int { kBeforeQualifying = 0, kQualifying = 1, kFinal = 2, kFinished = 3, kPrize = 4 };

    CC051_10_0(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

    bool isSkipped() const { return m_niSkip != 0; }
    bool hasPrize() const { return m_niPrize != 0; }

private:
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(1);
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    void skip();

    int m_niSkip = 0;   ///< Nothing to show: the page ends at once.
    int m_niPrize = 0;  ///< The player won: the prize notice follows.
};

}  // namespace tlayout
