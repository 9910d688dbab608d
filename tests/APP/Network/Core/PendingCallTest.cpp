/*
 * Checks how calls behave when their answers come from another thread. A slot or line begins a
 * call, a closure made from that call completes it, and the owner polls for the end. LateAnswer
 * plays the network and Ends records the hooks, so a test decides when an answer lands relative to
 * the owner's next step. The last test sends through a real stub to a server in a simulated shop
 * instead.
 */
#include "APP/Network/Core/PendingCall.h"

#include <gmock/gmock.h>

#include <barrier>
#include <thread>

#include "APP/System/Protobuf/service.pb.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/Support/TestSupport.h"

namespace {

namespace pb = k529::protobuf;
using Sys::Net::CallLine;
using Sys::Net::CallSlot;
using Sys::Net::PendingCall;

/// Plays the network thread for one call: writes its answer, then runs its closure, as the channel does.
class LateAnswer {
public:
    // Taking the closure here, not when the answer is run, means the call is held from
    // construction on, even if its slot moves on first. A call gives out one closure, so it can
    // have one LateAnswer.
    LateAnswer(PendingCall<pb::PingResponse>& call, uint32_t pong, bool fail = false)
        : m_pCall(&call), m_pClosure(call.MakeClosure()), m_pong(pong), m_bFail(fail) {}

    void operator()() {
        // The result is written before the closure runs, because running it marks the call done
        // and lets the owner read. It may also release the last hold on the call, so m_pCall must
        // not be touched afterwards.
        if (m_bFail) {
            m_pCall->GetController().SetFailed("504 Gateway Timeout");
        } else {
            m_pCall->GetResponse().set_error(pb::ERR_SUCCESS);
            m_pCall->GetResponse().set_pong(m_pong);
        }
        m_pClosure->Run();
    }

private:
    PendingCall<pb::PingResponse>* m_pCall;  ///< Kept alive by the closure, as a real call is.
    google::protobuf::Closure* m_pClosure;
    uint32_t m_pong;
    bool m_bFail;
};

/// Counts the end hooks that ran, from any thread.
struct Ends {
    std::atomic<int> count = 0;
    std::atomic<uint32_t> lastFailed = 0;

    // The hook keeps a pointer to this object, so an Ends must outlive the calls it was given to.
    Sys::Net::CallEnd Hook() {
        return [this](const Sys::Network::Controller& controller) {
            // Stored before the count rises, so a thread that sees the new count also sees the
            // outcome that belongs to it.
            lastFailed = controller.Failed();
            ++count;
        };
    }
};

TEST(PendingCall, AnAnswerOnTheNetworkThreadIsReadOnceDone) {
    CallSlot<pb::PingResponse> slot;
    EXPECT_TRUE(slot.IsIdle());
    Ends ends;
    LateAnswer answer(slot.Begin(ends.Hook()), 7, true);
    EXPECT_TRUE(slot.IsOut());
    EXPECT_EQ(slot.GetCall()->GetGeneration(), 1u);

    // std::ref runs this very object and not a copy. The join orders the network thread's writes
    // before the reads below.
    std::thread(std::ref(answer)).join();
    ASSERT_TRUE(slot.IsDone());
    EXPECT_TRUE(slot.GetCall()->GetController().Failed());
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(ends.lastFailed, 1u);
}

// The owner moves on while its call is out, in each of the ways it can; the old call's answer then comes late, on
// another thread, while the owner reads the new one.
TEST(PendingCall, ALateAnswerToASupersededCallChangesNothing) {
    enum class MoveOn { SendAgain, Forget };
    for (const MoveOn moveOn : {MoveOn::SendAgain, MoveOn::Forget}) {
        SCOPED_TRACE(static_cast<int>(moveOn));
        CallSlot<pb::PingResponse> slot;
        Ends ends;
        // The stale answer is a failure, so if it leaked into the newer call, that call's
        // controller would show it.
        LateAnswer stale(slot.Begin(ends.Hook()), 1, true);
        // A weak pointer, so the test can see when the call is freed without keeping it alive
        // itself.
        const std::weak_ptr<PendingCall<pb::PingResponse>> first = slot.GetCall();

        // Stays empty after Forget, as there is then no second call to answer.
        std::optional<LateAnswer> fresh;
        if (moveOn == MoveOn::SendAgain) {
            fresh.emplace(slot.Begin(ends.Hook()), 2);
            EXPECT_EQ(slot.GetCall()->GetGeneration(), 2u);
        } else {
            slot.Forget();
        }
        EXPECT_FALSE(first.expired()) << "the closure keeps the superseded call alive";

        // The owner polls while the stale answer lands.
        std::barrier start(2);
        // The barrier releases both threads together, so the polling below can overlap the stale
        // answer's landing.
        std::thread network([&] {
            start.arrive_and_wait();
            stale();
        });
        start.arrive_and_wait();
        for (int frame = 0; frame < 1000; ++frame) {
            // False either way: after SendAgain the slot holds a call that is still unanswered,
            // after Forget it holds none.
            EXPECT_FALSE(slot.IsDone());
        }
        network.join();

        EXPECT_TRUE(first.expired()) << "its closure has run and let it go";
        EXPECT_EQ(ends.count, 0) << "no hook for a superseded call";
        EXPECT_FALSE(slot.IsDone());
        if (moveOn == MoveOn::Forget) {
            EXPECT_TRUE(slot.IsIdle());
            continue;
        }
        EXPECT_FALSE(slot.GetCall()->GetController().Failed());
        // The new response must be untouched until its own answer runs; pong 2 arrives only with
        // the thread below.
        EXPECT_FALSE(slot.GetCall()->GetResponse().has_pong());

        std::thread(std::ref(*fresh)).join();
        ASSERT_TRUE(slot.IsDone());
        EXPECT_EQ(slot.GetCall()->GetResponse().pong(), 2u);
        EXPECT_FALSE(slot.GetCall()->GetController().Failed());
        // Two calls were begun with a hook, but one hook ran: the latest call's, which did not
        // fail.
        EXPECT_EQ(ends.count, 1);
        EXPECT_EQ(ends.lastFailed, 0u);
    }
}

TEST(PendingCall, AnOwnerThatIsGoneIsToldNothing) {
    Ends ends;
    std::optional<LateAnswer> answer;
    {
        CallLine line;
        // The line dies at the closing brace, before the answer runs. The closure still holds the
        // call, so writing the pong stays valid, but the hook is not run.
        answer.emplace(*line.Begin<pb::PingResponse>(ends.Hook()), 3);
    }
    std::thread(std::ref(*answer)).join();
    EXPECT_EQ(ends.count, 0);
}

TEST(PendingCall, ALineSupersedesAcrossKinds) {
    CallLine line;
    const auto user = line.Begin<pb::LoadUserResponse>();
    EXPECT_TRUE(line.IsLatest(*user));
    // The two calls have different response types but share one line, so beginning the second
    // makes the first outdated.
    const auto car = line.Begin<pb::LoadCarResponse>();
    EXPECT_FALSE(line.IsLatest(*user));
    EXPECT_TRUE(line.IsLatest(*car));
    EXPECT_EQ(line.GetGeneration(), car->GetGeneration());
    EXPECT_FALSE(CallLine().IsLatest(*car)) << "another line's call";
}

TEST(PendingCall, ACallIsSentOnce) {
    // Created without a line, the call has generation 0; the first that a slot begins has 1.
    const auto call = PendingCall<pb::PingResponse>::Create();
    EXPECT_EQ(call->GetGeneration(), 0u);
    google::protobuf::Closure* closure = call->MakeClosure();
    // A second closure could complete the same call twice, so asking for one throws.
    EXPECT_THROW(call->MakeClosure(), std::logic_error);
    closure->Run();
    // No response was written: running the closure is what ends a call, whatever it holds.
    EXPECT_TRUE(call->IsDone());
}

class PendingCallOnTheNetwork : public testing::Test, public test::NetworkedCabinet {};

TEST_F(PendingCallOnTheNetwork, AStubFillsTheLatestCall) {
    Start();
    CallSlot<pb::PingResponse> slot;
    pb::PingRequest request;
    request.set_ping(42);
    slot.Begin().Send(*Sys::Network::GetRpcStub(), &pb::Rpc::ping, request);
    // The answer comes some time after Send returns, so the slot is polled. The failing call
    // further down is checked without waiting, as it ends before its Send returns.
    ASSERT_TRUE(test::WaitUntil([&] { return slot.IsDone(); }));
    EXPECT_FALSE(slot.GetCall()->GetController().Failed());
    EXPECT_EQ(slot.GetCall()->GetResponse().pong(), 42u);

    // Without a network a call fails at once, and still ends.
    Sys::Network::Finalize();
    slot.Begin().Send(*Sys::Network::GetRpcStub(), &pb::Rpc::ping, request);
    ASSERT_TRUE(slot.IsDone());
    EXPECT_TRUE(slot.GetCall()->GetController().Failed());
}

}  // namespace
