// The pages of the end of every visit: a magnetic card left in the unit is ejected and waited for, a logged-in
// player's terminal result is saved, a failure is told, and the closing message ends the UI. The eject and wait pages
// also serve the take-over of a previous title's car. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// kPageCardEject: ejects the card; ends with 44 once the unit has.
class CC021_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;

    bool m_bEjectSent = false;
    bool m_bStarted = false;
};

/// kPageCardTakeOut: waits until the card has been taken out, ejecting it again now and then, and sends the player on.
class CC021_2 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The frames after the last served eject at which it is ejected again, during the first kReEjectFrames.
    static constexpr std::uint16_t kReEjectPeriod = 600;
    static constexpr std::uint16_t kReEjectFrames = 10800;

    /// Chooses the event once the card is out.
    void setDistributeTranEventIdx();

private:
    enum CardState : int { kUpdateStatus = 0, kWaitStatus = 1, kJudgeOut = 2, kWaitEject = 3 };

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;

    CHeader& m_ownHeader = widgetAt<CHeader>(0);
    int m_niCardState = kUpdateStatus;
    bool m_bEjectRequested = false;
    std::uint16_t m_usReEjectCount = 0;
    std::uint16_t m_usTotalCount = 0;
    bool m_bTimeout = false;
};

/// kPageResultSave: saves the terminal result and waits for it.
class CC021_3_1 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    void setTransEventIdxAtRPCT021();

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;

    CTLayoutInOut& m_window = widgetAt<CTLayoutInOut>(0);
};

/// kPageExitConfirm and kPageFailureNotice: a one-button window that presses itself when its time is up.
/// kPageFailureNotice tells a failure and then sends a card still in the unit to its eject.
class CC021_3_x final : public CPageBase {
public:
    CC021_3_x(const PageClassRow& row, CLocalShared& shared, bool failureNotice)
        : CPageBase(row, shared), m_bFailureNotice(failureNotice) {}

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    bool m_bFailureNotice;
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(0);
};

/// kPageClosing: the closing message; counts the visit's operations, fades the music out and ends with 44.
class CC021_7 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    void checkUpdateUserLockResult();

private:
    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;

    bool m_bPhase = true;
};

/// Puts back the background of the page before.
void restorePreviousBackground(CLocalShared& shared, int background);

}  // namespace tlayout
