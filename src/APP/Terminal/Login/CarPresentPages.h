// The pages of the car present, by which a logged-in player passes his ready-tuned car right to a friend's IC card:
// the explanation, the confirmation, the guidance, the touch of the friend's card, the windows of the cards that cannot
// receive it, the registration of a blank card and the completion. The confirmation page owns a header, a window of
// eight screens and the common buttons; the pages from the guidance on borrow them and show them as their own, so that
// the window only changes its screen between them. Every card operation here is on the second card wrapper: the
// player's own card keeps his login. Main thread only.
#pragma once

#include <cstdint>

#include "APP/Terminal/Framework/CarPresentWindows.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {

/// kPageGrantLast: how many car rights the player has left. Both window buttons end the visit, as does the finish.
class CC141_4_3 final : public CPageBase {
public:
    using CPageBase::CPageBase;

    /// The rights that the player has left after this present: one less than the login counted, never below 0.
    static std::uint16_t rightsLeft(std::uint32_t countAtLogin);

private:
    CC141_4_3Win& m_window = widgetAt<CC141_4_3Win>(1);
    CTLayoutSelectEventInOut& m_bar = widgetAt<CTLayoutSelectEventInOut>(2);

    void onInitImpl() override;
    bool onWaitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;
};

}  // namespace tlayout
