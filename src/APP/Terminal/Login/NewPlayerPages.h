// A card that belongs to no player yet: the choice to register it as a new player, to stop, or (with a phone) to have
// the registration address sent; and the notice with one button that follows a registration. Main thread only.
#pragma once

#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// Asks the server for the touched card's access code (T058).
void sendAskAccessCode(CLocalShared& shared);

/// kPageNewPlayer of the login module.
class CC051_7_1 final : public CPageBase {
public:
    enum ButtonId : int { kNewPlayer = 1, kStop = 2, kRegistrationAddress = 3 };

    CC051_7_1(const PageClassRow& row, CLocalShared& shared) : CPageBase(row, shared) {}

private:
    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_choice = widgetAt<CTLayoutSelectEventInOut>(2);
};

/// A window with one button under a header, whose countdown presses the finish of the common buttons, hidden or not:
/// kPageNewPlayerCreated after a registration (also the car right's), which tells its movie whether the take-over has
/// closed, and kPageAccessCodeNotice, the access code module's notice for a plain IC card.
class COneButtonNotice final : public CPageBase {
public:
    enum Kind : int { kRegistered = 24, kPlainCard = 25 };

    COneButtonNotice(const PageClassRow& row, CLocalShared& shared, Kind kind)
        : CPageBase(row, shared), m_eKind(kind) {}

private:
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(0);
    CTLayoutSelectEventInOut& m_window = widgetAt<CTLayoutSelectEventInOut>(2);

    Kind m_eKind;
};

}  // namespace tlayout
