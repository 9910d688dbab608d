/*
 * Drives the service test mode frame by frame with ready-made pad words, then asks its Impl for
 * the level, the choices and the state of each test. No network exists here, so answers are either
 * the failures that a Step dispatches or messages built in the tests and handed straight to the On
 * handlers. The Fill methods are called the same way to see what a request would carry, and a
 * false result from one means that there is nothing to ask. Answers with nested records go through
 * Complete first, so that their required fields are present.
 */
#include "APP/Mode/Debug/Network/DebugService.h"

#include <gmock/gmock.h>

#include "APP/Mode/Debug/Network/DebugServiceImpl.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace Mode;
namespace pb = k529::protobuf;
using Impl = DebugService::Impl;
using Pad = DeveloperInput;
using testing::HasSubstr;

// The same bits stand in all three words, so a key acts whichever word the mode reads for it. Two
// calls in a row count as two presses without a released frame between them.
PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

/// Sets every required field that is missing to its default, so that a test's message is complete.
void Complete(google::protobuf::Message& message) {
    const google::protobuf::Descriptor* type = message.GetDescriptor();
    const google::protobuf::Reflection* reflection = message.GetReflection();
    for (int index = 0; index < type->field_count(); ++index) {
        const google::protobuf::FieldDescriptor* field = type->field(index);
        // A repeated field cannot be required, so an empty list stays empty and only elements
        // already present are completed, such as the cars of GiveUser, which arrive with nothing
        // but an id.
        if (field->is_repeated()) {
            if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) {
                for (int item = 0; item < reflection->FieldSize(message, field); ++item) {
                    Complete(*reflection->MutableRepeatedMessage(&message, field, item));
                }
            }
            continue;
        }
        // MutableMessage creates a submessage that is absent. An optional one is therefore entered
        // only when it is present, while a required one is created and then filled by the
        // recursion.
        if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_required() || reflection->HasField(message, field)) {
                Complete(*reflection->MutableMessage(&message, field));
            }
        } else if (field->is_required() && !reflection->HasField(message, field)) {
            // Reflection setters demand the field's exact C++ type and abort on another, hence a
            // case for each. Fields that a test has set do not come here, so their values stay.
            switch (field->cpp_type()) {
            case google::protobuf::FieldDescriptor::CPPTYPE_STRING:
                reflection->SetString(&message, field, {});
                break;
            case google::protobuf::FieldDescriptor::CPPTYPE_BOOL:
                reflection->SetBool(&message, field, false);
                break;
            // An enum without a declared default takes its first listed value, which need not be
            // number 0.
            case google::protobuf::FieldDescriptor::CPPTYPE_ENUM:
                reflection->SetEnum(&message, field, field->default_value_enum());
                break;
            case google::protobuf::FieldDescriptor::CPPTYPE_UINT32:
                reflection->SetUInt32(&message, field, 0);
                break;
            case google::protobuf::FieldDescriptor::CPPTYPE_INT32:
                reflection->SetInt32(&message, field, 0);
                break;
            case google::protobuf::FieldDescriptor::CPPTYPE_UINT64:
                reflection->SetUInt64(&message, field, 0);
                break;
            case google::protobuf::FieldDescriptor::CPPTYPE_INT64:
                reflection->SetInt64(&message, field, 0);
                break;
            default:
                break;
            }
        }
    }
}

constexpr char kChipId[] = "0123456789ABCDEF0123456789ABCDEF";
constexpr char kAccessCode[] = "11112222333344445555";

/// Without a network: every request that is sent fails when its answer is dispatched.
class DebugServiceTest : public test::SystemFixture {
protected:
    // A derived fixture can pass other settings. They have to be given here, because init already
    // runs in this constructor and every test starts at the card choice.
    explicit DebugServiceTest(DebugServiceSettings settings = {.cards = {{kChipId, kAccessCode}},
                                                               .accounts = {{8, "88880000888800008888"},
                                                                            {9, "99990000999900009999"}}})
        : mode(settings) {
        mode.init();
    }

    Impl& impl() { return mode.GetImpl(); }

    // Also checks that the key did not leave the mode. A failed ASSERT returns from this helper
    // alone, so the calling test goes on.
    void Press(std::uint32_t bits) { ASSERT_EQ(mode.Step(Pressed(bits)), kModeNone); }

    /// From the card choice, with the no-card entry current, to the test choice on test 1.
    void ToTests() {
        // The first decide takes the no-card entry and opens the account choice; the second takes
        // the first account, 8.
        Press(Impl::kKeyDecide);
        Press(Impl::kKeyDecide);
        ASSERT_EQ(impl().GetLevel(), Impl::kLevelTest);
    }

    /// A user with `cars` cars, 11, 12 and so on.
    void GiveUser(int cars) {
        pb::LoadUserResponse user;
        user.set_error(pb::ERR_SUCCESS);
        user.set_user_id(7);
        for (int car = 0; car < cars; ++car) {
            user.add_cars()->set_car_id(static_cast<std::uint32_t>(11 + car));
        }
        Complete(user);
        ASSERT_TRUE(impl().OnLoadUser(user));
    }

    DebugService mode;
};

TEST_F(DebugServiceTest, TheNoCardEntryLeadsThroughTheAccountsAndACardSkipsThem) {
    EXPECT_EQ(impl().GetCurrentCard(), "") << "the no-card entry, first in byte order";
    Press(Impl::kKeyDecide);
    EXPECT_EQ(impl().GetLevel(), Impl::kLevelAccount);
    ASSERT_TRUE(impl().HasAccount());
    EXPECT_EQ(impl().GetAccount(), 8u) << "the first account";
    Press(Impl::kKeyDecide);
    EXPECT_EQ(impl().GetLevel(), Impl::kLevelTest);
    EXPECT_EQ(impl().GetTest(), 1);

    // Back leads from the tests to the card choice, past the accounts: one press down then reaches
    // the card. Account 8 was chosen on the way here, so the check below has something to find
    // cleared.
    Press(Impl::kKeyBack);
    Press(Pad::kPadDown);
    EXPECT_EQ(impl().GetCurrentCard(), kChipId);
    Press(Impl::kKeyDecide);
    EXPECT_EQ(impl().GetLevel(), Impl::kLevelTest);
    EXPECT_FALSE(impl().HasAccount()) << "a card clears the account";
    EXPECT_EQ(impl().GetChipId(), kChipId);
    EXPECT_EQ(impl().GetAccessCode(), kAccessCode);
}

TEST_F(DebugServiceTest, TheTestNumberWrapsByOnesAndByTens) {
    ToTests();
    struct Row {
        int from;
        std::uint32_t key;
        int to;
    };
    // Up and down move by one, left and right by ten, within 1 to 40. Past an end 40 is added or
    // taken off, so tens keep the last digit: 3 - 10 = -7 becomes 33, and 35 + 10 = 45 becomes 5.
    constexpr Row kRows[] = {
        {1, Pad::kPadUp, 40},    {40, Pad::kPadDown, 1}, {3, Pad::kPadLeft, 33},
        {35, Pad::kPadRight, 5}, {5, Pad::kPadLeft, 35}, {31, Pad::kPadRight, 1},
    };
    for (const Row& row : kRows) {
        // Steps down until the row's start is reached, relying on the wrap, so rows may stand in
        // any order. A start outside 1 to 40 would keep this loop running for ever.
        while (impl().GetTest() != row.from) {
            Press(Pad::kPadDown);
        }
        Press(row.key);
        EXPECT_EQ(impl().GetTest(), row.to) << row.from << " with " << row.key;
    }
}

TEST_F(DebugServiceTest, ALoadedUserWithCarsMovesTheCursorToItsCarsWhichWrap) {
    ToTests();
    GiveUser(3);
    EXPECT_EQ(impl().GetLevel(), Impl::kLevelCar);
    EXPECT_EQ(impl().GetCarIndex(), 0);
    // Three cars have the indices 0 to 2, so up from 0 wraps to 2 and down from 2 back to 0.
    Press(Pad::kPadUp);
    EXPECT_EQ(impl().GetCarIndex(), 2);
    Press(Pad::kPadDown);
    EXPECT_EQ(impl().GetCarIndex(), 0);
    Press(Impl::kKeyBack);
    EXPECT_EQ(impl().GetLevel(), Impl::kLevelCar) << "back acts only in the test choice";
    Press(Impl::kKeyDecide);
    EXPECT_EQ(impl().GetLevel(), Impl::kLevelTest);
}

TEST_F(DebugServiceTest, ATestRunsOnceUntilItsAnswerAndAFailedAnswerSaysWhy) {
    // Both calls come before any Step, so the first request is still unanswered when the second
    // call is made.
    std::string log = test::CaptureLog([&] {
        impl().RunTest(Impl::kTestPing);
        impl().RunTest(Impl::kTestPing);
    });
    EXPECT_EQ(impl().GetTestState(Impl::kTestPing), Impl::kRunning);
    // This Step dispatches the failure. Had the second call sent a request too, its failure would
    // add a second line to this log.
    log = test::CaptureLog([&] { mode.Step({}); });
    EXPECT_EQ(impl().GetTestState(Impl::kTestPing), Impl::kFailed);
    EXPECT_THAT(log, HasSubstr("debug.service: ping: failed(")) << "one answer, one line";
    // The second search starts one character after the first hit, so npos here means that the line
    // occurs once.
    EXPECT_EQ(log.find("ping: failed", log.find("ping: failed") + 1), std::string::npos) << log;
    EXPECT_FALSE(impl().GetLastResult().empty());
}

TEST_F(DebugServiceTest, TestsThatLackWhatTheyNeedSendNothing) {
    // No car chosen, no car record, no system information, no ghost session: each stays idle.
    for (const int test :
         std::initializer_list<int>{Impl::kTestLoadCar, Impl::kTestCreateCar, Impl::kTestLoadGameHistory,
                                    Impl::kTestUpdateCar, Impl::kTestSaveStory, Impl::kTestSaveGhostBattle,
                                    Impl::kTestRegisterGhostTrail, Impl::kTestSaveTerminalResult,
                                    Impl::kTestRegisterOpponentGhost, Impl::kTestRegisterSystemInfo, 19, 0, 41, 42}) {
        impl().RunTest(test);
        // Numbers outside 1 to kTestCount, such as 0, have no state to ask for; they are run all
        // the same.
        if (test >= 1 && test <= Impl::kTestCount) {
            EXPECT_EQ(impl().GetTestState(test), Impl::kIdle) << "test " << test;
        }
    }
    // Asked after the whole list, so it also covers the numbers whose state was not read.
    EXPECT_FALSE(impl().IsBusy());
    EXPECT_THAT(test::CaptureLog([&] { impl().RunTest(42); }), HasSubstr("debug.service: unknown test(42)"));
}

TEST_F(DebugServiceTest, ALoadedCarIsTakenOnlyWhenItIsTheOneAsked) {
    GiveUser(2);
    pb::LoadCarRequest request;
    ASSERT_TRUE(impl().FillLoadCar(request));
    EXPECT_EQ(request.car_id(), 11u) << "the first car of the user";

    pb::LoadCarResponse other;
    other.set_error(pb::ERR_SUCCESS);
    other.mutable_car()->set_car_id(12);
    Complete(other);
    // The handler returns true for the wrong car as well. The refusal shows in the test's state
    // and in the car record, which stays empty.
    EXPECT_TRUE(impl().OnLoadCar(other));
    EXPECT_EQ(impl().GetTestState(Impl::kTestLoadCar), Impl::kFailed);
    EXPECT_FALSE(impl().m_car.has_car());

    // The copy keeps what Complete filled in, so the car id is the one difference between the
    // refused and the accepted answer.
    pb::LoadCarResponse asked = other;
    asked.mutable_car()->set_car_id(11);
    EXPECT_TRUE(impl().OnLoadCar(asked));
    EXPECT_EQ(impl().GetTestState(Impl::kTestLoadCar), Impl::kSucceeded);
    EXPECT_EQ(impl().m_car.car().car_id(), 11u);
}

TEST_F(DebugServiceTest, AGhostBattleSaveLeadsToItsTrailWithTheRampOfItsArea) {
    // A complete car record, as load_car gives it.
    pb::LoadCarResponse car;
    car.set_error(pb::ERR_SUCCESS);
    car.mutable_car()->set_car_id(11);
    Complete(car);
    impl().m_car = car;
    // Each answer to a trail moves the area counter on by one, even an empty response, so three of
    // them bring it to the 3 that the save must carry.
    for (int area = 0; area < 3; ++area) {
        impl().OnRegisterGhostTrail(pb::RegisterGhostTrailResponse());
    }
    ASSERT_EQ(impl().GetAreaCounter(), 3);
    impl().RunTest(Impl::kTestSaveGhostBattle);
    // The request is kept in m_save, where it can be read without a server.
    ASSERT_TRUE(impl().m_save.IsInitialized());
    EXPECT_EQ(impl().m_save.game_mode(), pb::MODE_GHOST_BATTLE);
    EXPECT_EQ(impl().m_save.rg_result().area(), 3u);
    EXPECT_EQ(impl().m_save.rg_result().opponent_car_id(), Impl::kOpponentCarId);
    // This reads the loaded car record, not the request: running the save test changes that record
    // too.
    EXPECT_EQ(impl().m_car.dressup_level(), 1u);

    pb::SaveGameResultResponse saved;
    // The session id is what the trail test waits for; without one it stays idle. The handler
    // keeps 77 and moves the test choice on to the trail.
    saved.set_error(pb::ERR_SUCCESS);
    saved.set_ghost_session_id(77);
    EXPECT_TRUE(impl().OnSaveGameResult(saved));
    EXPECT_EQ(impl().GetTestState(Impl::kTestSaveGhostBattle), Impl::kSucceeded);
    EXPECT_EQ(impl().GetGhostSessionId(), 77u);
    EXPECT_EQ(impl().GetTest(), Impl::kTestRegisterGhostTrail);

    pb::RegisterGhostTrailRequest trail;
    ASSERT_TRUE(impl().FillRegisterGhostTrail(trail));
    EXPECT_EQ(trail.ghost_session_id(), 77u);
    // The trail must name the same area as the save did, so the counter may not move between the
    // two. It moves with the trail's answer.
    EXPECT_EQ(trail.ghost().area(), 3u);
    EXPECT_EQ(trail.ghost().ramp(), 10u);
    EXPECT_EQ(trail.ghost().car().car_id(), 11u);
}

TEST_F(DebugServiceTest, IdentitiesAreTheCardsOrTheAccountsAndAPingMustEchoItsNumber) {
    ToTests();  // With account 8.
    pb::CreateUserRequest user;
    ASSERT_TRUE(impl().FillCreateUser(user));
    EXPECT_EQ(user.quilcard_am_id(), 8u);
    EXPECT_FALSE(user.has_card_chip_id());

    Press(Impl::kKeyBack);
    Press(Pad::kPadDown);
    Press(Impl::kKeyDecide);
    pb::LoadUserRequest load;
    ASSERT_TRUE(impl().FillLoadUser(load));
    EXPECT_EQ(load.card_chip_id(), kChipId);
    EXPECT_EQ(load.device(), pb::DEVICE_CARD);
    EXPECT_EQ(load.card_type_code(), 256u);
    EXPECT_EQ(load.max_cars(), 5u);

    pb::PingRequest ping;
    impl().RunTest(Impl::kTestPing);
    // OnPing compares with the number that FillPing writes, so the test reads it from the request
    // instead of assuming a value.
    ASSERT_TRUE(impl().FillPing(ping));
    pb::PingResponse pong;
    pong.set_error(pb::ERR_SUCCESS);
    pong.set_pong(ping.ping() + 1);
    impl().OnPing(pong);
    EXPECT_EQ(impl().GetTestState(Impl::kTestPing), Impl::kFailed) << "another number";
    // The earlier failure does not close the test: a right answer that comes later still turns its
    // state to succeeded.
    pong.set_pong(ping.ping());
    impl().OnPing(pong);
    EXPECT_EQ(impl().GetTestState(Impl::kTestPing), Impl::kSucceeded);
}

TEST_F(DebugServiceTest, TheGhostSummaryAsksOneLevelAndAreaOfEveryRegion) {
    impl().RunTest(Impl::kTestGhostSummary);
    pb::GhostSummaryQuery query;
    ASSERT_TRUE(impl().FillGhostSummary(query));
    EXPECT_EQ(query.ghost_level(), 1u);
    EXPECT_EQ(query.area(), 1u);
    // The region is left out of the query rather than sent as 0, hence the check for presence.
    EXPECT_FALSE(query.has_region_id());
}

class DebugServiceWithoutIdentitiesTest : public DebugServiceTest {
protected:
    DebugServiceWithoutIdentitiesTest() : DebugServiceTest(DebugServiceSettings{}) {}
};

TEST_F(DebugServiceWithoutIdentitiesTest, NoneAreBuiltInAndWithoutAccountsTheChoiceOfOneIsPassedOver) {
    EXPECT_EQ(impl().GetCards().size(), 1u) << "the no-card entry alone";
    // One decide is enough here, where ToTests needs two, because there is no account to choose.
    Press(Impl::kKeyDecide);
    EXPECT_EQ(impl().GetLevel(), Impl::kLevelTest);
    pb::CreateUserRequest user;
    // With neither a card nor an account there is no identity to write, so the fill refuses.
    EXPECT_FALSE(impl().FillCreateUser(user)) << "nobody to create";
}

TEST_F(DebugServiceTest, TheExitChordReturnsToTheNetworkStartTestOnceNothingIsPending) {
    // The chord needs its hold keys down and its press key newly pressed in the same frame. No
    // test has run, so the first Step already answers with the next mode.
    EXPECT_EQ(mode.Step({.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress}), static_cast<ModeId>(61));
}

}  // namespace
