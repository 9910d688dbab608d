// What the lookup of a friend's card decides: the grant, the registration of a blank card, or the notice of a card that
// cannot receive the car; and the unlock of that card when the grant fails.
#include <gtest/gtest.h>

#include <functional>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Login/CommunicationPage.h"
#include "APP/Terminal/Login/LoginPages.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace tlayout {
namespace {

// Plays a whole call on `holder` without a network: it begins one, lets `fill` write the response
// in place, then runs the closure that ends it. Callers name the response type, as in
// Answer<pb::LoadUserResponse>, because a lambda gives the compiler nothing to deduce it from
// through std::function.
template <class Response>
void Answer(RPCCtrlRes<Response>& holder, const std::function<void(Response&)>& fill) {
    Sys::Net::PendingCall<Response>& call = holder.begin();
    fill(call.GetResponse());
    // The closure runs last, so the answer is complete by the time the call ends.
    call.MakeClosure()->Run();
}

constexpr std::uint32_t kPlayer = 7;
// A marker for the tables' event column and not an event: it selects the check that the page has
// set none.
constexpr int kGrantFollows = -1;

// Starts each test with the player's own login answered. The tests then answer the holders that
// the page reads and call its decision methods directly, without its onInit.
class SecondCardTest : public ::testing::Test {
public:
    // The references below are bound before this body runs, so the holders can be answered here.
    SecondCardTest() {
        Mode::GameInfo::Initialize();
        Answer<pb::LoadUserResponse>(holders.m_loadUser, [](pb::LoadUserResponse& answer) {
            answer.set_error(pb::ERR_SUCCESS);
            answer.set_user_id(kPlayer);
            answer.set_hp600_count(1);
        });
    }
    ~SecondCardTest() override {
        // The shared data is reached by reference and is not the fixture's own, so it is emptied
        // here, while GameInfo still stands; otherwise answers and keys could reach the next test.
        shared.reset();
        Mode::GameInfo::Finalize();
    }

    CLocalShared& shared = CLocalShared::Get();
    // This and the store refer into `shared`, so they must stay declared after it.
    CRPCCtrlResSet& holders = shared.m_rHolders;
    CPageValueStore& store = shared.m_valueStore;
};

// Each row answers the lookup of the friend's card and runs the page's decision once. The row then
// checks three results: the event, the mark for another try and the page to return to.
TEST_F(SecondCardTest, EachTouchedCardLeadsToTheGrantTheRegistrationOrItsNotice) {
    struct Card {
        const char* what;
        std::function<void(pb::LoadUserResponse&)> answer;
        int event;  ///< kGrantFollows: no event, the grant is sent next.
        // Whether kKeySecondCardRetry must be in the store afterwards; false demands that it is
        // absent.
        bool retry;
        // Whether the return page must be 141. Only the banned, other-version and locked rows set
        // it.
        bool page = false;
    };
    // An answer that found a user. The values are captured by copy, since the returned lambda runs
    // after this call has ended.
    const auto user = [](std::uint32_t id, std::uint32_t cars, bool hp600) {
        return [=](pb::LoadUserResponse& answer) {
            answer.set_error(pb::ERR_SUCCESS);
            answer.set_user_id(id);
            answer.set_num_of_owned_cars(cars);
            answer.set_has_hp600_car(hp600);
        };
    };
    // An answer with a result code alone. With ERR_SUCCESS it has no user id, and that is how the
    // blank card's row looks.
    const auto code = [](pb::ErrorCode error) {
        return [=](pb::LoadUserResponse& answer) { answer.set_error(error); };
    };
    // Some rows fix the order of the checks: a hundred cars with the waiting car's flag give 36
    // and not 35, so the count is judged first. The count is cut to 16 bits: 65536 + 99 becomes
    // 99, which is below a hundred, so the grant follows.
    const Card kCards[] = {
        {"a blank card", code(pb::ERR_SUCCESS), 33, false},
        {"another player's card", user(8, 3, false), kGrantFollows, false},
        {"the player's own card", user(kPlayer, 3, false), 37, true},
        {"a card with a hundred cars", user(8, 100, false), 36, true},
        {"a hundred cars come before the car that waits", user(8, 100, true), 36, true},
        {"only the low 16 bits of the count", user(8, 65536 + 99, false), kGrantFollows, false},
        {"a card whose car waits to be made", user(8, 99, true), 35, true},
        {"a player taken over by the next title", code(pb::ERR_USER_SUCCEEDED), 34, false},
        {"a banned card", code(pb::ERR_ID_BANNED), 50, true, true},
        {"a card of another version", code(pb::ERR_USER_VERSION), 50, true, true},
        {"a locked player", code(pb::ERR_USER_LOCKED), 49, true, true},
        {"a bad request", code(pb::ERR_REQUEST), 55, false},
        {"an unknown answer", code(pb::ERR_FORBIDDEN), 55, false},
    };
    for (const Card& card : kCards) {
        // The retry and return page keys of the row before would otherwise still be found by this
        // row's checks.
        store.clear();
        holders.m_loadUserSecondCard.prepare();
        Answer<pb::LoadUserResponse>(holders.m_loadUserSecondCard, card.answer);
        // A new page for each row, because an event once set would still be there for the next
        // card.
        CC051_3 page(*FindPageClass("CC051_3"), shared);
        page.setBoost(true);
        page.setTransEventIdxAtRPCT141();
        if (card.event == kGrantFollows) {
            EXPECT_FALSE(page.isSetItTransEventIdx()) << card.what;
        } else {
            EXPECT_EQ(page.getTransEventIdx(), card.event) << card.what;
        }
        // Comparing with the flag checks both ways: the key must be missing where the row says
        // false.
        EXPECT_EQ(store.exists(kKeySecondCardRetry), card.retry) << card.what;
        EXPECT_EQ(store.exists(kKeyReturnPage) && store.getInt(kKeyReturnPage) == 141, card.page) << card.what;
    }
}

// The grant is refused after the friend's card was found. The page must end with 55 and also send
// the unlock and note that it is awaited.
TEST_F(SecondCardTest, AFailedGrantStillUnlocksTheFriendsCardBeforeTheVisitEnds) {
    Answer<pb::LoadUserResponse>(holders.m_loadUserSecondCard, [](pb::LoadUserResponse& answer) {
        answer.set_error(pb::ERR_SUCCESS);
        answer.set_user_id(8);
    });
    for (const pb::ErrorCode refusal : {pb::ERR_FORBIDDEN, pb::ERR_NOT_FOUND}) {
        store.clear();
        // Leaves the holder without a call, so the call found at the end of the pass was sent by
        // this pass's page.
        holders.m_updateUserLock.prepare();
        holders.m_grantCarRight.prepare();
        Answer<pb::GrantCarRightResponse>(holders.m_grantCarRight,
                                          [=](pb::GrantCarRightResponse& answer) { answer.set_error(refusal); });
        CC051_3 page(*FindPageClass("CC051_3"), shared);
        page.setBoost(true);
        page.setTransEventIdxAtRPCT142();
        EXPECT_EQ(page.getTransEventIdx(), 55);
        EXPECT_TRUE(store.exists(kKeyUnlockAwaited)) << "the card exit waits for the unlock";
        ASSERT_NE(holders.m_updateUserLock.call(), nullptr) << "the unlock is sent";
    }
}

// Follows a grant whose outcome is unknown: the page sets no event, looks the friend's card up
// again, and takes the outcome from that second answer. The unlock goes out only after that.
TEST_F(SecondCardTest, AGrantWhoseAnswerIsLostIsToldAsTheFriendsCardShowsItAfterwards) {
    struct Case {
        const char* what;
        // What the second lookup says in has_hp600_car: true is told as a grant that went through,
        // false as a failed one.
        bool holdsRight;
        int event;
    };
    constexpr Case kCases[] = {
        {"the server applied it", true, 44},
        {"the server did not", false, 55},
    };
    for (const Case& item : kCases) {
        store.clear();
        holders.m_updateUserLock.prepare();
        holders.m_loadUserSecondCard.prepare();
        Answer<pb::LoadUserResponse>(holders.m_loadUserSecondCard, [](pb::LoadUserResponse& answer) {
            answer.set_error(pb::ERR_SUCCESS);
            answer.set_user_id(8);
        });
        // An answer without its result code, as a garbled body parses.
        holders.m_grantCarRight.prepare();
        // The empty fill leaves the result code unset. That differs from a refusal, which sets a
        // code and ends with 55 at once.
        Answer<pb::GrantCarRightResponse>(holders.m_grantCarRight, [](pb::GrantCarRightResponse&) {});
        CC051_3 page(*FindPageClass("CC051_3"), shared);
        page.setBoost(true);
        page.setTransEventIdxAtRPCT142();
        EXPECT_FALSE(page.isSetItTransEventIdx()) << item.what << ": nothing is told before the server is asked";
        // This step asks the server again; the decision before it only left the event open.
        page.onCtrl();
        ASSERT_NE(holders.m_loadUserSecondCard.call(), nullptr) << item.what;
        // The friend's card must stay locked while the outcome is open.
        EXPECT_EQ(holders.m_updateUserLock.call(), nullptr) << item.what;
        Answer<pb::LoadUserResponse>(holders.m_loadUserSecondCard, [&](pb::LoadUserResponse& answer) {
            answer.set_error(pb::ERR_SUCCESS);
            answer.set_user_id(8);
            answer.set_has_hp600_car(item.holdsRight);
        });
        // Gives the page up to three steps to take in the answer. The limit lets a page that never
        // decides fail the check below instead of looping for ever.
        for (int frame = 0; frame < 3 && !page.isSetItTransEventIdx(); ++frame) {
            page.onCtrl();
        }
        EXPECT_EQ(page.getTransEventIdx(), item.event) << item.what;
        EXPECT_NE(holders.m_updateUserLock.call(), nullptr) << item.what << ": the friend's card is unlocked";
    }
}

// Success goes on to 51 and a locked player to 45. Every other code in the table ends with 55 and
// a log line whose first bracketed number differs from code to code.
TEST_F(SecondCardTest, TheFriendsRegistrationLeadsToItsConfirmationItsLockNoticeOrTheCardExit) {
    struct Case {
        pb::ErrorCode answer;
        int event;
        const char* logged;  ///< Empty for nothing.
    };
    const Case kCases[] = {
        {pb::ERR_SUCCESS, 51, ""},
        {pb::ERR_USER_LOCKED, 45, ""},
        {pb::ERR_REQUEST, 55, "CC021_6::setTransEventIdxAtRPCT053()(1) [1, 0]"},
        {pb::ERR_NOT_FOUND, 55, "CC021_6::setTransEventIdxAtRPCT053()(2) [2, 0]"},
        {pb::ERR_ID_SERVER, 55, "CC021_6::setTransEventIdxAtRPCT053()(1) [3, 0]"},
        {pb::ERR_ID_BANNED, 55, "CC021_6::setTransEventIdxAtRPCT053()(1) [4, 0]"},
        {pb::ERR_FORBIDDEN, 55, "CC021_6::setTransEventIdxAtRPCT053()(2) [9, 0]"},
    };
    for (const Case& item : kCases) {
        store.clear();
        holders.m_createUserSecondCard.prepare();
        Answer<pb::CreateUserResponse>(holders.m_createUserSecondCard, [&](pb::CreateUserResponse& answer) {
            answer.set_error(item.answer);
            // The id is set for refusals too, so the page has to decide by the result code and not
            // by the presence of an id.
            answer.set_user_id(9);
        });
        CC021_6 page(*FindPageClass("CC021_6"), shared);
        page.setBoost(true);
        // Only the decision runs inside the capture; the event stays in the page and is read
        // afterwards.
        const std::string log = test::CaptureLog([&] { page.setTransEventIdxAtRPCT053_2(); });
        EXPECT_EQ(page.getTransEventIdx(), item.event) << item.answer;
        // The return page is 141 after a success and after no other answer.
        EXPECT_EQ(store.exists(kKeyReturnPage) && store.getInt(kKeyReturnPage) == 141, item.answer == pb::ERR_SUCCESS)
            << item.answer;
        if (*item.logged != 0) {
            EXPECT_NE(log.find(item.logged), std::string::npos) << log;
        }
    }
}

}  // namespace
}  // namespace tlayout
