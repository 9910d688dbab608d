/*
 * Drives the dummy mode's implementation object directly: each test builds one, sets its state or
 * hands it an answer, then reads back step states, requests, stored records and log text. The
 * first group calls single methods and sets the step states by hand. The second group runs whole
 * frames, with the network service updated before the mode, so that the sequence moves on its own.
 * Both share process-wide state, the game's network status and files under the data folder, so
 * tests set what they depend on before they look at it.
 */
#include <gtest/gtest.h>

#include <boost/iostreams/copy.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "APP/Game/Exchange/NetService.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Mode/Dummy/DummyImpl.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace Mode {
namespace {

namespace pb = k529::protobuf;
using Impl = Dummy::Impl;

class DummyTest : public test::SystemFixture {
protected:
    // Makes an object whose settings ask for the card file. Text is written to the settings' own
    // path first, and the temporary stream closes at the end of its statement, so the file is
    // complete before load_config() reads it. With empty text the disk is left as it is, and a
    // file from an earlier call stays.
    std::shared_ptr<Impl> MakeImpl(const std::string& cardText = {}) {
        DummySettings settings;
        settings.readsCardFile = true;
        if (!cardText.empty()) {
            std::filesystem::create_directories("data/TEST/Network");
            std::ofstream(settings.cardFile) << cardText;
        }
        settings.logCredential = "dXOdmcazLCVlf29zKA==";
        return std::make_shared<Impl>(settings);
    }
};

// The codes are chosen to overflow: 65537 is 65536 + 1 and 257 is 256 + 1, so a cut to 16 and to 8
// bits leaves 1 in each. Codes that fit, like the second card's 2 and 3, could not show the cut.
TEST_F(DummyTest, TheCardListIsReadByItsTypesAndCutToTheFieldsWidths) {
    const auto impl = MakeImpl(R"(dummy_card_list = {
        ["ABCD01234567"] = {card_chip_id = "0123456789ABCDEF", access_code = "12345678901234567890",
                            card_type_code = 65537, card_region_code = 257},
        ["ABCD01234569"] = {card_chip_id = "FEDCBA9876543210", access_code = "", card_type_code = 2,
                            card_region_code = 3},
    })");
    const std::string log = test::CaptureEveryLevel([&] { EXPECT_TRUE(impl->load_config()); });
    // Asserted, not just expected, because at() below throws when a key is absent.
    ASSERT_EQ(impl->GetCards().size(), 2u);
    const Impl::DummyCard& card = impl->GetCards().at("ABCD01234567");
    EXPECT_EQ(card.chipId, "0123456789ABCDEF");
    EXPECT_EQ(card.typeCode, 1);
    EXPECT_EQ(card.regionCode, 1);
    EXPECT_EQ(impl->GetCards().at("ABCD01234569").accessCode, "");
    // Neither the chip id nor the access code reaches the log in full.
    EXPECT_NE(log.find("ABCD01234567: card_chip_id=************CDEF"), std::string::npos) << log;
    // The chip id has sixteen characters: the log line shows twelve stars and the last four, CDEF.
    // The whole id and the whole access code must therefore be found nowhere in the captured text.
    EXPECT_EQ(log.find("0123456789ABCDEF"), std::string::npos) << log;
    EXPECT_EQ(log.find("12345678901234567890"), std::string::npos) << log;
    // Keys are looked up with their letter case, so the lower-case form of a listed card finds
    // nothing.
    EXPECT_EQ(impl->GetCards().count("abcd01234567"), 0u);
}

// Each row is a whole Lua file with what load_config() must return, a piece of the log it must
// leave and the number of cards kept.
TEST_F(DummyTest, ABadCardFileFailsWithAnErrorLine) {
    struct Case {
        const char* text;
        bool answer;
        const char* line;
        std::size_t cards;
    };
    // The failing rows cover a numeric key, fields of the wrong type, a runtime error and a syntax
    // error. In the runtime row the list itself is valid and stands before the failing call, yet
    // no card is kept: a script must run to its end before its cards count. A script that runs but
    // defines no list is a success with zero cards.
    const Case cases[] = {
        {"dummy_card_list = {[1] = {card_chip_id = 'A', access_code = '', card_type_code = 1, card_region_code = 1}}",
         false, "3  dummy: load_config(): a key is not a string", 0},
        {"dummy_card_list = {A = {card_chip_id = 'A', access_code = '', card_type_code = '1', card_region_code = 1}}",
         false, "card_type_code is not a number", 0},
        {"dummy_card_list = {A = {card_chip_id = 5, access_code = '', card_type_code = 1, card_region_code = 1}}",
         false, "card_chip_id is not a string", 0},
        {"dummy_card_list = {A = {card_chip_id = 'A', access_code = '', card_type_code = 1, card_region_code = 1}}\n"
         "error('broken')",
         false, "attempt to call global 'error'", 0},
        {"dummy_card_list = {A = ", false, "3  dummy: load_config()", 0},
        {"other = 1", true, "dummy_card_list not found", 0},
    };
    for (const Case& row : cases) {
        const auto impl = MakeImpl(row.text);
        // Starts as the opposite of the expected answer, so a row cannot pass on the initial
        // value.
        bool answer = !row.answer;
        const std::string log = test::CaptureEveryLevel([&] { answer = impl->load_config(); });
        EXPECT_EQ(answer, row.answer) << row.text;
        EXPECT_NE(log.find(row.line), std::string::npos) << row.text << "\n" << log;
        EXPECT_EQ(impl->GetCards().size(), row.cards) << row.text;
    }
    // The last row left a file that loads with success. It has to go before an absent file can be
    // shown to fail.
    std::filesystem::remove("data/TEST/Network/dummy_config.lua");
    const auto impl = MakeImpl();
    EXPECT_FALSE(impl->load_config());
}

TEST_F(DummyTest, TheUploadIsAGzipFileNamedForTheSerialAndTheTime) {
    // 12:34:56 UTC on 2 March 2014.
    EXPECT_EQ(Impl::UploadFileName("ABCD01234567", 1393763696), "log_ABCD01234567_20140302T123456.csv.gz");

    // Each row is 51 bytes, so the text is 102,000 bytes and the packed form must stay under
    // 10,200. Rows this repetitive compress far below that, so the bound tells real compression
    // from a mere gzip wrapper around the same bytes.
    std::string csv;
    for (int row = 0; row < 2000; ++row) {
        csv += "2014-03-02 12:34:56,ABCD01234567,/request,200,12,\r\n";
    }
    std::istringstream input(csv);
    std::stringstream packed;
    ASSERT_TRUE(Impl::encode(input, packed));
    // A gzip stream begins with the bytes 1f 8b.
    EXPECT_EQ(packed.str().substr(0, 2), "\x1f\x8b");
    EXPECT_LT(packed.str().size(), csv.size() / 10);
    // The filter goes in before the source: pushing the source completes the chain, and reads then
    // pull packed bytes through the decompressor.
    boost::iostreams::filtering_istream unpack;
    unpack.push(boost::iostreams::gzip_decompressor());
    unpack.push(packed);
    std::ostringstream unpacked;
    boost::iostreams::copy(unpack, unpacked);
    EXPECT_EQ(unpacked.str(), csv);
}

TEST_F(DummyTest, TheLogServerIsTakenOnlyOverHttps) {
    const auto impl = MakeImpl();
    Sys::Vantu::Manager::Ident ident;
    int state = Sys::Vantu::Manager::kIdentReady;
    // Both variables are captured by reference, so later changes to `ident` and `state` are what
    // the next update_log_server() sees without installing the function again.
    impl->getIdent = [&](Sys::Vantu::Manager::Ident& out) {
        out = ident;
        return state;
    };
    // The last part of the path is replaced: /a/b becomes /a/upload/, while the host and the port
    // 8443 are kept.
    ident.URL_2 = "https://logs.example:8443/a/b";
    impl->update_log_server();
    EXPECT_EQ(impl->GetBaseUri(), "https://logs.example:8443/a/upload/");

    // A plain http address does more than fail to replace the old one: the https base taken above
    // is cleared, so uploads cannot go on to the former server.
    ident.URL_2 = "http://logs.example/a/b";
    const std::string log = test::CaptureEveryLevel([&] { impl->update_log_server(); });
    EXPECT_EQ(impl->GetBaseUri(), "");
    EXPECT_NE(log.find("base_uri is not https(http://logs.example/a/b)"), std::string::npos) << log;

    // The new address is put in place while the state is still pending. The base stays empty now
    // and follows the address once the state is ready, which shows that the state is judged before
    // the URL.
    ident.URL_2 = "https://logs.example/x/y";
    state = Sys::Vantu::Manager::kIdentPending;  // Not ready: nothing changes.
    impl->update_log_server();
    EXPECT_EQ(impl->GetBaseUri(), "");
    state = Sys::Vantu::Manager::kIdentReady;
    impl->update_log_server();
    EXPECT_EQ(impl->GetBaseUri(), "https://logs.example/x/upload/");
    // The address is still a valid https one here. A failed state alone is enough to clear the
    // base.
    state = Sys::Vantu::Manager::kIdentFailed;
    impl->update_log_server();
    EXPECT_EQ(impl->GetBaseUri(), "");
}

// The digit in front of each line is the log level: 1 for created and accepted, 2 for the other
// two successes, 3 for errors. A negative status, which is no HTTP code, takes the same path as
// 500 and is logged with its number.
TEST_F(DummyTest, AnUploadStatusEndsTheUploadWithItsLine) {
    const auto impl = MakeImpl();
    struct Case {
        int status;
        const char* line;
    };
    for (const Case row :
         {Case{201, "1  dummy: on_upload_response(): created"}, Case{202, "1  dummy: on_upload_response(): accepted"},
          Case{200, "2  dummy: on_upload_response(): ok"}, Case{204, "2  dummy: on_upload_response(): no content"},
          Case{500, "3  dummy: on_upload_response(): status_code=500"},
          Case{-6, "3  dummy: on_upload_response(): status_code=-6"}}) {
        const std::string log = test::CaptureEveryLevel([&] { impl->on_upload_response(row.status); });
        EXPECT_NE(log.find(row.line), std::string::npos) << row.status << "\n" << log;
        EXPECT_FALSE(impl->IsUploading());
    }
}

TEST_F(DummyTest, LoadUserCarriesTheCardAsACardOrAPhone) {
    const auto impl = MakeImpl();
    pb::LoadUserRequest request;
    EXPECT_FALSE(impl->FillLoadUser(request));  // No card, nothing sent.

    // The access code decides the device: with "1234" the request says card, and with an empty
    // code below the same chip id is sent as a phone.
    impl->m_card = {.chipId = "0123456789ABCDEF", .accessCode = "1234", .typeCode = 2, .regionCode = 3};
    ASSERT_TRUE(impl->FillLoadUser(request));
    EXPECT_EQ(request.device(), pb::DEVICE_CARD);
    EXPECT_EQ(request.card_type_code(), 2u);
    EXPECT_EQ(request.max_cars(), 5u);
    EXPECT_TRUE(request.create_user());

    impl->m_card.accessCode.clear();
    // Emptied so that the second set of checks cannot pass on fields left from the first filling.
    request.Clear();
    ASSERT_TRUE(impl->FillLoadUser(request));
    EXPECT_EQ(request.device(), pb::DEVICE_PHONE);
    EXPECT_EQ(request.access_code(), "");
}

TEST_F(DummyTest, ACarIsLoadedOnlyWhenTheServerAnswersWithTheCarAsked) {
    const auto impl = MakeImpl();
    pb::LoadUserResponse user;
    user.set_error(pb::ERR_SUCCESS);
    user.set_user_id(7);
    user.set_num_of_owned_cars(1);
    user.set_tutorials(0);
    // Borrows the default record as a source of a car with its required fields set. Only the id is
    // then changed, to 40, the number that the following load must ask for.
    impl->MakeDefaultCar();
    pb::Car car = impl->m_car.car();
    car.set_car_id(40);
    *user.add_cars() = car;
    // Set by hand because no request was sent: the step has to look as if it were waiting for this
    // answer.
    impl->m_aiStates[Impl::kSeqLoadUser] = Impl::kRunning;
    impl->OnLoadUser(user);
    EXPECT_EQ(impl->GetStepState(Impl::kSeqLoadUser), Impl::kSucceeded);
    // The chosen car is kept as an index into the user's cars, and FillLoadCar() turns index 0
    // into car id 40.
    EXPECT_EQ(impl->m_niCarIndex, 0);

    pb::LoadCarRequest request;
    ASSERT_TRUE(impl->FillLoadCar(request));
    EXPECT_EQ(request.car_id(), 40u);

    // Copied before m_car is cleared below, since the answer is built from that record. The
    // clearing then lets has_car() show that the refused answer stored nothing.
    pb::LoadCarResponse answer = impl->m_car;
    answer.set_error(pb::ERR_SUCCESS);
    // The user's car is 40, so an answer with 41 is well formed and successful but for another
    // car. It must fail the step and leave the record empty.
    answer.mutable_car()->set_car_id(41);
    impl->m_car.Clear();
    impl->next_sequence(Impl::kSeqLoadCar);
    impl->m_aiStates[Impl::kSeqLoadCar] = Impl::kRunning;
    const std::string log = test::CaptureEveryLevel([&] { impl->OnLoadCar(answer); });
    EXPECT_EQ(impl->GetStepState(Impl::kSeqLoadCar), Impl::kFailed);
    EXPECT_NE(log.find("3  dummy: load_car: car_id=41"), std::string::npos) << log;
    EXPECT_FALSE(impl->m_car.has_car());
    // The play ends there: offline, and back to the start of the sequence.
    GameInfo::GetInstance().GetNetworkStatus().SetOfflineMode(false);
    // The offline flag was just set to false, so finding it true afterwards is the work of this
    // one update on the failed step.
    impl->UpdateSequence();
    EXPECT_EQ(impl->GetSequence(), Impl::kSeqIdle);
    EXPECT_TRUE(GameInfo::GetInstance().GetNetworkStatus().GetOfflineMode());

    // The same answer with the id put right is taken, so the id was the sole reason for the
    // refusal.
    answer.mutable_car()->set_car_id(40);
    impl->OnLoadCar(answer);
    EXPECT_EQ(impl->GetStepState(Impl::kSeqLoadCar), Impl::kSucceeded);
    EXPECT_TRUE(impl->m_car.IsInitialized());

    // A known user's car is created for the user alone, never for the card.
    pb::CreateCarRequest create;
    // A chip id is given on purpose: with user 7 known, the request must carry the user id and
    // leave the chip id unset even though one is at hand.
    impl->m_card.chipId = "0123456789ABCDEF";
    ASSERT_TRUE(impl->FillCreateCar(create));
    EXPECT_EQ(create.user_id(), 7u);
    EXPECT_FALSE(create.has_card_chip_id());
    EXPECT_EQ(create.car().name(), "ＺＺＺＺＺ");
    EXPECT_EQ(create.car().level(), 47u);
}

// The default record leaves the response's required error field unset, so the outer message is
// incomplete while the car inside is complete. A successful creation answer fills the gap and
// gives the car its id, 90, after which the record can be used like one loaded from the server.
TEST_F(DummyTest, TheDefaultCarIsCompleteButForItsError) {
    const auto impl = MakeImpl();
    impl->MakeDefaultCar();
    EXPECT_FALSE(impl->m_car.IsInitialized());
    EXPECT_TRUE(impl->m_car.car().IsInitialized());
    EXPECT_EQ(impl->m_car.rg_progress_size(), 50);
    EXPECT_EQ(impl->m_car.setting().volume(), 2u);
    pb::CreateCarResponse created;
    created.set_error(pb::ERR_SUCCESS);
    created.set_car_id(90);
    created.set_search_code("1234");
    impl->OnCreateCar(created);
    EXPECT_TRUE(impl->m_car.IsInitialized());
    EXPECT_EQ(impl->m_car.car().car_id(), 90u);
}

TEST_F(DummyTest, AnswersOfGhostsSetTheirSteps) {
    const auto impl = MakeImpl();
    pb::LoadRevengesResponse revenges;
    // Having no revenges is a normal outcome, so "not found" counts as success. A request error
    // fails the same step.
    revenges.set_error(pb::ERR_NOT_FOUND);
    impl->OnLoadRevenges(revenges);
    EXPECT_EQ(impl->GetStepState(Impl::kSeqRevenges), Impl::kSucceeded);
    revenges.set_error(pb::ERR_REQUEST);
    impl->OnLoadRevenges(revenges);
    EXPECT_EQ(impl->GetStepState(Impl::kSeqRevenges), Impl::kFailed);

    // No ghost marked human: the last car id and area that the ghosts carry.
    pb::GhostSummary summary;
    // Neither ghost is human, so `nonhuman` is true for both. Their ids and areas differ so that
    // the checks can tell the last ghost from the first.
    for (const auto& [carId, area, human] : {std::tuple{5u, 2u, false}, std::tuple{6u, 3u, false}}) {
        pb::GhostCar& ghost = *summary.add_ghosts();
        ghost.mutable_car()->CopyFrom(impl->m_car.car());
        impl->MakeDefaultCar();
        *ghost.mutable_car() = impl->m_car.car();
        ghost.mutable_car()->set_car_id(carId);
        ghost.set_area(area);
        ghost.set_nonhuman(!human);
    }
    impl->OnGhostSummary(summary);
    EXPECT_EQ(impl->GetStepState(Impl::kSeqGhostSummary), Impl::kSucceeded);
    // False means that no human was found, but the search still leaves a usable opponent: the last
    // ghost's car 6 in area 3.
    EXPECT_FALSE(impl->PickOpponentGhost());
    EXPECT_EQ(impl->m_uiOpponentCarId, 6u);
    EXPECT_EQ(impl->m_niArea, 3);
    // Changes the summary stored in the object, not the local one that was handed over. With the
    // first ghost human, the pick stops at car 5 although car 6 follows.
    impl->m_summary.mutable_ghosts(0)->set_nonhuman(false);
    EXPECT_TRUE(impl->PickOpponentGhost());
    EXPECT_EQ(impl->m_uiOpponentCarId, 5u);

    // An answer without ghosts leaves nobody to race, so the step fails.
    impl->OnGhostSummary(pb::GhostSummary());
    EXPECT_EQ(impl->GetStepState(Impl::kSeqGhostSummary), Impl::kFailed);

    // Areas 3 and 9 have a ramp in the table. Area 10 shows that a number without one gives 0.
    EXPECT_EQ(Impl::RampOfArea(3), 10u);
    EXPECT_EQ(Impl::RampOfArea(9), 27u);
    EXPECT_EQ(Impl::RampOfArea(10), 0u);
}

TEST_F(DummyTest, AResultWithoutTrailIsRetiredAndASaveAnswerOutsideTheStepChangesNothing) {
    const auto impl = MakeImpl();
    impl->MakeDefaultCar();
    impl->m_car.set_error(pb::ERR_SUCCESS);
    impl->m_car.mutable_car()->set_car_id(12);
    // No trail was recorded and no opponent chosen. The result is then marked both retired and
    // timed up, names the fallback opponent and counts this race as the first, 0 + 1.
    impl->save_ghost_battle_result();
    EXPECT_TRUE(impl->m_result.retired());
    EXPECT_TRUE(impl->m_result.timeup());
    EXPECT_EQ(impl->m_result.rg_result().opponent_car_id(), Impl::kFirstOpponent);
    EXPECT_EQ(impl->m_result.rg_result().rg_play_count(), 1u);

    // An answer that arrives while the step is idle must change neither the step nor the session
    // id. The same message is taken below once the step is running, so the state makes the
    // difference, not the content.
    impl->m_aiStates[Impl::kSeqSaveResult] = Impl::kIdle;
    pb::SaveGameResultResponse saved;
    saved.set_error(pb::ERR_SUCCESS);
    saved.set_ghost_session_id(99);
    impl->OnSaveGameResult(saved);
    EXPECT_EQ(impl->GetStepState(Impl::kSeqSaveResult), Impl::kIdle);
    EXPECT_EQ(impl->m_ulGhostSessionId, 0u);

    impl->m_aiStates[Impl::kSeqSaveResult] = Impl::kRunning;
    impl->OnSaveGameResult(saved);
    EXPECT_EQ(impl->m_ulGhostSessionId, 99u);
    // The trail is registered even when empty, and its ghost carries a car without a name.
    pb::RegisterGhostTrailRequest trail;
    ASSERT_TRUE(impl->FillRegisterGhostTrail(trail));
    EXPECT_EQ(trail.trail(), "");
    EXPECT_FALSE(trail.ghost().car().has_name());
}

TEST_F(DummyTest, AStepWhoseRequestIsNotSentFailsAndTheSequenceGoesOn) {
    const auto impl = MakeImpl();
    // No car record: the ghost-battle information cannot be asked for.
    impl->next_sequence(Impl::kSeqGhostBattleInfo);
    // The first update tries to send, cannot fill the request and fails the step; the second moves
    // on to the ghost summary. Unlike a failed car load, which ends the play, this failure is
    // passed over.
    impl->UpdateSequence();
    EXPECT_EQ(impl->GetStepState(Impl::kSeqGhostBattleInfo), Impl::kFailed);
    impl->UpdateSequence();
    EXPECT_EQ(impl->GetSequence(), Impl::kSeqGhostSummary);
}

}  // namespace
}  // namespace Mode

namespace Mode {
namespace {

// Runs the mode by frames instead of calling its steps, with the registration outcome left to the
// network service.
class DummySequenceTest : public test::SystemFixture {
protected:
    // The network status and the service outlive a test, so both are put back here. Otherwise an
    // authentication set to OK would carry over into the next test.
    ~DummySequenceTest() override {
        GameInfo::GetInstance().GetNetworkStatus().SetStatus(NetworkStatus::kAuthentication, ESystemState_None);
        NetService::Finalize();
    }

    /// Frames of the game loop: the network service's answers, then the mode.
    static void RunFrames(Dummy::Impl& impl, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // The service goes first so that an answer it delivers is seen by the mode in the same
            // frame.
            NetService::GetInstance()->Update();
            impl.Step();
        }
    }
};

TEST_F(DummySequenceTest, WithoutAuthenticationTheModeStaysIdleAndOffline) {
    NetworkStatus& status = GameInfo::GetInstance().GetNetworkStatus();
    // Cleared beforehand, so that the flag found true at the end was set by the mode.
    status.SetOfflineMode(false);
    const auto impl = std::make_shared<Dummy::Impl>(DummySettings{});
    RunFrames(*impl, 10);
    EXPECT_EQ(impl->GetSequence(), Dummy::Impl::kSeqIdle);
    // Without authentication the idle step itself fails, and the registration step is left
    // untouched.
    EXPECT_EQ(impl->GetStepState(Dummy::Impl::kSeqIdle), Dummy::Impl::kFailed);
    EXPECT_EQ(impl->GetStepState(Dummy::Impl::kSeqRegister), Dummy::Impl::kIdle);
    EXPECT_TRUE(status.GetOfflineMode());
}

TEST_F(DummySequenceTest, AFailedRegistrationIsTriedAgainAfterTheOfflineWait) {
    NetworkStatus& status = GameInfo::GetInstance().GetNetworkStatus();
    status.SetStatus(NetworkStatus::kAuthentication, ESystemState_OK);
    const auto impl = std::make_shared<Dummy::Impl>(DummySettings{});
    // No game server here: the registration fails, and the mode waits offline before it asks again.
    const auto registrations = [&](int frames) {
        const std::string log = test::CaptureEveryLevel([&] { RunFrames(*impl, frames); });
        int count = 0;
        // Counts registrations by their log line. The closing bracket keeps numbers such as 10
        // from matching, and each search starts one character past the last hit so that it moves
        // on.
        for (auto at = log.find("dummy: next_sequence(1)"); at != std::string::npos;
             at = log.find("dummy: next_sequence(1)", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(registrations(10), 1);
    EXPECT_EQ(impl->GetStepState(Dummy::Impl::kSeqRegister), Dummy::Impl::kFailed);
    EXPECT_EQ(impl->GetSequence(), Dummy::Impl::kSeqIdle);
    EXPECT_TRUE(status.GetOfflineMode());
    // Brings the total to ten frames short of the wait, so nothing may be asked. The 30 frames
    // after it end twenty past the wait, and exactly one new registration must fall among them.
    EXPECT_EQ(registrations(static_cast<int>(Dummy::Impl::kOfflineWait) - 20), 0);
    EXPECT_EQ(registrations(30), 1);
    EXPECT_EQ(impl->GetSequence(), Dummy::Impl::kSeqIdle);
    EXPECT_GE(impl->GetFrameCount(), Dummy::Impl::kOfflineWait);
}

}  // namespace
}  // namespace Mode
