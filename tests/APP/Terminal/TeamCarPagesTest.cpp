// The choice of the player's team car: the tab placed on the team car, a touched car's detail, its OK, and what an
// empty slot or a second entry from the members' list does.
#include "APP/Terminal/Framework/Tab.h"
#include "APP/Terminal/Teams/TeamCarPages.h"
#include "tests/APP/Terminal/TeamPagesFixture.h"

namespace tlayout {
namespace {

using namespace test_teams;

constexpr const char* kCars = "C121_09_01_CARSELECT00";
constexpr const char* kPopup = "C121_09_02_POPUP00";

class TeamCarPagesTest : public TeamPagesTest {
protected:
    /// The player owns `count` cars, ids 501 on, listed in reverse order.
    void OwnCars(int count) {
        pb::LoadUserResponse& user = Answer(shared.m_rHolders.m_loadUser);
        user.set_user_id(kPlayer);
        shared.m_vecCarIndex.clear();
        for (int car = 0; car < count; ++car) {
            pb::Car& owned = *user.add_cars();
            owned.set_car_id(501 + car);
            owned.set_name("CAR" + std::to_string(car + 1));
            shared.m_vecCarIndex.insert(shared.m_vecCarIndex.begin(), static_cast<std::uint16_t>(car));
        }
    }

    /// The team information as the login loaded it, with or without a team car; the login's choice of it.
    void Login(std::optional<std::uint32_t> teamCar) {
        InTeam(900, [&](pb::LoadTeamInformationResponse& information) {
            if (teamCar) {
                information.set_team_car_id(*teamCar);
            }
        });
        const pb::LoadUserResponse& user = shared.m_rHolders.m_loadUser.response();
        shared.m_teamInfo.teamCarId = teamCar.value_or(user.cars_size() > 0 ? user.cars(0).car_id() : 0);
        shared.m_teamInfo.teamCarIndex = 0;
    }

    /// The list as entered from the members' list.
    CPageBase& Enter() {
        shared.m_teamInfo.teamCarSelectReady = 0;
        CPageBase& list = At(106);
        Show(list);
        return list;
    }

    int Marked(CPageBase& list, const char* name) { return Layout(list, kCars).getInt(name); }
};

TEST_F(TeamCarPagesTest, TheListOpensOnTheTeamCarsPageAndTab) {
    struct Case {
        std::uint32_t teamCar;
        int page;
        int tab;
        int button;
    };
    // In reverse order the last car stands first: car 501 at position 25 of 26.
    for (const Case& row :
         {Case{501, 2, 1, 1000}, Case{526, 1, 1, 1000}, Case{519, 1, 2, 1002}, Case{999, 1, 1, 1000}}) {
        OwnCars(26);
        Login(row.teamCar);
        CPageBase& list = Enter();
        EXPECT_EQ(Marked(list, "init_team_top_page00"), row.page) << row.teamCar;
        EXPECT_EQ(Marked(list, "init_team_top_tab00"), 99 + row.tab) << row.teamCar;
        EXPECT_EQ(Marked(list, "init_team_top_btn00"), row.button) << row.teamCar;
        EXPECT_EQ(static_cast<CTab&>(Layout(list, kCars)).getCurPageNum(), row.page);
        EXPECT_EQ(shared.m_teamInfo.teamCarId, row.teamCar) << "a car not his is kept as it came";
        list.onTerm();
    }
}

TEST_F(TeamCarPagesTest, AChosenCarBecomesTheTeamCarAndSurvivesTheNextEntry) {
    OwnCars(3);
    Login(std::nullopt);
    CPageBase& list = Enter();
    EXPECT_EQ(shared.m_teamInfo.teamCarId, 503u) << "without a team car the first of the order stands for him";
    EXPECT_EQ(Press(list, kCars, 1003), EventIdxInit) << "an empty slot";
    // The car that the login took for the team car, though it stands last in his order.
    EXPECT_EQ(Press(list, kCars, 1002), 3);
    EXPECT_EQ(Mode::GameInfo::GetInstance().GetTeamIDs().representativeCar, 501u);
    list.onTerm();

    CC121_9_2& popup = At<CC121_9_2>(107);
    Show(popup);
    EXPECT_EQ(Text("text_name_pop00"), "CAR1");
    EXPECT_EQ(std::string(Layout(popup, kPopup).getVar("btn_states").as_text()).substr(0, 12), "1:0,2:0,4:7:")
        << "no picture yet";
    EXPECT_EQ(Press(popup, kPopup, 2), 22) << "close";
    EXPECT_EQ(shared.m_teamInfo.teamCarId, 503u);
    popup.onTerm();
    Show(popup);
    EXPECT_EQ(Press(popup, kPopup, 1), 12);
    EXPECT_EQ(shared.m_teamInfo.teamCarId, 501u);
    popup.onTerm();

    CPageBase& done = At(108);
    Show(done);
    EXPECT_EQ(Press(done, "C121_09_03_WINDOW00", 1), 29);
    done.onTerm();

    // Back through the members' list: the choice of this visit stays.
    CPageBase& again = Enter();
    EXPECT_EQ(shared.m_teamInfo.teamCarId, 501u);
    EXPECT_EQ(Marked(again, "init_team_top_btn00"), 1002);
    EXPECT_EQ(Press(again, "C021_00_02_COMBUTTON00", 1), 34);
    again.onTerm();
}

}  // namespace
}  // namespace tlayout
