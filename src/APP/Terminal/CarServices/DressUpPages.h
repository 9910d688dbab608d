// The pages of the dress-up: the selector with the parts editor on a turning preview of the player's car, and the
// information window that shows the car once it is saved, or unchanged. Main thread only.
#pragma once

#include "APP/Terminal/Framework/DressUpTab.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// kPageDressUp: the selector. OK saves a changed car with one UpdateCar; back and finish put the car back as it was.
class CC091_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The "page" value with which the communication page shows the information window.
    static constexpr int kDressUpPage = 911;
    static constexpr int kBackground = 2;

private:
    /// Where the selector's tab stands in the page's row.
    static constexpr int kTabPlace = 2;

    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPreCtrl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
    void onReleaseImpl() override;
    void onEvent5Impl() override { onReleaseImpl(); }
    int onPrev() override;
    int onFinish() override;

    CC091_1Tab& m_tab = widgetAt<CC091_1Tab>(kTabPlace);
};

/// kPageDressUpDone: the car, saved or not, turning for five seconds.
class CC091_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    void onPreCtrl() override;
    int onCtrlImpl(int reason) override;
    void onTermImpl() override {}

    CTLayoutBasic& m_window = widgetAt(0);
};

}  // namespace tlayout
