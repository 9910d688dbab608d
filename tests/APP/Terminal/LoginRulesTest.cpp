// The result rules of the communication page, and the rows and start choices of the login and the card exit.
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <functional>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Login/CommunicationPage.h"
#include "APP/Terminal/Modules/LoginModules.h"
#include "APP/Terminal/Pages/PageFactory.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace tlayout {
namespace {

/// Ends the holder's call with the response that `fill` makes.
template <class Response>
void Answer(RPCCtrlRes<Response>& holder, const std::function<void(Response&)>& fill) {
    // Nothing has to be sent beforehand: `begin` supplies the call here, so a rule can be tested
    // on an answer alone. The response is filled before the closure runs, because running it is
    // what ends the call, and a reader of the finished call must find the values in place.
    Sys::Net::PendingCall<Response>& call = holder.begin();
    fill(call.GetResponse());
    call.MakeClosure()->Run();
}

// Sets the result code and nothing else. A response that needs more than its code therefore stays
// incomplete even with ERR_SUCCESS, which the row for an access code answered without a code
// relies on: it expects 55 instead of 46.
template <class Response>
void AnswerCode(RPCCtrlRes<Response>& holder, pb::ErrorCode code) {
    Answer<Response>(holder, [code](Response& response) { response.set_error(code); });
}

/// A competition target with every field that it requires.
void CompleteTarget(pb::GhostCompetitionTarget& target) {
    // An ASSERT in a helper leaves only the helper, so after a failure here the calling test still
    // goes on with a target that is not filled, and its later expectations may fail as well. Read
    // the first failure reported.
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(
        "competition_id: 2 trail_id: 1 updated_at: 1 ghost_car { car { custom_color: 0 wheel: 0 wheel_color: 0 "
        "aero: 0 bonnet: 0 wing: 0 mirror: 0 sticker: 0 sticker_color: 0 neon: 0 trunk: 0 plate: 0 plate_color: 0 "
        "special_sticker: 0 special_sticker_color: 0 tune_power: 0 tune_handling: 0 title: 0 level: 47 } }",
        &target));
    // Guards the text above against a change of the message: a newly required field that the text
    // lacks shows up here, and not as a puzzling event 2 in the rows that expect 13 or 16.
    ASSERT_TRUE(target.IsInitialized());
}

// Fixture for tests that put answers into the shared holders and then let a communication page
// judge them. Its members are public because the case tables' lambdas reach them through a
// `LoginRulesTest&`, and a derived test class, which TEST_F makes, may not use protected members
// through a reference to its base.
class LoginRulesTest : public ::testing::Test {
public:
    // The play state is set up anew for each test, since GoogleTest builds a fresh fixture object
    // every time. The references below are bound before this body runs, so `CLocalShared::Get()`
    // is called ahead of `Initialize`.
    LoginRulesTest() { Mode::GameInfo::Initialize(); }
    // The shared data outlives the fixture, being reached through `CLocalShared::Get()`, so it is
    // emptied here or the next test would begin with this one's answers and keys. This is done
    // while the play state still exists.
    ~LoginRulesTest() override {
        shared.reset();
        Mode::GameInfo::Finalize();
    }

    /// The page's event after the rule of `request`, in the compiled numbering unless `table`.
    int Rule(std::uint16_t request, bool table = false) {
        // The page lives only for this call. That is enough for a rule that decides at once from
        // an answer already in its holder; a rule that first looks something up needs frames of
        // `onCtrl`, and the tests for those build their own page.
        CC021_6 page(*FindPageClass("CC021_6"), shared);
        // The boost flag selects the numbering of the events. The same kind of failure is 55 with
        // boost and 2 without it, as the last two rows of the first table show, so a row with the
        // wrong `table` value fails even when the rule itself is right.
        page.setBoost(!table);
        // The request number picks the rule, so it is in place before the page is initialised and
        // judges the answer.
        shared.m_tranData.m_usNetNum = request;
        page.onInit();
        page.existsResponseAndSetTranEvent();
        return page.getTransEventIdx();
    }

    // Must stay the first member: `holders` and `store` are initialised from it, and members are
    // initialised in the order of their declaration.
    CLocalShared& shared = CLocalShared::Get();
    CRPCCtrlResSet& holders = shared.m_rHolders;
    CPageValueStore& store = shared.m_valueStore;
};

// One row for each result: `given` prepares the answer and the keys, the page judges them, and
// `after` looks at what the rule left in the shared data. Keys matter as much as codes, because
// several requests are sent from more than one page and the key tells where to go next.
TEST_F(LoginRulesTest, EachResultChoosesItsEventAndItsKeys) {
    struct Case {
        const char* what;
        std::uint16_t request;
        std::function<void(LoginRulesTest&)> given;
        int event;
        std::function<bool(LoginRulesTest&)> after;
        // Defaults to the compiled numbering, so only rows of table modules name it.
        bool table = false;
    };
    // For rows where the event is the whole expectation.
    const auto none = [](LoginRulesTest&) { return true; };
    const Case kCases[] = {
        {"a registration logs in", 53, [](auto& t) { AnswerCode(t.holders.m_createUser, pb::ERR_SUCCESS); }, 51,
         [](auto&) { return isLoggedIn() == 1; }},
        {"a locked registration", 53, [](auto& t) { AnswerCode(t.holders.m_createUser, pb::ERR_USER_LOCKED); }, 45,
         [](auto&) { return isLoggedIn() == 0; }},
        {"no answer", 53,
         [](auto& t) {
             // A call that fails in transport, unlike one that is answered with a refusal: the
             // controller is marked as failed first and the closure then ends that same call,
             // fetched again through `call()`. No response field is set, and the rule gives the
             // general failure, 55.
             t.holders.m_createUser.begin().GetController().SetFailed("x");
             t.holders.m_createUser.call()->MakeClosure()->Run();
         },
         55, none},
        {"a second card registered", 532,
         [](auto& t) { AnswerCode(t.holders.m_createUserSecondCard, pb::ERR_SUCCESS); }, 51,
         [](auto& t) { return t.store.getInt(kKeyReturnPage) == 141; }},
        {"a car loaded", 54, [](auto& t) { AnswerCode(t.holders.m_loadCar, pb::ERR_SUCCESS); }, 44, none},
        {"a car not found", 54, [](auto& t) { AnswerCode(t.holders.m_loadCar, pb::ERR_NOT_FOUND); }, 55, none},
        {"dress-up saved from its own page", 56,
         [](auto& t) {
             // Saving a car under request 56 has three successful outcomes, told apart by the
             // store. A return page of 911 gives 51 and keeps its key; a return page of 81 with
             // the saved mark gives 44 and removes both keys; no key at all gives 48.
             t.store.setInt(kKeyReturnPage, 911);
             AnswerCode(t.holders.m_updateCar, pb::ERR_SUCCESS);
         },
         51, [](auto& t) { return t.store.exists(kKeyReturnPage); }},
        {"a car saved to go on", 56,
         [](auto& t) {
             t.store.setInt(kKeyReturnPage, 81);
             // The rule must use this mark up together with the return page. If either key stayed,
             // a later save would read it and go on where it should go back.
             t.store.setInt(kKeyReturnSaved, 1);
             AnswerCode(t.holders.m_updateCar, pb::ERR_SUCCESS);
         },
         44, [](auto& t) { return !t.store.exists(kKeyReturnPage) && !t.store.exists(kKeyReturnSaved); }},
        {"a car saved to go back", 56, [](auto& t) { AnswerCode(t.holders.m_updateCar, pb::ERR_SUCCESS); }, 48, none},
        {"an access code answered", 58,
         [](auto& t) {
             Answer<pb::AskAccessCodeResponse>(t.holders.m_askAccessCode, [](auto& response) {
                 // Both the code and the text are needed for 46. The next row leaves the text out
                 // and gets the failure event, so success alone is not taken as an answer.
                 response.set_error(pb::ERR_SUCCESS);
                 response.set_access_code("0123");
             });
         },
         46, none},
        {"an access code answered without a code", 58,
         [](auto& t) { AnswerCode(t.holders.m_askAccessCode, pb::ERR_SUCCESS); }, 55, none},
        {"a lock", 52, [](auto& t) { AnswerCode(t.holders.m_updateUserLock, pb::ERR_SUCCESS); }, 44, none},
        {"a take-over refused", 71, [](auto& t) { AnswerCode(t.holders.m_prepareCarSuccession, pb::ERR_FORBIDDEN); },
         48, none},
        {"a team name free", 120, [](auto& t) { AnswerCode(t.holders.m_checkTeamName, pb::ERR_SUCCESS); }, 13, none,
         true},
        {"a team name taken", 120, [](auto& t) { AnswerCode(t.holders.m_checkTeamName, pb::ERR_NAME_CONFLICTED); }, 16,
         none, true},
        {"a refused approval keeps the counts", 124,
         [](auto& t) {
             // A count that the refused answer does not carry. It must still be 4 afterwards: a
             // rule that copied the counts without looking at the result code would overwrite it
             // with the response's default of 0.
             t.shared.m_teamInfo.memberCount = 4;
             AnswerCode(t.holders.m_approveTeamApplicants, pb::ERR_TEAM_LOCKED);
         },
         19, [](auto& t) { return t.shared.m_teamInfo.memberCount == 4; }, true},
        {"an approval's new counts", 124,
         [](auto& t) {
             Answer<pb::ApproveTeamApplicantsResponse>(t.holders.m_approveTeamApplicants, [](auto& response) {
                 response.set_error(pb::ERR_SUCCESS);
                 // The three counts differ from one another, so a rule that mixed up the fields
                 // would show. With 6 members and 2 applicants in the answer, the shared team
                 // information must hold 6 and 2.
                 response.set_num_of_members(6);
                 response.set_num_of_member_cars(7);
                 response.set_num_of_applicants(2);
             });
         },
         12, [](auto& t) { return t.shared.m_teamInfo.memberCount == 6 && t.shared.m_teamInfo.applicantCount == 2; },
         true},
        {"a team left", 125, [](auto& t) { AnswerCode(t.holders.m_leaveTeam, pb::ERR_SUCCESS); }, 30, none, true},
        {"a team gone before it was left", 125,
         [](auto& t) { AnswerCode(t.holders.m_leaveTeam, pb::ERR_TEAM_DISSOLVED); }, 20, none, true},
        {"a team dissolved", 126, [](auto& t) { AnswerCode(t.holders.m_dissolveTeam, pb::ERR_SUCCESS); }, 29, none,
         true},
        {"a dissolution refused", 126, [](auto& t) { AnswerCode(t.holders.m_dissolveTeam, pb::ERR_FORBIDDEN); }, 2,
         none, true},
        {"the stickers collected", 129,
         [](auto& t) {
             Answer<pb::UpdateTeamStickersResponse>(t.holders.m_updateTeamStickers, [](auto& response) {
                 response.set_error(pb::ERR_SUCCESS);
                 response.set_num_of_earned_stickers_before(0);
                 response.set_num_of_earned_stickers_after(1);
                 response.set_num_of_earned_stickers_today(1);
             });
         },
         32, none, true},
        {"the settings saved", 130, [](auto& t) { AnswerCode(t.holders.m_updateTeam, pb::ERR_SUCCESS); }, 18, none,
         true},
        {"the settings refused", 130, [](auto& t) { AnswerCode(t.holders.m_updateTeam, pb::ERR_REQUEST); }, 2, none,
         true},
        {"applicants to answer", 131,
         [](auto& t) {
             // The shared applicant count comes from the length of the list: one entry gives a
             // count of 1 and event 33. The next row has success with an empty list, which is not
             // a failure but has its own event, 19.
             Answer<pb::LoadTeamApplicantsResponse>(t.holders.m_loadTeamApplicants, [](auto& response) {
                 response.set_error(pb::ERR_SUCCESS);
                 response.add_applicants()->set_user_id(801);
             });
         },
         33, [](auto& t) { return t.shared.m_teamInfo.applicantCount == 1; }, true},
        {"no applicant to answer", 131, [](auto& t) { AnswerCode(t.holders.m_loadTeamApplicants, pb::ERR_SUCCESS); },
         19, none, true},
        {"a finished car campaign", 181,
         [](auto& t) {
             // The call succeeds, yet the event is the failure one, 55: a campaign that is already
             // finished leaves nothing to go on with, so the user state is judged after the result
             // code.
             Answer<pb::LoadCarCampaignInfoResponse>(t.holders.m_loadCarCampaignInfo, [](auto& response) {
                 response.set_error(pb::ERR_SUCCESS);
                 response.set_car_campaign_user_state(pb::CAR_CAMPAIGN_FINISHED);
             });
         },
         55, none},
        {"a competition notice's LoadUser in the login", 51,
         [](auto& t) {
             // This key turns the LoadUser into event 54, and the rule removes it. Were it left
             // behind, the next LoadUser of the visit would be taken for the notice's again.
             t.store.setInt(kKeyCompetitionNoticeNoBoost, 1);
             Answer<pb::LoadUserResponse>(t.holders.m_loadUser, [](auto& response) {
                 response.set_error(pb::ERR_SUCCESS);
                 response.set_user_id(3);
             });
         },
         54, [](auto& t) { return !t.store.exists(kKeyCompetitionNoticeNoBoost); }},
        {"the list's ranking comes back to the list", 110,
         [](auto& t) {
             // The ranking is one request with three askers. This key leads back to 12, the second
             // list's key to 17, and no key to 14. Unlike the target's key further down, this one
             // stays in the store after the answer, next to the mark that a ranking has been
             // answered.
             t.store.setInt(kKeyRankingFromList, 1);
             AnswerCode(t.holders.m_loadGhostCompetitionRanking, pb::ERR_SUCCESS);
         },
         12, [](auto& t) { return t.store.exists(kKeyRankingAnswered) && t.store.exists(kKeyRankingFromList); }, true},
        {"the target page's ranking comes back to it", 110,
         [](auto& t) {
             t.store.setInt(kKeyRankingFromSecondList, 1);
             AnswerCode(t.holders.m_loadGhostCompetitionRanking, pb::ERR_SUCCESS);
         },
         17, none, true},
        {"the phase page's ranking opens the list", 110,
         [](auto& t) { AnswerCode(t.holders.m_loadGhostCompetitionRanking, pb::ERR_SUCCESS); }, 14, none, true},
        {"a ranking without a result code", 110,
         [](auto& t) {
             // An empty fill leaves the result code unset. That must count as a failure, and the
             // mark of an answered ranking must not be set, or a page could show a ranking that
             // did not arrive.
             Answer<pb::LoadGhostCompetitionRankingResponse>(t.holders.m_loadGhostCompetitionRanking, [](auto&) {});
         },
         2, [](auto& t) { return !t.store.exists(kKeyRankingAnswered); }, true},
        {"a refused qualifying ranking", 1102,
         [](auto& t) { AnswerCode(t.holders.m_loadGhostCompetitionRanking, pb::ERR_NOT_FOUND); }, 2, none, true},
        {"the qualifying's target opens the target page", 111,
         [](auto& t) {
             // With the key the target leads to 13 and the key is used up; without it the same
             // answer leads to 16, as the next row shows.
             t.store.setInt(kKeyTargetForSecondList, 1);
             Answer<pb::GhostCompetitionTarget>(t.holders.m_ghostCompetitionTarget, CompleteTarget);
         },
         13, [](auto& t) { return !t.store.exists(kKeyTargetForSecondList); }, true},
        {"a target opens the opponent page", 111,
         [](auto& t) { Answer<pb::GhostCompetitionTarget>(t.holders.m_ghostCompetitionTarget, CompleteTarget); }, 16,
         none, true},
        {"a target without its ghost car", 111,
         [](auto& t) {
             t.store.setInt(kKeyTargetForSecondList, 1);
             Answer<pb::GhostCompetitionTarget>(t.holders.m_ghostCompetitionTarget, [](auto& target) {
                 // Starts from the complete target and takes one part away, so the missing ghost
                 // car is the only reason for the refusal. The key is set as well, to show that
                 // completeness is checked whichever page asked: the event is 2 and not 13.
                 CompleteTarget(target);
                 target.clear_ghost_car();
             });
         },
         2, none, true},
        {"an opponent registered", 112, [](auto& t) { AnswerCode(t.holders.m_registerOpponentGhost, pb::ERR_SUCCESS); },
         15, [](auto& t) { return t.store.exists(kKeyRankingFromOpponent); }, true},
        {"an opponent refused", 112, [](auto& t) { AnswerCode(t.holders.m_registerOpponentGhost, pb::ERR_FORBIDDEN); },
         2, [](auto& t) { return t.store.exists(kKeyRankingFromOpponent); }, true},
        {"a name plate saved", 562, [](auto& t) { AnswerCode(t.holders.m_updateCar, pb::ERR_SUCCESS); }, 27, none,
         true},
        {"a name plate refused", 562, [](auto& t) { AnswerCode(t.holders.m_updateCar, pb::ERR_REQUEST); }, 2, none,
         true},
        {"a request without a rule", 21, [](auto&) {}, 55, none},
        {"no request at all, in a table module", 0, [](auto&) {}, 2, none, true},
    };
    // The reset comes first in each round, since the rows share one store and one set of holders:
    // a return key left by one row would change the event of the next. The checks are EXPECT, so a
    // failing row does not hide the later ones.
    for (const Case& item : kCases) {
        shared.reset();
        item.given(*this);
        EXPECT_EQ(Rule(item.request, item.table), item.event) << item.what;
        EXPECT_TRUE(item.after(*this)) << item.what;
    }
}

// Each of these answers ends in the same event, 55, so the event cannot tell a refusal of the card
// from another failure. The log line can, and the test holds its text.
TEST_F(LoginRulesTest, AnAccessCodeThatIsNotGivenLogsTheCardsOwnRefusalsApartFromTheOtherFailures) {
    struct Case {
        pb::ErrorCode answer;
        const char* logged;
    };
    // The number in round brackets is the branch: 1 for the two refusals that concern the card, 2
    // for the rest. A success without its code falls into the second branch too.
    const Case kCases[] = {
        {pb::ERR_ID_SERVER, "CC021_6::setTransEventIdxAtRPCT058()(1) [3, 0]"},
        {pb::ERR_ID_BANNED, "CC021_6::setTransEventIdxAtRPCT058()(1) [4, 0]"},
        {pb::ERR_REQUEST, "CC021_6::setTransEventIdxAtRPCT058()(2) [1, 0]"},
        {pb::ERR_NOT_FOUND, "CC021_6::setTransEventIdxAtRPCT058()(2) [2, 0]"},
        {pb::ERR_SUCCESS, "CC021_6::setTransEventIdxAtRPCT058()(2) [0, 0]"},  // Without its code.
    };
    for (const Case& item : kCases) {
        shared.reset();
        AnswerCode(holders.m_askAccessCode, item.answer);
        int event = 0;
        // `CaptureLog` returns the log, so the event leaves the lambda through the captured
        // variable.
        const std::string log = test::CaptureLog([&] { event = Rule(58); });
        EXPECT_EQ(event, 55) << item.answer;
        EXPECT_NE(log.find(item.logged), std::string::npos) << log;
    }
}

// A lost answer says nothing about whether the server carried out the request. The page therefore
// looks the player up and compares the team found with the name it had asked for: "NEW" gives 27,
// while "OLD" or no team gives 2. Being in some team is not enough.
TEST_F(LoginRulesTest, AFoundingWhoseAnswerIsLostIsToldAsThePlayersLookupShowsIt) {
    struct Case {
        const char* what;
        const char* team;  ///< The name of the team that the lookup finds the player in, or null for none.
        int event;
    };
    constexpr Case kCases[] = {
        {"the server founded the team", "NEW", 27},
        {"the server did not", nullptr, 2},
        {"the player taken into another team meanwhile, which the server's refusal said", "OLD", 2},
    };
    for (const Case& item : kCases) {
        shared.reset();
        // The request is really sent here, in contrast to the first table, because its name "NEW"
        // is what the lookup's answer is compared with.
        holders.m_createTeam.send(&pb::Rpc::create_team,
                                  [](pb::CreateTeamRequest& request) { makeCreateTeamRequest(request, 3, "NEW"); });
        // An answer without its result code, as a garbled body parses.
        Answer<pb::CreateTeamResponse>(holders.m_createTeam, [](pb::CreateTeamResponse&) {});
        // `Rule` will not do here: the page has to stay alive from the lost answer until the
        // lookup has been answered.
        CC021_6 page(*FindPageClass("CC021_6"), shared);
        page.setBoost(false);
        shared.m_tranData.m_usNetNum = 121;
        page.onInit();
        page.existsResponseAndSetTranEvent();
        EXPECT_FALSE(page.isSetItTransEventIdx()) << item.what << ": nothing is told before the server is asked";
        // Must be checked before the lookup is answered. `Answer` begins a call on its own, so
        // without this line the test could pass although the page had asked for nothing.
        ASSERT_NE(holders.m_lookupUser.call(), nullptr) << item.what << ": the player is looked up";
        Answer<pb::LoadUserResponse>(holders.m_lookupUser, [&](pb::LoadUserResponse& response) {
            response.set_error(pb::ERR_SUCCESS);
            response.set_user_id(3);
            response.set_num_of_owned_cars(0);
            response.set_tutorials(0);
            // For a null name both team fields stay unset, which is how a player without a team
            // appears in the answer.
            if (item.team != nullptr) {
                response.set_team_id(40);
                response.set_team_name(item.team);
            }
        });
        // A single frame suffices: the lookup is already answered, and the page reads it and
        // chooses its event in the same step.
        page.onCtrl();
        EXPECT_EQ(page.getTransEventIdx(), item.event) << item.what;
    }
}

/// Ends the holder's call without a result code, as a garbled body parses; the request sent stays.
template <class Response>
void Garble(RPCCtrlRes<Response>& holder) {
    // The call ends normally, without a transport failure, but the response is empty. This is the
    // doubtful case in which the server may have acted on the request, so the page has to ask.
    holder.begin().MakeClosure()->Run();
}

/// A message of `text`, which must parse.
template <class Message>
Message Parsed(const std::string& text) {
    Message message;
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return nothing.
    // After a bad text the test is marked as failed and goes on with whatever was parsed.
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
    return message;
}

// The one car that requests, lists of applicants and lookups are built from, so that a sent car
// and a looked-up one match unless a row changes a field. Rows depend on its wheel 3, name "A",
// model 64 and search code "123"; change them here and there together.
constexpr const char* kCarText =
    "car_id: 9 name: \"A\" visual_model: 64 search_code: \"123\" custom_color: 0 wheel: 3 wheel_color: 0 aero: 0 "
    "bonnet: 0 wing: 0 mirror: 0 sticker: 0 sticker_color: 0 neon: 0 trunk: 0 plate: 0 plate_color: 0 "
    "special_sticker: 0 special_sticker_color: 0 tune_power: 0 tune_handling: 0 title: 0 level: 47";

// Only the font and the closed flag vary, the two things that the settings rows change. The 4
// members and 9 member cars are fixed and come back as expected counts in the row for decisions
// taken.
std::string TeamText(int font, bool closed) {
    return "team { team_id: 40 name: \"T\" num_of_members: 4 num_of_member_cars: 9 leader_user_id: 3 "
           "leader_car_name: \"A\" leader_region_id: 1 sticker_font: " +
           std::to_string(font) + " fullfilled: false closed: " + (closed ? "true" : "false") +
           " recruitment_suspended: false created_at: 1 home_place { place_id: \"P\" shop_name: \"S\" region_id: 1 } }";
}

// For each kind of change the request's answer is lost, the page must keep silent, ask the server
// for its records, and then report success only if they show the change. The helpers below come in
// two groups: those that answer a lookup with given records, and those that send a change and lose
// its answer.
TEST_F(LoginRulesTest, ALostAnswerToAChangeIsToldAsTheServersRecordsShowIt) {
    struct Case {
        const char* what;
        std::uint16_t request;
        bool table;
        std::function<void(LoginRulesTest&)> sent;    ///< Sends the request and garbles its answer.
        std::function<void(LoginRulesTest&)> lookup;  ///< Answers each lookup step once it is out.
        int event;
        std::function<bool(LoginRulesTest&)> after;
    };
    const auto none = [](LoginRulesTest&) { return true; };
    // Like the helpers after it, this returns a lambda that runs later, from the case loop, so it
    // captures by value. `more` is captured as a bare pointer, however: the text it points to must
    // live until the loop is done.
    const auto player = [](bool inTeam, const char* more = "") {
        return [=](LoginRulesTest& t) {
            const std::string team = inTeam ? " team_id: 40" : "";
            Answer<pb::LoadUserResponse>(t.holders.m_lookupUser, [&](pb::LoadUserResponse& response) {
                response = Parsed<pb::LoadUserResponse>(
                    std::string("error: ERR_SUCCESS user_id: 3 num_of_owned_cars: 1 tutorials: 0") + team + more);
            });
        };
    };
    // The list of users still waiting, each with the same car. Two rules read it in opposite ways:
    // an application has arrived if the player is in the list, and a decision has been taken if
    // the users decided on are not.
    const auto applicants = [](std::vector<std::uint32_t> waiting) {
        return [=](LoginRulesTest& t) {
            Answer<pb::LoadTeamApplicantsResponse>(t.holders.m_lookupTeamApplicants, [&](auto& response) {
                response.set_error(pb::ERR_SUCCESS);
                for (const std::uint32_t id : waiting) {
                    *response.add_applicants() =
                        Parsed<pb::TeamApplicant>("user_id: " + std::to_string(id) +
                                                  " num_of_owned_cars: 1 expires_at: 9 car {" + kCarText + "}");
                }
            });
        };
    };
    const auto members = [](int font, bool closed) {
        return [=](LoginRulesTest& t) {
            Answer<pb::LoadTeamMembersResponse>(t.holders.m_lookupTeamMembers, [&](auto& response) {
                response = Parsed<pb::LoadTeamMembersResponse>("error: ERR_SUCCESS " + TeamText(font, closed));
            });
        };
    };
    // The wheel alone decides whether the looked-up car equals the sent one. The request carries
    // wheel 3, so `car(3)` means saved and `car(1)` not saved.
    const auto car = [](int wheel) {
        return [=](LoginRulesTest& t) {
            Answer<pb::LoadCarResponse>(t.holders.m_lookupCar, [&](auto& response) {
                response.set_error(pb::ERR_SUCCESS);
                *response.mutable_car() = Parsed<pb::Car>(kCarText);
                response.mutable_car()->set_wheel(wheel);
            });
        };
    };
    const auto campaign = [](const char* text) {
        return [=](LoginRulesTest& t) {
            Answer<pb::LoadCarCampaignInfoResponse>(t.holders.m_lookupCarCampaignInfo, [&](auto& response) {
                response = Parsed<pb::LoadCarCampaignInfoResponse>(std::string("error: ERR_SUCCESS ") + text);
            });
        };
    };
    // User 3 applies to team 40. Waiting users 5 and 3 prove that the application arrived and give
    // 28; user 5 alone gives 2.
    const auto join = [](LoginRulesTest& t) {
        t.holders.m_joinTeam.send(&pb::Rpc::join_team, [](auto& request) { makeJoinTeamRequest(request, 3, 40); });
        Garble(t.holders.m_joinTeam);
    };
    // User 7 is approved and user 8 rejected. With only user 5 still waiting both decisions have
    // been carried out; with user 8 still there they have not, and the event is 2.
    const auto approve = [](LoginRulesTest& t) {
        t.holders.m_approveTeamApplicants.send(&pb::Rpc::approve_team_applicants, [](auto& request) {
            request.set_user_id(3);
            request.add_approved_users(7);
            request.add_rejected_users(8);
        });
        Garble(t.holders.m_approveTeamApplicants);
    };
    // Asks for font 2 and a closed team, while the loaded team has font 1 and is open. A lookup
    // with font 2 that is still open matches only half of the request and counts as not saved.
    const auto settings = [](LoginRulesTest& t) {
        t.holders.m_updateTeam.send(&pb::Rpc::update_team,
                                    [](auto& request) { makeUpdateTeamRequest(request, 3, 2, 1); });
        Garble(t.holders.m_updateTeam);
    };
    // The sent car carries team 77 and the looked-up one no team, yet the row with the same wheel
    // counts as saved. The comparison must leave such a field out, or a saved dress-up would be
    // reported as a failure.
    const auto dressUp = [](LoginRulesTest& t) {
        t.holders.m_updateCar.send(&pb::Rpc::update_car, [](pb::UpdateCarRequest& request) {
            request.set_car_id(9);
            request.set_timestamp(1);
            *request.mutable_car() = Parsed<pb::Car>(kCarText);
            request.mutable_car()->set_team_id(77);  // the server's own, whatever a request says
        });
        Garble(t.holders.m_updateCar);
    };
    // The campaign is loaded with 3 lotteries left before the save is sent with 6. Records with 2
    // left and open bits 6 show the save; 3 left and bits 2 show the state from before it.
    const auto lottery = [](LoginRulesTest& t) {
        Answer<pb::LoadCarCampaignInfoResponse>(t.holders.m_loadCarCampaignInfo, [](auto& response) {
            response = Parsed<pb::LoadCarCampaignInfoResponse>(
                "error: ERR_SUCCESS car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED num_of_remaining_lotteries: 3");
        });
        t.holders.m_saveCarCampaignInfo.send(&pb::Rpc::save_car_campaign_info,
                                             [](auto& request) { makeSaveCarCampaignInfoRequest(request, 3, 6); });
        Garble(t.holders.m_saveCarCampaignInfo);
    };
    // The new car has no id yet that could be looked up, so the player's cars are searched for one
    // like the request: name "A" and model 64.
    const auto campaignCar = [](LoginRulesTest& t) {
        t.holders.m_createCar.send(&pb::Rpc::create_car, [](pb::CreateCarRequest& request) {
            request.mutable_car()->set_name("A");
            request.mutable_car()->set_visual_model(64);
        });
        Garble(t.holders.m_createCar);
    };
    // The name sent is part of the proof. An application under "CUTS" gives 54, whereas one that
    // the records show under "OTHER" gives 55, although the player has applied.
    const auto campaignApplication = [](LoginRulesTest& t) {
        t.holders.m_applyTeamCampaign.send(&pb::Rpc::apply_team_campaign,
                                           [](auto& request) { makeApplyTeamCampaignRequest(request, 3, "CUTS"); });
        Garble(t.holders.m_applyTeamCampaign);
    };
    const auto campaignStatus = [](const char* text) {
        return [=](LoginRulesTest& t) {
            Answer<pb::GetTeamCampaignStatusResponse>(t.holders.m_lookupTeamCampaignStatus, [&](auto& response) {
                response = Parsed<pb::GetTeamCampaignStatusResponse>(std::string("error: ERR_SUCCESS ") + text);
            });
        };
    };
    // These four lose an answer without sending a request first. Nothing in the request is needed
    // for the verdict: the player's team, the campaign state or a repeated collection decides it
    // alone.
    const auto leaving = [](LoginRulesTest& t) { Garble(t.holders.m_leaveTeam); };
    const auto dissolving = [](LoginRulesTest& t) { Garble(t.holders.m_dissolveTeam); };
    const auto collecting = [](LoginRulesTest& t) { Garble(t.holders.m_updateTeamStickers); };
    const auto accepting = [](LoginRulesTest& t) { Garble(t.holders.m_acceptCarCampaign); };
    // Collecting has no lookup of its own. The page sends the same request again, so this answers
    // the holder whose first answer was lost. Before and after are both 1 and today is 0, as when
    // the first collection had already counted, and that must still give 32.
    const auto stickers = [](pb::ErrorCode code) {
        return [=](LoginRulesTest& t) {
            Answer<pb::UpdateTeamStickersResponse>(t.holders.m_updateTeamStickers, [&](auto& response) {
                response = Parsed<pb::UpdateTeamStickersResponse>(
                    "error: ERR_SUCCESS num_of_earned_stickers_before: 1 num_of_earned_stickers_after: 1 "
                    "num_of_earned_stickers_today: 0");
                // Replaces the success code of the parsed text, so it has to come after the parse,
                // which assigns the whole message.
                response.set_error(code);
            });
        };
    };
    // A named string and not a temporary, because `player` keeps only the pointer from `c_str()`.
    // It must be declared outside the loop and stay unchanged while the cases run.
    const std::string finished = std::string(" car_campaign_user_state: CAR_CAMPAIGN_FINISHED cars {") + kCarText + "}";
    const Case kCases[] = {
        {"an application sent", 123, true, join, applicants({5, 3}), 28, none},
        {"an application not sent", 123, true, join, applicants({5}), 2, none},
        {"an application whose lookup is lost too", 123, true, join,
         [](LoginRulesTest& t) { Garble(t.holders.m_lookupTeamApplicants); }, 2, none},
        {"decisions taken, with the team's counts", 124, true, approve,
         [&](LoginRulesTest& t) {
             // This lookup takes two steps. In the first frame there is no members call yet, so
             // the applicants are answered; the page then asks for the members, and the next frame
             // answers those. Answering the members too early would begin a call that the page had
             // not made.
             if (t.holders.m_lookupTeamMembers.call() != nullptr) {
                 members(1, false)(t);
             } else {
                 applicants({5})(t);
             }
         },
         12,
         [](LoginRulesTest& t) {
             // The approval's own answer was empty, so its response must now hold what the lookups
             // found: 4 members and 9 cars from the team, and 1 applicant from the list with user
             // 5. Pages that read the response afterwards then work as after a normal answer.
             const pb::ApproveTeamApplicantsResponse& standIn = t.holders.m_approveTeamApplicants.response();
             return standIn.num_of_members() == 4 && standIn.num_of_member_cars() == 9 &&
                    standIn.num_of_applicants() == 1 && t.shared.m_teamInfo.memberCount == 4;
         }},
        {"a rejected applicant still waiting", 124, true, approve, applicants({8}), 2, none},
        {"left", 125, true, leaving, player(false), 30, none},
        {"not left", 125, true, leaving, player(true), 2, none},
        {"dissolved", 126, true, dissolving, player(false), 29, none},
        {"collected, as collecting again answers", 129, true, collecting, stickers(pb::ERR_SUCCESS), 32, none},
        {"the team gone, as collecting again answers", 129, true, collecting, stickers(pb::ERR_TEAM_DISSOLVED), 20,
         none},
        {"stickers whose second collection is lost too", 129, true, collecting,
         [](LoginRulesTest& t) { Garble(t.holders.m_updateTeamStickers); }, 2, none},
        {"settings saved", 130, true, settings, members(2, true), 18, none},
        {"settings not saved", 130, true, settings, members(2, false), 2, none},
        {"a team campaign application made", 173, false, campaignApplication,
         campaignStatus("applied: true team_name: \"CUTS\" num_of_applicants: 4"), 54, none},
        {"a team campaign application not made", 173, false, campaignApplication, campaignStatus("applied: false"), 55,
         none},
        {"another name's application", 173, false, campaignApplication,
         campaignStatus("applied: true team_name: \"OTHER\""), 55, none},
        {"a dress-up saved", 56, false, dressUp, car(3), 48, none},
        {"a dress-up not saved", 56, false, dressUp, car(1), 55, none},
        {"a name plate saved", 562, true, dressUp, car(3), 27, none},
        {"a campaign accepted", 182, false, accepting,
         campaign("car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED num_of_remaining_lotteries: 3"), 53, none},
        {"a campaign not accepted", 182, false, accepting,
         campaign("car_campaign_user_state: CAR_CAMPAIGN_NOT_ACCEPTED"), 55, none},
        {"a lottery saved", 185, false, lottery,
         campaign("car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED num_of_remaining_lotteries: 2 lottery_open_bits: 6"),
         42, none},
        {"a lottery not saved", 185, false, lottery,
         campaign("car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED num_of_remaining_lotteries: 3 lottery_open_bits: 2"),
         55, none},
        {"the campaign's car made, with its search code", 184, false, campaignCar, player(false, finished.c_str()), 51,
         [](LoginRulesTest& t) { return t.holders.m_createCar.response().search_code() == "123"; }},
        {"the campaign's car not made", 184, false, campaignCar,
         player(false, " car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED"), 55, none},
    };
    for (const Case& item : kCases) {
        shared.reset();
        // Every row begins with team 40 loaded, with font 1 and open. It comes after the reset,
        // which would drop it, and before the row sends its request.
        Answer<pb::LoadTeamInformationResponse>(holders.m_loadTeamInformation, [](auto& response) {
            response = Parsed<pb::LoadTeamInformationResponse>("error: ERR_SUCCESS " + TeamText(1, false));
        });
        item.sent(*this);
        CC021_6 page(*FindPageClass("CC021_6"), shared);
        page.setBoost(!item.table);
        shared.m_tranData.m_usNetNum = item.request;
        page.onInit();
        page.existsResponseAndSetTranEvent();
        // The important half of the test: reporting a failure at this point would be wrong
        // whenever the server had in fact made the change.
        EXPECT_FALSE(page.isSetItTransEventIdx()) << item.what << ": nothing is told before the server is asked";
        // The number of frames is bounded, so a page that does not decide fails at the event check
        // below and does not hang the test. One frame is enough for a one-step lookup; the
        // decisions row needs two.
        for (int frame = 0; frame < 4 && !page.isSetItTransEventIdx(); ++frame) {
            item.lookup(*this);
            page.onCtrl();
        }
        EXPECT_EQ(page.getTransEventIdx(), item.event) << item.what;
        EXPECT_TRUE(item.after(*this)) << item.what;
    }
}

/// The campaign's last save, whose answer is lost and found applied, is followed on the same page by the car's own
/// request: its answer is read as it comes, and a lost one is looked up again.
TEST_F(LoginRulesTest, TheRequestAfterALookedUpOneIsJudgedByItsOwnAnswer) {
    struct Case {
        const char* what;
        std::function<void(LoginRulesTest&)> carAnswer;
        int event;
    };
    // Both rows end in 55 but get there differently: the refusal is read directly, and the lost
    // answer needs a new lookup. A page that still treated the finished lookup as the current one
    // would take the earlier save's success for the car's.
    const Case kCases[] = {
        {"the car refused", [](LoginRulesTest& t) { AnswerCode(t.holders.m_createCar, pb::ERR_FORBIDDEN); }, 55},
        {"the car's answer lost, the car not made", [](LoginRulesTest& t) { Garble(t.holders.m_createCar); }, 55},
    };
    for (const Case& item : kCases) {
        shared.reset();
        // One lottery is left before the save and none after it. That makes it the last save,
        // after which the page goes on to request the car without leaving.
        Answer<pb::LoadCarCampaignInfoResponse>(holders.m_loadCarCampaignInfo, [](auto& response) {
            response = Parsed<pb::LoadCarCampaignInfoResponse>(
                "error: ERR_SUCCESS car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED num_of_remaining_lotteries: 1");
        });
        holders.m_saveCarCampaignInfo.send(&pb::Rpc::save_car_campaign_info,
                                           [](auto& request) { makeSaveCarCampaignInfoRequest(request, 3, 0); });
        Garble(holders.m_saveCarCampaignInfo);
        CC021_6 page(*FindPageClass("CC021_6"), shared);
        page.setBoost(true);
        shared.m_tranData.m_usNetNum = 183;
        page.onInit();
        page.existsResponseAndSetTranEvent();
        Answer<pb::LoadCarCampaignInfoResponse>(holders.m_lookupCarCampaignInfo, [](auto& response) {
            response = Parsed<pb::LoadCarCampaignInfoResponse>(
                "error: ERR_SUCCESS car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED num_of_remaining_lotteries: 0 "
                "lottery_open_bits: 0");
        });
        page.onCtrl();  // the save found applied: the car is asked for
        page.onCtrl();
        // Shows that the page itself sent the request, before the row answers it. As an ASSERT it
        // ends the whole test, since the rest of the row would mean nothing without the request.
        ASSERT_NE(holders.m_createCar.sentRequest<pb::CreateCarRequest>(), nullptr) << item.what;
        // The save that was found applied must not choose an event of its own, because the car is
        // still to come.
        ASSERT_FALSE(page.isSetItTransEventIdx()) << item.what;
        item.carAnswer(*this);
        page.onCtrl();
        for (int frame = 0; frame < 3 && !page.isSetItTransEventIdx(); ++frame) {
            // Answers the player lookup only if the page has asked for it, and once. The refused
            // row does not need it. In the other row the answer lists no car and a campaign that
            // is accepted but not finished, so the car was not made.
            if (holders.m_lookupUser.call() != nullptr && !holders.m_lookupUser.isDone()) {
                Answer<pb::LoadUserResponse>(holders.m_lookupUser, [](pb::LoadUserResponse& response) {
                    response = Parsed<pb::LoadUserResponse>(
                        "error: ERR_SUCCESS user_id: 3 num_of_owned_cars: 1 tutorials: 0 "
                        "car_campaign_user_state: CAR_CAMPAIGN_ACCEPTED");
                });
            }
            page.onCtrl();
        }
        EXPECT_EQ(page.getTransEventIdx(), item.event) << item.what;
    }
}

// The count and the list of an answer can disagree. Here 101 cars are counted and 100 listed, and
// the order has to be built from the list: an entry for the 101st would point past its end. The
// page also carries on to its next step and does not treat the answer as a failure.
TEST_F(LoginRulesTest, ALoadUserThatCountsMoreCarsThanItListsOrdersTheListedOnes) {
    Answer<pb::LoadUserResponse>(holders.m_loadUser, [](pb::LoadUserResponse& response) {
        response.set_error(pb::ERR_SUCCESS);
        response.set_user_id(3);
        response.set_num_of_owned_cars(101);
        for (int car = 0; car < 100; ++car) {
            response.add_cars()->set_car_id(car + 1);
        }
    });
    CC021_6 page(*FindPageClass("CC021_6"), shared);
    shared.m_tranData.m_usNetNum = 51;
    page.onInit();
    page.existsResponseAndSetTranEvent();
    EXPECT_EQ(shared.m_vecCarIndex.size(), 100u);
    EXPECT_EQ(page.getProcState(), CC021_6::kStartLogoPreload);
}

// Adds the two ways a module is driven: entering it and giving it an event. Both return the page
// to show, or null, and report a state to change to.
class LoginModulesTest : public LoginRulesTest {
protected:
    IPage* Start(IModule& module, int& reported) {
        // Cleared before the call, here and in `Run`, so that a state reported by an earlier step
        // cannot be mistaken for this one's. Null with no change means that the module stays and
        // has no page yet.
        reported = kStateNoChange;
        return module.start(reported);
    }
    IPage* Run(IModule& module, int event, int& reported) {
        reported = kStateNoChange;
        return module.run(event, reported);
    }
};

// The first start returns no page and no change of state, and only the second chooses a page.
// Which one depends on the login and on the last request: 8 for nobody, 4 for a player to save, 6
// after a failed request even though a player is logged in.
TEST_F(LoginModulesTest, TheCardExitWaitsAFrameAndThenBeginsWhereTheVisitLeftOff) {
    struct Case {
        const char* what;
        std::uint16_t request;
        int loggedIn;
        int page;
    };
    constexpr Case kCases[] = {
        {"nobody logged in", 0, 0, 8},
        {"a player to save", 0, 1, 4},
        {"after a failed request", kErrorRequest, 1, 6},
    };
    for (const Case& item : kCases) {
        // A new module for every row, because the waiting frame belongs to a fresh entry. The
        // shared data is not reset between rows, so each row sets both values that the choice
        // depends on.
        CC021 exit(*FindModule(kStateC021), MakeModulePages(*FindModule(kStateC021), shared), shared);
        shared.m_tranData.m_usNetNum = item.request;
        setLoggedIn(item.loggedIn);
        int reported = 0;
        EXPECT_EQ(Start(exit, reported), nullptr) << item.what;
        EXPECT_EQ(reported, kStateNoChange) << item.what;
        EXPECT_EQ(Start(exit, reported), exit.findPage(item.page)) << item.what;
    }
    CC021 exit(*FindModule(kStateC021), MakeModulePages(*FindModule(kStateC021), shared), shared);
    int reported = 0;
    clearLoggedIn();
    shared.m_tranData.m_usNetNum = 0;
    // The two starts are the waiting frame and the entry proper. With nobody logged in and no
    // failed request this arrives at page 8, as in the first row above.
    Start(exit, reported);
    Start(exit, reported);
    // The eject's wait sends a take-over's leftovers round again, and only the closing message ends the UI.
    EXPECT_EQ(exit.getState(), 8);
    EXPECT_EQ(Run(exit, 42, reported), exit.findPage(8));
    EXPECT_EQ(Run(exit, 44, reported), nullptr);
    EXPECT_EQ(reported, kStateEnd);
    EXPECT_EQ(exit.getState(), kFreshState) << "the next entry checks the unit again";
}

// Follows one module object through a whole visit. It must remember where it was when it leaves
// for another module and returns, and forget it when the visit ends: after leaving for the
// dress-up it resumes at page 21, after leaving for the card exit it is fresh again.
TEST_F(LoginModulesTest, TheLoginStartsAtTheTouchOrTheNoticeAndComesBackToTheMenuOfItsModule) {
    CC051 login(*FindModule(kStateC051), MakeModulePages(*FindModule(kStateC051), shared));
    int reported = 0;
    // The play state starts offline.
    EXPECT_EQ(Start(login, reported), login.findPage(12));
    EXPECT_EQ(Run(login, 44, reported), nullptr);
    EXPECT_EQ(reported, kStateEnd);

    // The touch page 11 is expected with the network online and a card reader present; before
    // these two settings the start gave 12. The same module object can be started again because it
    // had ended the UI just before.
    Mode::GameInfo::GetInstance().GetNetworkStatus().SetOfflineMode(false);
    Mode::CabinetSetting reader;
    reader.mIcCardRw = true;
    Mode::GameInfo::GetInstance().SetCabinetSetting(reader);
    EXPECT_EQ(Start(login, reported), login.findPage(11));
    EXPECT_EQ(Run(login, 29, reported), login.findPage(13));
    EXPECT_EQ(Run(login, 51, reported), nullptr);
    EXPECT_EQ(reported, kStateC051_10);
    EXPECT_EQ(Start(login, reported), login.findPage(19)) << "back from the notices: the top menu";
    EXPECT_EQ(Run(login, 44, reported), login.findPage(20));
    EXPECT_EQ(Run(login, 23, reported), login.findPage(20)) << "paging shows the list again";
    EXPECT_EQ(Run(login, 3, reported), login.findPage(7));
    EXPECT_EQ(Run(login, 44, reported), login.findPage(21));
    EXPECT_EQ(Run(login, 44, reported), nullptr);
    EXPECT_EQ(reported, kStateC091);
    EXPECT_EQ(Start(login, reported), login.findPage(21)) << "back from the dress-up: the car menu";
    EXPECT_EQ(Run(login, 51, reported), nullptr);
    EXPECT_EQ(reported, kStateC021);
    EXPECT_EQ(login.getState(), kFreshState);
}

// Checks each way out of the two menus and the way back. The return matters because the module is
// entered through the same `Start` as at the beginning of a visit and must resume at the menu the
// player left, not at the touch page.
TEST_F(LoginModulesTest, EveryDoorOfTheTwoMenusLeadsToItsModuleAndBackToThatMenu) {
    constexpr int kTopMenu = 19;
    constexpr int kCarMenu = 21;
    struct Door {
        const char* what;
        int menu;
        int event;
        int module;
    };
    // The menu belongs to the key of a row, since event numbers are reused: 45 leads to a new car
    // from the top menu and to the player data from the car menu.
    constexpr Door kDoors[] = {
        {"the team campaign", kTopMenu, 25, kStateC171}, {"the car campaign", kTopMenu, 26, kStateC181},
        {"a new car", kTopMenu, 45, kStateC071},         {"the second card", kTopMenu, 46, kStateC141},
        {"the team", kTopMenu, 47, kStateC121},          {"the ghost competition", kCarMenu, 43, kStateC110},
        {"the dress-up", kCarMenu, 44, kStateC091},      {"the player data", kCarMenu, 45, kStateC081},
    };
    Mode::GameInfo::GetInstance().GetNetworkStatus().SetOfflineMode(false);
    Mode::CabinetSetting reader;
    reader.mIcCardRw = true;
    Mode::GameInfo::GetInstance().SetCabinetSetting(reader);
    for (const Door& door : kDoors) {
        SCOPED_TRACE(door.what);
        // A new module for each door, so that every walk begins at the touch page and no row
        // depends on where the one before it ended.
        CC051 login(*FindModule(kStateC051), MakeModulePages(*FindModule(kStateC051), shared));
        int reported = 0;
        ASSERT_EQ(Start(login, reported), login.findPage(11));
        // The steps in between are not checked singly, as the test above does that. The ASSERT on
        // the top menu stops the walk if one of them went wrong.
        Run(login, 29, reported);
        Run(login, 51, reported);
        ASSERT_EQ(Start(login, reported), login.findPage(kTopMenu));
        // The way from the top menu to the car menu: 44 opens the car list, 3 goes on to page 7,
        // and 44 from there reaches page 21.
        if (door.menu == kCarMenu) {
            Run(login, 44, reported);
            Run(login, 3, reported);
            ASSERT_EQ(Run(login, 44, reported), login.findPage(kCarMenu));
        }
        EXPECT_EQ(Run(login, door.event, reported), nullptr);
        EXPECT_EQ(reported, door.module);
        // Starting the same object again stands for the other module having finished. The page
        // expected is the menu of this row, so a module that came back to the top menu every time
        // would fail for the car menu's doors.
        EXPECT_EQ(Start(login, reported), login.findPage(door.menu)) << "back from the module";
    }
}

}  // namespace
}  // namespace tlayout
