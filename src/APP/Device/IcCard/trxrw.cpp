/*
 * Serves two reader slots from one background thread. A call locks the library, puts a request
 * into its slot and answers whether it was taken; the thread then sends the request's frame,
 * repeats it while no answer comes, and reports the end through the completion. trxrw_init has to
 * come first, and a slot takes other requests only once its attach has succeeded. Completions run
 * on the thread with the mutex held, so they must be short and must not call back into the
 * library, which would deadlock.
 */
#include "APP/Device/IcCard/trxrw.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "APP/Device/Serial/UnitLink.h"
#include "APP/Device/Wire/IcReaderWire.h"

using namespace std::chrono_literals;
using namespace Sys::Device;
using IcReaderWire::Outcome;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSlotCount = 2;
constexpr int kMaxLedPattern = 12;
constexpr int kMaxBeepPattern = 5;
constexpr std::size_t kMaxAddress = 184;
constexpr std::size_t kMaxExtra = 32;
constexpr int kEndlessSeconds = 2147484;  ///< As milliseconds it no longer fits 31 bits.

constexpr SerialParam kLine = {.baud = Baud::k38400};
constexpr auto kReplyTimeout = 500ms;
constexpr int kTries = 4;
constexpr auto kPollPause = 10ms;
constexpr auto kWorkerPause = 2ms;

struct Request {
    IcReaderWire::Code code;
    common::Bytes payload;
    trxrw_completion completion;
    // The largest time point means no limit.
    Clock::time_point cardDeadline = Clock::time_point::max();
    Clock::duration pause{};  ///< After an answer without a card.

    // Just these two are polled again after an answer without a card, and just these can be
    // cancelled.
    bool WaitsForCard() const { return code == IcReaderWire::kPoll || code == IcReaderWire::kPushUrl; }
};

// One reader's link and its single request. Every method needs the library's mutex; Start needs a
// link, and Step a running request.
class Slot {
public:
    bool IsBusy() const { return m_request.has_value(); }
    bool IsAttached() const { return m_bAttached; }

    bool Open(const std::string& path) {
        // An open port proves nothing about the reader. The flag returns with its first good
        // answer.
        m_bAttached = false;
        return m_link.emplace(kLine, path).Open();
    }

    void Close() {
        // The request goes without its completion being called, so the owner of the completion may
        // be destroyed once this is done.
        m_request.reset();
        m_link.reset();
        m_bAttached = false;
    }

    void Start(Request request) {
        if (request.code == IcReaderWire::kReset) {
            m_link->Open();
        }
        m_request = std::move(request);
        // Cancel may also have been called while the slot was idle, and that must not end the new
        // request.
        m_bCancelled = false;
        Renew(Clock::now());
    }

    void Cancel() { m_bCancelled = true; }

    // One round of the thread: a cancel first, then the answers, then the clock. An answer that
    // has already arrived thus counts even when its time-out has passed.
    void Step() {
        if (m_bCancelled && m_request->WaitsForCard()) {
            return Complete(TRXRW_CANCELLED);
        }
        while (const std::optional<UnitFrame> reply = m_link->Receive()) {
            // Frames that do not match the current request are skipped. Repeats send the same
            // frame, so a late answer to an earlier try still matches.
            if (reply->code == m_frame.code && reply->sequence == m_frame.sequence) {
                // Has to leave the loop, since the request may now be gone or the frame replaced.
                return Interpret(common::ByteReader(reply->payload));
            }
        }
        if (Clock::now() < m_sendTime) {
            return;
        }
        // Four sends, 500 ms apart, go unanswered before the reader counts as lost, about 2 s
        // after the first.
        if (++m_niTries > kTries) {
            return Complete(TRXRW_READER_LOST);
        }
        m_link->Send(m_frame);
        m_sendTime = Clock::now() + kReplyTimeout;
    }

private:
    // Starts a round with a new frame and a full set of tries, both for a new request and for each
    // further poll.
    void Renew(Clock::time_point sendTime) {
        m_frame = m_link->MakeRequest(m_request->code, m_request->payload);
        m_sendTime = sendTime;
        m_niTries = 0;
    }

    void Interpret(common::ByteReader reply) {
        const auto outcome = reply.Read<Outcome>();
        if (!reply.IsOk()) {
            return Complete(TRXRW_READER_FAULT);
        }
        switch (outcome) {
        case Outcome::Ok:
            return Succeed(reply);
        case Outcome::NoCard:
            // The deadline is looked at only when the reader answers that there is no card, so a
            // silent reader ends the wait through the tries instead, even one without a time
            // limit.
            if (m_request->WaitsForCard() && Clock::now() < m_request->cardDeadline) {
                return Renew(Clock::now() + m_request->pause);
            }
            return Complete(TRXRW_NO_CARD);
        case Outcome::UnsupportedCard:
            return Complete(TRXRW_UNSUPPORTED_CARD);
        case Outcome::ReadFailed:
            return Complete(TRXRW_READ_FAILED);
        case Outcome::UnreadableCard:
            return Complete(TRXRW_UNREADABLE_CARD);
        default:
            return Complete(TRXRW_READER_FAULT);
        }
    }

    void Succeed(common::ByteReader& reply) {
        m_bAttached = true;
        // Only a poll's answer carries a card.
        if (m_request->code != IcReaderWire::kPoll) {
            return Complete(TRXRW_OK);
        }
        const IcCardResponse card = IcReaderWire::ReadCard(reply);
        if (!reply.IsOk()) {
            return Complete(TRXRW_UNREADABLE_CARD);
        }
        Complete(TRXRW_OK, &card);
    }

    void Complete(int result, const IcCardResponse* card = nullptr) {
        // The completion lives in the request, so it is called before the request is dropped. The
        // mutex hides the moment between.
        m_request->completion(result, card);
        m_request.reset();
    }

    std::optional<UnitLink> m_link;
    bool m_bAttached = false;
    std::optional<Request> m_request;
    bool m_bCancelled = false;
    UnitFrame m_frame;
    Clock::time_point m_sendTime;
    int m_niTries = 0;
};

/// Lives, with its thread, until the process ends. The thread never waits for a port while it holds the mutex.
struct Library {
    std::mutex mutex;
    std::condition_variable requested;
    std::array<Slot, kSlotCount> slots;

    [[noreturn]] void Work() {
        std::unique_lock lock(mutex);
        while (true) {
            // Sleeps without polling while no slot has a request.
            requested.wait(lock, [this] { return std::ranges::any_of(slots, &Slot::IsBusy); });
            for (Slot& slot : slots) {
                if (slot.IsBusy()) {
                    slot.Step();
                }
            }
            // Gives the mutex up for 2 ms, which lets callers in between rounds. A notification
            // ends the pause early.
            requested.wait_for(lock, kWorkerPause);
        }
    }
};

std::atomic<Library*> g_pLibrary = nullptr;

/// Runs the action on the slot, under the library's lock.
template <class Action>
int WithSlot(int slot, Action action) {
    Library* const library = g_pLibrary;
    if (library == nullptr) {
        return TRXRW_NOT_INITIALIZED;
    }
    if (slot < 0 || slot >= kSlotCount) {
        return TRXRW_BAD_ARGUMENT;
    }
    const std::lock_guard lock(library->mutex);
    const int result = action(library->slots[slot]);
    // Wakes the thread for a new request, and also for a cancel of a running one.
    if (library->slots[slot].IsBusy()) {
        library->requested.notify_one();
    }
    return result;
}

int Queue(int number, Request request) {
    return WithSlot(number, [&](Slot& slot) {
        // Checked before busy, so a request made during the first attach is answered with
        // TRXRW_NOT_ATTACHED.
        if (!slot.IsAttached()) {
            return TRXRW_NOT_ATTACHED;
        }
        if (slot.IsBusy()) {
            return TRXRW_BUSY;
        }
        slot.Start(std::move(request));
        return TRXRW_TAKEN;
    });
}

int QueuePattern(int slot, IcReaderWire::Code code, int pattern, int maxPattern, trxrw_completion completion) {
    // With limits of 12 and 5, a pattern that passes fits the single byte of the payload.
    if (pattern < 0 || pattern > maxPattern) {
        return TRXRW_BAD_ARGUMENT;
    }
    return Queue(slot, {code, {static_cast<std::uint8_t>(pattern)}, std::move(completion)});
}

Clock::time_point DeadlineIn(int seconds) {
    // Zero, negative and huge values wait without end: -1 gives no deadline, 30 one that lies 30 s
    // after the call.
    const bool endless = seconds <= 0 || seconds >= kEndlessSeconds;
    return endless ? Clock::time_point::max() : Clock::now() + std::chrono::seconds(seconds);
}

}  // namespace

void trxrw_init() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The pointer is set before the thread starts. The library is never deleted, because the
        // detached thread uses it until the process ends.
        g_pLibrary = new Library;
        std::thread(&Library::Work, g_pLibrary.load()).detach();
    });
}

int trxrw_attach(int number, const std::string& path, int flags, trxrw_completion completion) {
    return WithSlot(number, [&](Slot& slot) {
        // Opening replaces the link, which a running request still needs. TRXRW_TAKEN means that
        // the port is open; whether the reader answers comes with the completion.
        if (slot.IsBusy()) {
            return TRXRW_BUSY;
        }
        if (!slot.Open(path)) {
            return TRXRW_CANNOT_OPEN;
        }
        slot.Start({IcReaderWire::kAttach, {(flags & TRXRW_DIRECT_LINK) != 0}, std::move(completion)});
        return TRXRW_TAKEN;
    });
}

void trxrw_detach(int number) {
    // Waits for the thread's current round, so no completion of this slot runs after the return.
    WithSlot(number, [](Slot& slot) {
        slot.Close();
        return TRXRW_OK;
    });
}

int trxrw_reset(int slot, trxrw_completion completion) {
    return Queue(slot, {IcReaderWire::kReset, {}, std::move(completion)});
}

int trxrw_req_led(int slot, int pattern, trxrw_completion completion) {
    return QueuePattern(slot, IcReaderWire::kLed, pattern, kMaxLedPattern, std::move(completion));
}

int trxrw_req_beep(int slot, int pattern, trxrw_completion completion) {
    return QueuePattern(slot, IcReaderWire::kBeep, pattern, kMaxBeepPattern, std::move(completion));
}

int trxrw_wait_touch(int slot, int seconds, int flags, trxrw_completion completion) {
    const auto pause = (flags & TRXRW_PAUSED_POLLING) != 0 ? kPollPause : 0ms;
    return Queue(slot, {IcReaderWire::kPoll, {}, std::move(completion), DeadlineIn(seconds), pause});
}

int trxrw_send_url(int slot, int seconds, int argument, const IcCardResponse* header, const std::string& address,
                   const std::string& extra, trxrw_completion completion) {
    // Refused before anything is queued, so in these cases the completion is not called.
    if (header != nullptr && header->family != IcCardResponse::kPhoneFamily) {
        return TRXRW_UNSUPPORTED_CARD;
    }
    if (address.empty() || address.size() > kMaxAddress || extra.size() > kMaxExtra) {
        return TRXRW_BAD_ARGUMENT;
    }
    common::ByteWriter payload;
    payload.Write(IcCardResponse::kPhoneFamily);
    // Without a card the version is sent as 0.
    payload.Write<std::int32_t>(header != nullptr ? header->felicaOsVersion : 0);
    payload.Write<std::int32_t>(argument);
    payload.WriteTerminatedText(address);
    payload.WriteTerminatedText(extra);
    return Queue(slot,
                 {IcReaderWire::kPushUrl, payload.Take(), std::move(completion), DeadlineIn(seconds), kPollPause});
}

void trxrw_cancel(int number) {
    // Only marks the slot. The thread ends a waiting request in its next round, and other kinds
    // run to their end.
    WithSlot(number, [](Slot& slot) {
        slot.Cancel();
        return TRXRW_OK;
    });
}

int trxrw_is_busy(int number) {
    // Answers 1 while busy and 0 when idle; failures below -1 become -1, so callers should compare
    // with 1 and not test for non-zero.
    return std::max(WithSlot(number, [](const Slot& slot) { return slot.IsBusy(); }), -1);
}
