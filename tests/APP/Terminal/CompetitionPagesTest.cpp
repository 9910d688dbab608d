// The ghost competition's pages over their drawn movies: the phase text by the schedule and the clock, the doors of
// the phase page, the ranking's buttons, tabs and texts, and the information pages' sheets and dates.
#include <gtest/gtest.h>

#include <chrono>

#include "APP/Game/Ghost/Competition/GhostCompetitionTargetMgr.h"
#include "APP/Game/Ghost/Competition/GhostCompetitionTargetResourceInterface.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Base/LayoutFlash.h"
#include "APP/Layout/Base/LayoutFlashDocument.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Time/TimeZone.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Competition/CompetitionPages.h"
#include "APP/Terminal/Competition/CompetitionTexts.h"
#include "APP/Terminal/Framework/CompetitionRequests.h"
#include "APP/Terminal/Framework/LayoutTimer.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"
#include "common/Clock.h"
#include "engine/Texture/Texture.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Terminal/HostModules.h"
#include "tests/Support/TestSupport.h"

namespace tlayout {
namespace {

using namespace std::chrono_literals;
// Offsets built from kDay are hours, which convert without loss to the seconds that `at()` and
// `publish()` take.
constexpr auto kDay = 24h;

/// Noon of the terminal's local time on 10 June 2031, and the server's times of local times around it.
class CompetitionClock {
public:
    // Moves the manual clock until the terminal's local time reads noon, whatever the zone. With
    // an offset of +9 hours the play state first reads 21:00, so the clock is advanced by minus 9
    // hours. The play state has to be initialized first, because both its local time and the clock
    // it reads come from here.
    CompetitionClock() {
        Mode::GameInfo::Initialize(clock);
        offset = std::chrono::seconds(Sys::Utility::GetLocalTimeOffset());
        clock.Advance(std::chrono::seconds(std::chrono::system_clock::to_time_t(noon) -
                                           Mode::GameInfo::GetInstance().GetLocalTime().ToSeconds()));
    }
    // The destructor's body runs before the members are destroyed, so the play state is finalized
    // while the clock it was given still exists.
    ~CompetitionClock() { Mode::GameInfo::Finalize(); }

    // Turns an offset from local noon into a server time by taking the zone's offset away. With a
    // zone of +9 hours, `at(0s)` is 03:00 UTC on 10 June 2031. Times around that date still fit
    // the signed 32 bits of the result.
    std::int32_t at(std::chrono::seconds fromNoon) const {
        return static_cast<std::int32_t>(std::chrono::system_clock::to_time_t(noon + fromNoon - offset));
    }

    /// A schedule of competition `id` published to the manager, the final ending a day after it closes.
    void publish(int id, std::chrono::seconds start, std::chrono::seconds close, std::chrono::seconds finalStart,
                 std::chrono::seconds finalClose, int latest = -1) const {
        pb::RegisterSystemInfoResponse registration;
        pb::GhostCompetitionSchedule& schedule = *registration.mutable_competition_schedule();
        schedule.set_competition_id(static_cast<std::uint32_t>(id));
        schedule.set_qualifying_period_start_at(static_cast<std::uint32_t>(at(start)));
        schedule.set_qualifying_period_close_at(static_cast<std::uint32_t>(at(close)));
        schedule.set_competition_start_at(static_cast<std::uint32_t>(at(finalStart)));
        schedule.set_competition_close_at(static_cast<std::uint32_t>(at(finalClose)));
        // The end is a time of its own, later than the close: a final closing 8 days from noon
        // ends 9 days from it. The period text takes its last day from this field.
        schedule.set_competition_end_at(static_cast<std::uint32_t>(at(finalClose + kDay)));
        schedule.set_length_of_period(86400 * 30);
        schedule.set_length_of_interval(60);
        // A negative `latest` stands for "the same as `id`", while 0 is passed on as it is, since
        // 0 means that there is no competition at all.
        registration.set_latest_competition_id(static_cast<std::uint32_t>(latest < 0 ? id : latest));
        // The manager must already have been created, as its instance is used without a check. The
        // whole registration is replaced, so a later call also drops the schedule of an earlier
        // one.
        GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse(registration);
    }

    // Declared before `clock`, whose initializer reads it; members are initialized in the order of
    // their declaration.
    const std::chrono::sys_seconds noon = std::chrono::sys_days(std::chrono::year(2031) / 6 / 10) + 12h;
    std::chrono::seconds offset{0};  ///< Of the zone that the play state reads.
    common::ManualClock clock{common::Clock::UtcTime(noon)};
};

// Holds no clock, because the zone depends on the edition and the phase text test has to set the
// edition before it builds one.
class CompetitionPhase : public test::LayoutFixture {};

TEST_F(CompetitionPhase, TheTextCountsLocalDaysToTheNextStepInEitherLocale) {
    // The four times are offsets from local noon, and `message` is the number of the text expected
    // beside the count.
    struct Case {
        const char* what;
        std::chrono::seconds start, close, finalStart, finalClose;
        const char* count;  ///< "" for a text without a day count.
        int message;
    };
    // Days are counted by calendar date, not in spans of 24 hours. A qualifying that starts 1 hour
    // after noon is still today, hence "0", and one that closes 11 hours after noon, at 23:00, is
    // on its last day and gets a text without a count. Closing 3 days ahead gives "3".
    const Case kCases[] = {
        {"two days before the qualifying", 2 * kDay, 4 * kDay, 5 * kDay, 8 * kDay, "2", 80602},
        {"its first day, before it starts", 1h, 4 * kDay, 5 * kDay, 8 * kDay, "0", 80602},
        {"qualifying", -kDay, 3 * kDay, 5 * kDay, 8 * kDay, "3", 80603},
        {"the qualifying's last day", -kDay, 11h, 5 * kDay, 8 * kDay, "", 41001},
        {"between the qualifying and the final", -3 * kDay, -1h, kDay, 4 * kDay, "", 19021},
        {"final", -3 * kDay, -2 * kDay, -kDay, 4 * kDay, "4", 80604},
        {"the final's last day", -3 * kDay, -2 * kDay, -kDay, 10h, "", 41002},
        {"closed", -5 * kDay, -4 * kDay, -3 * kDay, -1h, "", 56003},
        {"no schedule", -1s, -1s, -1s, -1s, "", 56003},
    };
    Sys::VersionInfo& version = Sys::VersionInfo::GetInstance();
    // Kept so that the edition can be put back after the loop; the version information is shared
    // by the whole process and would otherwise leak into other tests.
    const int before = version.GetLocale();
    for (const int locale : {Sys::VersionInfo::KIND_JP, Sys::VersionInfo::KIND_EN}) {
        // The edition chooses the zone, so each has a clock of its own.
        version.SetLocaleKind(locale);
        CompetitionClock time;
        // Runs before `Create()`. The `Destroy()` at the end of each round makes the manager
        // absent here for the second edition as well.
        EXPECT_EQ(CC110_1::makeCompetitionInfoText(), competitionMessage(80587)) << "without a competition manager";
        ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
        for (const Case& item : kCases) {
            // A start of -1s marks the row without a schedule and is not a time. That row hands
            // the manager an empty registration, which also wipes what the row before it
            // published.
            if (item.start == -1s) {
                GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse({});
            } else {
                time.publish(3, item.start, item.close, item.finalStart, item.finalClose);
            }
            const std::string message = competitionMessage(item.message);
            const std::string count = item.count;
            // The count stands before the message in English and between two messages in Japanese.
            // For the row "qualifying" that is "3" followed by text 80603, against text 80603, "3"
            // and text 80660. Rows without a count expect the bare message in both.
            std::string expected = count + message;
            if (locale == Sys::VersionInfo::KIND_JP && !count.empty()) {
                expected = message + count + competitionMessage(80660);
            }
            EXPECT_EQ(CC110_1::makeCompetitionInfoText(), expected) << item.what << " in locale " << locale;
        }
        // A schedule whose times are all 0 is long over.
        pb::RegisterSystemInfoResponse zero;
        zero.mutable_competition_schedule()->set_competition_id(3);
        zero.set_latest_competition_id(3);
        GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse(zero);
        EXPECT_EQ(CC110_1::makeCompetitionInfoText(), competitionMessage(56003)) << "times of 0";
        GhostCompetitionTargetMgr::Destroy();
    }
    version.SetLocaleKind(before);
}

// Owned plates are a bit mask in which bits 0 to 23 count. 0x1000001 has bits 0 and 24 set and
// yields one plate; -1 has all 32 bits set and yields 24.
TEST_F(CompetitionPhase, PlatesCountOnlyTheirTwentyFourBits) {
    EXPECT_EQ(GetNamePlateMaxNum(), 24);
    EXPECT_EQ(GetOwnNamePlateNum(0x1000001), 1);
    EXPECT_EQ(GetOwnNamePlateNum(-1), 24);
    // Plate 6 still belongs to index 0 and plate 7 begins index 1. Numbers outside 1 to 24, such
    // as 0 and 25, also give 0, so a result of 0 does not prove that the number was valid.
    EXPECT_EQ(GetNamePlateNumToCompeID(6), 0);
    EXPECT_EQ(GetNamePlateNumToCompeID(7), 1);
    EXPECT_EQ(GetNamePlateNumToCompeID(24), 3);
    EXPECT_EQ(GetNamePlateNumToCompeID(25), 0);
    EXPECT_EQ(GetNamePlateNumToCompeID(0), 0);
    EXPECT_EQ(GetOwnNamePlateToEnableCompeID(1 << 23), 8);
    // Bits 0 and 12 are both set and the result is 5, so the later plate decides and not the first
    // one found. Bit 24 lies outside the mask and gives 0.
    EXPECT_EQ(GetOwnNamePlateToEnableCompeID(1 | 1 << 12), 5);
    EXPECT_EQ(GetOwnNamePlateToEnableCompeID(1 << 24), 0);
}

TEST(CompetitionRanking, ButtonsFollowTheTabAndTheRowsAndRowsDownCountPastTheEnd) {
    // Each pair is a button and its state. The tab arrows 5 and 6 take state 2 where there is no
    // neighbour: 5 on tab 0 of 5, 6 on tab 4, and both when there are no tabs.
    EXPECT_EQ(CC110_2_1::makeBtnStates(0, 5, 15), "5:2,6:0,1:1,2:1,3:0,4:0,100:3");
    EXPECT_EQ(CC110_2_1::makeBtnStates(4, 5, 9), "5:0,6:2,1:1,2:1,3:1,4:1,100:3");
    // The third argument alone moves buttons 1 to 4 between states 1 and 0: with 9 all four are at
    // 1, with 15 buttons 3 and 4 are at 0, and with 20 all four are.
    EXPECT_EQ(CC110_2_1::makeBtnStates(2, 5, 20), "5:0,6:0,1:0,2:0,3:0,4:0,100:3");
    EXPECT_EQ(CC110_2_1::makeBtnStates(0, 0, 0), "5:2,6:2,1:1,2:1,3:1,4:1,100:3");
    // Down from 10, 11 and 12 of 20 positions: past the end lies 1, 2 and 3.
    EXPECT_EQ(CC110_2_1::rowStepIndex(4, 10, 20), 2);
    EXPECT_EQ(CC110_2_1::rowStepIndex(4, 11, 20), 0);
    EXPECT_EQ(CC110_2_1::rowStepIndex(4, 12, 20), 2);
    // From 3 of 40 the step ends well inside the list, so nothing has to be made up for and the
    // index is 0.
    EXPECT_EQ(CC110_2_1::rowStepIndex(4, 3, 40), 0);
    // For button 3 the index depends on whether the start is even or odd: even starts give 2, odd
    // ones 0.
    for (int start : {2, 4, 6}) {
        EXPECT_EQ(CC110_2_1::rowStepIndex(3, start, 40), 2) << start;
    }
    for (int start : {1, 3, 5, 7}) {
        EXPECT_EQ(CC110_2_1::rowStepIndex(3, start, 40), 0) << start;
    }
}

// Runs the competition module's pages inside a started terminal with a car already loaded. Tests
// put server answers into the shared request holders, show a page, press buttons in its movie and
// read back the event it ends with, the texts and the requests that were begun.
class CompetitionPagesTest : public test::LayoutFixture {
protected:
    // The terminal has to finish its start before a page can be shown, hence the frames run until
    // `wait()` agrees. The car is then delivered as a real answer would be: open the call, fill
    // its response, run its closure.
    CompetitionPagesTest() {
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
        Sys::Net::PendingCall<pb::LoadCarResponse>& call = shared.m_rHolders.m_loadCar.begin();
        call.GetResponse().set_error(pb::ERR_SUCCESS);
        pb::Car& car = *call.GetResponse().mutable_car();
        car.set_car_id(kCarId);
        car.set_name("NIGHT RUNNER");
        // The details sheet shows a class derived from this level, and its test looks up the class
        // of 12 to compare.
        car.set_level(12);
        call.MakeClosure()->Run();
        for (const auto& module : modules) {
            // The module is found by the state in its row, not by its position in the set.
            // `competition` only points at it; `modules` keeps the ownership.
            if (module->getRow().state == kStateC110) {
                competition = module.get();
            }
        }
    }
    ~CompetitionPagesTest() override {
        // The terminal is ended before the manager goes, and both before the members are
        // destroyed. `Destroy()` also runs for the tests that did not create a manager.
        main.onTerm();
        GhostCompetitionTargetMgr::Destroy();
    }

    template <class Page>
    Page& Show(int id) {
        // The cast to a reference throws when the page of this number is of another class, so a
        // wrong pairing of number and type stops the test at once.
        Page& page = dynamic_cast<Page&>(*competition->findPage(id));
        page.setBoost(false);
        EXPECT_TRUE(ShowPage(main, page));
        return page;
    }

    /// Presses a button of the page's widget and runs frames until the page ends; -1 when it does not within them.
    int Press(CPageBase& page, std::size_t widget, int button, int frames = 60) {
        CTLayoutSelectEventInOut& layout = *page.getEventLayouts()[widget];
        // `onPress()` takes no argument, so the button has to be selected in the movie before it
        // is called.
        layout.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        page.onPress();
        // An event of 0 or more ends the loop early. Tests that expect no reaction pass 3 or 5
        // frames, which keeps them short but also limits how late a reaction they can notice.
        for (int frame = 0; frame < frames; ++frame) {
            main.ctrl();
            page.update();
            if (const int ended = page.onCtrl(); ended >= 0) {
                return ended;
            }
        }
        return -1;
    }

    std::string Text(const std::string& key) { return shared.m_pageTexts[key]; }

    static constexpr std::uint32_t kCarId = 77;
    // Declared first, so the play state exists before the modules and the terminal are built, and
    // is finalized after they are gone, members being destroyed in reverse order.
    CompetitionClock time;
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
    IModule* competition = nullptr;
};

TEST_F(CompetitionPagesTest, ThePhasePageSendsNothingWithoutACompetition) {
    CC110_1& phase = Show<CC110_1>(151);
    EXPECT_EQ(Text("text_whole_1st_info00"), competitionMessage(80587));
    // No manager: the ranking does nothing, and the opponent has no competition to ask about.
    EXPECT_EQ(Press(phase, 0, 1, 5), -1);
    EXPECT_EQ(Press(phase, 0, 3, 5), -1);
    EXPECT_EQ(shared.m_rHolders.m_loadGhostCompetitionRanking.call(), nullptr);
    EXPECT_EQ(shared.m_rHolders.m_ghostCompetitionTarget.call(), nullptr);
    phase.onTerm();

    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    pb::RegisterSystemInfoResponse registration;
    // Now the manager exists but names competition 0, a second way of having no competition
    // besides the missing manager above.
    registration.set_latest_competition_id(0);
    GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse(registration);
    // Bit 24 lies outside the 24 bits that count, so this car owns no plate although the field is
    // not 0. Buttons 2 and 3 then show states 1 and 8, where the next test, with a real plate and
    // a competition, gets 0 for both.
    shared.m_rHolders.m_loadCar.call()->GetResponse().set_owned_nameplates(1u << 24);
    CC110_1& again = Show<CC110_1>(151);
    EXPECT_EQ((*again.getEventLayouts()[0]).getBtnStatesText(), "1:0,2:1,3:8,4:0");
    EXPECT_EQ(Press(again, 0, 1, 5), -1) << "latest competition 0";
    EXPECT_EQ(shared.m_rHolders.m_loadGhostCompetitionRanking.call(), nullptr);
    again.onTerm();
}

TEST_F(CompetitionPagesTest, ThePhasePageAsksForTheQualifyingRankingAndTargetOrTheLatestRanking) {
    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    time.publish(3, -kDay, 3 * kDay, 5 * kDay, 8 * kDay);
    // The schedule came with the start-up's registration; a visit begins a new play, which keeps it.
    GhostCompetitionTargetMgr::Connect(Mode::GameInfo::GetInstance().GetLinks());
    Mode::GameInfo::GetInstance().SetDefault();
    // Bit 7 is plate 8, a plate that counts.
    shared.m_rHolders.m_loadCar.call()->GetResponse().set_owned_nameplates(1u << 7);
    CC110_1& phase = Show<CC110_1>(151);
    EXPECT_EQ((*phase.getEventLayouts()[0]).getBtnStatesText(), "1:0,2:0,3:0,4:0");
    // Event 56 is expected while the qualifying runs. The same button gives 54 further down, once
    // the manager holds no schedule.
    EXPECT_EQ(Press(phase, 0, 1), 56);
    const auto& ranking = shared.m_rHolders.m_loadGhostCompetitionRanking;
    ASSERT_NE(ranking.call(), nullptr);
    phase.onTerm();

    // Long after: the latest competition's ranking, and the opponent's target of the latest alone.
    GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse([] {
        pb::RegisterSystemInfoResponse registration;
        registration.set_latest_competition_id(2);
        return registration;
    }());
    CC110_1& later = Show<CC110_1>(151);
    EXPECT_EQ(Text("text_whole_1st_info00"), competitionMessage(56003));
    EXPECT_EQ(Press(later, 0, 1), 54);
    later.onTerm();
    // The page before it has already ended with an event, so it is closed and the page shown anew
    // before the next button is tried.
    CC110_1& opponent = Show<CC110_1>(151);
    EXPECT_EQ(Press(opponent, 0, 3), 58);
    ASSERT_NE(shared.m_rHolders.m_ghostCompetitionTarget.call(), nullptr);
    opponent.onTerm();
}

TEST_F(CompetitionPagesTest, TheRankingTabsSendTheirCompetitionAndComeBackOnIt) {
    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    // Everything lies in the past: the final closed two days ago and the competition ended a day
    // later. The latest number stays 3, so the list opens on index 2, the third of three tabs.
    time.publish(3, -5 * kDay, -4 * kDay, -3 * kDay, -2 * kDay);
    // The answer has to be in place before the page is shown, since the list fills its texts from
    // it on entering.
    Sys::Net::PendingCall<pb::LoadGhostCompetitionRankingResponse>& answer =
        shared.m_rHolders.m_loadGhostCompetitionRanking.begin();
    pb::LoadGhostCompetitionRankingResponse& response = answer.GetResponse();
    response.set_error(pb::ERR_SUCCESS);
    response.set_num_of_participants(25);
    for (int rank = 1; rank <= 25; ++rank) {
        auto& entry = *response.add_top_records();
        entry.set_rank(static_cast<std::uint32_t>(rank));
        entry.set_result(90000 - rank * 100);
        entry.set_name("DRIVER" + std::to_string(rank));
    }
    answer.MakeClosure()->Run();
    // The key's presence carries the message, as its value is 0. The page removes it on entering,
    // and with it fills in the header's date; without it the date stays a row of dots.
    shared.m_valueStore.setInt(kKeyRankingAnswered, 0);

    CC110_2_1& list = Show<CC110_2_1>(152);
    EXPECT_EQ(list.getCompeIdx(), 2);
    EXPECT_EQ(Text("_sr_text_tab01"), "3\uff0f3");
    EXPECT_EQ(Text("_sl_text_name00"), "DRIVER1");
    EXPECT_NE(Text("_sr_text_header_date00"), "\uff0e\uff0e\uff0e");
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyRankingAnswered)) << "consumed";
    EXPECT_EQ(Text("_sc_text_info_join00"), competitionMessage(55002) + "25" + competitionMessage(80148));
    // Lines are separated by commas, and the first one is 12 characters long with its comma. It
    // belongs to the player's own record, which comes before the ranked drivers.
    const std::string states = list.getEventLayouts()[0]->getVar("rank_info_states").as_text();
    EXPECT_EQ(states.substr(0, 12), "1:3:0:0:0:0,") << "the placeholder own line first";

    // The next tab of the last competition cannot move, and still asks again for the same one.
    EXPECT_EQ(Press(list, 0, 6), 55);
    EXPECT_EQ(list.getCompeIdx(), 2);
    // The tab leaves this key when it sends its request. The next visit uses it up and reopens on
    // the tab that asked.
    EXPECT_TRUE(shared.m_valueStore.exists(kKeyRankingFromList));
    list.onTerm();
    CC110_2_1& back = Show<CC110_2_1>(152);
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyRankingFromList));
    EXPECT_EQ(Text("_sr_text_header_date00"), "\uff0e\uff0e\uff0e") << "no new answer";
    EXPECT_EQ(Press(back, 0, 5), 55);
    // The index has moved from 2 to 1 when the event comes, before an answer has arrived. That is
    // why the next visit can already open on the new tab.
    EXPECT_EQ(back.getCompeIdx(), 1);
    back.onTerm();
    CC110_2_1& previous = Show<CC110_2_1>(152);
    EXPECT_EQ(previous.getCompeIdx(), 1) << "the tab that sent its request";
    EXPECT_EQ(Text("_sl_text_whole_1st_info00"), competitionMessage(56004));
    previous.onTerm();
}

TEST_F(CompetitionPagesTest, WithoutACompetitionTheRankingsTabsSendNothing) {
    CC110_2_1& list = Show<CC110_2_1>(152);
    EXPECT_EQ(list.getCompeIdx(), 0);
    // The tab shows the index plus one over the number of competitions. Without a manager these
    // are index 0 and none, hence 1 over 0.
    EXPECT_EQ(Text("_sr_text_tab01"), "1\uff0f0");
    EXPECT_EQ(Press(list, 0, 6, 5), -1);
    EXPECT_EQ(Press(list, 0, 5, 5), -1);
    EXPECT_EQ(list.getCompeIdx(), 0);
    EXPECT_EQ(shared.m_rHolders.m_loadGhostCompetitionRanking.call(), nullptr);
    list.onTerm();
}

TEST_F(CompetitionPagesTest, TheInformationMenuOpensItsWindowsWhoseSheetsLeadBack) {
    CC110_6_1& menu = Show<CC110_6_1>(157);
    EXPECT_EQ((*menu.getEventLayouts()[0]).getBtnStatesText(), "1:0,2:0,3:1");
    EXPECT_EQ(Press(menu, 0, 2), 13);
    menu.onTerm();

    // The tutorial goes back to the menu once its movie has played, untouched.
    CC110_6_2& tutorial = Show<CC110_6_2>(158);
    // Nothing is pressed here, so `Press()` cannot be used; the same calls are made each frame
    // until the page itself has chosen its event.
    ASSERT_TRUE(RunFramesUntil([&] {
        main.ctrl();
        tutorial.update();
        tutorial.onCtrl();
        return tutorial.isSetItTransEventIdx();
    }));
    EXPECT_EQ(tutorial.getEventLayouts()[0]->getInt("flg_Anime"), 2);
    EXPECT_EQ(tutorial.getTransEventIdx(), 34);
    tutorial.onTerm();

    CC110_6_3& rules = Show<CC110_6_3>(159);
    // The first two presses turn to sheets 1 and 2 and do not end the page, hence -1 after a few
    // frames. The third has no sheet left to turn to and leads back with 34.
    for (int sheet = 1; sheet <= 2; ++sheet) {
        EXPECT_EQ(Press(rules, 0, 1, 5), -1);
        EXPECT_EQ(rules.getSheet(), sheet);
    }
    EXPECT_EQ(Press(rules, 0, 1), 34);
    rules.onTerm();

    ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
    time.publish(1, -kDay, 3 * kDay, 5 * kDay, 8 * kDay);
    CC110_6_4& details = Show<CC110_6_4>(160);
    // The class number is spread over two pictures, tens in the first and ones in the second, so
    // the digits are put together again before the comparison.
    EXPECT_EQ(details.getEventLayouts()[0]->getInt("plate_class_sel00") * 10 +
                  details.getEventLayouts()[0]->getInt("plate_class_sel01"),
              Mode::GameInfo::GetClassName(12).id);
    EXPECT_EQ(details.getEventLayouts()[0]->getInt("plate_speed_sel00"), 250);
    EXPECT_EQ(Text("_sc_user_00"), "NIGHT RUNNER");
    // The details have two sheets: the first press turns to the second, and the next one goes back
    // to the menu.
    EXPECT_EQ(Press(details, 0, 1, 5), -1);
    EXPECT_EQ(Press(details, 0, 1), 34);
    details.onTerm();
}

TEST_F(CompetitionPagesTest, CompetitionDatesAreLocalAndFullWidth) {
    // Saturday 2 March 2024, 09:05, and Sunday 10 March 2024, 23:00, local time.
    const auto local = [&](std::chrono::sys_seconds at) {
        return static_cast<std::int32_t>(std::chrono::system_clock::to_time_t(at - time.offset));
    };
    const auto saturday = std::chrono::sys_days(std::chrono::year(2024) / 3 / 2) + 9h + 5min;
    const auto sunday = std::chrono::sys_days(std::chrono::year(2024) / 3 / 10) + 23h;
    // Month, day and hour have no leading zero, while the minutes keep two digits: 09:05 on 2
    // March becomes 9:05 after "2024.3.2", all in full-width characters. The weekday is a text of
    // its own, 80198 for Saturday and 80192 for Sunday.
    EXPECT_EQ(CC110_6_4::makeCompetitionDateText(local(saturday)),
              "\uff12\uff10\uff12\uff14\uff0e\uff13\uff0e\uff12\uff08" + competitionMessage(80198) +
                  "\uff09\u3000\uff19\uff1a\uff10\uff15");
    EXPECT_EQ(CC110_6_4::makeCompetitionDateText(local(sunday)),
              "\uff12\uff10\uff12\uff14\uff0e\uff13\uff0e\uff11\uff10\uff08" + competitionMessage(80192) +
                  "\uff09\u3000\uff12\uff13\uff1a\uff10\uff10");

    // The period from the qualifying's first day to the competition's end names only what changes.
    struct Period {
        std::chrono::year_month_day start, end;
        const char* text;
    };
    using std::chrono::year;
    // One row for each form of the end: the day alone within a month, month and day within a year,
    // and the full date when the year changes.
    const Period kPeriods[] = {
        {year(2013) / 3 / 1, year(2013) / 3 / 20, ":2013.3.1\uff5e20"},
        {year(2013) / 3 / 25, year(2013) / 4 / 5, ":2013.3.25\uff5e4.5"},
        {year(2012) / 12 / 28, year(2013) / 1 / 10, ":2012.12.28\uff5e2013.1.10"},
    };
    for (const Period& period : kPeriods) {
        pb::GhostCompetitionSchedule schedule;
        // Late on the last day, early on the first: the local date, not the server's.
        schedule.set_qualifying_period_start_at(
            static_cast<std::uint32_t>(local(std::chrono::sys_days(period.start) + 30min)));
        schedule.set_competition_end_at(static_cast<std::uint32_t>(local(std::chrono::sys_days(period.end) + 23h)));
        EXPECT_EQ(CC110_5_1::makeCompePeriodText(schedule), competitionMessage(55001) + period.text) << period.text;
    }
}

}  // namespace
}  // namespace tlayout

namespace tlayout {
namespace {

// Adds the plates' picture resource and a manager to the fixture, and sets the car's plates before
// the page is shown.
class NamePlatePageTest : public CompetitionPagesTest {
protected:
    NamePlatePageTest() {
        // The resource is linked into the test's tree before the manager is created, so that the
        // files are there by the time the pictures are asked for.
        rig::LinkTree(test::BuildPath("tree") / kResource, kResource);
        GhostCompetitionTargetMgr::Create();
    }

    static constexpr const char* kResource = "data/MENU/GhostCompetitionTargetResource";

    // `owned` is a bit mask and `plate` a number counted from 1, so bit 7 is plate 8; plate 0 is
    // the standard one. The values go into the car answer already held, which has to happen before
    // the page is shown.
    CC110_3& Plates(std::uint32_t owned, std::uint32_t plate, std::uint32_t colour) {
        pb::LoadCarResponse& car = shared.m_rHolders.m_loadCar.call()->GetResponse();
        car.set_owned_nameplates(owned);
        car.mutable_setting()->set_nameplate(plate);
        car.mutable_setting()->set_nameplate_color(colour);
        return Show<CC110_3>(154);
    }
    /// The car's setting as the UpdateCar that went out carries it, or null when none went.
    const pb::CarSetting* Saved() {
        // The UpdateCar call only tells whether a save went out. The setting itself is read from
        // the held car answer, so the pointer shows whatever is written there later, including by
        // the next `Plates()`.
        if (shared.m_rHolders.m_updateCar.call() == nullptr) {
            return nullptr;
        }
        return &shared.m_rHolders.m_loadCar.response().setting();
    }
    // The tests see -1 while the car has the standard plate, and 99 while the page on show does
    // not hold the chosen plate.
    int CurrentPosition(CC110_3& page) { return page.getEventLayouts()[0]->getInt("get_cur_pos"); }
    /// The picture that the plate's preview shows.
    static std::uint32_t Preview(CC110_3& page) {
        // Looks up the picture's index in the movie's document by name and then reads which
        // texture stands at that index now, so a swapped preview shows up as another texture
        // number.
        LayoutFlash& movie = page.getEventLayouts()[0]->getMovie();
        return movie.GetTextureTable()[static_cast<std::size_t>(
            GetMovieImageIndex(movie.GetDocument(), "digital_spbase_00d.tga"))];
    }
    /// The textures of every bank together.
    static int CountTextures() {
        constexpr int kBanks = 256;
        int count = 0;
        for (int bank = 0; bank < kBanks; ++bank) {
            count += qoTextureGetCount(bank);
        }
        return count;
    }
};

TEST_F(NamePlatePageTest, EnteringThePlatesAgainAndAgainLeavesNoExtraTextures) {
    // The number that the resource returns for a plate picture that is not loaded.
    constexpr std::uint32_t kNoTexture = 0x7f000000;
    GhostCompetitionTargetResourceInterface& resource = *GhostCompetitionTargetMgr::GetResource();
    std::vector<int> onPlates;
    std::vector<int> backOnPhase;
    // One entry could not show a leak. Three let each later count be compared with the first, on
    // the plate page and back on the phase page.
    for (int entry = 0; entry < 3; ++entry) {
        CC110_3& page = Plates(1u << 0 | 1u << 7 | 1u << 9, 8, 2);
        onPlates.push_back(CountTextures());
        EXPECT_NE(resource.GetNamePlateTextureIndex(kNamePlateSmall, 8, 0), kNoTexture);
        page.onTerm();
        // The phase page lets the plates' pictures go at its next wait.
        CC110_1& phase = Show<CC110_1>(151);
        backOnPhase.push_back(CountTextures());
        EXPECT_FALSE(shared.m_valueStore.exists(kKeyNamePlatePageLeft));
        EXPECT_EQ(resource.GetNamePlateTextureIndex(kNamePlateSmall, 8, 0), kNoTexture);
        EXPECT_EQ(resource.GetNamePlateTextureIndex(kNamePlateSwatch, 8, 2), kNoTexture);
        phase.onTerm();
    }
    // Guards the two comparisons below, which would also hold if no picture had ever been loaded.
    EXPECT_GT(onPlates[0], backOnPhase[0]) << "the plates' pictures were there";
    EXPECT_EQ(onPlates, std::vector<int>(3, onPlates[0]));
    EXPECT_EQ(backOnPhase, std::vector<int>(3, backOnPhase[0]));
}

TEST_F(NamePlatePageTest, TheStandardPlateStartsAloneAndIsSavedAsItIs) {
    // Plates 1 and 2 are owned but the car has the standard plate. Buttons 1002 and 1003 are
    // therefore open, and 1004 to 1007 are empty with state 2.
    CC110_3& page = Plates(0b11, 0, 0);
    EXPECT_EQ(page.getBtnStatesText(),
              "50:3,1002:0:0,1003:0:1,1004:2:2,1005:2:3,1006:2:4,1007:2:5,1000:3,1001:4,1:2,2:2");
    EXPECT_EQ(CurrentPosition(page), -1);
    EXPECT_EQ(Text("text_page_num00"), "\uff11");
    EXPECT_EQ(Text("text_page_num01"), "\uff0f\u3000\uff11");
    EXPECT_EQ(Text("text_parts_name00"), competitionMessage(55008));
    // The captions are the plate page's own, not the dress-up's head, tab and part texts that share the fields' names.
    EXPECT_EQ(Text("text_head00"), "YOUR NAME PLATES");
    EXPECT_EQ(Text("text_def01"), "CURRENT PLATE");
    for (const char* caption : {"text_head00", "text_page_num03", "text_def00", "text_def01", "text_def01_01"}) {
        for (const int dressUp : {46001, 46002, 46003, 29005}) {
            EXPECT_NE(Text(caption), competitionMessage(dressUp)) << caption;
        }
    }
    // An empty plate button and a colour without a chosen plate are not taken.
    EXPECT_EQ(Press(page, 0, 1004, 3), -1);
    EXPECT_EQ(Press(page, 0, 52, 3), -1);
    EXPECT_EQ(Press(page, 0, 6), 61);
    ASSERT_NE(Saved(), nullptr);
    EXPECT_EQ(Saved()->nameplate(), 0u);
    page.onTerm();
    // Left when the page ends, as the sign for the phase page to let the pictures go.
    EXPECT_TRUE(shared.m_valueStore.exists(kKeyNamePlatePageLeft));
}

TEST_F(NamePlatePageTest, TheCarsPlateOpensItsPageAndAChoiceSurvivesPagingAway) {
    // Plates 1, 8 and 10 are owned, with plate 8 in colour 2 on the car. Plates 8 and 10 share the
    // second page, so the page opens there and fills the first two of its six places.
    CC110_3& page = Plates(1u << 0 | 1u << 7 | 1u << 9, 8, 2);
    EXPECT_EQ(page.getPageNum(), 2);
    EXPECT_EQ(page.getPage(), 1);
    EXPECT_EQ(Text("text_page_num00"), "\uff12");
    // State 3 marks what is chosen: button 1002 for plate 8, and 52 for colour 2, the colour
    // buttons being 50 plus the colour.
    EXPECT_EQ(page.getBtnStatesText(),
              "1002:3:0,1003:0:1,1004:2:2,1005:2:3,1006:2:4,1007:2:5,50:4,51:4,52:3,53:4,"
              "54:4,55:4,1:0,2:2");
    EXPECT_EQ(CurrentPosition(page), 3);
    const std::uint32_t plate8 =
        GhostCompetitionTargetMgr::GetResource()->GetNamePlateTextureIndex(kNamePlateSmall, 8, 2);
    EXPECT_EQ(Preview(page), plate8);

    // Paging away from the car's plate: it stays chosen, on a page that does not show it, and in the preview.
    Press(page, 0, 1, 3);
    EXPECT_EQ(page.getBtnStatesText(), "1002:4:0,1003:2:1,1004:2:2,1005:2:3,1006:2:4,1007:2:5,1:2,2:0,");
    EXPECT_EQ(CurrentPosition(page), 99);
    EXPECT_EQ(Preview(page), plate8);
    Press(page, 0, 2, 3);
    EXPECT_EQ(page.getPage(), 1);

    // Plate 10 in colour 1, then back to the first competition's page.
    Press(page, 0, 1003, 3);
    // Choosing plate 10 starts its colours afresh: state 3 moves from button 52 to 50, so the
    // colour 2 of plate 8 is not carried over.
    EXPECT_EQ(page.getBtnStatesText(),
              "1000:4,1001:4,1002:0:0,1003:3:1,1004:2:2,1005:2:3,1006:2:4,1007:2:5,50:3,51:4,52:4,53:4,54:4,55:4,");
    Press(page, 0, 51, 3);
    // Four colours are buttons 50 to 53, so 54 is refused and colour 1 stays. The saved colour at
    // the end proves it.
    Press(page, 0, 54, 3);  // plate 10 has four colours
    Press(page, 0, 1, 3);
    EXPECT_EQ(page.getPage(), 0);
    EXPECT_EQ(page.getBtnStatesText(), "1002:0:0,1003:2:1,1004:2:2,1005:2:3,1006:2:4,1007:2:5,1:2,2:0,");
    EXPECT_EQ(CurrentPosition(page), 99);
    Press(page, 0, 1, 3);
    EXPECT_EQ(page.getPage(), 0) << "the first page's arrow leads nowhere";
    EXPECT_EQ(Press(page, 0, 6), 61);
    ASSERT_NE(Saved(), nullptr);
    EXPECT_EQ(Saved()->nameplate(), 10u);
    EXPECT_EQ(Saved()->nameplate_color(), 1u);
    page.onTerm();
}

TEST_F(NamePlatePageTest, APlateThatWasNotEarnedIsKeptUntilThePlayerChooses) {
    // Only plate 1 is owned, yet the car has plate 9 in colour 3. Saving without a choice has to
    // send both back unchanged instead of falling to the standard plate.
    CC110_3& page = Plates(1u << 0, 9, 3);
    EXPECT_EQ(page.getPage(), 0) << "its competition has no page";
    EXPECT_EQ(Press(page, 0, 6), 61);
    ASSERT_NE(Saved(), nullptr);
    EXPECT_EQ(Saved()->nameplate(), 9u);
    EXPECT_EQ(Saved()->nameplate_color(), 3u);
    page.onTerm();

    // The current plate of a car on the standard plate is the standard plate.
    CC110_3& again = Plates(1u << 0, 0, 0);
    // Button 1002 picks plate 1 and 1001 takes the current plate again. If the second press had no
    // effect, the saved number would be 1 and not 0.
    Press(again, 0, 1002, 3);
    Press(again, 0, 1001, 3);
    EXPECT_EQ(Press(again, 0, 6), 61);
    EXPECT_EQ(Saved()->nameplate(), 0u);
    again.onTerm();
}

}  // namespace
}  // namespace tlayout

namespace tlayout {
namespace {

class OpponentPageTest : public CompetitionPagesTest {
protected:
    /// The latest competition named by the server, and the target that the phase page's query brought.
    void Latest(int latest, int targetCompetition) {
        // A manager that already exists is kept, and just its registration is replaced.
        if (GhostCompetitionTargetMgr::GetInstance() == nullptr) {
            ASSERT_TRUE(GhostCompetitionTargetMgr::Create());
        }
        // Holds no schedule. A test that needs a running competition calls `publish()` after this,
        // since either call replaces the other's registration.
        pb::RegisterSystemInfoResponse registration;
        registration.set_latest_competition_id(static_cast<std::uint32_t>(latest));
        GhostCompetitionTargetMgr::GetInstance()->SetRegisterSystemInfoResponse(registration);
        Sys::Net::PendingCall<pb::GhostCompetitionTarget>& call = shared.m_rHolders.m_ghostCompetitionTarget.begin();
        pb::GhostCompetitionTarget& target = call.GetResponse();
        target.set_competition_id(static_cast<std::uint32_t>(targetCompetition));
        target.set_special_ghost_id(900 + static_cast<std::uint32_t>(targetCompetition));
        target.mutable_ghost_car()->mutable_car()->set_name("CHAMPION");
        target.mutable_ghost_car()->mutable_car()->set_last_played_at(1367884800);  // 7 May 2013
        target.mutable_ghost_car()->set_area(3);
        // The two times are midnight UTC on 7 May and 20 May 2013, so the page's period reads
        // 2013.5.7 to 20.
        target.mutable_competition_schedule()->set_qualifying_period_start_at(1367884800);
        target.mutable_competition_schedule()->set_competition_end_at(1369008000);
        call.MakeClosure()->Run();
    }
    // Tells that a registration was begun at all, not that it was answered.
    bool Registered() { return shared.m_rHolders.m_registerOpponentGhost.call() != nullptr; }
};

TEST_F(OpponentPageTest, TheLatestTargetIsShownAndRegisteredAfterTheConfirmation) {
    Latest(1, 1);
    CC110_5_1& page = Show<CC110_5_1>(155);
    EXPECT_EQ(Text("text_tab01"), "1\uff0f1");
    // With a single competition there is no neighbour on either side, so both tab buttons have
    // state 2.
    EXPECT_EQ(page.getEventLayouts()[0]->getBtnStatesText(), "1:2,2:2,10:3");
    EXPECT_EQ(Text("text_name00"), "CHAMPION");
    EXPECT_EQ(Text("text_save_date00").substr(0, 8), "2013.05.");
    EXPECT_EQ(Text("text_area_info02").substr(Text("text_area_info02").find(':')), ":2013.5.7\uff5e20");

    EXPECT_EQ(Press(page, 0, 51, 3), -1) << "no popup to answer";
    // Button 3 just opens the confirmation and does not end the page. Registering takes a second
    // press, on 50, which gives event 60.
    EXPECT_EQ(Press(page, 0, 3, 3), -1);
    EXPECT_TRUE(page.isPopupOpen());
    EXPECT_EQ(page.getEventLayouts()[0]->getVar("btn_states").as_text(), std::string("1:2,2:2,3:1,50:4,51:4"));
    EXPECT_EQ(Press(page, 0, 1, 3), -1) << "the tabs wait under the popup";
    EXPECT_EQ(Press(page, 0, 50), 60);
    EXPECT_TRUE(Registered());
    page.onTerm();

    // The result counts the registration, and its button leads back to the same competition with the popup closed.
    namespace BookKeep = Sys::BookKeep;
    // The books have to be opened and loaded before the result page is shown, because that page
    // counts the registration on entering. The count is compared with the one read just before it,
    // so earlier entries do not matter.
    const std::shared_ptr<BookKeep::Manager> books = BookKeep::Manager::Initialize(true);
    books->OpenFiles();
    ASSERT_TRUE(RunFramesUntil([&] { return books->Load(); }));
    const auto registrations = [&] {
        return books->GetItem(BookKeep::kTTOpe, BookKeep::TTOpe::kHallOfFameGhostSent).GetCount(BookKeep::kSinceClear);
    };
    const auto before = registrations();
    shared.m_valueStore.setInt(kKeyRankingFromOpponent, 1);
    CC110_5_3& result = Show<CC110_5_3>(156);
    EXPECT_EQ(registrations(), before + 1);
    EXPECT_EQ(Press(result, 0, 1), 34);
    result.onTerm();
    CC110_5_1& back = Show<CC110_5_1>(155);
    EXPECT_EQ(back.getCompeIdx(), 0);
    EXPECT_FALSE(back.isPopupOpen());
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyRankingFromOpponent));
    back.onTerm();
    BookKeep::Manager::Finalize();
}

TEST_F(OpponentPageTest, ATabAsksForItsTargetAndOnlyTheTargetOfTheCompetitionShownIsRegistered) {
    Latest(3, 3);
    CC110_5_1& page = Show<CC110_5_1>(155);
    EXPECT_EQ(page.getCompeIdx(), 2);
    EXPECT_EQ(Press(page, 0, 1), 59);
    // The index moves as the request is sent, before the target has come. From then on the page
    // shows competition 2 while the target held is that of competition 3.
    EXPECT_EQ(page.getCompeIdx(), 1);
    EXPECT_TRUE(shared.m_valueStore.exists(kKeyTargetFromOpponent));
    page.onTerm();

    // The target held is still competition 3's: competition 2 registers nothing until its own has come.
    CC110_5_1& second = Show<CC110_5_1>(155);
    EXPECT_EQ(second.getCompeIdx(), 1);
    Press(second, 0, 3, 3);
    EXPECT_EQ(Press(second, 0, 50, 5), -1);
    EXPECT_FALSE(Registered());
    second.onTerm();
}

TEST_F(OpponentPageTest, WithoutACompetitionNothingIsAskedOrRegistered) {
    // The target held has number 0, which is also the shown index of -1 plus one. Comparing the
    // two numbers alone would accept it, so the absence of a competition has to be checked
    // separately.
    Latest(0, 0);
    CC110_5_1& page = Show<CC110_5_1>(155);
    EXPECT_EQ(page.getCompeIdx(), -1);
    EXPECT_EQ(page.getEventLayouts()[0]->getBtnStatesText(), "1:2,2:2,10:3");
    EXPECT_EQ(Press(page, 0, 2, 3), -1);
    EXPECT_EQ(Press(page, 0, 3, 3), -1);
    EXPECT_EQ(Press(page, 0, 50, 5), -1);
    EXPECT_FALSE(Registered());
    page.onTerm();
}

TEST_F(OpponentPageTest, EveryCompetitionPageFinishesWhenTheCountdownRunsOutAndAPlateIsNotSaved) {
    Latest(2, 2);
    shared.m_rHolders.m_loadCar.call()->GetResponse().set_owned_nameplates(1);
    // The plate page, 154, is among them, which gives the check after the loop its meaning:
    // running out of time there must not send the car's setting.
    for (const int id : {151, 152, 154, 155, 157, 158, 159, 160}) {
        // Set up again for every page, as the page before it has left the countdown at 0.
        shared.m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
        CPageBase& page = Show<CPageBase>(id);
        shared.m_layoutTimer.setRemain(0, true);
        ASSERT_TRUE(RunUntilEventChosen(main, page)) << id;
        EXPECT_EQ(page.getTransEventIdx(), 27) << id;
        page.onTerm();
    }
    EXPECT_EQ(shared.m_rHolders.m_updateCar.call(), nullptr);
}

}  // namespace
}  // namespace tlayout

namespace tlayout {
namespace {

class TargetRankingTest : public OpponentPageTest {
protected:
    // `entries` must be at least 1, because the player's own record is a copy of the last ranked
    // one: with 25 entries the player is DRIVER25.
    void Ranking(int entries) {
        Sys::Net::PendingCall<pb::LoadGhostCompetitionRankingResponse>& call =
            shared.m_rHolders.m_loadGhostCompetitionRanking.begin();
        pb::LoadGhostCompetitionRankingResponse& response = call.GetResponse();
        response.set_error(pb::ERR_SUCCESS);
        response.set_num_of_participants(static_cast<std::uint32_t>(entries));
        for (int rank = 1; rank <= entries; ++rank) {
            auto& entry = *response.add_top_records();
            entry.set_rank(static_cast<std::uint32_t>(rank));
            entry.set_name("DRIVER" + std::to_string(rank));
        }
        *response.mutable_own_record() = response.top_records(entries - 1);
        call.MakeClosure()->Run();
    }
};

TEST_F(TargetRankingTest, TheQualifyingShowsItsTargetAndThePlayerAloneAndPastTabsTheirWholeRanking) {
    Latest(2, 2);
    // Has to follow `Latest()`, whose registration has no schedule and would end the qualifying
    // again. The target stays, as it is kept in the request holder.
    time.publish(2, -kDay, 3 * kDay, 5 * kDay, 8 * kDay);
    Ranking(25);
    CC110_2_2& page = Show<CC110_2_2>(153);
    EXPECT_TRUE(page.isNowCompe());
    EXPECT_EQ(page.getEventLayouts()[0]->getInt("popup_win_open00"), 1);
    EXPECT_EQ(Text("_sc_text_name_pop00"), "CHAMPION");
    EXPECT_EQ(page.getRankingInfo().getScrollPosCount(), 0) << "the current competition lists the own record only";
    EXPECT_EQ(Text("_sl_text_name_you"), "DRIVER25");
    EXPECT_EQ(Text("_sr_text_tab01"), "2\uff0f2");
    // The current competition is asked for with 57, while the past one below gets 55, the event
    // for a ranking alone.
    EXPECT_EQ(Press(page, 0, 6), 57) << "the current one again, with its target";
    page.onTerm();

    CC110_2_2& again = Show<CC110_2_2>(153);
    EXPECT_EQ(Press(again, 0, 5), 55);
    EXPECT_EQ(again.getCompeIdx(), 0);
    again.onTerm();
    // Opens the ranking call anew, so the page on tab 0 finds an answer there when it is shown.
    Ranking(25);  // its answer
    CC110_2_2& past = Show<CC110_2_2>(153);
    EXPECT_FALSE(past.isNowCompe());
    EXPECT_EQ(past.getEventLayouts()[0]->getInt("popup_win_open00"), 0);
    // The 25 drivers now count as rows, and the 28 positions are enough to put all four scroll
    // buttons at state 0.
    EXPECT_EQ(past.getRankingInfo().getScrollPosCount(), 28);
    EXPECT_EQ(past.getEventLayouts()[0]->getVar("btn_states").as_text(), std::string("5:2,6:0,1:0,2:0,3:0,4:0,100:3"));
    past.onTerm();
}

TEST_F(TargetRankingTest, APlayersSpecialCarGivesTheTargetsStatusItsTuningFiguresOnBothTargetPages) {
    Latest(2, 2);
    time.publish(2, -kDay, 3 * kDay, 5 * kDay, 8 * kDay);
    Ranking(3);
    // Changes the target in the answer already delivered by `Latest()`, so it has to come after
    // that call and before a page is shown.
    pb::Car& target =
        *shared.m_rHolders.m_ghostCompetitionTarget.call()->GetResponse().mutable_ghost_car()->mutable_car();
    target.set_visual_model(5);
    target.set_tune_power(3);
    target.set_tune_handling(9);
    // Power 3 and handling 9 written in full-width characters, as P:3/H:9.
    const std::string figures = "\uff30\uff1a\uff13\uff0f\uff28\uff1a\uff19";
    pb::Car& own = *shared.m_rHolders.m_loadCar.call()->GetResponse().mutable_car();
    constexpr struct {
        std::uint32_t model;
        bool special;
    } kPlayersCars[] = {{3, false}, {6, true}, {7, true}};
    // The target's model stays 5 throughout, so a difference in the text comes from the player's
    // own car. Comparing equality with `special` also fails when model 3 shows the figures, not
    // just when 6 or 7 lack them.
    for (const auto& players : kPlayersCars) {
        own.set_visual_model(players.model);
        CC110_2_2& ranking = Show<CC110_2_2>(153);
        EXPECT_EQ(Text("_sc_text_car_info00") == figures, players.special) << players.model;
        ranking.onTerm();
        CC110_5_1& opponent = Show<CC110_5_1>(155);
        EXPECT_EQ(Text("text_car_info00") == figures, players.special) << players.model;
        opponent.onTerm();
        EXPECT_EQ(Mode::GameInfo::GetInstance().GetUserData().carId, 0) << "no current car is left behind";
    }
}

}  // namespace
}  // namespace tlayout
