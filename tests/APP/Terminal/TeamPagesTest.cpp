// The team pages over their drawn movies: the tops by standing, the founding with its name entry, the search, the team
// list and the member cars, the application, and the notices, each in the module that shows it.
#include "tests/APP/Terminal/RequestLog.h"
#include "tests/APP/Terminal/TeamPagesFixture.h"

namespace tlayout {
namespace {

using namespace test_teams;

// Shows team pages against prepared answers and checks their button states, texts, stored values
// and the event number each press leads to. A test sets the shared values that tell a page where
// the player came from, shows the page, presses, and ends it with onTerm before the next one. Many
// tests loop over a table of cases on one terminal, so answers, flags and stored values must be
// set again for a case where an earlier one changed them. Requests are judged by whether their
// holder has a call.
TEST_F(TeamPagesTest, ThePlayerInNoTeamMayFoundAgainThirtyDaysAfterHisLastFounding) {
    // A foundedAgo below zero stands for a player who never founded a team and is sent as date 0.
    struct Case {
        std::int64_t foundedAgo;
        const char* states;
        const char* days;
    };
    // The limit is exact: after 29 days the first button is locked with 1 day left, and after
    // exactly 30 days it is free with 0 left.
    for (const Case& row :
         {Case{-1, "1:0,2:0", "0"}, Case{29 * kDay, "1:1,2:0", "1"}, Case{30 * kDay, "1:0,2:0", "0"}}) {
        Answer(shared.m_rHolders.m_loadTeamInformation)
            .set_team_created_at(row.foundedAgo < 0 ? 0 : static_cast<std::uint32_t>(kNow - row.foundedAgo));
        // A name left from an earlier founding; showing the top has to remove it.
        shared.m_valueStore.setStr(kKeyTeamName, "OLD");
        CPageBase& top = At(69);
        Show(top);
        EXPECT_EQ(Layout(top, "C121_02_01_SELECTOR00").getBtnStatesText(), row.states) << row.foundedAgo;
        EXPECT_NE(Text("text_btn_info03").find(row.days), std::string::npos) << Text("text_btn_info03");
        EXPECT_FALSE(shared.m_valueStore.exists(kKeyTeamName));
        EXPECT_EQ(Press(top, "C121_02_01_SELECTOR00", 2), 13) << "join a team";
        top.onTerm();
    }
}

TEST_F(TeamPagesTest, TheLeadersTopShowsApplicantsDissolutionAndTheFirstFiveNewsAsGiven) {
    struct Case {
        std::uint32_t applicants;
        bool suspended;
        std::int64_t foundedAgo;
        int level;
        const char* states;
        int alert;
    };
    // Levels above 2 add a fifth button. In the fourth button's last field, a team an hour old
    // gives 1 and a day-old team gives 0. The second button's fields follow the applicants and the
    // suspension: 1:0 with none, 0:1 when suspended, 0:0 with two waiting.
    const Case cases[] = {
        {0, false, kDay, 2, "1:0,2:1:0,3:0,4:0:0", 0},
        {2, true, kDay, 2, "1:0,2:0:1,3:0,4:0:0", 0},
        {2, false, 3600, 3, "1:0,2:0:0,3:0,4:0:1,5:0", 1},
        {0, false, 3600, 5, "1:0,2:1:0,3:0,4:0:1,5:0", 0},
    };
    for (const Case& row : cases) {
        // The level must be set before the page is shown, because it decides which of the two menu
        // movies is used.
        Sys::VersionInfo::GetInstance().SetContentLevel(row.level);
        InTeam(kPlayer, [&](pb::LoadTeamInformationResponse& information) {
            information.mutable_team()->set_recruitment_suspended(row.suspended);
            information.mutable_team()->set_created_at(static_cast<std::uint32_t>(kNow - row.foundedAgo));
            // Seven entries against five lines, so the last two must be dropped. The directives in
            // the text check that news is not treated as a format.
            for (int entry = 0; entry < 7; ++entry) {
                pb::LoadTeamInformationResponse::NewsEntry& news = *information.add_news_entries();
                news.set_news_type(pb::NEWS_JOINED);
                news.set_datetime(static_cast<std::uint32_t>(kNow));
                news.set_field_1("%s%d" + std::to_string(entry));
            }
        });
        // The waiting applicants are counted in the shared team information, not in the response
        // filled above.
        shared.m_teamInfo.applicantCount = row.applicants;
        CTeamTop& top = At<CTeamTop>(71);
        Show(top);
        // Taken by position because the movie's name changes with the level.
        CTLayoutSelectEventInOut& menu = *top.getEventLayouts().front();
        EXPECT_EQ(menu.getBtnStatesText(), row.states) << row.level;
        EXPECT_EQ(menu.getInt("member_eff_alert00"), row.alert);
        // The mark shows at level 3 but not at 2 or 5, so it belongs to that one level and not to
        // everything above it.
        EXPECT_EQ(menu.getInt("new_states"), row.level == 3 ? 1 : 0);
        EXPECT_EQ(menu.getMovie().GetMovieName(),
                  row.level > 2 ? "TERMINAL/C121_02_03_SELECTOR01" : "TERMINAL/C121_02_03_SELECTOR00");
        EXPECT_EQ(menu.getInt("news_win_visible"), 1);
        EXPECT_NE(Text("text_news04").find("%s%d4 JOINED"), std::string::npos) << Text("text_news04");
        // Asked with contains, since an empty text would not prove that the sixth line was never
        // written.
        EXPECT_FALSE(shared.m_pageTexts.contains("text_news05")) << "five lines";
        top.onTerm();
    }

    // The member list: its team, and the way back to this top.
    CTeamTop& top = At<CTeamTop>(71);
    Show(top);
    // The menu's movie still depends on the last case's level. The first nine characters,
    // "TERMINAL/", are cut off because Layout puts them back.
    EXPECT_EQ(Press(top, top.getEventLayouts().front()->getMovie().GetMovieName().substr(9), 1), 46);
    EXPECT_NE(shared.m_rHolders.m_loadTeamMembers.call(), nullptr);
    // The member list is shared by several pages, so the page that opens it stores the event that
    // leads back.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyPrevEvent2), 34);
    top.onTerm();
}

TEST_F(TeamPagesTest, AMembersTopIgnoresItsFourthButtonAndShowsNoNewsWithoutEntries) {
    Sys::VersionInfo::GetInstance().SetContentLevel(2);
    // Leader 900 makes the player, user 7, an ordinary member.
    InTeam(900);
    CTeamTop& top = At<CTeamTop>(72);
    Show(top);
    CTLayoutSelectEventInOut& menu = *top.getEventLayouts().front();
    EXPECT_EQ(menu.getBtnStatesText(), "1:0,2:0,3:0:0,4:0");
    EXPECT_EQ(menu.getInt("news_win_visible"), 0);
    // The state text gives button 4 the same 0 as button 1, so the refusal comes from the page and
    // not from a locked button.
    EXPECT_EQ(Press(top, "C121_02_04_SELECTOR00", 4), EventIdxInit);
    EXPECT_EQ(Press(top, "C121_02_04_SELECTOR00", 3), 13) << "leave the team";
    top.onTerm();
}

TEST_F(TeamPagesTest, TheNameCheckIsLoggedOnceWhereTheLogIsPrinted) {
    shared.m_valueStore.setInt(kKeyPrevEvent1, 34);
    CC121_3_3& entry = At<CC121_3_3>(74);
    Show(entry);
    CTLayoutSelectEventInOut& keyboard = Layout(entry, "C121_03_03_NAME_INPUT00");
    // The keyboard has eight slots with one letter each. The unused ones are emptied so that
    // nothing follows the name.
    for (std::size_t slot = 0; slot < 8; ++slot) {
        keyboard.setText(("input_mozi_str" + std::to_string(slot)).c_str(),
                         slot < 5 ? std::string(1, "NIGHT"[slot]) : "");
    }
    // Lets the page read the slots before OK is pressed; with no name entered OK is withdrawn.
    entry.onCtrl();
    // The capture spans the press and the frames after it, because the request is sent while the
    // page runs and not necessarily inside the press.
    const std::string log = test::CaptureEveryLevel([&] {
        Press(entry, "C121_03_03_NAME_INPUT00", 100);
        // A failed ASSERT inside a lambda leaves just the lambda, which is why the call is
        // asserted again outside.
        ASSERT_TRUE(Run(entry, [&] { return entry.isSetItTransEventIdx(); }));
    });
    ASSERT_NE(shared.m_rHolders.m_checkTeamName.call(), nullptr);
    ExpectOneSendLogged(log, "CheckTeamName");
    entry.onTerm();
}

TEST_F(TeamPagesTest, TheNameEntryRefusesADictionaryWordChecksAFreeNameAndOffersItAgainOnTheWayBack) {
    shared.m_valueStore.setInt(kKeyPrevEvent1, 34);
    CC121_3_3& entry = At<CC121_3_3>(74);
    Show(entry);
    CTLayoutSelectEventInOut& keyboard = Layout(entry, "C121_03_03_NAME_INPUT00");
    EXPECT_EQ(keyboard.getInt("use_serch_change"), 0);
    EXPECT_NE(entry.getButtonStates().find(",100:1"), std::string::npos) << "OK withdrawn while empty";

    // Clears the slots beyond the name, so a shorter name leaves no letters of a longer one. It
    // cuts by byte and therefore suits ASCII names.
    const auto type = [&](const std::string& name) {
        for (std::size_t slot = 0; slot < 8; ++slot) {
            const std::string value = slot < name.size() ? name.substr(slot, 1) : "";
            keyboard.setText(("input_mozi_str" + std::to_string(slot)).c_str(), value);
        }
        entry.onCtrl();
    };
    type("IDIOT");
    EXPECT_NE(entry.getButtonStates().find(",100:0"), std::string::npos);
    // OK answers no event at once: the check runs over later frames, and the page stays in its
    // checking phase until it has a result.
    EXPECT_EQ(Press(entry, "C121_03_03_NAME_INPUT00", 100), EventIdxInit);
    EXPECT_EQ(entry.getPhase(), CC121_3_3::kChecking);
    ASSERT_TRUE(Run(entry, [&] { return entry.getPhase() == CC121_3_3::kIdle; }));
    EXPECT_EQ(keyboard.getInt("get_ng_word"), 1);
    // A refused name must not reach the store, or later pages would offer it as the team's name.
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyTeamName));

    type("NIGHT");
    Press(entry, "C121_03_03_NAME_INPUT00", 100);
    ASSERT_TRUE(Run(entry, [&] { return entry.isSetItTransEventIdx(); }));
    // The free name leads on, is kept in the store and has been sent to the server for checking;
    // the three belong together.
    EXPECT_EQ(entry.getTransEventIdx(), 39);
    EXPECT_EQ(shared.m_valueStore.getStr(kKeyTeamName), "NIGHT");
    EXPECT_NE(shared.m_rHolders.m_checkTeamName.call(), nullptr);
    entry.onTerm();

    // Back on the entry the name is offered again; the confirmation founds the team.
    Show(entry);
    // Slot 4 is the fifth letter of NIGHT. The page writes it to the automatic input, and the
    // keyboard then copies it into its own slot.
    EXPECT_STREQ(keyboard.getVar("auto_input_str4").as_text(), "T");
    EXPECT_STREQ(keyboard.getVar("input_mozi_str4").as_text(), "T") << "the keyboard took the name";
    EXPECT_STREQ(keyboard.getVar("input_mozi_str5").as_text(), "");
    entry.onTerm();
    CPageBase& confirmation = At(76);
    Show(confirmation);
    // Pressing the first button both chooses the next event and starts the founding request.
    EXPECT_EQ(Press(confirmation, "C121_03_05_SELECTOR00", 1), 40);
    ASSERT_NE(shared.m_rHolders.m_createTeam.call(), nullptr);
    confirmation.onTerm();
}

TEST_F(TeamPagesTest, EveryTeamPageEndsTheVisitWhenTheCountdownRunsOut) {
    // Login state lies outside the fixture's shared object, so the test clears it itself at the
    // end.
    setLoggedIn(1);
    InTeam(kPlayer);
    for (const int id : {68, 69, 70, 71, 72, 73, 74, 76, 77, 79,  80,  81,  84, 86,
                         87, 88, 89, 90, 92, 94, 95, 98, 99, 103, 106, 109, 110}) {
        CPageBase& page = At(id);
        // The previous page ran the timer down to zero, so it is wound up again before the next is
        // shown.
        shared.m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
        // Wipes the timeout mark of the page before, so that the check below proves this page set
        // it. The team management value goes with it and has to be put back.
        shared.m_valueStore.clear();
        shared.m_valueStore.setInt(kKeyTeamManagement, 1);
        Show(page);
        // Time runs out after the page is up, so the page itself must notice it and choose the
        // event.
        shared.m_layoutTimer.setRemain(0, true);
        ASSERT_TRUE(RunUntilEventChosen(main, page)) << id;
        EXPECT_EQ(page.getTransEventIdx(), 27) << id;
        EXPECT_EQ(shared.m_valueStore.getInt(kKeyTimeoutFinish), 1) << id;
        page.onTerm();
    }
    clearLoggedIn();
}

TEST_F(TeamPagesTest, EveryTeamWindowEndsTheVisitWhenTheHeaderHandedToItRunsOut) {
    // One way to open a window: the page below it, the button that leads there, and the age of the
    // team, which can decide between two windows.
    struct Way {
        int page;
        const char* layout;
        int button;
        std::int64_t teamAge;
        int window;
    };
    // Each window opens over the page that hands it its header.
    const Way ways[] = {
        {92, "C121_05_02_01_LIST00", 50, kDay, 93},       {99, "C121_07_01_SELECTOR00", 1, kDay, 100},
        {99, "C121_07_01_SELECTOR00", 1, 40 * kDay, 101}, {103, "C121_08_01_SELECTOR00", 1, kDay, 104},
        {106, "C121_09_01_CARSELECT00", 1000, kDay, 107},
    };
    setLoggedIn(1);
    // One index for each of the player's three cars.
    shared.m_vecCarIndex = {0, 1, 2};
    for (const Way& way : ways) {
        InTeam(kPlayer, [&](pb::LoadTeamInformationResponse& information) {
            information.mutable_team()->set_created_at(static_cast<std::uint32_t>(kNow - way.teamAge));
        });
        shared.m_layoutTimer.init(kCountdownPeriod, kCountdownSteps);
        CPageBase& page = At(way.page);
        Show(page);
        // The press must choose an event before the page ends; the window shown afterwards then
        // has a header to count with.
        ASSERT_NE(Press(page, way.layout, way.button), EventIdxInit) << way.window;
        page.onTerm();
        CPageBase& window = At(way.window);
        Show(window);
        ASSERT_NE(window.getHeader(), nullptr) << way.window;
        // Cleared after the window is up and before time runs out, so the timeout mark can come
        // from this window alone.
        shared.m_valueStore.clear();
        shared.m_layoutTimer.setRemain(0, true);
        ASSERT_TRUE(Run(window, [&] { return window.isSetItTransEventIdx(); })) << way.window;
        EXPECT_EQ(window.getTransEventIdx(), 27) << way.window;
        EXPECT_EQ(shared.m_valueStore.getInt(kKeyTimeoutFinish), 1) << way.window;
        window.onTerm();
    }
    clearLoggedIn();
}

TEST_F(TeamPagesTest, TheSearchByNameOffersNoJoinWithoutAMatchAndCountsItsHits) {
    struct Case {
        bool matched;
        bool full;
        int hits;
        const char* states;
        int hitsShown;
        const char* hitText;
    };
    // The third button needs a matched team. The second stays locked in all three rows: first for
    // want of a match, then because the matched team is paused. 99 hits are given as a number; 100
    // switch to the wording for a cut list.
    const Case cases[] = {
        {false, false, 0, "1:0,2:1,3:1,4:0,5:0", 0, "NO TEAM FOUND"},
        {true, false, 99, "1:0,2:1,3:0,4:0,5:0", 1, "TEAMS WITH IT IN THEIR NAME: 99"},
        {true, true, 100, "1:0,2:1,3:0,4:0,5:0", 2, "100 TEAMS OR MORE: SEE THE FIRST 99"},
    };
    for (const Case& row : cases) {
        pb::SearchTeamResponse& response = Answer(shared.m_rHolders.m_searchTeam);
        for (int hit = 0; hit < row.hits; ++hit) {
            *response.add_teams() = MakeTeam(hit);
        }
        if (row.matched) {
            *response.mutable_name_matched_team() = MakeTeam(7);
            response.mutable_name_matched_team()->set_name("%s%%");
            response.mutable_name_matched_team()->set_fullfilled(row.full);
            // Paused in both matched cases, so that the row with a full team shows which of the
            // two states wins.
            response.mutable_name_matched_team()->set_recruitment_suspended(true);
        }
        // The searched name holds printf directives and must reach the header unchanged.
        shared.m_valueStore.setStr(kKeySearchedName, "%s%%");
        CPageBase& result = At(84);
        Show(result);
        CTLayoutSelectEventInOut& layout = Layout(result, "C121_04_02_01_SELECTOR00");
        EXPECT_EQ(layout.getBtnStatesText(), row.states) << row.hits;
        EXPECT_EQ(layout.getInt("search_select00"), row.matched ? 1 : 0);
        // Three displays for the hits: 0 for none, 1 for a plain count, 2 for a hundred or more.
        EXPECT_EQ(layout.getInt("search_select01"), row.hitsShown);
        EXPECT_EQ(Text("text_searched_team01"), row.hitText);
        EXPECT_EQ(Text("header_team_name00"), "%s%%");
        if (row.matched) {
            EXPECT_EQ(layout.getInt("team_states01"), row.full ? 2 : 1) << "full wins over paused";
            EXPECT_EQ(Text("team_name00"), "%s%%");
            EXPECT_EQ(Press(result, "C121_04_02_01_SELECTOR00", 3), 46);
            EXPECT_EQ(shared.m_valueStore.getInt(kKeyPrevEvent2), 35);
        } else {
            EXPECT_EQ(Press(result, "C121_04_02_01_SELECTOR00", 2), EventIdxInit) << "no team to join";
            EXPECT_EQ(Press(result, "C121_04_02_01_SELECTOR00", 3), EventIdxInit) << "no team to look at";
            // The refused press must also send nothing, not merely stay on the page.
            EXPECT_EQ(shared.m_rHolders.m_joinTeam.call(), nullptr);
        }
        result.onTerm();
    }
}

TEST_F(TeamPagesTest, TheTeamListShowsNinetyNineOfAHundredPagesRoundAndPicksATeam) {
    pb::SearchTeamResponse& response = Answer(shared.m_rHolders.m_searchTeam);
    // One more than the list keeps: the hundredth team is dropped and 99 remain.
    for (int team = 1; team <= 100; ++team) {
        *response.add_teams() = MakeTeam(team);
    }
    // One closed team at the top, which gives the first plate state 3 while the rest show 0.
    response.mutable_teams(0)->set_closed(true);
    shared.m_valueStore.setInt(kKeyPrevEvent, 34);
    CC121_4_3& list = At<CC121_4_3>(86);
    Show(list);
    CTLayoutSelectEventInOut& rows = Layout(list, "C121_04_03_LIST00");
    EXPECT_EQ(list.teamList().GetRecordCount(), 99u);
    EXPECT_EQ(rows.getInt("header_msg_visible"), 1);
    // 99 teams at ten a page make ten pages.
    EXPECT_EQ(list.getHeader()->getInt("set_header_num01"), 10);
    EXPECT_EQ(Text("_sc_team_name00_00"), "T1");
    EXPECT_EQ(rows.getVar("plate_states").as_text(), std::string("1:3:,2:0:,3:0:,4:0:,5:0:,6:0:,7:0:,8:0:,9:0:,10:0:,"
                                                                 "11:0:,12:0:,13:0:,14:0:,15:0:,16:0:,17:0:,18:0:,"
                                                                 "19:0:,20:0:"));

    // Back from the first page to the last, with nine teams and a filler.
    Press(list, "C121_04_03_LIST00", 1);
    // Waits for the list to take input again and for the scroll to have gone backwards; before
    // that, texts and presses may still belong to the page left.
    ASSERT_TRUE(Run(list, [&] { return list.isMCEventEnable() && rows.getInt("set_start_scroll") == 2; }));
    // Pages count from 0 here but from 1 in the header, so page 9 is shown there as 10. Its row 8
    // is entry 98 counted from 0, which is T99.
    EXPECT_EQ(list.teamList().GetPage(), 9);
    EXPECT_EQ(Text("_sc_team_name00_08"), "T99");
    EXPECT_EQ(Text("_sc_team_name00_09"), "") << "a filler row";
    EXPECT_EQ(list.getHeader()->getInt("set_header_num00"), 10);
    // Row buttons are the row number times ten: 100 is the tenth row, the filler after T99.
    EXPECT_EQ(Press(list, "C121_04_03_LIST00", 100), EventIdxInit) << "the filler takes no press";
    // Button 20 is the second row of page 9. The page begins with team 91, so this is team 92 with
    // id 300 + 92 = 392.
    EXPECT_EQ(Press(list, "C121_04_03_LIST00", 20), 46);
    EXPECT_EQ(shared.m_teamInfo.chosenTeamId, 392u);
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetTeamIDs().searchContext, 1u);
    // Marks the team as picked from the list; the application result later uses this value to
    // decide where it takes the name from.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeySearchByName), 0);
    list.onTerm();
}

TEST_F(TeamPagesTest, TheMembersShowThePlayersTeamCarAndOnlyHisOwnRowLeadsOn) {
    struct Case {
        std::uint32_t teamCar;
        const char* ownName;
    };
    // Team car 62 is the player's second car, MINE1. Car 99 is none of his, so the page falls back
    // to his first, MINE0.
    for (const Case& row : {Case{62, "MINE1"}, Case{99, "MINE0"}}) {
        shared.m_teamInfo.teamCarId = row.teamCar;
        pb::LoadTeamMembersResponse& response = Answer(shared.m_rHolders.m_loadTeamMembers);
        *response.mutable_team() = MakeTeam(1);
        response.mutable_team()->set_leader_user_id(900);
        // The player stands third among five members, so his row has index 02 and button 300.
        for (const std::uint32_t user : {900u, 901u, kPlayer, 902u, 903u}) {
            pb::TeamMember& member = *response.add_members();
            member.set_user_id(user);
            member.mutable_car()->set_car_id(user);
            member.mutable_car()->set_name("SERVER" + std::to_string(user));
            member.set_num_of_owned_cars(3);
        }
        shared.m_valueStore.setInt(kKeyPrevEvent2, 37);
        CC121_4_4& members = At<CC121_4_4>(87);
        Show(members);
        CTLayoutSelectEventInOut& list = Layout(members, "C121_04_04_LIST00");
        // His row takes its name from his own car data; the server's SERVER7 must not appear.
        EXPECT_EQ(Text("_sl_text_member_data00_02"), row.ownName) << row.teamCar;
        EXPECT_EQ(Text("_sl_text_member_data00_00"), "SERVER900");
        EXPECT_EQ(Text("_sc_text_member_info00_00"), "CARS: +2");
        // The player's row, 300, has state 4, unlike the other members' rows.
        EXPECT_EQ(list.getBtnStatesText(), "1:0,2:0,100:2,200:2,300:4,400:2,500:1,600:2,700:2,800:2");
        EXPECT_EQ(std::string(list.getVar("plate_states").as_text()).substr(0, 8), "1:7:1:0:") << "the leader";
        // The refusal covers the rows of other members; the same press on his own row leads on.
        EXPECT_EQ(Press(members, "C121_04_04_LIST00", 200), EventIdxInit) << "another member's row";
        EXPECT_EQ(Press(members, "C121_04_04_LIST00", 300), 12);
        // Asks the list to keep its page, so that coming back does not start from the first
        // members again.
        EXPECT_EQ(shared.m_teamInfo.teamListKeepPage, 1);
        members.onTerm();
    }
}

TEST_F(TeamPagesTest, TheJoinPageShowsWhetherTheTeamTakesMembersAndTheResultNamesIt) {
    struct Case {
        bool closed;
        bool suspended;
        bool full;
        int state;
        const char* buttons;
    };
    // Closed gives state 2 even when the team is also paused and full. Either of those alone gives
    // 1, and an open team gives 0. The join button is free in the open case alone, while the
    // member list stays open in all four.
    const Case cases[] = {{true, true, true, 2, "1:1,2:0"},
                          {false, true, false, 1, "1:1,2:0"},
                          {false, false, true, 1, "1:1,2:0"},
                          {false, false, false, 0, "1:0,2:0"}};
    for (const Case& row : cases) {
        pb::LoadTeamMembersResponse& response = Answer(shared.m_rHolders.m_loadTeamMembers);
        *response.mutable_team() = MakeTeam(4);
        response.mutable_team()->set_closed(row.closed);
        response.mutable_team()->set_recruitment_suspended(row.suspended);
        response.mutable_team()->set_fullfilled(row.full);
        CPageBase& join = At(88);
        Show(join);
        CTLayoutSelectEventInOut& selector = Layout(join, "C121_04_07_SELECTOR00");
        EXPECT_EQ(selector.getInt("team_states01"), row.state);
        EXPECT_EQ(selector.getBtnStatesText(), row.buttons);
        join.onTerm();
    }
    // Team 4 of MakeTeam, id 300 + 4, the one chosen in the list.
    shared.m_teamInfo.chosenTeamId = 304;
    CPageBase& join = At(88);
    Show(join);
    EXPECT_EQ(Press(join, "C121_04_07_SELECTOR00", 2), 46);
    // Stores the way back to this page, not to the search or the list that also lead to the
    // members.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyPrevEvent2), 36);
    join.onTerm();
    Show(join);
    EXPECT_EQ(Press(join, "C121_04_07_SELECTOR00", 1), 42);
    join.onTerm();

    *Answer(shared.m_rHolders.m_loadTeamMembers).mutable_team() = MakeTeam(4);
    CPageBase& result = At(89);
    // With 0 the name comes from the answered team, although a searched name is stored as well.
    // With 1 the searched name is used. Both are present in either case, so the switch alone
    // decides.
    shared.m_valueStore.setInt(kKeySearchByName, 0);
    shared.m_valueStore.setStr(kKeySearchedName, "SEARCHED");
    Show(result);
    EXPECT_EQ(Text("team_name00"), "「T4」");
    result.onTerm();
    shared.m_valueStore.setInt(kKeySearchByName, 1);
    Show(result);
    EXPECT_EQ(Text("team_name00"), "「SEARCHED」");
    // A leftover name must be gone once OK ends the visit.
    shared.m_valueStore.setStr(kKeyTeamName, "KEPT");
    EXPECT_EQ(Press(result, "C121_04_08_WINDOW00", 1), 27);
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyTeamName));
    result.onTerm();
}

TEST_F(TeamPagesTest, TheNoticesEndTheVisitHereAndTakeTheNoticesWayAfterTheLogin) {
    // Within the team pages OK ends the visit with 27. After the login it leads to 28, or to 30
    // once a suspension of the teams has been announced.
    struct Case {
        int isC121;
        bool announced;
        int event;
    };
    for (const Case& row : {Case{1, false, 27}, Case{0, false, 28}, Case{0, true, 30}}) {
        // The place information is copied, changed in one field and set again, so its other values
        // stay as they were.
        Mode::PlaceInfo place = Mode::GameInfo::GetInstance().GetPlaceInfo();
        // Zero means no announcement; otherwise its date is one day in the past and already in
        // force.
        place.calendar.teamSuspensionAnnouncement = row.announced ? kNow - kDay : 0;
        Mode::GameInfo::GetInstance().SetPlaceInfo(place);
        for (const int id : {109, 110}) {
            // The notice before may have set the flag, so it is cleared for the next one.
            shared.m_bTeamNoticesConfirmed = 0;
            shared.m_valueStore.setInt(kKeyTeamManagement, static_cast<std::uint16_t>(row.isC121));
            CPageBase& notice = At(id);
            Show(notice);
            EXPECT_EQ(Press(notice, id == 109 ? "C121_10_01_WINDOW00" : "C121_10_02_WINDOW00", 1), row.event) << id;
            // The flag records that the notices were read after the login; reading them in the
            // team pages leaves it at 0.
            EXPECT_EQ(shared.m_bTeamNoticesConfirmed, row.isC121 == 0 ? 1 : 0) << id;
            notice.onTerm();
        }
    }
}

TEST_F(TeamPagesTest, TheStickerWindowOffersItsOkOnceTheStickerIsOnAndEndsTheFounding) {
    shared.m_valueStore.setStr(kKeyTeamName, "NIGHT");
    CC121_3_9& sticker = At<CC121_3_9>(79);
    Show(sticker);
    CTLayoutSelectEventInOut& window = Layout(sticker, "C122_01_WINDOW00");
    EXPECT_EQ(window.getInt("start_anime00"), 1);
    // First the sticker's animation reaches 4 while the button still has state 2. The second wait
    // sees the button turn to 0, so OK comes after the sticker is on.
    ASSERT_TRUE(Run(sticker, [&] { return window.getInt("flg_Anime") == 4 && window.getBtnStatesText() == "1:2"; }));
    ASSERT_TRUE(Run(sticker, [&] { return std::string(window.getVar("btn_states").as_text()) == "1:0"; }));
    EXPECT_EQ(Text("text_sticker00_01"), "NIGHT");
    // With a founding name in the store, OK ends the visit and removes that name.
    EXPECT_EQ(Press(sticker, "C122_01_WINDOW00", 1), 27) << "the founding ends the visit";
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyTeamName));
    sticker.onTerm();

    // Shown by the team notices, without a name being founded: the team's own, and OK goes on.
    InTeam(900);
    Show(sticker);
    // The press above removed the stored name, so the window falls back to the name of the team
    // the player is in.
    ASSERT_TRUE(Run(sticker, [&] { return Text("text_sticker00_01") == "T1"; }));
    EXPECT_EQ(Press(sticker, "C122_01_WINDOW00", 1), 12);
    sticker.onTerm();
}

TEST_F(TeamPagesTest, TheGuideClosesTheTeamNoticesOnceThePrizeNoticeWasSeen) {
    struct Case {
        int prizeSeen;
        bool announced;
        int popup;
        int event;
        int confirmed;
    };
    // While the prize notice is unseen the popup shows and nothing is confirmed, announcement or
    // not. Once it was seen the notices count as confirmed, and the announcement decides between
    // events 12 and 13.
    for (const Case& row : {Case{0, true, 1, 12, 0}, Case{1, false, 0, 12, 1}, Case{1, true, 0, 13, 1}}) {
        Mode::PlaceInfo place = Mode::GameInfo::GetInstance().GetPlaceInfo();
        place.calendar.teamSuspensionAnnouncement = row.announced ? kNow - kDay : 0;
        Mode::GameInfo::GetInstance().SetPlaceInfo(place);
        shared.m_bPrizeNoticeSeen = row.prizeSeen;
        shared.m_bTeamNoticesConfirmed = 0;
        CPageBase& guide = At(68);
        Show(guide);
        EXPECT_EQ(Layout(guide, "C121_01_TUTORIAL").getInt("popup_visible"), row.popup);
        EXPECT_EQ(Press(guide, "C121_01_TUTORIAL", 1), row.event) << row.prizeSeen << row.announced;
        EXPECT_EQ(shared.m_bTeamNoticesConfirmed, row.confirmed);
        guide.onTerm();
    }
}

TEST_F(TeamPagesTest, InTheTeamCampaignTheNameEntrySendsTheCampaignsRequestInItsNumbering) {
    // Set before the page is shown, because it changes the background, the request sent and the
    // event chosen.
    shared.m_valueStore.setInt(kKeyTeamCampaign, 1);
    shared.m_valueStore.setInt(kKeyPrevEvent1, 35);
    CC121_3_3& entry = At<CC121_3_3>(74);
    // At has just switched boost off, so it is set again here.
    entry.setBoost(true);
    Show(entry);
    ASSERT_NE(shared.m_pBackground, nullptr);
    EXPECT_EQ(shared.m_pBackground->getNumber(), 5) << "the campaign's background";
    CTLayoutSelectEventInOut& keyboard = Layout(entry, "C121_03_03_NAME_INPUT00");
    // Full-width letters take several bytes each in UTF-8. A slot holds a whole character, so the
    // stored name must join slots and not count bytes.
    keyboard.setText("input_mozi_str0", "Ｒ");
    keyboard.setText("input_mozi_str1", "Ｕ");
    keyboard.setText("input_mozi_str2", "Ｎ");
    Press(entry, "C121_03_03_NAME_INPUT00", 100);
    ASSERT_TRUE(Run(entry, [&] { return entry.isSetItTransEventIdx(); }));
    // The ordinary entry would answer 39 here; in the campaign it is 9, although a way back of 35
    // is stored.
    EXPECT_EQ(entry.getTransEventIdx(), 9) << "whatever the way back";
    EXPECT_NE(shared.m_rHolders.m_preApplyTeamCampaign.call(), nullptr);
    // The campaign's own request replaces the search that the stored way back might suggest.
    EXPECT_EQ(shared.m_rHolders.m_searchTeam.call(), nullptr);
    EXPECT_EQ(shared.m_valueStore.getStr(kKeyTeamName), "ＲＵＮ");
    entry.onTerm();
}

TEST_F(TeamPagesTest, TheStickerCollectionShowsThePrizeTheEarnedStickersAndTheNewMedalBeforeItsListScrolls) {
    InTeam(kPlayer);
    pb::UpdateTeamStickersResponse& response = Answer(shared.m_rHolders.m_updateTeamStickers);
    // Going from 198 to 201 passes 200, the number in the notice, so prize and medal are both due.
    response.set_num_of_earned_stickers_before(198);
    response.set_num_of_earned_stickers_after(201);
    response.set_num_of_earned_stickers_today(3);
    for (int entry = 0; entry < 98; ++entry) {
        pb::TeamSticker& held = *response.add_team_stickers();
        held.set_team_id(400 + entry);
        held.set_team_name("H" + std::to_string(entry));
        held.set_count(1);
    }
    // With the 98 teams above, the three earned ones make 101 entries, one more than a hundred.
    for (int entry = 0; entry < 3; ++entry) {
        pb::TeamSticker& earned = *response.add_earned_stickers();
        earned.set_team_id(600 + entry);
        earned.set_team_name("E" + std::to_string(entry));
        earned.set_count(2);
    }
    response.mutable_notice()->set_name("T1");
    response.mutable_notice()->set_number(200);
    shared.m_valueStore.setInt(kKeyStickerPrevEvent, 35);
    CC121_5_4_1& page = At<CC121_5_4_1>(95);
    using Window = CC121_5_4_1::Window;
    using Anim = CC121_5_4_1::Anim;
    Show(page);
    // The windows follow a fixed order: prize, earned stickers, medal, then the list. OK in one
    // leads to the next.
    EXPECT_EQ(page.window(), Window::Prize);
    EXPECT_EQ(Text("text_num_sticker00"), "STICKERS: 200");
    // The total stays at the old count of 198 until the medal has been shown; the list then shows
    // 201.
    EXPECT_EQ(Text("_sl_text_get_sticker_total00"), "TOTAL 198");

    Press(page, "C121_05_04_02_WINDOW00", 1);
    // Waits for the window and for its animation to finish, so the next press goes to a window
    // that stands still.
    ASSERT_TRUE(Run(page, [&] { return page.window() == Window::Earned && page.anim() == Anim::Idle; }));
    EXPECT_EQ(Text("text_win_team02"), "E2");
    EXPECT_EQ(Text("text_win_over02"), "x2");
    Press(page, "C121_05_04_04_WINDOW00", 1);
    EXPECT_EQ(page.marks().m_iMedalKeta, 5);
    // The countdown must not run while the player can do nothing but watch; it resumes by the time
    // the medal's OK is free.
    EXPECT_TRUE(page.getHeader()->isStopped()) << "while the plates turn into a medal";
    ASSERT_TRUE(Run(page, [&] { return page.window() == Window::Medal && page.anim() == Anim::Idle; }));
    CTLayoutSelectEventInOut& medal = Layout(page, "C121_05_04_05_WINDOW00");
    ASSERT_TRUE(Run(page, [&] { return std::string(medal.getVar("btn_states").as_text()) == "1:0"; }));
    EXPECT_FALSE(page.getHeader()->isStopped());
    Press(page, "C121_05_04_05_WINDOW00", 1);
    ASSERT_TRUE(Run(page, [&] { return page.window() == Window::List; }));
    EXPECT_EQ(Text("_sl_text_get_sticker_total00"), "TOTAL 201");
    EXPECT_EQ(Text("_sc_text_list_team05"), "E2") << "the one entry beyond the second hundred";
    CTLayoutSelectEventInOut& list = Layout(page, "C121_05_04_01_LIST00");
    // Compares the first five plates: two with state 5, then three with state 2.
    EXPECT_EQ(std::string(list.getVar("list_plate_states").as_text()).substr(0, 30), "1:5:0,2:5:0,3:2:0,4:2:0,5:2:0,");
    EXPECT_EQ(list.getBtnStatesText(), "1:0,2:0,3:0,4:0,");

    // Five on and five back, one on, and one back past the top to the last rows.
    struct Step {
        int button;
        int startRow;
    };
    // From row 0 the steps give 0 + 5 = 5, 5 - 5 = 0, 0 + 1 = 1 and 1 - 1 = 0. One more step back
    // wraps to 20, the start of the last rows.
    for (const Step step : {Step{2, 5}, Step{1, 0}, Step{4, 1}, Step{3, 0}, Step{3, 20}}) {
        // A press waits for the list's last event to be over, and so does the check after it,
        // since the start row belongs to a finished scroll.
        ASSERT_TRUE(Run(page, [&] { return list.getMCEvent() == 0; }));
        Press(page, "C121_05_04_01_LIST00", step.button);
        ASSERT_TRUE(Run(page, [&] { return list.getMCEvent() == 0; })) << step.button;
        EXPECT_EQ(page.stickers().m_iStartRow, step.startRow) << step.button;
        // The header counts rows from 1, the list from 0.
        EXPECT_EQ(page.getHeader()->getInt("set_header_num00"), step.startRow + 1);
    }
    // The value stored under kKeyStickerPrevEvent before the page was shown.
    EXPECT_EQ(Press(page, "C021_00_02_COMBUTTON00", 1), 35) << "back to the member's top";
    page.onTerm();
}

TEST_F(TeamPagesTest, TheMembersStatusMarksTheTeamsFontAndRecruitingAndSaysWhenItIsFull) {
    struct Case {
        int members;
        int applicants;
        bool closed;
        std::uint32_t font;
        int teamStates;
        const char* buttons;
    };
    // Fonts 0, 1 and 2 mark buttons 4, 5 and 6 with state 3; font 7 is out of range and falls back
    // to button 4. Button 9 is marked while recruiting and 10 when closed. Fifty members give team
    // state 1, and 48 members with 2 applicants, together 50, give 2; in both, neither recruiting
    // button is marked.
    const Case cases[] = {
        {4, 0, false, 2, 0, "1:2,2:0,4:1,5:1,6:3,7:1,8:1,9:3,10:1"},
        {4, 0, true, 0, 0, "1:2,2:0,4:3,5:1,6:1,7:1,8:1,9:1,10:3"},
        {48, 2, false, 1, 2, "1:2,2:0,4:1,5:3,6:1,7:1,8:1,9:1,10:1"},
        {50, 0, false, 1, 1, "1:2,2:0,4:1,5:3,6:1,7:1,8:1,9:1,10:1"},
        {4, 0, false, 7, 0, "1:2,2:0,4:3,5:1,6:1,7:1,8:1,9:3,10:1"},  // a font the server should not send
    };
    for (const Case& row : cases) {
        InTeam(900, [&](pb::LoadTeamInformationResponse& information) {
            information.mutable_team()->set_num_of_members(row.members);
            information.mutable_team()->set_closed(row.closed);
            information.mutable_team()->set_sticker_font(row.font);
            // Applicants are counted from the entries of this answer, not from the shared count
            // that the leader's top uses.
            for (int applicant = 0; applicant < row.applicants; ++applicant) {
                information.add_applicants()->set_user_id(800 + applicant);
            }
        });
        CPageBase& page = At(98);
        Show(page);
        CTLayoutSelectEventInOut& status = Layout(page, "C121_06_01_DATA00");
        EXPECT_EQ(status.getInt("team_states"), row.teamStates) << row.members;
        EXPECT_EQ(status.getBtnStatesText(), row.buttons) << row.members;
        EXPECT_EQ(Text("team_name00"), "T1");
        EXPECT_EQ(Press(page, "C121_06_01_DATA00", 8), EventIdxInit) << "the member changes nothing";
        EXPECT_EQ(Press(page, "C021_00_02_COMBUTTON00", 1), 34);
        page.onTerm();
    }
    // An answer without a team shows the empty one: the first font, recruiting.
    Answer(shared.m_rHolders.m_loadTeamInformation);
    CPageBase& page = At(98);
    Show(page);
    CTLayoutSelectEventInOut& status = Layout(page, "C121_06_01_DATA00");
    EXPECT_EQ(status.getInt("team_states"), 0);
    // The same states as for font 0 and a team that is not closed, which are the defaults of an
    // unset message.
    EXPECT_EQ(status.getBtnStatesText(), "1:2,2:0,4:3,5:1,6:1,7:1,8:1,9:3,10:1");
    EXPECT_EQ(Text("team_name00"), "");
    page.onTerm();
}

TEST_F(TeamPagesTest, TheApprovalResultShowsTheNewCountsAndItsOkEndsTheVisitOrClosesTheNotices) {
    // The team answered at login has 4 members and 9 cars. The approval below brings different
    // counts, so the text shows which answer was used.
    InTeam(kPlayer);
    pb::ApproveTeamApplicantsResponse& approval = Answer(shared.m_rHolders.m_approveTeamApplicants);
    approval.set_num_of_members(6);
    approval.set_num_of_member_cars(11);
    approval.set_num_of_applicants(5);
    // The same answers are shown twice, first from the team pages and then from the notices.
    for (const int inTeamPages : {1, 0}) {
        shared.m_valueStore.setInt(kKeyTeamManagement, inTeamPages);
        shared.m_bTeamNoticesConfirmed = 0;
        // Texts are shared between pages, so this page must blank the one it does not use.
        shared.m_pageTexts["text_mes00"] = "LEFT OVER";
        CPageBase& page = At(94);
        Show(page);
        EXPECT_EQ(Text("text_mes01"), "MEMBERS: 6  CARS: 11") << "not the login's 4 and 9";
        EXPECT_EQ(Text("text_mes02"), "APPLICANTS WAITING: 5");
        EXPECT_EQ(Text("text_mes00"), "");
        // The player leads the team here, and the window is told so.
        EXPECT_EQ(Layout(page, "C121_05_03_WINDOW00").getInt("flg_leader"), 1);
        EXPECT_EQ(Press(page, "C121_05_03_WINDOW00", 1), inTeamPages != 0 ? 27 : 12);
        // As with the other notices, the confirmation is recorded on the way after the login
        // alone.
        EXPECT_EQ(shared.m_bTeamNoticesConfirmed, inTeamPages != 0 ? 0 : 1);
        page.onTerm();
    }
}

}  // namespace
}  // namespace tlayout
