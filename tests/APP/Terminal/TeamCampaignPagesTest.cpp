// The team campaign's pages over their drawn movies, in the module that shows them: the explanation with the period,
// the condition of the nine models, the confirmation, the refused name and the three ends; and one whole application
// of a player with all nine models, from the status that the top menu asked for to the end of the visit.
#include <gtest/gtest.h>

#include <functional>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Login/CampaignDates.h"
#include "APP/Terminal/Login/TeamCampaignCars.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/Teams/TeamPages.h"
#include "common/Clock.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Terminal/HostModules.h"
#include "tests/APP/Terminal/RequestLog.h"
#include "tests/APP/Terminal/TeamPagesFixture.h"

namespace tlayout {
namespace {

using test_teams::kDay;
using test_teams::kNow;
using test_teams::kPlayer;

/// The holder's call, answered as the server would: done, without a failure.
template <class Response>
Response& Answer(RPCCtrlRes<Response>& holder) {
    // The returned response belongs to the holder's call, so a caller can go on setting fields
    // after the closure has run. Another begin starts a new call, and what the earlier answer said
    // no longer counts.
    Sys::Net::PendingCall<Response>& call = holder.begin();
    call.GetResponse().set_error(pb::ERR_SUCCESS);
    call.MakeClosure()->Run();
    return call.GetResponse();
}

// Two sets of modules are at work: `main` hosts the movies with the host modules, while the
// campaign module comes from the terminal's real set and is driven by hand through start, run and
// the pages' own methods. Tests can thus open a single page with At and Show, or follow the
// module's choices with Next.
class TeamCampaignPagesTest : public test::LayoutFixture {
protected:
    TeamCampaignPagesTest() : clock(std::chrono::system_clock::from_time_t(kNow)) {
        std::filesystem::copy(test::BuildPath("tree/data/Filter"), "data/Filter");
        // Locale and content level belong to the whole process, so the destructor puts back the
        // values read before the first test.
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
        Sys::VersionInfo::GetInstance().SetContentLevel(1);
        Mode::GameInfo::Initialize(clock);
        // The campaign is open unless a test says otherwise: it began a day ago and ends in
        // twenty.
        SetPeriod(kNow - kDay, kNow + 20 * kDay);
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
        for (const std::unique_ptr<IModule>& module : modules) {
            // The module is found by its state; the pointer is borrowed from `modules`, which
            // keeps owning it.
            if (module->getRow().state == kStateC171) {
                campaign = module.get();
            }
        }
        pb::LoadUserResponse& user = Answer(shared.m_rHolders.m_loadUser);
        user.set_user_id(kPlayer);
        // The player has seen the explanation already; tests of a first visit set the tutorials to
        // 0.
        user.set_tutorials(pb::TUTORIAL_TEAM_CAMPAIGN);
    }
    ~TeamCampaignPagesTest() override {
        // The controller ends before the shared data that its pages use is reset.
        main.onTerm();
        shared.reset();
        Sys::VersionInfo::GetInstance().SetContentLevel(kLevelBefore);
        Sys::VersionInfo::GetInstance().SetLocaleKind(kLocaleBefore);
        Mode::GameInfo::Finalize();
    }

    /// The campaign's period in local time, as the calendar gives it.
    static void SetPeriod(std::int64_t start, std::int64_t end) {
        // Works on a copy and sets it back whole, so the rest of the place's data stays as it was.
        Mode::PlaceInfo place = Mode::GameInfo::GetInstance().GetPlaceInfo();
        place.calendar.teamCampaignStart = static_cast<std::uint32_t>(start);
        place.calendar.teamCampaignEnd = static_cast<std::uint32_t>(end);
        Mode::GameInfo::GetInstance().SetPlaceInfo(place);
    }

    /// The player's cars, one of each model, in the car order.
    void GiveCars(std::initializer_list<std::uint32_t> models) {
        // The holder gives its response as const, so the cast changes the answer in place without
        // a new call. The constructor has already answered LoadUser, which this relies on.
        pb::LoadUserResponse& user = const_cast<pb::LoadUserResponse&>(shared.m_rHolders.m_loadUser.response());
        user.clear_cars();
        shared.m_vecCarIndex.clear();
        for (const std::uint32_t model : models) {
            pb::Car& car = *user.add_cars();
            // The car is counted before its id is made, so the ids begin at 61.
            car.set_car_id(60 + user.cars_size());
            car.set_model(model);
            shared.m_vecCarIndex.push_back(static_cast<std::uint16_t>(user.cars_size() - 1));
        }
    }
    // One car of each model the campaign asks for, in the order in which the pages number them: 55
    // is number 1 and 50 is number 9.
    void GiveAllNine() { GiveCars({55, 13, 22, 35, 43, 6, 5, 4, 50}); }

    CPageBase& At(int id) {
        CPageBase* page = dynamic_cast<CPageBase*>(campaign->findPage(id));
        EXPECT_NE(page, nullptr) << id;
        return *page;
    }

    /// Until the page takes touches.
    void Show(CPageBase& page) { ASSERT_TRUE(ShowPage(main, page)); }

    /// Frames of the page until it has ended; its event, or -1.
    int RunToEnd(CPageBase& page) {
        // onCtrl is negative while the page runs and gives the event once it has ended. The
        // condition itself steps the page, so exactly one onCtrl goes with each look; -1 comes
        // back when the frames run out first.
        int ended = -1;
        const bool done = RunPageFramesUntil(main, page, [&] { return (ended = page.onCtrl()) >= 0; });
        return done ? ended : -1;
    }

    /// The communication page until it has ended with its result.
    int Communicate(CPageBase& page) {
        // The page goes through the controller's order by hand: onInit once, onWait until it is
        // ready, then onCtrl until it ends. onTerm is left to Next.
        page.onInit();
        EXPECT_TRUE(RunPageFramesUntil(main, page, [&] { return page.onWait(); }));
        return RunToEnd(page);
    }

    /// The module's next page after `page` has ended with `event`; null once it has left, with `left` set.
    CPageBase* Next(CPageBase& page, int event, int& left) {
        // The old page is ended before the module chooses the next one. `left` is set back first,
        // so a state in it afterwards comes from this run.
        page.onTerm();
        left = kStateNoChange;
        return dynamic_cast<CPageBase*>(campaign->run(event, left));
    }

    /// Types the name on the entry's keyboard and decides it; the entry's event once the word check let it go.
    int EnterName(CPageBase& entry, const std::vector<std::string>& characters) {
        Show(entry);
        CTLayoutSelectEventInOut& keyboard = *entry.getEventLayouts().front();
        // All eight slots are written, the unused ones as empty, so nothing of an earlier name
        // remains behind a shorter one.
        for (std::size_t slot = 0; slot < 8; ++slot) {
            keyboard.setText(("input_mozi_str" + std::to_string(slot)).c_str(),
                             slot < characters.size() ? characters[slot] : "");
        }
        entry.onCtrl();
        // Button 100 decides the name. The page doesn't end at once, so frames are run until its
        // event comes.
        keyboard.callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(100)));
        entry.onPress();
        return RunToEnd(entry);
    }

    static CTLayoutSelectEventInOut& Window(CPageBase& page) {
        // The event layouts may include the common button bar, which is skipped here so that a
        // button number reaches the page's own window.
        for (CTLayoutSelectEventInOut* layout : page.getEventLayouts()) {
            if (layout != page.getComButton()) {
                return *layout;
            }
        }
        return *page.getEventLayouts().front();
    }

    /// Touches a button of the page's window; answers the page's event.
    static int Press(CPageBase& page, int button) {
        // Calls what the movie calls at a touch, then lets the page handle it. The answer is the
        // event chosen so far: EventIdxInit when the button did nothing. The page hasn't ended
        // yet, so a test that goes on through the module calls RunToEnd afterwards.
        Window(page).callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        page.onPress();
        return page.getTransEventIdx();
    }
    static int PressBar(CPageBase& page, int button) {
        // On the bar, 1 is the way back and 2 the finish that ends the visit.
        page.getComButton()->callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        page.onPress();
        return page.getTransEventIdx();
    }

    // operator[] adds an empty text for a missing key, so tests for an absent text ask contains
    // instead.
    std::string Text(const std::string& key) { return shared.m_pageTexts[key]; }
    int Background() const { return shared.m_pBackground->getNumber(); }

    static const int kLevelBefore;
    static const int kLocaleBefore;

    // GameInfo runs on this clock, so advancing it moves the campaign's present. It is declared
    // first and destroyed last, after the destructor has finalized GameInfo.
    common::ManualClock clock;
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
    IModule* campaign = nullptr;
};

// Read while the program starts, before a fixture sets its own level and locale.
const int TeamCampaignPagesTest::kLevelBefore = Sys::VersionInfo::GetInstance().GetStoredContentLevel();
const int TeamCampaignPagesTest::kLocaleBefore = Sys::VersionInfo::GetInstance().GetLocale();

TEST_F(TeamCampaignPagesTest, TheExplanationWritesThePeriodAtEachVisitAndEveryButtonLeadsOn) {
    struct Case {
        int page;
        bool period;
        const char* caption;
        int button;
    };
    // Buttons 1 and 2 are both tried over the three pages, and both lead on with 44. Page 126 is
    // the one without a period.
    const Case cases[] = {{124, true, "次へ", 1}, {125, true, "次へ", 2}, {126, false, "次へ", 1}};
    for (const Case& row : cases) {
        // Each visit reads the period again.
        SetPeriod(kNow - kDay + row.page * 60, kNow + 20 * kDay);
        // Removed so that a text found below was written by this page and not by the one before.
        shared.m_pageTexts.erase("text_camp_date");
        CPageBase& page = At(row.page);
        Show(page);
        EXPECT_EQ(Background(), 5) << row.page;
        EXPECT_EQ(Text("but_text00"), row.caption) << row.page;
        if (row.period) {
            EXPECT_EQ(Window(page).getInt("camp_date_layout"), 0);
            // 2031-03-04 12:00 UTC, 21:00 in Japan, and as many minutes as the page's number.
            EXPECT_EQ(
                Text("text_camp_date")
                    .rfind(row.page == 124 ? "2031年3月4日（火）23時04分から～" : "2031年3月4日（火）23時05分から～",
                           0),
                0u)
                << Text("text_camp_date");
            // The start moves with the page's number: 124 minutes are 2 hours 4 minutes, so 21:00
            // becomes 23:04, and page 125 shows 23:05. A text kept from the earlier visit would
            // show the wrong minute.
            EXPECT_FALSE(shared.m_pageTexts.contains("text_camp_date_count00")) << "no countdown";
        } else {
            EXPECT_FALSE(shared.m_pageTexts.contains("text_camp_date"));
        }
        if (row.period) {
            Keep(DrawFrame(), "terminal-team-campaign-period-" + std::to_string(row.page));
        }
        EXPECT_EQ(Press(page, row.button), 44) << row.page;
        page.onTerm();
    }
}

TEST_F(TeamCampaignPagesTest, TheCountdownCountsCalendarDaysToTheEndAndAnEmptyPeriodLiesIn1970) {
    // Any loaded layout takes the countdown's variables; the top menu passes its own.
    CPageBase& host = At(124);
    Show(host);
    CTLayoutSelectEventInOut& layout = Window(host);
    struct Case {
        const char* what;
        std::int64_t advance;  ///< Seconds after 21:00 in Japan.
        std::int64_t end;      ///< Seconds after the moment.
        int type;
        const char* count;  ///< Null: not written.
    };
    // Type 1 means no countdown and type 0 a number of days. Dates are counted, not hours: the
    // third row moves the clock 2 h 59 min on to 23:59, and an end 31 minutes later lies on the
    // next date, so the count is 1. The clock isn't set back, so the last row starts at 23:59 too.
    const Case cases[] = {
        {"the end later today", 0, 3600, 1, nullptr},
        {"the end passed", 0, -60, 1, nullptr},
        {"at 23:59 with the end at 00:30 tomorrow", 2 * 3600 + 59 * 60, 31 * 60, 0, "1"},
        {"three dates on", 0, 3 * kDay, 0, "3"},
    };
    for (const Case& row : cases) {
        clock.Advance(std::chrono::seconds(row.advance));
        // Follows the clock through the rows' advances, so each end is relative to the moment of
        // its own row.
        const std::int64_t now =
            kNow + (clock.Utc() - std::chrono::system_clock::from_time_t(kNow)) / std::chrono::seconds(1);
        SetPeriod(now - kDay, now + row.end);
        // Set to values that no row expects, so the function has to write both.
        layout.setInt("popup_visible00", 0);
        layout.setInt("popup_mes_type00", 5);
        // A fresh map for each row, or a count from an earlier row would hide that none was
        // written.
        CPageTextMap texts;
        camp_layout_setting(&layout, texts, "text_camp_date_count00");
        EXPECT_EQ(layout.getInt("popup_visible00"), 1) << row.what;
        EXPECT_EQ(layout.getInt("popup_mes_type00"), row.type) << row.what;
        if (row.count == nullptr) {
            EXPECT_FALSE(texts.contains("text_camp_date_count00")) << row.what;
        } else {
            EXPECT_EQ(texts["text_camp_date_count00"], row.count) << row.what;
        }
    }

    // A calendar that never came: the campaign ended in 1970, and the top menu shows it over.
    SetPeriod(0, 0);
    CPageTextMap texts;
    camp_layout_setting(&layout, texts, "text_camp_date_count00");
    // Second 0 is midnight UTC on the first of January 1970, which is 9:00 in Japan; start and end
    // are the same moment.
    EXPECT_EQ(texts["text_camp_date"], "1970年1月1日（木） 9時00分から～1970年1月1日（木） 9時00分まで");
    EXPECT_EQ(layout.getInt("popup_mes_type00"), 1);
    EXPECT_EQ(team_get_campaign_status(), TEAMGETCAMPAIGN_OVER);
    host.onTerm();
}

TEST_F(TeamCampaignPagesTest, TheSecondDetailsPageReturnsToThePageThatOpenedThemAndTakesTheWayBack) {
    CPageBase& details = At(127);
    for (const int back : {44, 45, 46}) {
        // The page that opens the details leaves here the event that leads back to it.
        shared.m_valueStore.setInt(kKeyNextEvent, static_cast<std::uint16_t>(back));
        Show(details);
        EXPECT_EQ(Text("but_text00"), "ＯＫ");
        EXPECT_EQ(Press(details, 1), back);
        // The way back is used once: taken out of the store, it can't send a later visit to the
        // wrong page.
        EXPECT_FALSE(shared.m_valueStore.exists(kKeyNextEvent));
        details.onTerm();
    }
    // Without a way back, the page of the player's standing.
    GiveCars({55});
    Show(details);
    // With no event stored, the page judges the cars itself: one model of nine gives 44, all nine
    // give 45.
    EXPECT_EQ(Press(details, 1), 44);
    details.onTerm();
    GiveAllNine();
    Show(details);
    EXPECT_EQ(Press(details, 1), 45);
    Keep(DrawFrame(), "terminal-team-campaign-how-to");
    details.onTerm();
}

TEST_F(TeamCampaignPagesTest, TheConditionCountsEachOfTheNineModelsOnceAndOnlyForAPlayerWithARecord) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> models;
        bool hasRecord;
        const char* states;
        int missing;
        int event;  ///< Page 128's.
    };
    // The number before each colon is the model's place among the nine. In the first row 55 is
    // place 1 and 4 is place 8, while 99 isn't one of the nine, so 9 - 2 = 7 are missing. Two cars
    // of model 13 fill one place, so the second row misses 7 as well.
    const Case cases[] = {
        {"the Part's example", {55, 4, 99}, true, "1:1,2:0,3:0,4:0,5:0,6:0,7:0,8:1,9:0,", 7, 45},
        {"twice one model", {13, 13, 50}, true, "1:0,2:1,3:0,4:0,5:0,6:0,7:0,8:0,9:1,", 7, 45},
        {"all nine", {55, 13, 22, 35, 43, 6, 5, 4, 50}, true, "1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1,", 0, 44},
        {"registered in this visit",
         {55, 13, 22, 35, 43, 6, 5, 4, 50},
         false,
         "1:0,2:0,3:0,4:0,5:0,6:0,7:0,8:0,9:0,",
         9,
         45},
        {"no cars", {}, true, "1:0,2:0,3:0,4:0,5:0,6:0,7:0,8:0,9:0,", 9, 45},
    };
    for (const Case& row : cases) {
        // A new answer for each row, so a row without a record has no user id left from the row
        // before.
        pb::LoadUserResponse& user = Answer(shared.m_rHolders.m_loadUser);
        if (row.hasRecord) {
            user.set_user_id(kPlayer);
        }
        // Empties the car order as well; its indexes would otherwise point at the last row's cars.
        GiveCars({});
        for (const std::uint32_t model : row.models) {
            pb::Car& car = *user.add_cars();
            car.set_model(model);
            shared.m_vecCarIndex.push_back(static_cast<std::uint16_t>(user.cars_size() - 1));
        }
        CPageBase& check = At(128);
        Show(check);
        EXPECT_EQ(Text("but_text00"), "ＯＫ");
        // Page 128 ends with 44 when no model is missing and with 45 otherwise, the player without
        // a record included.
        EXPECT_EQ(Press(check, 1), row.event) << row.what;
        // Page 128 leaves the event that brings the model page back to it; page 130 takes it when
        // it is shown, as checked below.
        EXPECT_EQ(shared.m_valueStore.getInt(kKeyPrevEvent), 42) << row.what;
        check.onTerm();

        CPageBase& models = At(130);
        Show(models);
        // Page 130 ends its list with a comma, and page 131 leaves that comma out.
        EXPECT_EQ(Window(models).getVar("car_states").as_text(), std::string(row.states)) << row.what;
        EXPECT_EQ(Window(models).getInt("regist_number"), row.missing) << row.what;
        EXPECT_FALSE(shared.m_valueStore.exists(kKeyPrevEvent));
        if (row.models.size() == 3 && row.models[0] == 55) {
            Keep(DrawFrame(), "terminal-team-campaign-models-missing");
        }
        EXPECT_EQ(PressBar(models, 1), 42) << "back to the condition page";
        models.onTerm();
    }
    // The last row's player has no cars, so even position 0 lies outside the list; such entries of
    // the order are passed over and no model is marked.
    EXPECT_EQ(check_team_car_flag(shared.m_rHolders.m_loadUser.response(), {0, 40}), 0u) << "beyond the cars";
}

TEST_F(TeamCampaignPagesTest, TheModelPagesKeepTheirWayBackAcrossTheDetailsAndStoreTheirOwn) {
    GiveCars({55, 4});
    // Reached from the top menu: back leaves for it; the details bring no value and the way back stays.
    shared.m_valueStore.setInt(kKeyPrevEvent, 43);
    CPageBase& missing = At(130);
    Show(missing);
    // Button 1 is in state 2 and button 2 in state 0 while models are missing.
    EXPECT_EQ(Window(missing).getBtnStatesText(), "1:2,2:0");
    EXPECT_EQ(Press(missing, 2), 44) << "any button opens the details";
    // The details page will end with this 44 and so come back here.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyNextEvent), 44);
    missing.onTerm();
    Show(missing);
    // The second Show found no way back in the store, so the page has kept the 43 from its first.
    EXPECT_EQ(PressBar(missing, 1), 43);
    missing.onTerm();

    GiveAllNine();
    shared.m_valueStore.setInt(kKeyPrevEvent, 43);
    CPageBase& met = At(131);
    Show(met);
    EXPECT_EQ(Window(met).getVar("car_states").as_text(), std::string("1:1,2:1,3:1,4:1,5:1,6:1,7:1,8:1,9:1"));
    EXPECT_EQ(Window(met).getInt("regist_number"), 0);
    Keep(DrawFrame(), "terminal-team-campaign-models-met");
    // Removes the 44 that the page of missing models stored, so the check after the press shows
    // that applying stores nothing.
    shared.m_valueStore.takeInt(kKeyNextEvent);
    EXPECT_EQ(Press(met, 1), 45) << "apply";
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyNextEvent));
    met.onTerm();
    Show(met);
    EXPECT_EQ(Press(met, 2), 44) << "the details";
    // This page stores 45 where page 130 stores 44, so the details return to the page that opened
    // them.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyNextEvent), 45);
    met.onTerm();
    Show(met);
    // The page has been shown three times with 43 stored once: neither applying nor the details
    // lose the way back.
    EXPECT_EQ(PressBar(met, 1), 43) << "still the top menu's way back";
    met.onTerm();

    // The step before the name entry puts it in campaign mode.
    shared.m_valueStore.setInt(kKeyTeamCampaign, 0);
    CPageBase& step = At(129);
    Show(step);
    EXPECT_EQ(Press(step, 1), 44);
    // Stored as 0 before the page is shown, so the 1 is the page's own; the name entry that
    // follows depends on it.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyTeamCampaign), 1);
    step.onTerm();
}

TEST_F(TeamCampaignPagesTest, TheApplicationIsLoggedOnceWhereTheLogIsPrinted) {
    Answer(shared.m_rHolders.m_preApplyTeamCampaign).set_num_of_applicants(51);
    shared.m_valueStore.setStr(kKeyTeamName, "ＲＵＮ");
    CPageBase& confirmation = At(132);
    Show(confirmation);
    // The capture covers the press alone, so the log holds what sending writes and nothing from
    // showing the page.
    const std::string log = test::CaptureEveryLevel([&] { EXPECT_EQ(Press(confirmation, 1), 10); });
    ASSERT_NE(shared.m_rHolders.m_applyTeamCampaign.call(), nullptr);
    ExpectOneSendLogged(log, "ApplyTeamCampaign");
    confirmation.onTerm();
}

TEST_F(TeamCampaignPagesTest, TheConfirmationSendsTheApplicationOrGoesBackForAnotherName) {
    Answer(shared.m_rHolders.m_preApplyTeamCampaign).set_num_of_applicants(51);
    shared.m_valueStore.setStr(kKeyTeamName, "ＲＵＮ");
    CPageBase& confirmation = At(132);
    Show(confirmation);
    EXPECT_EQ(Background(), 5);
    // The number comes from the answer to PreApplyTeamCampaign, which therefore has to be there
    // before the page is shown.
    EXPECT_EQ(Window(confirmation).getInt("compe_num"), 51) << "more than fifty applicants";
    EXPECT_EQ(Text("text_team00"), "ＲＵＮ");
    EXPECT_EQ(Text("text_end"), "中止する");
    Keep(DrawFrame(), "terminal-team-campaign-confirmation");
    EXPECT_EQ(Press(confirmation, 3), EventIdxInit) << "the third button does nothing";
    EXPECT_EQ(Press(confirmation, 2), 48);
    EXPECT_EQ(shared.m_valueStore.getStr(kKeyTeamName), "ＲＵＮ") << "kept for the entry";
    confirmation.onTerm();

    Show(confirmation);
    // Neither showing the page nor going back may send an application; without this check, the one
    // after the press would prove nothing.
    EXPECT_EQ(shared.m_rHolders.m_applyTeamCampaign.call(), nullptr);
    EXPECT_EQ(Press(confirmation, 1), 10);
    EXPECT_NE(shared.m_rHolders.m_applyTeamCampaign.call(), nullptr) << "the application is sent";
    // The name outlives the sending, because the page that accepts the application still shows it.
    EXPECT_TRUE(shared.m_valueStore.exists(kKeyTeamName));
    confirmation.onTerm();

    // Its back button is hidden, its finish ends the visit.
    Show(confirmation);
    EXPECT_EQ(PressBar(confirmation, 2), 51);
    confirmation.onTerm();
}

TEST_F(TeamCampaignPagesTest, TheRefusedNamesWindowGoesBackToTheEntryOrEndsTheVisitAtItsCountdown) {
    // Undone at the end of the test, so that the login doesn't reach other tests.
    setLoggedIn(1);
    // The window opens over the name entry, whose header keeps counting.
    CPageBase& entry = At(74);
    Show(entry);
    CPageBase& refused = At(133);
    for (const bool timeUp : {false, true}) {
        // Each pass starts with a full countdown, whatever the pass before has used up.
        shared.m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
        shared.m_valueStore.clear();
        shared.m_valueStore.setStr(kKeyTeamName, "ＢＡＤ");
        // The window uses the entry's header for its countdown, so the entry stays open underneath
        // until both passes are done.
        shared.m_tranData.m_pHeader = entry.getHeader();
        Show(refused);
        EXPECT_EQ(Text("text_team00"), "ＢＡＤ");
        if (timeUp) {
            // Brings the time to zero at once instead of waiting for it in frames.
            shared.m_layoutTimer.setRemain(0, true);
            EXPECT_EQ(RunToEnd(refused), 51);
            // Pages with their own finish button set this key when time runs out. This window has
            // no such button, so it ends with the same 51 but without the key.
            EXPECT_FALSE(shared.m_valueStore.exists(kKeyTimeoutFinish)) << "not the finish button's";
        } else {
            Keep(DrawFrame(), "terminal-team-campaign-refused");
            EXPECT_EQ(Press(refused, 1), 44);
        }
        // Both ways out drop the refused name, so the entry doesn't offer it again.
        EXPECT_FALSE(shared.m_valueStore.exists(kKeyTeamName)) << timeUp;
        refused.onTerm();
    }
    // The header belongs to the entry, so the shared pointer is cleared before the entry ends.
    shared.m_tranData.m_pHeader = nullptr;
    entry.onTerm();
    clearLoggedIn();
}

TEST_F(TeamCampaignPagesTest, TheEndsShowTheNameAndTheApplicantsAndLeaveAsTheirButtonsSay) {
    shared.m_valueStore.setStr(kKeyTeamName, "ＲＵＮ");
    CPageBase& accepted = At(134);
    Show(accepted);
    EXPECT_EQ(Text("text_team00"), "ＲＵＮ");
    EXPECT_EQ(Text("text_end"), "終了する");
    Keep(DrawFrame(), "terminal-team-campaign-accepted");
    EXPECT_EQ(Press(accepted, 2), EventIdxInit) << "hidden";
    EXPECT_EQ(Press(accepted, 1), 51);
    // The last page to use the name takes it out of the store; a later application starts without
    // it.
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyTeamName));
    accepted.onTerm();

    pb::GetTeamCampaignStatusResponse& status = Answer(shared.m_rHolders.m_getTeamCampaignStatus);
    status.set_applied(true);
    // Page 135 takes the name from the server's status. The value store has none by now, so the
    // text below can't come from there.
    status.set_team_name("ＮＩＧＨＴ");
    status.set_num_of_applicants(12);
    CPageBase& applied = At(135);
    Show(applied);
    EXPECT_EQ(Window(applied).getInt("compe_num"), 12);
    EXPECT_EQ(Text("text_team00"), "ＮＩＧＨＴ");
    EXPECT_EQ(Text("but_text00"), "ＯＫ");
    Keep(DrawFrame(), "terminal-team-campaign-applied");
    EXPECT_EQ(Press(applied, 2), 44);
    // 46 is the way back from the details to this page, as 44 and 45 are for the two model pages.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyNextEvent), 46);
    applied.onTerm();
    Show(applied);
    EXPECT_EQ(Press(applied, 1), 51);
    // The store changes from 46 to 45 in this visit, although 51 ends the visit and the details
    // aren't opened.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyNextEvent), 45) << "left behind";
    applied.onTerm();

    CPageBase& over = At(136);
    // Set to another number first, so that the 0 below is seen to come from showing the page.
    shared.m_pBackground->setNumber(5);
    Show(over);
    EXPECT_EQ(Background(), 0) << "kept as the page's start left it";
    Keep(DrawFrame(), "terminal-team-campaign-over");
    EXPECT_EQ(Press(over, 1), 44);
    over.onTerm();
}

TEST_F(TeamCampaignPagesTest, AFirstVisitExplainsAndAPlayerWithAllNineAppliesForASecondNameAfterARefusedOne) {
    GiveAllNine();
    const_cast<pb::LoadUserResponse&>(shared.m_rHolders.m_loadUser.response()).set_tutorials(0);
    // What the top menu's campaign button leaves: the status asked for, and the way back to the menu.
    Answer(shared.m_rHolders.m_getTeamCampaignStatus).set_num_of_applicants(3);
    shared.m_valueStore.setInt(kKeyAskTeamCampaign, 1);
    shared.m_valueStore.setInt(kKeyPrevEvent, 43);

    int left = kStateNoChange;
    // The module opens with the communication page, whose result decides what the player sees
    // first.
    CPageBase* page = dynamic_cast<CPageBase*>(campaign->start(left));
    ASSERT_EQ(page, &At(7));
    // Takes `page` by reference, so each call works on the page that Next has just put there.
    const auto showAndPress = [&](int id, int button) {
        EXPECT_EQ(page, &At(id));
        Show(*page);
        Press(*page, button);
        return RunToEnd(*page);
    };
    int event = Communicate(*page);
    EXPECT_EQ(event, 44) << "the first visit";
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyTeamCampaignFirstTouch), 1);
    // The way of a first visit, with button 1 pressed on each page: two explanations, the
    // condition, the page for a player with all nine models, and the step before the name. With a
    // model missing, 128 would lead to 130 instead of 131.
    for (const int id : {124, 126, 128, 131, 129}) {
        page = Next(*page, event, left);
        ASSERT_NE(page, nullptr) << id;
        event = showAndPress(id, 1);
    }
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyTeamCampaign), 1);

    // A name that the server refuses, then another.
    page = Next(*page, event, left);
    ASSERT_EQ(page, &At(74));
    EXPECT_EQ(EnterName(*page, {"Ｂ", "Ａ", "Ｄ"}), 9);
    // Written before the communication page starts, so that page finds the call answered and has
    // no server to wait for.
    Answer(shared.m_rHolders.m_preApplyTeamCampaign).set_allowed(false);
    page = Next(*page, 9, left);
    ASSERT_EQ(page, &At(7));
    event = Communicate(*page);
    // A refused name gives 50, which leads to the window over the entry; an allowed one gives 53
    // further down, which leads to the confirmation.
    EXPECT_EQ(event, 50);
    page = Next(*page, event, left);
    event = showAndPress(133, 1);
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyTeamName));
    page = Next(*page, event, left);
    ASSERT_EQ(page, &At(74));
    EXPECT_EQ(EnterName(*page, {"Ｒ", "Ｕ", "Ｎ"}), 9);
    // A new call, so the refusal of the first name isn't carried over.
    pb::PreApplyTeamCampaignResponse& allowed = Answer(shared.m_rHolders.m_preApplyTeamCampaign);
    allowed.set_allowed(true);
    allowed.set_num_of_applicants(3);
    page = Next(*page, 9, left);
    event = Communicate(*page);
    EXPECT_EQ(event, 53);

    page = Next(*page, event, left);
    EXPECT_EQ(page, &At(132));
    Show(*page);
    EXPECT_EQ(Text("text_team00"), "ＲＵＮ");
    Keep(DrawFrame(), "terminal-team-campaign-application");
    Press(*page, 1);
    EXPECT_NE(shared.m_rHolders.m_applyTeamCampaign.call(), nullptr);
    // The press chose the event and sent the application; the page still has to run to its end
    // before the module may go on.
    event = RunToEnd(*page);
    EXPECT_EQ(event, 10);
    Answer(shared.m_rHolders.m_applyTeamCampaign).set_num_of_applicants(4);
    page = Next(*page, event, left);
    event = Communicate(*page);
    EXPECT_EQ(event, 54);
    page = Next(*page, event, left);
    event = showAndPress(134, 1);
    EXPECT_EQ(event, 51);
    // Null means the module has no further page, and `left` then names the state to go to.
    EXPECT_EQ(Next(*page, event, left), nullptr);
    EXPECT_EQ(left, kStateC021) << "the visit ends";
}

TEST_F(TeamCampaignPagesTest, ALaterVisitShowsTheApplicationOrTheEndWithoutTheExplanation) {
    struct Case {
        const char* what;
        bool applied;
        bool over;
        int page;
        int event;  ///< Of the page's first button.
        int left;
    };
    // An application counts for more than the end of the campaign: in the second row both hold,
    // and the applied page is shown. Leaving the applied page ends the visit, while the page of
    // the ended campaign goes back to the top menu's state.
    const Case cases[] = {
        {"applied", true, false, 135, 51, kStateC021},
        {"applied, and the campaign is over", true, true, 135, 51, kStateC021},
        {"over without an application", false, true, 136, 44, kStateC051},
        {"no period yet", false, true, 136, 44, kStateC051},
    };
    for (const Case& row : cases) {
        // The first visit too: once the campaign is over it explains nothing.
        const_cast<pb::LoadUserResponse&>(shared.m_rHolders.m_loadUser.response()).set_tutorials(0);
        // An empty calendar puts the end in 1970, so this row has to act like a campaign that is
        // over.
        if (std::string_view(row.what) == "no period yet") {
            SetPeriod(0, 0);
        } else {
            // The start is twenty days back in each row, and the end lies ten days before or after
            // the present.
            SetPeriod(kNow - 20 * kDay, row.over ? kNow - 10 * kDay : kNow + 10 * kDay);
        }
        // While the campaign is open, a player who hasn't seen the explanation would get it in
        // place of the applied page, so this row marks it as seen.
        if (!row.over) {
            const_cast<pb::LoadUserResponse&>(shared.m_rHolders.m_loadUser.response())
                .set_tutorials(pb::TUTORIAL_TEAM_CAMPAIGN);
        }
        pb::GetTeamCampaignStatusResponse& status = Answer(shared.m_rHolders.m_getTeamCampaignStatus);
        status.set_applied(row.applied);
        status.set_team_name("ＲＵＮ");
        shared.m_valueStore.setInt(kKeyAskTeamCampaign, 1);
        int left = kStateNoChange;
        CPageBase* page = dynamic_cast<CPageBase*>(campaign->start(left));
        ASSERT_EQ(page, &At(7)) << row.what;
        // The result isn't compared itself; the page that the module chooses from it is.
        const int result = Communicate(*page);
        page = Next(*page, result, left);
        ASSERT_EQ(page, &At(row.page)) << row.what;
        Show(*page);
        Press(*page, 1);
        const int event = RunToEnd(*page);
        EXPECT_EQ(event, row.event) << row.what;
        EXPECT_EQ(Next(*page, event, left), nullptr) << row.what;
        EXPECT_EQ(left, row.left) << row.what;
    }
}

TEST_F(TeamCampaignPagesTest, TheCountdownOfAFullPageEndsTheVisitThroughItsFinishButton) {
    setLoggedIn(1);
    GiveAllNine();
    // Page 133 is left out: it is a window over the name entry, and its countdown ends without the
    // finish key.
    for (const int id : {124, 125, 126, 127, 128, 129, 130, 131, 132, 134, 135, 136}) {
        CPageBase& page = At(id);
        // The page before ran the countdown out, so it is started again, and the store is cleared
        // of that page's finish key.
        shared.m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
        shared.m_valueStore.clear();
        // An ordinary way back lies ready, and the end of the time must still win with 51, even on
        // page 127, which would end with this 44.
        shared.m_valueStore.setInt(kKeyNextEvent, 44);
        Show(page);
        shared.m_layoutTimer.setRemain(0, true);
        ASSERT_TRUE(RunUntilEventChosen(main, page)) << id;
        EXPECT_EQ(page.getTransEventIdx(), 51) << id;
        // The key marks that the finish came from the countdown and not from a touch.
        EXPECT_EQ(shared.m_valueStore.getInt(kKeyTimeoutFinish), 1) << id;
        page.onTerm();
    }
    clearLoggedIn();
}

}  // namespace
}  // namespace tlayout
