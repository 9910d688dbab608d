// The reader's half of a page that waits on the IC card reader for a card or a phone: the page starts its request;
// the steps wait until the reader is idle, let the page read the answer, put the reader's LED back and wait for that;
// a press of the page's buttons cancels a request that still runs. A failing reader freezes the page, which then
// stays until the terminal is ended from outside. Main thread only.
#pragma once

#include <functional>

namespace tlayout {

class CICCard;
class CPageBase;
class CTLayoutSelectEventInOut;

class CReaderSteps {
public:
    enum Step : int { kStart = 0, kWaiting = 1, kAnswered = 2, kWaitLed = 3, kEnd = 4, kCancelling = 6 };

    /// The page's own lines for each failure; each has one %d for the reader's answer.
    struct Lines {
        const char* waiting;      ///< While the request runs.
        const char* waitingLed;   ///< While the LED is put back.
        const char* cancelling;   ///< A step of the cancel.
        const char* pressBusy;    ///< A press could not learn whether the request runs.
        const char* pressCancel;  ///< Nor start its cancel.
    };

    CReaderSteps(CICCard& card, Lines lines) : m_rCard(card), m_lines(lines) {}

    Step get() const { return m_eStep; }
    void set(Step step) { m_eStep = step; }

    /// The page's frame after kStart, which is its own: in kWaiting a header countdown that is over has `buttons`
    /// press the finish, else the reader is waited for and `answered` reads it; kAnswered puts the LED back; kEnd runs
    /// `end`. Answers the page's onCtrlImpl.
    int ctrl(CPageBase& page, int reason, CTLayoutSelectEventInOut& buttons, const std::function<bool()>& answered,
             const std::function<void()>& end);
    /// One frame of kWaiting, kWaitLed or kCancelling. Once the reader is idle after kWaiting, the page's input stops
    /// and `answered` reads the answer; it answers false when it froze the page, and the steps then stay.
    void advance(CPageBase& page, const std::function<bool()>& answered);
    /// kAnswered: asks for the LED's rest, then waits for it.
    void resetLed();
    /// A press: cancels the request if it runs. False when the page froze.
    bool cancel(CPageBase& page);

private:
    CICCard& m_rCard;
    Lines m_lines;
    Step m_eStep = kStart;
};

}  // namespace tlayout
