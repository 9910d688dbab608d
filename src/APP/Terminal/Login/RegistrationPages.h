// The registration address for a phone: the question whether to send it, the page that pushes it through the IC card
// reader to the phone held there, and the page after a push. Main thread only.
#pragma once

#include <string>

#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Login/ReaderSteps.h"

namespace tlayout {

/// kPageAddressSend of the registration address module: pushes the address and waits for the reader. Its back and
/// finish cancel the push; a reader that fails freezes the page.
class CC051_9_1 final : public CPageBase {
public:
    enum SendResult : int { kDone = 0, kRefused400 = 1, kOther = 2, kRefused401 = 3, kBack = 4, kFinish = 5 };
    /// The number of the registration page's id in the address.
    static constexpr std::uint16_t kRegistrationId = 6;

    CC051_9_1(const PageClassRow& row, CLocalShared& shared);

    /// The first of the login's, the registration's and the asked access code; empty for none.
    std::string getAccessCode() const;
    CReaderSteps::Step getSendState() const { return m_steps.get(); }

private:
    CTLayoutSelectEventInOut& m_buttons = widgetAt<CTLayoutSelectEventInOut>(0);

    void onInitImpl() override;
    int onCtrlImpl(int reason) override;
    void onPressImpl() override;

    void startSend();
    /// False when the page froze.
    bool doAfterTouched();
    void endWithResult();

    CReaderSteps m_steps;
    int m_niResult = kOther;
};

}  // namespace tlayout
