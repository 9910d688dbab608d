// The team pages over their drawn movies: the tops by standing, the founding with its name entry, the search, the team
// list and the member cars, the application, and the notices, each in the module that shows it.
#include <gtest/gtest.h>

#include <functional>

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"
#include "APP/Terminal/Teams/TeamPages.h"
#include "common/Clock.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Terminal/HostModules.h"

namespace tlayout {
namespace {

constexpr std::int64_t kDay = 86400;
/// 2031-03-05 12:00 UTC.
constexpr std::int64_t kNow = 1930478400;
constexpr std::uint32_t kPlayer = 7;

template <class Response>
Response& Answer(RPCCtrlRes<Response>& holder) {
    Sys::Net::PendingCall<Response>& call = holder.begin();
    call.GetResponse().set_error(pb::ERR_SUCCESS);
    return call.GetResponse();
}

pb::Team MakeTeam(int number) {
    pb::Team team;
    team.set_team_id(300 + number);
    team.set_name("T" + std::to_string(number));
    team.set_leader_car_name("L" + std::to_string(number));
    team.set_num_of_members(4);
    team.set_num_of_member_cars(9);
    team.set_leader_user_id(900);
    team.set_created_at(kNow - 40 * kDay);
    return team;
}

class TeamPagesTest : public test::LayoutFixture {
protected:
    TeamPagesTest() : clock(std::chrono::system_clock::from_time_t(kNow)) {
        std::filesystem::copy(test::BuildPath("tree/data/Filter"), "data/Filter");
        Mode::GameInfo::Initialize(clock);
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
        for (const std::unique_ptr<IModule>& module : modules) {
            if (module->getRow().state == kStateC121) {
                team = module.get();
            }
        }
        pb::LoadUserResponse& user = Answer(shared.m_rHolders.m_loadUser);
        user.set_user_id(kPlayer);
        for (int car = 0; car < 3; ++car) {
            pb::Car& owned = *user.add_cars();
            owned.set_car_id(61 + car);
            owned.set_name("MINE" + std::to_string(car));
        }
        Answer(shared.m_rHolders.m_loadTeamInformation);
        shared.m_valueStore.setInt("is_C121", 1);
    }
    ~TeamPagesTest() override {
        main.onTerm();
        shared.reset();
        shared.clearTeamNoticeFlags();
        Sys::VersionInfo::GetInstance().SetContentLevel(kLevelBefore);
        Sys::VersionInfo::GetInstance().SetLocaleKind(kLocaleBefore);
        Mode::GameInfo::Finalize();
    }

    template <class Page = CPageBase>
    Page& At(int id) {
        Page* page = dynamic_cast<Page*>(team->findPage(id));
        EXPECT_NE(page, nullptr) << id;
        page->setBoost(false);
        return *page;
    }

    /// Until the page takes touches.
    void Show(CPageBase& page) {
        page.onInit();
        ASSERT_TRUE(RunFramesUntil([&] {
            main.ctrl();
            page.update();
            return page.onWait();
        }));
        ASSERT_TRUE(RunFramesUntil([&] {
            main.ctrl();
            page.update();
            return page.onCtrl() != kCtrlAnimating && page.isMCEventEnable();
        }));
    }

    /// Frames of the page until `done`.
    bool Run(CPageBase& page, const std::function<bool()>& done) {
        return RunFramesUntil([&] {
            main.ctrl();
            page.update();
            page.onCtrl();
            return done();
        });
    }

    static CTLayoutSelectEventInOut& Layout(CPageBase& page, std::string_view name) {
        for (CTLayoutSelectEventInOut* layout : page.getEventLayouts()) {
            if (layout->getMovie().GetMovieName() == "TERMINAL/" + std::string(name)) {
                return *layout;
            }
        }
        ADD_FAILURE() << name;
        return *page.getEventLayouts().front();
    }

    /// Presses a button of the layout; answers the page's event.
    static int Press(CPageBase& page, std::string_view layout, int button) {
        Layout(page, layout).callFunc("selectBtn", ostrel::Value(static_cast<ostrel::si32>(button)));
        page.onPress();
        return page.getTransEventIdx();
    }

    std::string Text(const std::string& key) { return shared.m_pageTexts[key]; }

    void InTeam(std::uint32_t leader, const std::function<void(pb::LoadTeamInformationResponse&)>& more = {}) {
        pb::LoadTeamInformationResponse& information = Answer(shared.m_rHolders.m_loadTeamInformation);
        *information.mutable_team() = MakeTeam(1);
        information.mutable_team()->set_leader_user_id(leader);
        information.mutable_team()->set_created_at(kNow - kDay);
        if (more) {
            more(information);
        }
    }

    static const int kLevelBefore;
    static const int kLocaleBefore;

    common::ManualClock clock;
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
    IModule* team = nullptr;
};

const int TeamPagesTest::kLevelBefore = Sys::VersionInfo::GetInstance().GetStoredContentLevel();
const int TeamPagesTest::kLocaleBefore = Sys::VersionInfo::GetInstance().GetLocale();

TEST_F(TeamPagesTest, ThePlayerInNoTeamMayFoundAgainThirtyDaysAfterHisLastFounding) {
    struct Case {
        std::int64_t foundedAgo;
        const char* states;
        const char* days;
    };
    for (const Case& row :
         {Case{-1, "1:0,2:0", "0"}, Case{29 * kDay, "1:1,2:0", "1"}, Case{30 * kDay, "1:0,2:0", "0"}}) {
        Answer(shared.m_rHolders.m_loadTeamInformation)
            .set_team_created_at(row.foundedAgo < 0 ? 0 : static_cast<std::uint32_t>(kNow - row.foundedAgo));
        shared.m_valueStore.setStr("t_teamname", "OLD");
        CPageBase& top = At(69);
        Show(top);
        EXPECT_EQ(Layout(top, "C121_02_01_SELECTOR00").getBtnStatesText(), row.states) << row.foundedAgo;
        EXPECT_NE(Text("text_btn_info03").find(row.days), std::string::npos) << Text("text_btn_info03");
        EXPECT_FALSE(shared.m_valueStore.exists("t_teamname"));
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
    const Case cases[] = {
        {0, false, kDay, 2, "1:0,2:1:0,3:0,4:0:0", 0},
        {2, true, kDay, 2, "1:0,2:0:1,3:0,4:0:0", 0},
        {2, false, 3600, 3, "1:0,2:0:0,3:0,4:0:1,5:0", 1},
        {0, false, 3600, 5, "1:0,2:1:0,3:0,4:0:1,5:0", 0},
    };
    for (const Case& row : cases) {
        Sys::VersionInfo::GetInstance().SetContentLevel(row.level);
        InTeam(kPlayer, [&](pb::LoadTeamInformationResponse& information) {
            information.mutable_team()->set_recruitment_suspended(row.suspended);
            information.mutable_team()->set_created_at(static_cast<std::uint32_t>(kNow - row.foundedAgo));
            for (int entry = 0; entry < 7; ++entry) {
                pb::LoadTeamInformationResponse::NewsEntry& news = *information.add_news_entries();
                news.set_news_type(pb::NEWS_JOINED);
                news.set_datetime(static_cast<std::uint32_t>(kNow));
                news.set_field_1("%s%d" + std::to_string(entry));
            }
        });
        shared.m_teamInfo.applicantCount = row.applicants;
        CTeamTop& top = At<CTeamTop>(71);
        Show(top);
        CTLayoutSelectEventInOut& menu = *top.getEventLayouts().front();
        EXPECT_EQ(menu.getBtnStatesText(), row.states) << row.level;
        EXPECT_EQ(menu.getInt("member_eff_alert00"), row.alert);
        EXPECT_EQ(menu.getInt("new_states"), row.level == 3 ? 1 : 0);
        EXPECT_EQ(menu.getMovie().GetMovieName(),
                  row.level > 2 ? "TERMINAL/C121_02_03_SELECTOR01" : "TERMINAL/C121_02_03_SELECTOR00");
        EXPECT_EQ(menu.getInt("news_win_visible"), 1);
        EXPECT_NE(Text("text_news04").find("%s%d4 JOINED"), std::string::npos) << Text("text_news04");
        EXPECT_FALSE(shared.m_pageTexts.contains("text_news05")) << "five lines";
        top.onTerm();
    }

    // The member list: its team, and the way back to this top.
    CTeamTop& top = At<CTeamTop>(71);
    Show(top);
    EXPECT_EQ(Press(top, top.getEventLayouts().front()->getMovie().GetMovieName().substr(9), 1), 46);
    EXPECT_NE(shared.m_rHolders.m_loadTeamMembers.call(), nullptr);
    EXPECT_EQ(shared.m_valueStore.getInt("prev_idx2"), 34);
    top.onTerm();
}

TEST_F(TeamPagesTest, AMembersTopIgnoresItsFourthButtonAndShowsNoNewsWithoutEntries) {
    Sys::VersionInfo::GetInstance().SetContentLevel(2);
    InTeam(900);
    CTeamTop& top = At<CTeamTop>(72);
    Show(top);
    CTLayoutSelectEventInOut& menu = *top.getEventLayouts().front();
    EXPECT_EQ(menu.getBtnStatesText(), "1:0,2:0,3:0:0,4:0");
    EXPECT_EQ(menu.getInt("news_win_visible"), 0);
    EXPECT_EQ(Press(top, "C121_02_04_SELECTOR00", 4), EventIdxInit);
    EXPECT_EQ(Press(top, "C121_02_04_SELECTOR00", 3), 13) << "leave the team";
    top.onTerm();
}

TEST_F(TeamPagesTest, TheNameEntryRefusesADictionaryWordChecksAFreeNameAndOffersItAgainOnTheWayBack) {
    shared.m_valueStore.setInt("prev_idx1", 34);
    CC121_3_3& entry = At<CC121_3_3>(74);
    Show(entry);
    CTLayoutSelectEventInOut& keyboard = Layout(entry, "C121_03_03_NAME_INPUT00");
    EXPECT_EQ(keyboard.getInt("use_serch_change"), 0);
    EXPECT_NE(entry.getButtonStates().find(",100:1"), std::string::npos) << "OK withdrawn while empty";

    const auto type = [&](const std::string& name) {
        for (std::size_t slot = 0; slot < 8; ++slot) {
            const std::string value = slot < name.size() ? name.substr(slot, 1) : "";
            keyboard.setText(("input_mozi_str" + std::to_string(slot)).c_str(), value);
        }
        entry.onCtrl();
    };
    type("IDIOT");
    EXPECT_NE(entry.getButtonStates().find(",100:0"), std::string::npos);
    EXPECT_EQ(Press(entry, "C121_03_03_NAME_INPUT00", 100), EventIdxInit);
    EXPECT_EQ(entry.getPhase(), CC121_3_3::kChecking);
    ASSERT_TRUE(Run(entry, [&] { return entry.getPhase() == CC121_3_3::kIdle; }));
    EXPECT_EQ(keyboard.getInt("get_ng_word"), 1);
    EXPECT_FALSE(shared.m_valueStore.exists("t_teamname"));

    type("NIGHT");
    Press(entry, "C121_03_03_NAME_INPUT00", 100);
    ASSERT_TRUE(Run(entry, [&] { return entry.isSetItTransEventIdx(); }));
    EXPECT_EQ(entry.getTransEventIdx(), 39);
    EXPECT_EQ(shared.m_valueStore.getStr("t_teamname"), "NIGHT");
    EXPECT_NE(shared.m_rHolders.m_checkTeamName.call(), nullptr);
    entry.onTerm();

    // Back on the entry the name is offered again; the confirmation founds the team.
    Show(entry);
    EXPECT_STREQ(keyboard.getVar("auto_input_str4").as_text(), "T");
    EXPECT_STREQ(keyboard.getVar("input_mozi_str4").as_text(), "T") << "the keyboard took the name";
    EXPECT_STREQ(keyboard.getVar("input_mozi_str5").as_text(), "");
    entry.onTerm();
    CPageBase& confirmation = At(76);
    Show(confirmation);
    EXPECT_EQ(Press(confirmation, "C121_03_05_SELECTOR00", 1), 40);
    ASSERT_NE(shared.m_rHolders.m_createTeam.call(), nullptr);
    confirmation.onTerm();
}
}  // namespace
}  // namespace tlayout
