/*
 * Takes a request to the IC card reader through its steps, at most one per frame: ctrl chooses the
 * work for m_eStep and advance polls the reader. An answered request goes kWaiting, kAnswered,
 * kWaitLed, kEnd; a press goes through cancel to kCancelling or straight to kEnd. A failing isBusy
 * or doCancel ends in Freeze.
 */
#include "APP/Terminal/Login/ReaderSteps.h"

#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/IcCardWrapper.h"
#include "APP/Terminal/Framework/PageBase.h"

namespace tlayout {
namespace {

void Freeze(CPageBase& page, const char* line, int answer) {
    Sys::Printf(Sys::kLogErrorT, line, answer);
    page.freeze();
}

}  // namespace

int CReaderSteps::ctrl(CPageBase& page, int reason, CTLayoutSelectEventInOut& buttons,
                       const std::function<bool()>& answered, const std::function<void()>& end) {
    switch (m_eStep) {
    case kWaiting:
        if (reason == kReasonCountdown) {
            return page.pressAtCountdown(reason, buttons);
        }
        advance(page, answered);
        break;
    case kAnswered:
        resetLed();
        break;
    case kEnd:
        end();
        break;
    default:
        advance(page, answered);
        break;
    }
    return kCtrlNothing;
}

void CReaderSteps::advance(CPageBase& page, const std::function<bool()>& answered) {
    bool busy = false;
    switch (m_eStep) {
    case kWaiting:
        if (const int status = m_rCard.isBusy(busy); status != kIcOk) {
            Freeze(page, m_lines.waiting, status);
        } else if (!busy) {
            // Input stops before the answer is read, so a press can no longer turn an answered
            // request into a cancel.
            page.stopInput();
            if (answered()) {
                m_eStep = kAnswered;
            }
        }
        break;
    case kWaitLed:
        if (const int status = m_rCard.isBusy(busy); status != kIcOk) {
            Freeze(page, m_lines.waitingLed, status);
        } else if (!busy) {
            m_eStep = kEnd;
        }
        break;
    case kCancelling:
        switch (const int answer = m_rCard.doCancel(); answer) {
        case kCancelDeviceError:
            Freeze(page, m_lines.cancelling, answer);
            break;
        case kCancelDone:
            m_eStep = kEnd;
            break;
        // The cancel is still under way: the step stays, and the next frame asks doCancel again.
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void CReaderSteps::resetLed() {
    m_rCard.resetLed();
    m_eStep = kWaitLed;
}

bool CReaderSteps::cancel(CPageBase& page) {
    bool busy = false;
    if (const int status = m_rCard.isBusy(busy); status != kIcOk) {
        Freeze(page, m_lines.pressBusy, status);
        return false;
    }
    if (busy) {
        if (const int answer = m_rCard.doCancel(); answer == kCancelDeviceError) {
            Freeze(page, m_lines.pressCancel, answer);
            m_eStep = kCancelling;
            return false;
        }
        // Even kCancelDone leads here; advance asks once more before it moves on to kEnd.
        m_eStep = kCancelling;
    } else {
        // An idle reader has nothing to cancel; `answered` and the LED reset are skipped.
        m_eStep = kEnd;
    }
    return true;
}

}  // namespace tlayout
