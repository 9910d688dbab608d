// The pages of the end of every visit: a magnetic card left in the unit is ejected and waited for, a logged-in
// player's terminal result is saved, a failure is told, and the closing message ends the UI. The eject and wait pages
// also serve the take-over of a previous title's car. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// kPageResultSave: saves the terminal result and waits for it.
class CC021_3_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    void setTransEventIdxAtRPCT021();

private:
    CTLayoutInOut& m_window = widgetAt<CTLayoutInOut>(0);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
};

/// Puts back the background of the page before.
void restorePreviousBackground(CLocalShared& shared, int background);

}  // namespace tlayout
