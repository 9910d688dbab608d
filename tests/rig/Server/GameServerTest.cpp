/*
 * Calls the game server through the Sys::Network stubs and compares its answers, as one line of
 * protobuf text, with the expected text. Ask turns an operation's name and a text request into a
 * call; the fixture Server starts the server and makes two players with it, and TeamServer adds a
 * team and applicants. The tests also write state through rig::World into the server's game.db, or
 * publish messages on the server object. Ids follow the order of creation, so expected numbers
 * depend on the calls before them, those of the fixtures included. Two tests use no fixture: one
 * decodes query strings, the other runs the server program and asks it with curl.
 */
#include <gmock/gmock.h>
#include <google/protobuf/text_format.h>

#include <thread>

#include "APP/Network/Form/Form.h"
#include "rig/Host/Process.h"
#include "rig/Server/World/World.h"
#include "tests/APP/Network/Fixture/NetworkedCabinet.h"
#include "tests/APP/Network/Fixture/ServerCall.h"

namespace {

namespace pb = k529::protobuf;
using testing::HasSubstr;
using testing::Not;

// The car fields that the tests don't vary, pasted into a car { } block. The spaces at both ends
// keep the neighbours apart: "model: 3" followed directly by "custom_color" would not read as two
// fields.
const std::string kLooks =
    " custom_color: 0 wheel: 0 wheel_color: 0 aero: 0 bonnet: 0 wing: 0 mirror: 0 sticker: 0 sticker_color: 0 neon: 0"
    " trunk: 0 plate: 0 plate_color: 0 special_sticker: 0 special_sticker_color: 0 tune_power: 0 tune_handling: 0"
    " title: 0 level: 47 ";

// Makes a message of a type known only at run time: the generated factory finds the prototype of
// the compiled class, and New() makes an empty message that the caller owns. ParseFromString also
// refuses a text that leaves out a required field, so a request must be whole.
std::unique_ptr<google::protobuf::Message> NewMessage(const google::protobuf::Descriptor* type,
                                                      const std::string& text) {
    std::unique_ptr<google::protobuf::Message> message(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
    // EXPECT, not ASSERT: the function returns a value, which a fatal assertion can't leave, so a
    // bad text is reported and the call still goes on.
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, message.get())) << text;
    return message;
}

/// The answer as one line of text, or the failure.
std::string Ask(const std::string& operation, const std::string& request = {}) {
    // An operation belongs to one of two services. The RPC service is searched first and the
    // resource service serves as the fallback, so that a test needs only the name; the name must
    // exist in one of them, because the method found is used without a check.
    std::shared_ptr<google::protobuf::Service> stub = Sys::Network::GetRpcStub();
    if (!stub->GetDescriptor()->FindMethodByName(operation)) {
        stub = Sys::Network::GetResourceStub();
    }
    const auto* method = stub->GetDescriptor()->FindMethodByName(operation);
    // The response type too is known only through the method, so the stub supplies the prototype
    // from which an empty response is made for the call to fill.
    const std::unique_ptr<google::protobuf::Message> response(stub->GetResponsePrototype(method).New());
    Sys::Network::Controller controller;
    // Atomic because the flag may be set on a thread other than the one that waits. The closure
    // from NewCallback runs once and deletes itself, so nothing here frees it.
    std::atomic<bool> isDone = false;
    stub->CallMethod(method, &controller, NewMessage(method->input_type(), request).get(), response.get(),
                     google::protobuf::NewCallback(
                         +[](std::atomic<bool>* flag) { *flag = true; }, &isDone));
    EXPECT_TRUE(test::WaitUntil([&] { return isDone.load(); }));
    // This tells two kinds of refusal apart. "404 Not Found" is the text of a call that failed;
    // "error: ERR_NOT_FOUND" is a call that succeeded with a refusal in its response. A successful
    // response with no field set gives an empty string.
    return controller.Failed() ? controller.ErrorText() : response->ShortDebugString();
}

template <class... Texts>
auto Has(const Texts&... texts) {
    // The texts may occur in any order and may overlap, so a test that cares about the order of
    // neighbouring fields puts them into one text. The wildcard at the end matches everything and
    // changes no result.
    return testing::AllOf(HasSubstr(texts)..., testing::_);
}

// GoogleTest makes a new fixture object for each test, so the constructor's calls run again each
// time and the first car is always expected to be car 1.
class Server : public testing::Test, public test::NetworkedCabinet {
protected:
    /// Cars 1 and 2, of the players 1 and 2.
    Server() {
        // The server must run before the first Ask. Neither card was registered before: create_car
        // makes the player along with the car. The order of the two calls fixes the ids, card A as
        // player 1 with car 1 and the chip PHONE as player 2 with car 2, so the next new player or
        // car is number 3.
        Start();
        EXPECT_THAT(Ask("create_car", "access_code: 'A' transmission: true car { name: 'あ' model: 3" + kLooks + "}"),
                    Has("ERR_SUCCESS car_id: 1 search_code: \"100001\""));
        Ask("create_car", "card_chip_id: 'PHONE' car { name: 'B' model: 4" + kLooks + "}");
    }

    // Puts the car's id and timeup before the given fields. Many callers drop the answer and check
    // the effect with a later load; those that need the ghost session's id read it from the
    // returned text.
    static std::string Save(int carId, const std::string& rest) {
        return Ask("save_game_result", "timeup: false car_id: " + std::to_string(carId) + " " + rest);
    }
};

// The restart stands between the saves and the loads, so whatever the server held only in memory
// would be missing from the answers.
TEST_F(Server, WhatWasSavedComesBackAfterARestart) {
    // The outer car_id picks the car to save: the 99 in the nested block doesn't, as load_car
    // finds the result under car 1 and no car 99 exists. The lose bits are 2^40, which a field of
    // 32 bits would lose.
    Save(1, "play_count: 7 tutorials: 5 setting { bgm: 2 } car { car_id: 99 aura: 6" + kLooks +
                "} st_result { st_play_count: 3 st_lose_bits: 1099511627776 st_lose: true }");
    Save(1, "vs_result { vs_play_count: 1 vs_cool_or_wild: -4 vs_star_count: 9 }");
    Save(1, "rg_result { rg_play_count: 1 rg_progress: [1, 2] }");
    // The later progress replaces the earlier one: after [1, 2] and then [3, 4] the car has 3 and
    // 4, not four entries.
    Save(1, "rg_result { rg_play_count: 2 rg_progress: [3, 4] }");
    EXPECT_THAT(Ask("update_car", "car_id: 1 timestamp: 1 owned_custom_colors: 8"), Has("ERR_SUCCESS"));
    RestartServer();

    EXPECT_THAT(Ask("load_car", "car_id: 1"),
                Has("car { car_id: 1 region_id: 13", "aura: 6", " play_count: 7", "transmission: true bgm: 2",
                    "st_play_count: 3 st_lose_bits: 1099511627776 st_lose: true", "vs_cool_or_wild: -4",
                    "rg_play_count: 2 rg_progress: 3 rg_progress: 4", "owned_custom_colors: 8"));
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("user_id: 1 num_of_owned_cars: 1 cars {", "tutorials: 5"));
    EXPECT_THAT(Ask("car_summary", "name: 'あ'"), Has("hit_count: 1 cars { car_id: 1"));
    // The quote has to be searched for as part of a name. Were it to end a string in the query,
    // "OR 1" would match both cars instead of none.
    EXPECT_EQ(Ask("car_summary", "name: \"' OR 1 --\""), "hit_count: 0");
    // Abroad a search of region 99 (or 0) looks everywhere.
    EXPECT_THAT(Ask("car_summary", "region_id: 99"), Has("hit_count: 2"));
    EXPECT_THAT(Ask("car_summary", "region_id: 0 name: 'B'"), Has("hit_count: 1"));
    // Unlike 0 and 99, 14 is a real filter. Car 1 is in region 13, and neither car is counted in
    // the neighbouring region.
    EXPECT_EQ(Ask("car_summary", "region_id: 14"), "hit_count: 0");
    EXPECT_THAT(Ask("car_summary_count"), Has("model: 4 hit_count: 1"));
    // The result 9 is the vs_star_count that car 1 saved before the restart.
    EXPECT_THAT(Ask("ranking", "ranking_type: RANKING_VS_STAR"), Has("rank: 1 result: 9 car_id: 1"));
    EXPECT_EQ(Ask("load_car", "car_id: 99"), "error: ERR_NOT_FOUND");
}

TEST_F(Server, CardsAreRegisteredOnRequestAndLockedAgainstOtherCabinets) {
    // An unknown card is no error: the answer is ERR_SUCCESS without a user_id, and nothing is
    // registered. Only create_user: true makes the player, number 3 after the fixture's two, and
    // create_user for the same card then finds player 3 instead of making a fourth.
    EXPECT_EQ(Ask("load_user", "access_code: 'C'"), "error: ERR_SUCCESS num_of_owned_cars: 0 tutorials: 0");
    EXPECT_THAT(Ask("load_user", "access_code: 'C' create_user: true"), Has("user_id: 3"));
    EXPECT_THAT(Ask("create_user", "access_code: 'C'"), Has("user_id: 3"));
    // PHONE was registered by its chip alone, so this access code comes from the server.
    // kPhoneCode below repeats it.
    EXPECT_THAT(Ask("ask_access_code", "card_chip_id: 'PHONE'"), Has("99999999999999999992"));

    // A tuned car needs a right that another player grants. Player 1 can't grant one until car 1
    // has an hp600_count, and one grant pays for one car: the same create_car succeeds the first
    // time and is refused the second.
    const std::string readyTuned = "user_id: 2 method: CAR_HP600 car {" + kLooks + "}";
    EXPECT_THAT(Ask("grant_car_right", "user_id: 1 target_user_id: 2"), Has("ERR_FORBIDDEN"));
    Ask("update_car", "car_id: 1 timestamp: 1 hp600_count: 1");
    EXPECT_THAT(Ask("grant_car_right", "user_id: 1 target_user_id: 2"), Has("ERR_SUCCESS"));
    EXPECT_THAT(Ask("create_car", readyTuned), Has("ERR_SUCCESS"));
    EXPECT_THAT(Ask("create_car", readyTuned), Has("ERR_FORBIDDEN"));

    // The lock is set from one cabinet and tried from another, so the serial changes between the
    // calls. The drive serial comes back to lift the lock with unlock_at: 0, after which the
    // terminal can load the player again.
    Ask("update_user_lock", "user_id: 1 unlock_at: 300");
    Start(test::kTerminalSerial);
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("ERR_USER_LOCKED unlock_at:"));
    Start(test::kDriveSerial);
    Ask("update_user_lock", "access_code: 'A' unlock_at: 0");
    Start(test::kTerminalSerial);
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("ERR_SUCCESS"));
}

TEST_F(Server, OnlyTheBestFinishedRunIsARecord) {
    // Four runs, of which two count. Car 1 keeps 900, since 950 is slower and the 5 belongs to a
    // retired run; car 2 has 800. A retired run that counted would lead the tables with 5.
    Save(1, "ta_result { course: 2 time: 900 section_1_time: 400 section_2_time: 500 }");
    Save(1, "ta_result { course: 2 time: 950 }");
    Save(1, "retired: true ta_result { course: 2 time: 5 }");
    Save(2, "ta_result { course: 2 time: 800 }");
    // The whole ranking holds both cars, 800 before 900. The model ranking holds only 900, because
    // it is asked for model 3 and car 2 is of model 4. The section times are those saved with the
    // 900.
    EXPECT_EQ(Ask("load_time_attack_record", "car_id: 1 course: 2 model: 3"),
              "error: ERR_SUCCESS whole_ranking: 800 whole_ranking: 900 model_ranking: 900 personal_best_time: 900 "
              "personal_best_section_times: 400 personal_best_section_times: 500");
    EXPECT_THAT(Ask("load_game_history", "car_id: 1"),
                Has("whole_rank: 2 whole_participants: 2 model_rank: 1 model_participants: 1"));
    // A request without a type still gets rankings, and the runs of course 2 appear under
    // RANKING_TA_RINGLEFT.
    EXPECT_THAT(Ask("ranking"), Has("RANKING_TA_RINGLEFT top_records { rank: 1 result: 800 car_id: 2"));
}

TEST_F(Server, ABeatenGhostLeadsToATrailACrownAndARevenge) {
    const std::string win =
        "played_at: 50 rg_result { rg_play_count: 1 result: 30 opponent_car_id: 2 area: 4 grabbed_crown: true }";
    // The same win is saved twice, as when a cabinet repeats a request, and both answers must name
    // session 1. A second session would leave the trail registered below tied to only one of them.
    EXPECT_THAT(Save(1, win), Has("ghost_session_id: 1"));
    EXPECT_THAT(Save(1, win), Has("ghost_session_id: 1"));
    // The win alone makes no ghost to load: the trail is found only after register_ghost_trail has
    // stored it for the session.
    EXPECT_EQ(Ask("ghost_trail", "car_id: 1 area: 4"), "404 Not Found");
    // The doubled backslash leaves \000 in the text, which the text format reads as a zero byte.
    // The trail is thus three bytes with a zero in the middle, and it must come back whole, not
    // cut at the zero.
    const std::string trail = " trail: 'a\\000b' ghost { area: 4 ramp: 14 car {" + kLooks + "} }";
    EXPECT_THAT(Ask("register_ghost_trail", "ghost_session_id: 7" + trail), Has("ERR_NOT_FOUND"));
    EXPECT_THAT(Ask("register_ghost_trail", "ghost_session_id: 1" + trail), Has("ERR_SUCCESS"));

    EXPECT_EQ(Ask("ghost_trail", "car_id: 1 area: 4"), "car_id: 1 area: 4 ramp: 14 played_at: 50 trail: \"a\\000b\"");
    EXPECT_THAT(Ask("ghost_list", "car_id: 1"), Has("area: 4 ramp: 14"));
    EXPECT_THAT(Ask("ghost_summary", "ghost_level: 1 area: 4"), Has("car_id: 1"));
    // An area without ghosts is a successful call with an empty response, whereas ghost_trail
    // fails with 404 when it has nothing.
    EXPECT_EQ(Ask("ghost_summary", "area: 5"), "");
    EXPECT_THAT(Ask("load_ghost_battle_history", "car_id: 1"), Has("cars { car_id: 2"));
    EXPECT_THAT(Ask("load_game_history", "car_id: 1"), Has("area: 4 result: 30 played_at: 50"));
    EXPECT_THAT(Ask("lock_crown", "car_id: 1 area: 4 lock_time: 60"), Has("ERR_SUCCESS"));
    // The unlock time depends on the clock, so only its first digit is matched: Unix times in
    // seconds begin with 1 until 2033.
    EXPECT_THAT(Ask("crown_list"), Has("car_id: 1 area: 4 unlock_at: 1"));

    // Car 2 now meets the car that beat it: one versus game gives the friendship level 1, and the
    // lost ghost battle leaves a revenge open and car 1 as challenger.
    Save(2, "vs_result { vs_play_count: 1 opponent_car_id: 1 }");
    EXPECT_THAT(Ask("load_ghost_battle_info", "car_id: 2"),
                Has("friendship_level: 1", "default_opponent {", "has_revenges: true"));
    EXPECT_THAT(Ask("load_car", "car_id: 2"), Has("challenger { car { car_id: 1"));
    // The sign of the result decides. With -5 car 2 loses again: the challenger is gone from
    // load_car, but the revenge stays. With 5 it wins, and load_revenges has nothing left to list.
    Save(2, "rg_result { rg_play_count: 1 result: -5 opponent_car_id: 1 }");
    EXPECT_THAT(Ask("load_car", "car_id: 2"), Not(HasSubstr("challenger")));
    EXPECT_THAT(Ask("load_revenges", "car_id: 2"), Has("revenge_level: 1"));
    Save(2, "rg_result { rg_play_count: 2 result: 5 opponent_car_id: 1 }");
    EXPECT_EQ(Ask("load_revenges", "car_id: 2"), "error: ERR_SUCCESS");
}

TEST_F(Server, ThePublishedCompetitionIsAnnouncedAndRanked) {
    EXPECT_EQ(Ask("ghost_competition_target", "competition_id: 3"), "404 Not Found");
    // The qualifying period runs from 1 to 4000000000, a time in 2096, so the competition is open
    // whenever the test runs. These times are above 2147483647 and need an unsigned field of 32
    // bits or a wider one.
    server->Publish(
        *NewMessage(pb::GhostCompetitionTarget::descriptor(),
                    "competition_id: 3 trail_id: 77 updated_at: 1 ghost_car { car { car_id: 500" + kLooks + R"(} }
        competition_schedule { competition_id: 3 qualifying_period_start_at: 1 qualifying_period_close_at: 4000000000
            competition_start_at: 4000000001 competition_close_at: 4000000002 competition_end_at: 4000000003
            length_of_period: 1 length_of_interval: 1 area: 0 minigame_pattern_id: 0 })"));
    // This message names neither a car nor a trail id, yet the trail is found below under car 500
    // and trail 77, the ids of the published target.
    server->Publish(*NewMessage(pb::GhostTrail::descriptor(), "ramp: 2 trail: 'run'"));
    EXPECT_THAT(Ask("register_system_info", "pcb_serial: 'x' terminal_type: T_DRIVE rom_version: 1"),
                Has("place_id: \"JPN0001\" latest_competition_id: 3"));
    EXPECT_THAT(Ask("register_system_stats", "running_time: 5"), Has("ERR_SUCCESS"));
    EXPECT_THAT(Ask("place_list"), Has("Bayside Arcade"));
    EXPECT_THAT(Ask("ghost_trail", "car_id: 500 trail_id: 77"), Has("run"));
    // A higher result is better here, contrary to the time attack: 20 puts car 2 first and leaves
    // car 1 with 10 at rank 2.
    Save(1, "rg_result { rg_play_count: 1 competition_id: 3 result: 10 }");
    Save(2, "rg_result { rg_play_count: 1 competition_id: 3 result: 20 }");
    EXPECT_THAT(Ask("load_ghost_competition_info", "car_id: 1 competition_id: 3"),
                Has("closed: false", "top_results: 20 top_results: 10 result: 10 rank: 2"));

    // The ranking lists the entrants best first with the asker's own record; a past competition keeps its target.
    EXPECT_THAT(Ask("load_ghost_competition_ranking", "car_id: 1 competition_id: 3"),
                Has("num_of_participants: 2", "own_record { rank: 2 result: 10 car_id: 1",
                    "top_records { rank: 1 result: 20 car_id: 2"));
    // No competition 2 was published or held in this test, so there is no ranking to give, not
    // even an empty one.
    EXPECT_EQ(Ask("load_ghost_competition_ranking", "car_id: 1 competition_id: 2"), "error: ERR_NOT_FOUND");
    pb::GhostCompetitionTarget past;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(
        "competition_id: 5 special_ghost_id: 42 trail_id: 1 updated_at: 1 ghost_car { car { car_id: 600" + kLooks +
            "} area: 4 }",
        &past));
    // Written into the database of the running server, without a restart or a publication.
    // Competition 5 becomes the latest one at once, while 3 must still be found with its own
    // target.
    rig::World::HoldCompetition(directory.Path() / "server" / "game.db", past);
    EXPECT_THAT(Ask("ghost_competition_target", "competition_id: 5"), Has("special_ghost_id: 42"));
    EXPECT_THAT(Ask("register_system_info", "pcb_serial: 'x' terminal_type: T_DRIVE rom_version: 1"),
                Has("latest_competition_id: 5"));
    EXPECT_THAT(Ask("ghost_competition_target", "competition_id: 3"), Has("trail_id: 77")) << "still held";
    // The opponent is named by its special ghost id. Only 42, that of competition 5, is known;
    // registering it gives car 1 the target's car 600 as opponent, and 41 is refused.
    EXPECT_EQ(Ask("register_opponent_ghost", "car_id: 1 special_ghost_id: 41"), "error: ERR_NOT_FOUND");
    EXPECT_THAT(Ask("register_opponent_ghost", "car_id: 1 special_ghost_id: 42"), Has("ERR_SUCCESS"));
    EXPECT_THAT(Ask("load_car", "car_id: 1"), Has("opponent_ghost { car { car_id: 600"));
}

TEST_F(Server, AnEndedCompetitionAwardsItsPlatesOnceToThoseWhoBeatItsTarget) {
    // The end is the only time that varies; the others are 1 and long past. endAt is an int, so it
    // can't exceed 2147483647, which 2'000'000'000, in May 2033, stays below. The ASSERT in this
    // lambda leaves only the lambda, not the test.
    const auto hold = [&](int id, int endAt) {
        pb::GhostCompetitionTarget target;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(
            "competition_id: " + std::to_string(id) + " trail_id: 1 updated_at: 1 ghost_car { car { car_id: 600" +
                kLooks + "} } competition_schedule { competition_id: " + std::to_string(id) +
                " qualifying_period_start_at: 1 qualifying_period_close_at: 1 competition_start_at: 1 "
                "competition_close_at: 1 competition_end_at: " +
                std::to_string(endAt) + " length_of_period: 1 length_of_interval: 1 area: 0 minigame_pattern_id: 0 }",
            &target));
        rig::World::HoldCompetition(directory.Path() / "server" / "game.db", target);
    };
    hold(2, 2);              // ended: plates 7 to 12
    hold(3, 2'000'000'000);  // still running
    hold(5, 2);              // ended, but only the first four competitions have plates
    Save(1, "rg_result { rg_play_count: 1 competition_id: 2 result: -5 }");
    // Car 2 beats the target with 20 while car 1 lost with -5. The plates are a bit set in which
    // plate 7 is bit 6 and plate 12 is bit 11, so the first and the last of competition 2 give 64
    // + 2048 = 2112.
    Save(2, "rg_result { rg_play_count: 1 competition_id: 2 result: 20 }");
    // These two wins must earn nothing: competition 3 hasn't ended, and 5 has no plates. Car 1
    // therefore still has no plates when it is loaded below.
    Save(1, "rg_result { rg_play_count: 2 competition_id: 3 result: 10 }");
    Save(1, "rg_result { rg_play_count: 3 competition_id: 5 result: 10 }");

    // The winner earns the first plate and the last; a car that lost to the target earns none.
    EXPECT_THAT(Ask("load_car", "car_id: 2"), Has("owned_nameplates: 2112"));
    EXPECT_THAT(Ask("load_car", "car_id: 1"), Not(HasSubstr("owned_nameplates")));
    // The competition awards once, at its end: a result that comes later earns nothing.
    Save(1, "rg_result { rg_play_count: 4 competition_id: 2 result: 30 }");
    EXPECT_THAT(Ask("load_car", "car_id: 1"), Not(HasSubstr("owned_nameplates")));
    // The late 30 beats car 2's 20, but the plates awarded before stay with car 2.
    EXPECT_THAT(Ask("load_car", "car_id: 2"), Has("owned_nameplates: 2112"));
}

TEST(Query, WhatDoesNotFitItsFieldIsRefused) {
    pb::GhostTrailQuery query;
    // 4294967296 is 2^32. trail_id has to hold it, while the same number is too large for car_id
    // and stands among the refused texts below.
    EXPECT_TRUE(Sys::Net::DecodeQuery("car_id=1&foreign=1&trail_id=4294967296", query));
    // The refused texts in turn: nothing at all, a number too large, a negative one, trailing
    // characters, a name without a value, a name given twice, a flag that is neither 0 nor 1, an
    // unknown name, and a percent escape cut short.
    for (const char* text : {"", "car_id=4294967296", "car_id=-1", "car_id=1x", "car_id", "car_id=1&car_id=2",
                             "car_id=1&foreign=2", "car_id=1&other=1", "car_id=%3"}) {
        EXPECT_FALSE(Sys::Net::DecodeQuery(text, query)) << text;
    }
}

TEST(ServerProgram, AnswersCurl) {
    rig::IsolateNetwork();
    // Declared before the server so that it is destroyed after it: the process ends first, and
    // then its directory goes.
    const test::ScratchDirectory directory;
    rig::Process server({.command = {test::BuildPath("bin/game_server"), "run", "127.0.0.1", "8443"}, .output = "log"});
    // The address in the log shows that the server has come up. Curl is not told to retry, so a
    // post sent before that could find nobody listening.
    ASSERT_TRUE(test::WaitUntil([] { return test::ReadFile("log").starts_with("arcauth.server = https://"); }));
    const auto post = [](const std::string& revision) {
        // Without this, a curl that wrote nothing would leave the answer of the post before to be
        // read as its own.
        std::filesystem::remove("answer");
        rig::Process({.command = {"curl", "-s", "--noproxy", "*", "--cacert", "run/ca-cert.pem", "-w", " %{http_code}",
                                  "-H", "Content-Type: application/x-protobuf; revision=" + revision, "--data-binary",
                                  "\x08\x2a", "https://127.0.0.1:8443/method/ping"},
                      .output = "answer"})
            .Wait(std::chrono::seconds(60));
        return test::ReadFile("answer");
    };
    // The length is given because the answer holds a zero byte, at which a string made from the
    // literal alone would end. Four bytes of body and the four characters " 200" that curl appends
    // make 8.
    EXPECT_EQ(post("3332"), std::string("\x08\x00\x10\x2a 200", 8));
    // Only the revision differs from the post before, and it alone turns the answer into a 406.
    // The body of the refusal is left open, so just the end is matched.
    EXPECT_THAT(post("3331"), testing::EndsWith(" 406"));
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace

namespace {

TEST_F(Server, TheTerminalResultOrdersTheCarsAndTheTeamInformationOfAPlayerInNoTeamIsEmpty) {
    // The third car, which belongs to card A like car 1, gives player 1 two cars to put in order.
    Ask("create_car", "access_code: 'A' car { name: 'C' model: 5" + kLooks + "}");
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("cars { car_id: 3"));
    EXPECT_THAT(Ask("save_terminal_result", "user_id: 1 timestamp: 1 car_order: [1, 3] tutorials: 4608"),
                Has("ERR_SUCCESS"));
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("cars { car_id: 1", "tutorials: 4608"));
    // Reads what the server stored and not what it answers: the order is kept as text without
    // spaces, so [1, 3] in the request becomes "[1,3]".
    const std::optional<rig::SavedTerminalResult> saved =
        rig::World::ReadTerminalResult(directory.Path() / "server" / "game.db", "A");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->tutorials, 4608u);
    EXPECT_EQ(saved->carOrder, "[1,3]");
    EXPECT_THAT(Ask("save_terminal_result", "user_id: 1 timestamp: 2"), Has("ERR_SUCCESS"));
    // With max_cars: 1 only the first car is answered, so finding car 1 there proves the order.
    // Without the limit the text would match car 1 at whatever place it stood.
    EXPECT_THAT(Ask("load_user", "access_code: 'A' max_cars: 1"), Has("cars { car_id: 1"))
        << "a save without an order keeps the one before";
    EXPECT_EQ(Ask("save_terminal_result", "user_id: 77 timestamp: 1"), "error: ERR_NOT_FOUND");

    // Being in no team is a normal state with ERR_SUCCESS, a zero time and no team block; only an
    // unknown player gets ERR_NOT_FOUND.
    EXPECT_EQ(Ask("load_team_information", "user_id: 1"), "error: ERR_SUCCESS team_created_at: 0 applying: false");
    pb::LoadTeamInformationResponse::NoticeEntry notice;
    notice.set_notice_type(pb::NOTICE_JOINED);
    notice.set_field_1("TEAM");
    // The notice belongs to the player and not to a team, so it is answered although player 1 is
    // in none.
    rig::World::AddTeamNotice(directory.Path() / "server" / "game.db", "A", notice);
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"), Has("notice_entries { notice_type: NOTICE_JOINED"));
    EXPECT_EQ(Ask("load_team_information", "user_id: 77"), "error: ERR_NOT_FOUND");

    pb::LoadTeamInformationResponse team;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(
        "error: ERR_SUCCESS applying: false team { team_id: 9 name: 'NIGHT' num_of_members: 2 num_of_member_cars: 2 "
        "leader_user_id: 1 leader_car_name: 'C' leader_region_id: 13 sticker_font: 0 fullfilled: false closed: false "
        "recruitment_suspended: false created_at: 1 home_place { place_id: 'JPN0001' shop_name: 'S' region_id: 13 } } "
        "applicants { user_id: 5 num_of_owned_cars: 1 expires_at: 9 car { name: 'D' model: 5" +
            kLooks + "} }",
        &team));
    const std::filesystem::path database = directory.Path() / "server" / "game.db";
    // The message set here holds no notices. The one answered below is the one added before, so
    // the server joins the stored notices to the given team information.
    rig::World::SetTeamInformation(database, "A", team);
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"),
                Has("team { team_id: 9", "leader_user_id: 1", "notice_entries { notice_type: NOTICE_JOINED",
                    "applicants { user_id: 5"));
    team.clear_applicants();
    // The name was in the text above, and taking it out leaves the team incomplete.
    // SetTeamInformation must throw at once rather than keep an answer that the server couldn't
    // give.
    team.mutable_team()->clear_name();
    EXPECT_THROW(rig::World::SetTeamInformation(database, "A", team), std::runtime_error) << "an answer must be whole";
}

TEST_F(Server, APlayerThatATestMarksIsRefusedOrKnownWithoutAPersonalId) {
    const std::filesystem::path database = directory.Path() / "server" / "game.db";
    // Locks the player directly in the database, so that a single cabinet can meet the refusal;
    // the test above needs a second serial for it. A lock of 0 lifts it again.
    rig::World::LockPlayer(database, "A", 420);
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("ERR_USER_LOCKED", "unlock_at: "));
    rig::World::LockPlayer(database, "A", 0);
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("ERR_SUCCESS"));
    rig::World::MarkPlayer(database, "A", {.withoutPersonalId = true});
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Not(HasSubstr("personal_id")));
    // A mark replaces the marks set before and doesn't add to them: the personal id that the first
    // mark took away is back, and only the access code is missing.
    rig::World::MarkPlayer(database, "A", {.withoutAccessCode = true});
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"),
                testing::AllOf(HasSubstr("personal_id"), Not(HasSubstr("access_code"))))
        << "the terminal then asks for it";
    // The expected text is the enum's own name, as the response prints it, so a further refusal
    // needs only its value in this list.
    for (const pb::ErrorCode refusal : {pb::ERR_ID_BANNED, pb::ERR_USER_VERSION, pb::ERR_USER_SUCCEEDED}) {
        rig::World::MarkPlayer(database, "A", {.refusal = refusal});
        EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has(pb::ErrorCode_Name(refusal)));
    }
}

}  // namespace

namespace {

/// A prepared take-over of the card with these two ids.
std::string PrepareSuccession(int userId, int id1, int id2) {
    // Only the player and the two card ids vary, so two calls with the same ids describe the same
    // card. Both ids count: (10, 20) and (10, 21) are different cards in the test below.
    return Ask("prepare_car_succession",
               "user_id: " + std::to_string(userId) + " q7p_id1: " + std::to_string(id1) +
                   " q7p_id2: " + std::to_string(id2) +
                   " q7p_mark: 0 q7p_has_zolt2_nolose_point: false q7p_tune_power: 1 q7p_tune_handling: 2"
                   " q7p_dress: 0 q7p_renewal: 0 q7p_class: 0 q7p_odo_count: 0 q7p_join_play_count: 0"
                   " q7p_join_star_count: 0 q7p_has_story_nolose_point: false q7p_has_story_lose: false"
                   " q7p_target_play_count: 0 q7p_target_win_count: 0 q7p_story_successive_victory_count: 0"
                   " q7p_has_story_nolose_point2: false q7p_has_story_clear_point: false q7p_zolt_coin: 0"
                   " q7p_story_successive_victory_count_max: 0 q7p_story_clear_count: 0 q7p_binary: 'CARD'"
                   " timestamp: 5 car { name: 'OLD' model: 9" +
                   kLooks + "}");
}

TEST_F(Server, ATakeOverIsPreparedWithItsSearchCodeAndCompletedOnceForAnyNumberOfAsks) {
    // The search code is given at the preparation, before there is a car, and car 3 must carry the
    // same code once the take-over is done.
    EXPECT_THAT(PrepareSuccession(1, 10, 20), Has("ERR_SUCCESS succession_id: 1 search_code: \"900001\""));
    EXPECT_EQ(Ask("load_user", "access_code: 'A'").find("OLD"), std::string::npos) << "not a car before it is done";
    // succeed_car may be repeated: the second ask names car 3 again, and the count of two owned
    // cars below shows that no further car was made.
    EXPECT_EQ(Ask("succeed_car", "succession_id: 1"), "error: ERR_SUCCESS car_id: 3");
    EXPECT_EQ(Ask("succeed_car", "succession_id: 1"), "error: ERR_SUCCESS car_id: 3") << "the same car again";
    // The last played time is the timestamp 5 of the preparation.
    EXPECT_THAT(Ask("load_car", "car_id: 3"), Has("name: \"OLD\"", "search_code: \"900001\"", "last_played_at: 5"));
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("num_of_owned_cars: 2"));
    EXPECT_EQ(Ask("succeed_car", "succession_id: 9"), "error: ERR_NOT_FOUND");

    EXPECT_THAT(PrepareSuccession(2, 10, 20), Has("ERR_FORBIDDEN")) << "that card's car is taken over";
    // A preparation reserves nothing. Players 1 and 2 both prepare the card (13, 23), as
    // successions 2 and 3, and the first to complete takes it: player 2 gets car 4, and succession
    // 2 is refused from then on.
    EXPECT_THAT(PrepareSuccession(1, 13, 23), Has("ERR_SUCCESS succession_id: 2"));
    EXPECT_THAT(PrepareSuccession(2, 13, 23), Has("ERR_SUCCESS succession_id: 3")) << "prepared twice, none made";
    EXPECT_EQ(Ask("succeed_car", "succession_id: 3"), "error: ERR_SUCCESS car_id: 4");
    EXPECT_EQ(Ask("succeed_car", "succession_id: 2"), "error: ERR_FORBIDDEN") << "one card, one car";
    EXPECT_EQ(Ask("succeed_car", "succession_id: 3"), "error: ERR_SUCCESS car_id: 4");
    EXPECT_THAT(PrepareSuccession(2, 10, 21), Has("ERR_SUCCESS succession_id: 4"));
    EXPECT_THAT(PrepareSuccession(77, 11, 21), Has("ERR_NOT_FOUND"));
    // Player 1 owns cars 1 and 3, since car 4 went to player 2. 98 more make exactly 100, and the
    // refusal comes already at the preparation.
    for (int car = 0; car < 98; ++car) {
        Ask("create_car", "user_id: 1 car { name: 'N' model: 3" + kLooks + "}");
    }
    EXPECT_THAT(PrepareSuccession(1, 12, 22), Has("ERR_FORBIDDEN")) << "a player at 100 cars";

    EXPECT_EQ(Ask("get_team_campaign_status", "user_id: 1"), "error: ERR_SUCCESS applied: false num_of_applicants: 0");
    EXPECT_THAT(Ask("get_team_campaign_status", "user_id: 77"), Has("ERR_NOT_FOUND"));
}

TEST_F(Server, TheCarCampaignGivesLotteriesCountsWonPiecesAndEndsWithTheCampaignCar) {
    EXPECT_THAT(Ask("accept_car_campaign", "user_id: 1"), Has("ERR_FORBIDDEN")) << "no campaign is published";
    // The period from 1 to 4000000000 includes the present, so publishing it opens the campaign;
    // before that, accept_car_campaign is forbidden.
    server->Publish(*NewMessage(pb::RegisterSystemInfoResponse::descriptor(),
                                "error: ERR_SUCCESS car_campaign_start_at: 1 car_campaign_end_at: 4000000000"));
    EXPECT_THAT(Ask("register_system_info", "pcb_serial: 'x' terminal_type: T_TERMINAL rom_version: 1"),
                Has("car_campaign_start_at: 1 car_campaign_end_at: 4000000000"));
    EXPECT_EQ(Ask("load_car_campaign_info", "user_id: 1"),
              "error: ERR_SUCCESS car_campaign_user_state: CAR_CAMPAIGN_NOT_ACCEPTED num_of_pieces: 0 "
              "num_of_remaining_lotteries: 51 lottery_open_bits: 0")
        << "before the acceptance, the lotteries that it gives";
    // Lotteries can't be drawn before the acceptance, although load_car_campaign_info already
    // shows 51 of them.
    EXPECT_THAT(Ask("save_car_campaign_info", "user_id: 1 lottery_open_bits: 0"), Has("ERR_FORBIDDEN"));
    EXPECT_THAT(Ask("load_car_campaign_info", "user_id: 77"), Has("ERR_NOT_FOUND"));

    EXPECT_EQ(Ask("accept_car_campaign", "user_id: 1"), "error: ERR_SUCCESS");
    EXPECT_EQ(Ask("load_car_campaign_info", "user_id: 1"),
              "error: ERR_SUCCESS car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED num_of_pieces: 0 "
              "num_of_remaining_lotteries: 51 lottery_open_bits: 0");
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"), Has("car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED"));
    EXPECT_THAT(Ask("load_user", "card_chip_id: 'PHONE'"), Has("car_campaign_user_state: CAR_CAMPAIGN_NOT_ACCEPTED"));

    const std::string campaignCar = "user_id: 1 method: CAR_CAMPAIGN car { name: 'C' model: 53" + kLooks + "}";
    // An answer of 0 open bits is a won piece, and the car costs 14. Thirteen wins leave player 1
    // one short, so create_car must refuse here and may take nothing.
    for (int piece = 0; piece < 13; ++piece) {
        EXPECT_EQ(Ask("save_car_campaign_info", "user_id: 1 lottery_open_bits: 0"), "error: ERR_SUCCESS");
    }
    EXPECT_THAT(Ask("create_car", campaignCar), Has("ERR_FORBIDDEN")) << "a piece is missing";
    // Of these four saves three use up a lottery, and only the one with 0 adds a piece; 16 is
    // refused as a bad request and costs nothing. That makes 13 + 1 = 14 pieces and 51 - 13 - 3 =
    // 35 lotteries, and the last accepted bits, 4, are the ones kept.
    EXPECT_EQ(Ask("save_car_campaign_info", "user_id: 1 lottery_open_bits: 2"), "error: ERR_SUCCESS");
    EXPECT_THAT(Ask("save_car_campaign_info", "user_id: 1 lottery_open_bits: 16"), Has("ERR_REQUEST"));
    EXPECT_EQ(Ask("save_car_campaign_info", "user_id: 1 lottery_open_bits: 0"), "error: ERR_SUCCESS");
    EXPECT_EQ(Ask("save_car_campaign_info", "user_id: 1 lottery_open_bits: 4"), "error: ERR_SUCCESS");
    EXPECT_EQ(Ask("load_car_campaign_info", "user_id: 1"),
              "error: ERR_SUCCESS car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED num_of_pieces: 14 "
              "num_of_remaining_lotteries: 35 lottery_open_bits: 4");

    EXPECT_THAT(Ask("create_car", campaignCar), Has("ERR_SUCCESS car_id: 3"));
    EXPECT_THAT(Ask("load_car", "car_id: 3"), Has("name: \"C\"", "model: 53"));
    EXPECT_THAT(Ask("load_user", "access_code: 'A'"),
                Has("car_campaign_user_state: CAR_CAMPAIGN_FINISHED", "num_of_owned_cars: 2"));
    EXPECT_THAT(Ask("create_car", campaignCar), Has("ERR_FORBIDDEN")) << "one campaign car";
    // The campaign car ends the campaign for its player: 35 lotteries were left, but no more can
    // be drawn.
    EXPECT_THAT(Ask("save_car_campaign_info", "user_id: 1 lottery_open_bits: 1"), Has("ERR_FORBIDDEN"));
    EXPECT_EQ(Ask("accept_car_campaign", "user_id: 1"), "error: ERR_SUCCESS") << "asked again, nothing changes";
    EXPECT_THAT(Ask("load_car_campaign_info", "user_id: 1"), Has("CAR_CAMPAIGN_FINISHED"));

    EXPECT_EQ(Ask("accept_car_campaign", "user_id: 2"), "error: ERR_SUCCESS");
    // Player 2 wins no piece, since the bits are never 0, but each save still uses up one of the
    // 51 lotteries. The next one is refused for want of a lottery and not because the campaign is
    // finished.
    for (int lottery = 0; lottery < 51; ++lottery) {
        Ask("save_car_campaign_info", "user_id: 2 lottery_open_bits: 1");
    }
    EXPECT_THAT(Ask("save_car_campaign_info", "user_id: 2 lottery_open_bits: 3"), Has("ERR_FORBIDDEN"))
        << "no lottery left";

    // Publishing again replaces the period. It now ends at 2, long past, so the new player 3 can't
    // accept and is shown 0 lotteries instead of 51.
    server->Publish(*NewMessage(pb::RegisterSystemInfoResponse::descriptor(),
                                "error: ERR_SUCCESS car_campaign_start_at: 1 car_campaign_end_at: 2"));
    const std::string third = Ask("create_user", "card_chip_id: 'THIRD' access_code: 'T'");
    EXPECT_THAT(third, Has("user_id: 3"));
    EXPECT_THAT(Ask("accept_car_campaign", "user_id: 3"), Has("ERR_FORBIDDEN")) << "the campaign is over";
    EXPECT_THAT(Ask("load_car_campaign_info", "user_id: 3"), Has("num_of_remaining_lotteries: 0"));
}

}  // namespace

namespace {

TEST_F(Server, TeamsAreFoundedUnderAFreeNameSearchedAndApplied) {
    const std::filesystem::path database = directory.Path() / "server" / "game.db";
    // The limit counts characters and not bytes. Nine letters and nine kana are both refused,
    // while the eight kana below pass although they take 24 bytes in UTF-8.
    for (const char* name : {"", "ABCDEFGHI", "あいうえおかきくけ"}) {
        EXPECT_EQ(Ask("check_team_name", std::string("team_name: '") + name + "'"), "error: ERR_REQUEST") << name;
    }
    EXPECT_EQ(Ask("check_team_name", "team_name: 'あいうえおかきく'"), "error: ERR_SUCCESS") << "eight characters";
    // The percent sign is there for the searches below, where it must be an ordinary character and
    // not a wildcard.
    EXPECT_EQ(Ask("create_team", "user_id: 1 team_name: '100%' timestamp: 1"), "error: ERR_SUCCESS");
    EXPECT_EQ(Ask("check_team_name", "team_name: '100%'"), "error: ERR_NAME_CONFLICTED");
    EXPECT_EQ(Ask("create_team", "user_id: 2 team_name: '100%' timestamp: 1"), "error: ERR_NAME_CONFLICTED");
    EXPECT_EQ(Ask("create_team", "user_id: 1 team_name: 'OTHER' timestamp: 1"), "error: ERR_FORBIDDEN")
        << "a member founds no other team";

    EXPECT_THAT(Ask("load_user", "access_code: 'A'"),
                Has("team_id: 1 team_name: \"100%\" team_sticker_font: 0", "team_id: 1 team_name: \"100%\""));
    // The leader's car is car 1, whose name あ the text format prints as octal escapes of its three
    // UTF-8 bytes.
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"),
                Has("team { team_id: 1 name: \"100%\" num_of_members: 1 num_of_member_cars: 1 leader_user_id: 1 "
                    "leader_car_name: \"\\343\\201\\202\"",
                    "home_place { place_id: \"JPN0001\" shop_name: \"Bayside Arcade\" region_id: 13"));
    EXPECT_THAT(Ask("load_car", "car_id: 1"), Has("team_id: 1 team_name: \"100%\""));

    EXPECT_THAT(Ask("search_team", "name: '100%'"), Has("teams { team_id: 1", "name_matched_team { team_id: 1"));
    // A search finds a part of a name, but name_matched_team needs the whole one: '100%' fills
    // both, while '0' doesn't name a matched team.
    EXPECT_THAT(Ask("search_team", "name: '0%'"), Has("teams { team_id: 1"));
    EXPECT_THAT(Ask("search_team", "name: '0'"), Not(HasSubstr("name_matched_team")));
    EXPECT_EQ(Ask("search_team", "name: \"' OR 1 --\""), "error: ERR_SUCCESS");
    // In an SQL LIKE pattern the underscore stands for any one character and would find the team.
    // No name holds a real underscore, so nothing may be found.
    EXPECT_EQ(Ask("search_team", "name: '_'"), "error: ERR_SUCCESS") << "no wildcard";
    EXPECT_THAT(Ask("search_team", "place_id: 'JPN0001'"), Has("teams { team_id: 1"));
    // Without a name and a place the search lists no team, rather than every team.
    EXPECT_EQ(Ask("search_team", ""), "error: ERR_SUCCESS");

    // Joining only applies. Player 2 is shown as applying and the leader sees him among the
    // applicants, but load_team_members still has one member. Player 1 never applied, so no
    // application is stored for him.
    EXPECT_EQ(Ask("join_team", "user_id: 2 team_id: 1"), "error: ERR_SUCCESS");
    EXPECT_THAT(Ask("load_team_information", "user_id: 2"), Has("applying: true"));
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"), Has("applicants { user_id: 2 car { car_id: 2"));
    EXPECT_EQ(rig::World::ReadApplication(database, "A"), std::nullopt);
    EXPECT_THAT(Ask("load_team_members", "team_id: 1"),
                Has("team { team_id: 1", "members { user_id: 1 car { car_id: 1", "num_of_owned_cars: 1"));
    EXPECT_THAT(Ask("load_team_applicants", "team_id: 1"), Has("applicants { user_id: 2"));
}

TEST_F(Server, AFullClosedOrSuspendedTeamIsLockedAndAGoneOneDissolved) {
    const std::filesystem::path database = directory.Path() / "server" / "game.db";
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    // These teams are written directly into the database, as player 1 may found only one himself.
    // Fifty members fill a team.
    const std::uint32_t full = rig::World::FoundTeam(database, {.name = "FULL", .createdAt = now, .members = 50});
    const std::uint32_t closed = rig::World::FoundTeam(database, {.name = "SHUT", .createdAt = now, .closed = true});
    const std::uint32_t paused =
        rig::World::FoundTeam(database, {.name = "PAUSE", .createdAt = now, .recruitmentSuspended = true});
    // Founded last, so that the next team gets the id gone + 1, on which the end of the test
    // relies.
    const std::uint32_t gone = rig::World::FoundTeam(database, {.name = "GONE", .createdAt = now, .members = 2});
    rig::World::DissolveTeam(database, gone);
    // Three different reasons give the same refusal. A dissolved team and an id that never existed
    // also share one, ERR_TEAM_DISSOLVED.
    for (const std::uint32_t team : {full, closed, paused}) {
        EXPECT_EQ(Ask("join_team", "user_id: 2 team_id: " + std::to_string(team)), "error: ERR_TEAM_LOCKED") << team;
    }
    EXPECT_EQ(Ask("join_team", "user_id: 2 team_id: " + std::to_string(gone)), "error: ERR_TEAM_DISSOLVED");
    EXPECT_EQ(Ask("join_team", "user_id: 2 team_id: 999"), "error: ERR_TEAM_DISSOLVED");
    EXPECT_THAT(Ask("load_team_members", "team_id: " + std::to_string(gone)), Has("ERR_TEAM_DISSOLVED"));
    EXPECT_THAT(Ask("load_team_members", "team_id: " + std::to_string(full)),
                Has("num_of_members: 50", "fullfilled: true", "members { user_id:"));
    EXPECT_EQ(Ask("check_team_name", "team_name: 'GONE'"), "error: ERR_SUCCESS") << "a dissolved team's name is free";
    EXPECT_THAT(Ask("search_team", ""), Not(HasSubstr("teams")));

    // A player founds again once thirty days have passed since his last founding.
    rig::World::SetLastFounding(database, "A", now - 29 * 86400);
    EXPECT_EQ(Ask("create_team", "user_id: 1 team_name: 'NEW' timestamp: 1"), "error: ERR_FORBIDDEN");
    // One minute beyond the thirty days, so the result doesn't hang on the exact second at which
    // the server reads its clock.
    rig::World::SetLastFounding(database, "A", now - 30 * 86400 - 60);
    EXPECT_EQ(Ask("create_team", "user_id: 1 team_name: 'NEW' timestamp: 1"), "error: ERR_SUCCESS");
    // The refused founding used up no id, so the new team follows directly after the dissolved
    // one.
    EXPECT_EQ(rig::World::ReadTeam(database, "A"), std::optional<std::uint32_t>(gone + 1));

    pb::LoadTeamInformationResponse::NewsEntry news;
    news.set_news_type(pb::NEWS_JOINED);
    news.set_datetime(now);
    news.set_field_1("M-1");
    // News belong to the team, contrary to notices: they are stored under the team's id and reach
    // player 1 through his membership.
    rig::World::AddTeamNews(database, gone + 1, news);
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"),
                Has("news_entries { news_type: NEWS_JOINED", "field_1: \"M-1\""));
}

}  // namespace

TEST_F(Server, AHeldHistoryIsAnsweredOnReleaseWithTheRecordsThatATestGaveTheCar) {
    pb::LoadGameHistoryResponse given;
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(
        "error: ERR_SUCCESS ta_records { course: 3 time: 91000 } ta_records { course: 3 time: 93000 } "
        "ghost_history { opponent_name: 'FAR' result: -150000 }",
        &given));
    // Two records for the same course are given on purpose: the answer must hold both in their
    // order, not only the better one.
    rig::World::GiveGameHistory(directory.Path() / "server" / "game.db", 1, given);
    server->AddFault({.pathPrefix = "/method/load_game_history", .kind = rig::Fault::Kind::Hold});
    std::string answer;
    // Ask returns only when its call is done, so it needs a thread of its own while this one looks
    // at the server and releases the call.
    std::thread asking([&] { answer = Ask("load_game_history", "car_id: 1"); });
    // The request must have arrived before it can be released.
    ASSERT_TRUE(test::WaitUntil([&] { return !server->GetReceived("/method/load_game_history").empty(); }));
    // Gives an answer that was wrongly not held the time to arrive; without the pause the check
    // for an empty answer could pass by chance.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(answer, "") << "held";
    server->ReleaseHeld();
    // The join comes before the answer is read, so that the other thread has finished writing it.
    asking.join();
    EXPECT_THAT(answer, Has("ta_records { course: 3 time: 91000 } ta_records { course: 3 time: 93000 }",
                            "opponent_name: \"FAR\" result: -150000"));
    EXPECT_THAT(Ask("load_game_history", "car_id: 1"), Has("ERR_SUCCESS")) << "no longer held";
}

namespace {

// The calls of rig::World find a player by access code, and the card PHONE was registered by its
// chip. This is the code that ask_access_code gives for it.
const std::string kPhoneCode = "99999999999999999992";

/// The players A (leader, car 1) and PHONE (member, car 2) in a team of 48 members, and four applicants, the players
/// 3 to 6 with a car each.
class TeamServer : public Server {
protected:
    // The base class has already started the server and made players 1 and 2, and the fields below
    // are set before this body runs. The 46 members with A and PHONE make 48, which leaves exactly
    // two places below the limit of 50.
    TeamServer() {
        team = rig::World::FoundTeam(database, {.name = "NIGHT", .createdAt = now, .members = 46});
        rig::World::PutInTeam(database, "A", team, true);
        rig::World::PutInTeam(database, kPhoneCode, team, false);
        for (int player = 3; player <= 6; ++player) {
            const std::string code = "P" + std::to_string(player);
            Ask("create_car", "access_code: '" + code + "' car { name: '" + code + "' model: 2" + kLooks + "}");
            EXPECT_EQ(Ask("join_team", "user_id: " + UserOf(code) + " team_id: " + std::to_string(team)),
                      "error: ERR_SUCCESS");
        }
    }

    // Cuts the number out of the load_user answer: "user_id: " is nine characters long, and the
    // number ends at the next space. P3 to P6 are access codes and not ids, so tests have to look
    // the ids up. The code must belong to a registered player.
    static std::string UserOf(const std::string& code) {
        const std::string user = Ask("load_user", "access_code: '" + code + "'");
        const std::size_t at = user.find("user_id: ") + 9;
        return user.substr(at, user.find(' ', at) - at);
    }

    const std::filesystem::path database = directory.Path() / "server" / "game.db";
    const std::uint32_t now = static_cast<std::uint32_t>(std::time(nullptr));
    std::uint32_t team = 0;
};

TEST_F(TeamServer, ApplicantsAreApprovedByMembersRejectedByTheLeaderAndNeverBeyondFiftyMembers) {
    const std::string p3 = UserOf("P3");
    const std::string p4 = UserOf("P4");
    const std::string p5 = UserOf("P5");
    const std::string p6 = UserOf("P6");
    // A plain member may approve applicants, as the calls below show, but not reject them. The
    // refusal comes with zero counts, not with the team's real ones.
    EXPECT_EQ(Ask("approve_team_applicants", "user_id: 2 rejected_users: " + p5),
              "error: ERR_FORBIDDEN num_of_members: 0 num_of_member_cars: 0 num_of_applicants: 0");
    // Three approvals for two places are refused as a whole. All four applicants must still be
    // there afterwards; none is let in until the places run out.
    EXPECT_THAT(Ask("approve_team_applicants", "user_id: 1 approved_users: [" + p3 + "," + p4 + "," + p5 + "]"),
                Has("ERR_TEAM_LOCKED"))
        << "two places are left";
    EXPECT_THAT(Ask("load_team_applicants", "team_id: " + std::to_string(team)),
                Has("user_id: " + p3, "user_id: " + p4, "user_id: " + p5, "user_id: " + p6));

    // Ids that are not the team's applicants, and one named twice, take no place.
    EXPECT_EQ(Ask("approve_team_applicants", "user_id: 2 approved_users: [" + p3 + ", 2, 999, " + p3 + "," + p4 + "]"),
              "error: ERR_SUCCESS num_of_members: 50 num_of_member_cars: 50 num_of_applicants: 2");
    // Rejecting takes no place, so it works in a full team. Of the four applicants two were
    // approved and one is rejected, which leaves P6.
    EXPECT_EQ(Ask("approve_team_applicants", "user_id: 1 rejected_users: " + p5),
              "error: ERR_SUCCESS num_of_members: 50 num_of_member_cars: 50 num_of_applicants: 1");
    EXPECT_THAT(Ask("approve_team_applicants", "user_id: 1 approved_users: " + p6), Has("ERR_TEAM_LOCKED"));
    EXPECT_THAT(Ask("load_team_information", "user_id: " + p3), Has("team { team_id: " + std::to_string(team),
                                                                    "notice_entries { notice_type: NOTICE_JOINED "
                                                                    "field_1: \"NIGHT\""));
    EXPECT_THAT(Ask("load_team_information", "user_id: " + p5), Not(HasSubstr("team {")));
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"),
                Has("news_entries { news_type: NEWS_JOINED", "field_1: \"P4\"", "field_1: \"P3\"",
                    "applicants { user_id: " + p6));

    rig::World::DissolveTeam(database, team);
    // The refusal depends on the asker: the leader belonged to the dissolved team, while P6 never
    // got beyond applying.
    EXPECT_THAT(Ask("approve_team_applicants", "user_id: 1 approved_users: " + p6), Has("ERR_TEAM_DISSOLVED"));
    EXPECT_THAT(Ask("approve_team_applicants", "user_id: " + p6), Has("ERR_FORBIDDEN")) << "in no team";
}

TEST_F(TeamServer, OnlyTheLeaderChangesTheTeamOrDissolvesItAndOnlyMembersLeave) {
    EXPECT_EQ(Ask("update_team", "user_id: 2 team_sticker_font: 1 timestamp: 1"), "error: ERR_FORBIDDEN");
    // 5 is no valid sticker font, and the request is refused before anything changes: the next
    // update begins from the old team.
    EXPECT_EQ(Ask("update_team", "user_id: 1 team_sticker_font: 5 timestamp: 1"), "error: ERR_REQUEST");
    EXPECT_EQ(Ask("update_team", "user_id: 1 team_sticker_font: 2 closed: true timestamp: 1"), "error: ERR_SUCCESS");
    EXPECT_EQ(Ask("update_team", "user_id: 1 team_sticker_font: 2 closed: true timestamp: 2"), "error: ERR_SUCCESS")
        << "unchanged, and no second news entry";
    const std::string information = Ask("load_team_information", "user_id: 2");
    EXPECT_THAT(information, Has("sticker_font: 2 fullfilled: false closed: true", "NEWS_STICKER_CHANGED"));
    // The first and the last occurrence are at the same place only if there is one. The check
    // before has made sure that there is at least one.
    EXPECT_EQ(information.find("NEWS_STICKER_CHANGED"), information.rfind("NEWS_STICKER_CHANGED"));
    EXPECT_THAT(Ask("load_car", "car_id: 2"), Has("team_sticker_font: 2"));
    EXPECT_EQ(Ask("join_team", "user_id: 2 team_id: " + std::to_string(team)), "error: ERR_TEAM_LOCKED");
    // A field left out keeps its value: only closed is sent, and the font stays 2.
    EXPECT_EQ(Ask("update_team", "user_id: 1 closed: false timestamp: 3"), "error: ERR_SUCCESS");
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"), Has("sticker_font: 2 fullfilled: false closed: false"));

    EXPECT_EQ(Ask("leave_team", "user_id: 1"), "error: ERR_FORBIDDEN") << "a leader dissolves";
    EXPECT_EQ(Ask("leave_team", "user_id: 2"), "error: ERR_SUCCESS");
    EXPECT_EQ(Ask("load_team_information", "user_id: 2"), "error: ERR_SUCCESS team_created_at: 0 applying: false");
    EXPECT_EQ(Ask("leave_team", "user_id: 2"), "error: ERR_FORBIDDEN");

    // Puts the member back, so that the dissolution has someone to refuse and then someone to
    // tell.
    rig::World::PutInTeam(database, kPhoneCode, team, false);
    EXPECT_EQ(Ask("dissolve_team", "user_id: 2"), "error: ERR_FORBIDDEN");
    EXPECT_EQ(Ask("dissolve_team", "user_id: 1"), "error: ERR_SUCCESS");
    EXPECT_THAT(Ask("load_team_information", "user_id: 2"),
                Has("notice_entries { notice_type: NOTICE_DISSOLVED field_1: \"NIGHT\" field_2: ", "field_3: 2 }"));
    // The leader who dissolved the team gets no notice of it; only the member does.
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"), Not(HasSubstr("NOTICE_DISSOLVED")));
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"), Not(HasSubstr("team {")));
    EXPECT_EQ(Ask("leave_team", "user_id: 2"), "error: ERR_TEAM_DISSOLVED");
    EXPECT_EQ(Ask("dissolve_team", "user_id: 1"), "error: ERR_TEAM_DISSOLVED");
    EXPECT_EQ(rig::World::ReadApplication(database, "P3"), std::nullopt) << "the applications went with the team";
}

TEST_F(TeamServer, StickersWonInGhostBattlesAreCollectedOnePerTeamAndAHundredMakeAMedal) {
    const std::uint32_t other = rig::World::FoundTeam(database, {.name = "DAWN", .createdAt = now});
    const std::uint32_t third = rig::World::FoundTeam(database, {.name = "DUSK", .createdAt = now});
    // A hundred entries before: one medal, and 98 entries on the plates.
    std::vector<pb::TeamSticker> held(198);
    // The entries get the ids 900 to 1097 and the names T0 to T197, with one sticker each.
    for (std::size_t entry = 0; entry < held.size(); ++entry) {
        held[entry].set_team_id(900 + entry);
        held[entry].set_team_name("T" + std::to_string(entry));
        held[entry].set_count(1);
    }
    // Entry 100 is the first after the full hundred, so it heads the plates in the answer. Given
    // DAWN's id, it is the entry to which new DAWN stickers must be added, and it keeps its stored
    // name T100.
    held[100].set_team_id(other);
    // Dated a day back, so that these entries don't count among the stickers earned today.
    rig::World::AddTeamStickerEntries(database, team, held, now - 86400);

    const std::string other_id = std::to_string(other);
    // Seven battles give five stickers: two of DAWN, one of DUSK, one without a team and one of
    // team 4444, which no table names. The last two battles, with acquired_team_sticker false or
    // left out, must add nothing.
    Save(1, "rg_result { rg_play_count: 1 acquired_team_sticker: true opponent_team_id: " + other_id + " }");
    Save(2,
         "rg_result { rg_play_count: 1 acquired_team_sticker: true opponent_team_id: " + std::to_string(third) + " }");
    Save(2, "rg_result { rg_play_count: 2 acquired_team_sticker: true opponent_team_id: " + other_id + " }");
    Save(1, "rg_result { rg_play_count: 2 acquired_team_sticker: true }");
    Save(1, "rg_result { rg_play_count: 3 acquired_team_sticker: true opponent_team_id: 4444 }");
    Save(1, "rg_result { rg_play_count: 4 acquired_team_sticker: false opponent_team_id: 4444 }");
    Save(1, "rg_result { rg_play_count: 5 opponent_team_id: 4444 }");

    // Player 2 collects for the whole team, the stickers of car 1 included. DAWN already has an
    // entry, so only three are new: 198 + 3 = 201. That passes 200, hence the notice with that
    // number.
    const std::string update = Ask("update_team_stickers", "user_id: 2 timestamp: 1");
    EXPECT_THAT(update, Has("error: ERR_SUCCESS earned_stickers { team_id: " + other_id +
                                " team_name: \"DAWN\" "
                                "count: 2 } earned_stickers { team_id: " +
                                std::to_string(third) +
                                " team_name: \"DUSK\" count: 1 } earned_stickers { count: 1 } "
                                "earned_stickers { team_id: 4444 count: 1 } team_stickers { team_id: " +
                                other_id + " team_name: \"T100\" count: 1 }",
                            "team_stickers { team_id: 1097 team_name: \"T197\" count: 1 } "
                            "num_of_earned_stickers_before: 198 num_of_earned_stickers_after: 201 "
                            "num_of_earned_stickers_today: 3 notice { name: \"NIGHT\" number: 200 }"));
    // DAWN's two add to its entry; the three new ones make the second hundred, and one plate begins the third.
    const std::string next = Ask("update_team_stickers", "user_id: 1 timestamp: 2");
    // Collected stickers aren't given twice: the next player sees no earned stickers and 201 both
    // before and after. The one plate left is the 201st entry, that of team 4444, and the day's
    // count stays 3.
    EXPECT_EQ(next,
              "error: ERR_SUCCESS team_stickers { team_id: 4444 count: 1 } num_of_earned_stickers_before: 201 "
              "num_of_earned_stickers_after: 201 num_of_earned_stickers_today: 3");
    EXPECT_THAT(Ask("update_team_stickers", "user_id: 77 timestamp: 1"), Has("ERR_FORBIDDEN"));
}

/// The notice entries of the player's team information, in their order.
std::vector<std::string> NoticesOf(const std::string& userId) {
    // Reads the notices by asking for the team information, which counts as showing them to the
    // player. A test must therefore mind where it calls this before a confirmation.
    const std::string information = Ask("load_team_information", "user_id: " + userId);
    std::vector<std::string> kinds;
    for (std::size_t at = information.find("notice_type: "); at != std::string::npos;
         at = information.find("notice_type: ", at + 1)) {
        // "notice_type: " is 13 characters long. The name ends at a space even in an entry without
        // other fields, since the closing brace is printed after one.
        const std::size_t from = at + 13;
        kinds.push_back(information.substr(from, information.find(' ', from) - from));
    }
    return kinds;
}

TEST_F(TeamServer, EachChangeOfTheTeamLeavesItsNoticesUntilAVisitConfirmsWhatItsLoginShowed) {
    const std::string member = UserOf(kPhoneCode);
    using Kinds = std::vector<std::string>;
    EXPECT_THAT(Ask("load_team_information", "user_id: " + member), Has("applicants { user_id: " + UserOf("P3")))
        << "a member is told of the applicants too";

    rig::World::ChangeLeader(database, kPhoneCode);
    EXPECT_EQ(NoticesOf("1"), Kinds{"NOTICE_LEADER_CHANGED"});
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"),
                Has("leader_user_id: " + member, "news_entries { news_type: NEWS_LEADER_CHANGED"));
    EXPECT_EQ(NoticesOf(member), Kinds{"NOTICE_LEADER_CHANGED"}) << "the new leader is told too";

    // A notice made while the player is at the terminal outlives the visit's confirmation.
    rig::World::ChangeLeader(database, "A");
    // A save without team_notices_confirmed confirms nothing, so both notices are still there.
    EXPECT_EQ(Ask("save_terminal_result", "user_id: 1 timestamp: 1"), "error: ERR_SUCCESS");
    EXPECT_EQ(NoticesOf("1"), (Kinds{"NOTICE_LEADER_CHANGED", "NOTICE_LEADER_CHANGED"})) << "not confirmed";
    // The third change comes after the two notices were last shown. The confirmation removes those
    // two and leaves the third, which the next reading shows and the next confirmation can then
    // remove.
    rig::World::ChangeLeader(database, kPhoneCode);
    EXPECT_EQ(Ask("save_terminal_result", "user_id: 1 timestamp: 2 team_notices_confirmed: true"),
              "error: ERR_SUCCESS");
    EXPECT_EQ(NoticesOf("1"), Kinds{"NOTICE_LEADER_CHANGED"});
    Ask("save_terminal_result", "user_id: 1 timestamp: 3 team_notices_confirmed: true");
    EXPECT_EQ(NoticesOf("1"), Kinds{});

    // The hundredth sticker: the one who collects it sees the prize at once, the others at their next login.
    std::vector<pb::TeamSticker> held(99);
    // 99 entries, so that the single sticker earned next is the hundredth. It has no team, which
    // makes an entry of its own and adds to none of these.
    for (std::size_t entry = 0; entry < held.size(); ++entry) {
        held[entry].set_team_id(900 + entry);
        held[entry].set_count(1);
    }
    rig::World::AddTeamStickerEntries(database, team, held, now - 86400);
    rig::World::EarnTeamSticker(database, "A", std::nullopt);
    EXPECT_THAT(Ask("update_team_stickers", "user_id: 1 timestamp: 1"), Has("notice { name: \"NIGHT\" number: 100"));
    EXPECT_EQ(NoticesOf("1"), Kinds{});
    // The member never confirmed a visit, so his three notices of the leader are still there, with
    // the prize after them.
    EXPECT_EQ(NoticesOf(member),
              (Kinds{"NOTICE_LEADER_CHANGED", "NOTICE_LEADER_CHANGED", "NOTICE_LEADER_CHANGED", "NOTICE_TEAM_PRIZE"}));

    // A dissolution from outside the team tells both players, with a kind of its own, unlike
    // dissolve_team, which spares the leader who asked for it.
    rig::World::DissolveTeam(database, team);
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"),
                Has("notice_entries { notice_type: NOTICE_FORCEDLY_DISSOLVED field_1: \"NIGHT\" field_2: "));
    EXPECT_THAT(NoticesOf(member), testing::Contains("NOTICE_FORCEDLY_DISSOLVED"));
    EXPECT_EQ(rig::World::ReadApplication(database, "P3"), std::nullopt) << "the applications went with the team";
    EXPECT_THROW(rig::World::ChangeLeader(database, "A"), std::runtime_error) << "in no team";
}

TEST_F(TeamServer, TheTeamCarIsOneOfThePlayersCarsAndStaysUntilAnotherIsChosen) {
    Ask("create_car", "access_code: 'A' car { name: 'SECOND' model: 5" + kLooks + "}");
    // The applicants' cars were made before this one, so its id isn't assumed. The loop finds the
    // car by its name and keeps the id over the cars that don't match.
    std::string second;
    for (const pb::Car& car : rig::World::ReadCars(database, "A")) {
        second = car.name() == "SECOND" ? std::to_string(car.car_id()) : second;
    }
    EXPECT_THAT(Ask("save_terminal_result", "user_id: 1 timestamp: 1 team_car_id: " + second), Has("ERR_SUCCESS"));
    EXPECT_THAT(Ask("load_team_information", "user_id: 1"), Has("team_car_id: " + second));
    EXPECT_THAT(Ask("load_team_members", "team_id: " + std::to_string(team)),
                Has("members { user_id: 1 car { car_id: " + second));
    // Car 2 is another player's, 999 is nobody's, and the empty text leaves the field out. None of
    // them may replace or clear the car chosen before.
    for (const char* refused : {"team_car_id: 2", "team_car_id: 999", ""}) {
        Ask("save_terminal_result", std::string("user_id: 1 timestamp: 2 ") + refused);
        EXPECT_THAT(Ask("load_team_information", "user_id: 1"), Has("team_car_id: " + second)) << refused;
    }
}

TEST_F(TeamServer, TheTeamCampaignTakesOneApplicationAPlayerForANameThatIsFreeAndNotRefused) {
    // The period lies in 1970, yet the applications below succeed: these calls, unlike those of
    // the car campaign, don't depend on the published times.
    server->Publish(*NewMessage(pb::RegisterSystemInfoResponse::descriptor(),
                                "error: ERR_SUCCESS team_campaign_start_at: 100 team_campaign_end_at: 200 "
                                "team_suspension_announcement_start_at: 150"));
    EXPECT_THAT(
        Ask("register_system_info", "pcb_serial: 'x' terminal_type: T_TERMINAL rom_version: 1"),
        Has("team_campaign_start_at: 100 team_campaign_end_at: 200", "team_suspension_announcement_start_at: 150"));
    rig::World::RefuseTeamCampaignWord(database, "BAD");

    const std::string p3 = UserOf("P3");
    EXPECT_EQ(Ask("get_team_campaign_status", "user_id: " + p3),
              "error: ERR_SUCCESS applied: false num_of_applicants: 0");
    struct Case {
        std::string name;
        std::string answer;
    };
    // There are two kinds of refusal. A name of proper form that is taken, or that contains the
    // refused word, is ERR_SUCCESS with allowed: false; an empty name or one of nine characters is
    // ERR_REQUEST.
    const Case cases[] = {
        {"NIGHT", "error: ERR_SUCCESS allowed: false num_of_applicants: 0"},  // a live team's
        {"SO BAD", "error: ERR_SUCCESS allowed: false num_of_applicants: 0"},
        {"", "error: ERR_REQUEST allowed: false num_of_applicants: 0"},
        {"ABCDEFGHI", "error: ERR_REQUEST allowed: false num_of_applicants: 0"},
        {"100%", "error: ERR_SUCCESS allowed: true num_of_applicants: 0"},
    };
    // Asking beforehand reserves nothing: even after the allowed '100%' there are 0 applicants.
    for (const Case& tried : cases) {
        EXPECT_EQ(Ask("pre_apply_team_campaign", "user_id: " + p3 + " team_name: '" + tried.name + "'"), tried.answer)
            << tried.name;
    }
    EXPECT_EQ(Ask("apply_team_campaign", "user_id: " + p3 + " team_name: 'SO BAD'"),
              "error: ERR_NAME_CONFLICTED num_of_applicants: 0");
    EXPECT_EQ(Ask("apply_team_campaign", "user_id: " + p3 + " team_name: '100%'"),
              "error: ERR_SUCCESS num_of_applicants: 1");
    // The 0 belongs to the refusal and isn't the real count, which the calls of P4 below show to
    // be 1. The first application stands with its name.
    EXPECT_EQ(Ask("apply_team_campaign", "user_id: " + p3 + " team_name: 'OTHER'"),
              "error: ERR_FORBIDDEN num_of_applicants: 0")
        << "once a player";
    EXPECT_EQ(rig::World::ReadTeamCampaignApplication(database, "P3"), "100%");
    EXPECT_EQ(rig::World::ReadTeamCampaignApplication(database, "P4"), std::nullopt);

    // Another player finds the name taken and is counted with the first.
    const std::string p4 = UserOf("P4");
    EXPECT_EQ(Ask("pre_apply_team_campaign", "user_id: " + p4 + " team_name: '100%'"),
              "error: ERR_SUCCESS allowed: false num_of_applicants: 1");
    // DAWN is free here: the team of that name exists only in the sticker test, which has a
    // database of its own.
    EXPECT_EQ(Ask("apply_team_campaign", "user_id: " + p4 + " team_name: 'DAWN'"),
              "error: ERR_SUCCESS num_of_applicants: 2");
    EXPECT_EQ(Ask("get_team_campaign_status", "user_id: " + p3),
              "error: ERR_SUCCESS applied: true team_name: \"100%\" num_of_applicants: 2");
    EXPECT_EQ(Ask("get_team_campaign_status", "user_id: 999"), "error: ERR_NOT_FOUND applied: false");
}

}  // namespace

namespace {

TEST_F(Server, ADeclinedRequestIsAnsweredWithItsStatusOnceAndTheNextIsServed) {
    // The count of 1 uses the fault up with the first request, so the second reaches the real
    // operation.
    server->AddFault({.pathPrefix = "/method/load_game_history",
                      .kind = rig::Fault::Kind::Answer,
                      .detail = "declined",
                      .count = 1});
    EXPECT_THAT(Ask("load_game_history", "car_id: 1"), HasSubstr("declined"));
    // The client must not repeat a declined call by itself. A second try would have been served,
    // and the refusal would never have reached the caller.
    EXPECT_EQ(server->GetReceived("/method/load_game_history").size(), 1u) << "asked once";
    EXPECT_THAT(Ask("load_game_history", "car_id: 1"), Has("ERR_SUCCESS"));
}

}  // namespace
