/*
 * Runs one reader's requests as a state machine on the main thread. A public call stores a Request
 * and marks the channel busy; the next Update hands it to the library, and later ones poll for the
 * completion, which arrives on the library's thread. Every path ends in StateDone, where the
 * channel becomes free. An error stays set, and blocks new requests, until Reset clears it.
 */
#include "APP/Device/IcCard/IcCardChannel.h"

#include <algorithm>

#include "APP/Device/IcCard/IcCard.h"
#include "APP/System/Error/DebugCategory.h"
#include "APP/System/Log/Log.h"

namespace Sys::Device {
namespace {

using Error::IcCardError;

// How long a request that the library refuses is offered again, once a frame.
constexpr double kRequestSeconds = 1;
constexpr int kRequestTimedOut = -1;
constexpr int kLedAfterReset = 3;
constexpr int kErrorsPerUnit = 10;  ///< 701 is 711 for the first unit and 721 for the second.

/// They describe the card or the wait, not the reader.
constexpr int kHarmlessResults[] = {
    TRXRW_OK,
    1,
    2,
    TRXRW_CANCELLED,
    10,
    11,
    12,
    kRequestTimedOut,
    TRXRW_NO_CARD,
    TRXRW_READ_FAILED,
    TRXRW_UNSUPPORTED_CARD,
    TRXRW_UNREADABLE_CARD,
};

}  // namespace

// A new channel is already busy and in StateAttach, so the first Update attaches the reader
// without a call.
IcCardChannel::IcCardChannel(int id, std::string path, bool twoChannels)
    : m_niId(id), m_path(std::move(path)), m_bTwoChannels(twoChannels) {}

// Unlike Submit, this ignores the enable flag and a set error, as it is the way out of both.
// Without an attached reader it attaches instead, and the stored reset request is not sent.
bool IcCardChannel::Reset() {
    if (m_bBusy) {
        return false;
    }
    m_error.Clear();
    m_request = {"Reset", nullptr, {}, true, std::bind_front(trxrw_reset, m_niId)};
    Begin(m_bAttached ? &IcCardChannel::StateRequest : &IcCardChannel::StateAttach);
    return true;
}

bool IcCardChannel::WaitTouch(int seconds, int flags) {
    // The bound arguments come first, which leaves the completion as the one argument that
    // StateRequest supplies.
    return Submit({"WaitTouch", "waitTouch", {}, false, std::bind_front(trxrw_wait_touch, m_niId, seconds, flags)});
}

bool IcCardChannel::ReqLed(int pattern) {
    return Submit(MakeLedRequest(pattern));
}

bool IcCardChannel::ReqBeep(int pattern) {
    return Submit({"ReqBeep", nullptr, pattern, false, std::bind_front(trxrw_req_beep, m_niId, pattern)});
}

bool IcCardChannel::SendUrl(const std::string& address, const std::string& extra, const IcCardResponse* header,
                            int seconds, int argument) {
    // The call may be repeated in later frames, when the caller's card and strings may be gone, so
    // it keeps copies of them.
    const auto phone = header != nullptr ? std::optional(*header) : std::nullopt;
    const auto call = [=, id = m_niId](trxrw_completion completion) {
        return trxrw_send_url(id, seconds, argument, phone ? &*phone : nullptr, address, extra, std::move(completion));
    };
    return Submit({"SendUrl", "sendUrl", {}, false, call});
}

bool IcCardChannel::Cancel() {
    if (!m_bEnabled || !m_bBusy) {
        return false;
    }
    // A request that the library holds ends through its completion as usual. One that it has not
    // taken yet, or has finished but not had collected, is ended here, and StateDone runs in the
    // next Update.
    if (trxrw_is_busy(m_niId) == 1) {
        trxrw_cancel(m_niId);
    } else if (m_bAttached) {
        // An attach always runs to its end: a channel left without its reader would fail the next request.
        m_niResult = TRXRW_CANCELLED;
        m_machine.Next(&IcCardChannel::StateDone);
    }
    return true;
}

IcCardChannel::Request IcCardChannel::MakeLedRequest(int pattern) const {
    return {"ReqLed", nullptr, pattern, false, std::bind_front(trxrw_req_led, m_niId, pattern)};
}

bool IcCardChannel::Submit(Request request) {
    if (!m_bEnabled || m_bBusy || m_error.IsSet()) {
        return false;
    }
    m_request = std::move(request);
    Begin(&IcCardChannel::StateRequest);
    return true;
}

// Busy is set at once, so a caller may poll IsBusy straight after the request, although the state
// first runs in the next Update.
void IcCardChannel::Begin(Machine::State state) {
    m_bBusy = true;
    m_requestTimer.Restart();
    m_machine.Next(state);
}

trxrw_completion IcCardChannel::PrepareCompletion() {
    // Cleared before the library gets the completion, so that the end of an earlier request is not
    // taken for this one's.
    m_bDone = false;
    return [this](int result, const IcCardResponse* card) {
        m_niCompletedResult = result;
        // The card exists only during the call and has to be copied.
        m_completedCard = card != nullptr ? std::optional(*card) : std::nullopt;
        m_bDone = true;
    };
}

/// False while the request still runs.
bool IcCardChannel::CollectResult() {
    if (!m_bDone) {
        return false;
    }
    m_niResult = m_niCompletedResult;
    // A result without a card leaves the response alone: after a wait that times out, the card of
    // the last successful one is still there.
    if (m_completedCard) {
        m_response = *m_completedCard;
    }
    return true;
}

void IcCardChannel::MapResult() {
    // A harmless result sets no error and also wipes the code that an earlier, cleared error left
    // readable.
    if (std::ranges::count(kHarmlessResults, m_niResult) != 0) {
        m_error.ForgetCode();
    } else if (m_niResult == TRXRW_READER_LOST) {
        Raise(IcCardError::Disconnect);
    } else {
        m_error.Raise(Error::DebugError::General, m_bEnabled);
    }
}

void IcCardChannel::Raise(IcCardError error) {
    const int unitOffset = m_bTwoChannels ? kErrorsPerUnit * (m_niId + 1) : 0;
    m_error.Raise(static_cast<IcCardError>(static_cast<int>(error) + unitOffset), m_bEnabled);
}

// Raises the error before StateDone frees the channel in the same frame, so whoever sees it free
// also sees the error.
bool IcCardChannel::Fail(IcCardError error) {
    Raise(error);
    return m_machine.Go(&IcCardChannel::StateDone);
}

bool IcCardChannel::StateAttach() {
    const bool directLink = m_niId == IcCard::kVender;
    if (directLink) {
        Printf(kLogInfo, "[TRXRW]DirectLink(%d)\n", m_niId);
    }
    const int answer = trxrw_attach(m_niId, m_path, directLink ? TRXRW_DIRECT_LINK : 0, PrepareCompletion());
    // A refusal ends the attach at once, whereas StateRequest tries again.
    if (answer != TRXRW_TAKEN) {
        Printf(kLogError, "[TRXRW]failed call attach card device(id=%d:dev=%s:err=%d)\n", m_niId, m_path.c_str(),
               answer);
        return Fail(IcCardError::Disconnect);
    }
    Printf(kLogInfo, "[TRXRW]ID%d Attach request\n", m_niId);
    return m_machine.Go(&IcCardChannel::StateAttachWait);
}

bool IcCardChannel::StateAttachWait() {
    if (!CollectResult()) {
        return Machine::kStay;
    }
    if (m_niResult != TRXRW_OK) {
        Printf(kLogError, "[TRXRW]failed attach card device(id=%d:dev=%s:err=%d)\n", m_niId, m_path.c_str(),
               m_niResult);
        return Fail(IcCardError::Initialize);
    }
    Printf(kLogInfo, "[TRXRW]ID%d Attach finish\n", m_niId);
    // From here on a Reset sends a real reset instead of attaching.
    m_bAttached = true;
    return m_machine.Go(&IcCardChannel::StateDone);
}

// Offers the request once a frame until it is taken. The timer runs from Begin, so with a limit of
// one second a refusal at 0.5 s is tried again and one at 1.0 s becomes a Disconnect error.
bool IcCardChannel::StateRequest() {
    if (m_request.call(PrepareCompletion()) == TRXRW_TAKEN) {
        Printf(kLogInfo, "[TRXRW]ID%d %s request", m_niId, m_request.name);
        if (m_request.pattern) {
            Printf(kLogContinue, "(%d)", *m_request.pattern);
        }
        Printf(kLogContinue, "\n");
        return m_machine.Go(&IcCardChannel::StateWait);
    }
    if (!m_requestTimer.HasReached(kRequestSeconds)) {
        return Machine::kStay;
    }
    Printf(kLogError, "[TRXRW]ID%d %s request timeout\n", m_niId, m_request.name);
    m_niResult = kRequestTimedOut;
    return Fail(IcCardError::Disconnect);
}

bool IcCardChannel::StateWait() {
    if (!CollectResult()) {
        return Machine::kStay;
    }
    MapResult();
    // Requests with a card name log every result but TRXRW_OK here, even a harmless one such as no
    // card, which ends the request without an error.
    if (m_niResult != TRXRW_OK && m_request.cardName != nullptr) {
        Printf(kLogError, "[TRXRW]failed %s card (id=%d:dev=%s:err=%d)\n", m_request.cardName, m_niId, m_path.c_str(),
               m_niResult);
    } else if (m_error.IsSet()) {
        Printf(kLogInfo, "[TRXRW]ID%d %s failed(%d)\n", m_niId, m_request.name, m_niResult);
    } else {
        Printf(kLogInfo, "[TRXRW]ID%d %s finish\n", m_niId, m_request.name);
        if (m_request.isReset) {
            // The channel stays busy through this second request, so the result that the caller
            // reads after a reset is the LED's. The new request is not a reset, so the chain ends
            // with it.
            m_request = MakeLedRequest(kLedAfterReset);
            return m_machine.Go(&IcCardChannel::StateRequest);
        }
    }
    return m_machine.Go(&IcCardChannel::StateDone);
}

/// Where every request ends, well or in error.
bool IcCardChannel::StateDone() {
    // The machine rests here and repeats this every frame. Begin therefore has to change the state
    // along with the flag.
    m_bBusy = false;
    return Machine::kStay;
}

}  // namespace Sys::Device
