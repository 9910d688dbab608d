#include "APP/Mode/Versus/MenuVS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "APP/Game/Link/VSNetCommon.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/Script/LayoutScript.h"
#include "APP/System/Protobuf/message.pb.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace test {
namespace {

namespace pb = k529::protobuf;

/// The other cabinets, as the test makes them up.
struct FakeLink final : Mode::VersusLink {
    int GetOwnPcbId() const override { return own; }
    int GetModeState() const override { return modeState; }
    void SetInnerMode(int mode) override { innerMode = mode; }
    int GetInnerMode() const override { return innerMode; }
    bool IsSyncInnerMode() override { return inSync; }
    std::vector<int> GetJoinList() const override { return joined; }
    std::vector<int> GetEntryList() const override { return entries; }
    int CountVersusCabinets() const override { return versusCount; }
    int GetOpponentPcbId(int p) const override {
        std::vector<int> others;
        std::ranges::copy_if(joined, std::back_inserter(others), [this](int id) { return id != own; });
        return p >= 0 && p < std::ssize(others) ? others[p] : -1;
    }
    const pb::Message* GetMessage(int pcbId) const override {
        const auto found = messages.find(pcbId);
        return found != messages.end() ? &found->second : nullptr;
    }
    const pb::Message& GetOwnMessage() const override { return ownMessage; }
    void SelectRunAreaByPosition(int position) override { areaPosition = position; }
    void SetAutoSelect(bool automatic) override { autoSelect = automatic; }
    void SetTimezone(int value) override { timezone = value; }
    void SetAssist(bool value) override { assist = value; }
    void SetBgm(int value) override { bgm = value; }
    void ClearReceived() override { ++clears; }

    int own = 1;
    int modeState = pb::ModeState_Vs_SelectRunArea;
    int innerMode = Mode::kVSInnerNone;
    bool inSync = true;
    std::vector<int> joined;
    std::vector<int> entries;
    int versusCount = 0;
    std::map<int, pb::Message> messages;
    pb::Message ownMessage;
    int areaPosition = -1;
    bool autoSelect = false;
    int timezone = -1;
    bool assist = false;
    int bgm = -1;
    int clears = 0;
};

class MenuVSTest : public LayoutFixture {
protected:
    MenuVSTest() {
        auto owned = std::make_unique<FakeLink>();
        link = owned.get();
        menu.emplace(std::move(owned));
        menu->SetScript(&script);
        menu->Regist(script);
        script.addCammand("log", [this](LAYOUTSCRIPT_CommandArg* line) {
            trace += line->args[0];
            trace += ';';
            return true;
        });
        menu->Start(1);
    }
    ~MenuVSTest() override { Mode::GameInfo::Finalize(); }

    /// Lines are separated by blanks here.
    void Run(std::string text, int frames = 4) {
        std::ranges::replace(text, ' ', '\n');
        WriteFile("data/MENU/Script/vs_test.txt", text);
        script.LoadScript("vs_test");
        for (int i = 0; i < frames; ++i) {
            Sys::Utility::UpdateManager::Update();
            script.ExecFrame();
            menu->Update();
        }
    }

    static pb::Message Rival(int model, int carId, int playerNo) {
        pb::Message message;
        pb::Car& car = *message.mutable_car();
        Mode::ResetCar(car);
        car.set_visual_model(model);
        car.set_car_id(carId);
        car.set_tune_power(5);
        message.mutable_course()->set_player_no(playerNo);
        message.mutable_information()->set_vs_star_count(7);
        return message;
    }

    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    LayoutScript script;
    FakeLink* link = nullptr;
    std::optional<Mode::MenuVS> menu;
    std::string trace;
};

TEST_F(MenuVSTest, TheBattleTakesAtMostThreeRivalsAndFillsTheRestWithThisCabinet) {
    link->own = 1;
    link->joined = {0, 1, 2, 3, 4};
    link->messages[0] = Rival(20, 100, 0);
    link->messages[2] = Rival(21, 102, 2);
    link->messages[3] = Rival(22, 103, 9);  // A player number from nowhere.
    link->messages[4] = Rival(23, 104, 3);
    pb::Course& course = *link->ownMessage.mutable_course();
    course.set_dist_base(4.0f);
    course.set_dist_num(2.0f);
    course.set_dist_rnd(1.0f);
    course.set_random_seed(77);
    menu->SetBattleConfig();
    game.SetModeIds({.current = Mode::kModeVersusRace});
    const rk::SConfigBattle battle = game.GetRaceSetting().battle;
    EXPECT_EQ(battle.nRivalNum, 3);
    EXPECT_EQ(battle.nRivalPcbId, (std::array<int, 3>{0, 2, 3}));
    EXPECT_EQ(battle.nRivalPlayerNo, (std::array<int, 3>{0, 2, 3}));
    EXPECT_EQ(battle.nSelfPlayerNo, 1);
    EXPECT_FLOAT_EQ(battle.fDistance, 7000000.0f);
    EXPECT_EQ(game.GetCarID(3), 22);
    EXPECT_EQ(game.GetUserData().battle.mOpponent_car_id, (std::array<uint32_t, 3>{100, 102, 103}));
    EXPECT_EQ(game.GetRaceCarInfo(1).starCount, 7u);

    link->own = 0;
    link->joined = {0, 2};
    menu->SetBattleConfig();
    const rk::SConfigBattle few = game.GetRaceSetting().battle;
    EXPECT_EQ(few.nRivalNum, 1);
    EXPECT_EQ(few.nRivalPcbId[1], few.nSelfPcbId) << "a free slot carries this cabinet's id";
    EXPECT_EQ(few.nRivalPcbId[2], few.nSelfPcbId);
    EXPECT_EQ(game.GetUserData().battle.mOpponent_car_id[1], 0u);
}

TEST_F(MenuVSTest, ARivalWithoutACarRacesTheStandardCar) {
    link->own = 0;
    link->joined = {0, 3};
    pb::Message message = Rival(20, 5, 1);
    message.clear_car();
    link->messages[3] = message;
    menu->SetBattleConfig();
    pb::Car standard;
    Mode::ResetCar(standard);
    EXPECT_EQ(game.GetCarID(1), static_cast<int>(standard.visual_model()));
    EXPECT_EQ(game.GetUserData().battle.mOpponent_car_id[0], 0u);
}

TEST_F(MenuVSTest, TheBattleSelectNamesAtMostThreeRivalsAndSendsALaterSeatToWait) {
    link->innerMode = Mode::kVSInnerSelectBattle;
    link->modeState = pb::ModeState_Vs_SelectBattle;
    link->own = 0;
    link->joined = {0, 1, 2, 3, 4};
    link->versusCount = 5;  // More than the screen has places for.
    for (const int seat : {1, 2, 3, 4}) {
        link->messages[seat] = Rival(20, seat, seat);
        link->messages[seat].mutable_car()->set_name("DRIVER " + std::to_string(seat));
    }
    link->entries = {0, 2};
    ResetMenuLayoutText();
    const std::string waits = "log,stay fwait,5 label,lbl_chk_other_player log,wait fwait,5";
    Run(waits, 2);
    EXPECT_STREQ(GetMenuLayoutText("user_name00"), "DRIVER 1");
    EXPECT_STREQ(GetMenuLayoutText("user_name02"), "DRIVER 3");
    EXPECT_STREQ(GetMenuLayoutText("user_name03"), "user_name03") << "a fourth rival has no place";
    EXPECT_EQ(trace, "stay;") << "the first seat of the entries challenges";

    link->own = 2;
    trace.clear();
    Run(waits, 2);
    EXPECT_NE(trace.find("wait;"), std::string::npos) << "a later seat waits to be challenged";
}

TEST_F(MenuVSTest, TheAreaPicksItsLabelAndNoneBeyondTheTen) {
    const std::string labels =
        "swArea,l0,l1,l2,l3,l4,l5,l6,l7,l8,l9 log,none goto,done "
        "label,l0 log,a0 goto,done label,l3 log,a3 goto,done label,l9 log,a9 label,done";
    for (const auto& [area, expected] : std::vector<std::pair<int, std::string>>{
             {3, "a3;"}, {9, "a9;"}, {-1, "none;"}, {12, "none;"}, {16, "none;"}}) {
        link->ownMessage.mutable_course()->set_run_area_id(area);
        trace.clear();
        Run(labels);
        EXPECT_EQ(trace, expected) << area;
    }
}

TEST_F(MenuVSTest, TheLinkHearsTheCursorsOfItsScreens) {
    link->innerMode = Mode::kVSInnerSelectRunArea;
    menu->Update();
    EXPECT_EQ(link->areaPosition, 0) << "no area chosen yet";
    link->innerMode = Mode::kVSInnerSelectTimezone;
    link->joined = {1, 2};
    ASSERT_TRUE(game.SetBgmID(5));
    menu->Update();
    EXPECT_EQ(link->timezone, -1);
    EXPECT_EQ(link->bgm, 5) << "the first of the group chooses the music";

    link->innerMode = Mode::kVSInnerSetting;
    link->joined = {0, 1};
    link->ownMessage.mutable_information()->set_bgm(9);
    menu->Update();
    EXPECT_EQ(game.GetBgmID(), 9) << "the others take the leader's";
}

TEST_F(MenuVSTest, TheValuesReadTheAgreedCourse) {
    pb::Course& course = *link->ownMessage.mutable_course();
    course.set_run_area_id(2);  // Ramps 6 to 9.
    course.set_start_ramp_id(8);
    course.set_timezone(1);
    EXPECT_EQ(menu->GetDeciLamp(), 3);
    EXPECT_EQ(menu->GetDeciArea(), 3);
    EXPECT_EQ(menu->GetDeciTimeZone(), 1);
    course.set_start_ramp_id(20);  // Not in the area: the lamp stays.
    EXPECT_EQ(menu->GetDeciLamp(), 3);
    course.set_run_area_id(40);
    EXPECT_EQ(menu->GetDeciArea(), 0);
    link->joined = {1, 3};
    EXPECT_EQ(menu->IsFirstPlayer(), 1);
    link->joined = {0, 1};
    EXPECT_EQ(menu->IsFirstPlayer(), 0);
}

TEST_F(MenuVSTest, ACourseStepStaysAmongTheItems) {
    SaveInOutMovie("TEST/VS_LAMPS");
    Run("stPreLoad,TEST/VS_LAMPS,User2 SyncPreLoad log,set hold", 1);
    ASSERT_TRUE(RunFramesUntil([&] {
        script.ExecFrame();
        return trace == "set;";
    }));
    FlashCommonInOut* layout = script.GetLayout("TEST/VS_LAMPS");
    ASSERT_NE(layout, nullptr);
    layout->SetVariable("items_max", ostrel::Value(3));
    struct Case {
        int lamp;
        int step;
        int given;  ///< What the movie is told to add.
    };
    for (const Case& row :
         {Case{1, 1, 1}, Case{2, 1, 1}, Case{3, 1, 0}, Case{1, -1, 0}, Case{3, -2, -2}, Case{2, 2, 0}}) {
        layout->SetVariable("lamp", ostrel::Value(row.lamp));
        layout->SetVariable("add", ostrel::Value(0));
        trace.clear();
        Run("CorseAdd,TEST/VS_LAMPS,add," + std::to_string(row.step) + ",lamp,8 log,stepped hold", 1);
        EXPECT_EQ(trace, "stepped;") << "done at once";
        EXPECT_EQ(layout->GetInt("add"), row.given) << "lamp " << row.lamp << ", step " << row.step;
    }
    trace.clear();
    Run("CorseAdd,TEST/NO_SUCH,add,1,lamp,8 log,passed hold", 1);
    EXPECT_EQ(trace, "passed;") << "a missing layout ends the command";
}

TEST_F(MenuVSTest, SeventeenLayoutValuesKeepSixteen) {
    std::string text;
    for (int i = 0; i < 17; ++i) {
        text += "SetNetParamLAYVal,MENU_D/B091/X,value" + std::to_string(i) + ",9, ";
    }
    Run(text + "end", 1);
    EXPECT_EQ(menu->GetLayoutValueCount(), 16);
    Run("ResetLAYVal end", 1);
    EXPECT_EQ(menu->GetLayoutValueCount(), 0);
}

TEST_F(MenuVSTest, LayoutValuesFollowTheRivalsAndRefuseUnknownKinds) {
    SaveInOutMovie("TEST/VS_VALUES");
    link->own = 1;
    link->joined = {0, 1, 2};
    link->messages[0] = Rival(20, 1, 0);
    link->messages[2] = Rival(21, 2, 2);
    link->messages[2].mutable_course()->set_timezone(1);
    Run("stPreLoad,TEST/VS_VALUES,User2 SyncPreLoad SetNetParamLAYVal,TEST/VS_VALUES,n0,9, "
        "SetNetParamLAYVal,TEST/VS_VALUES,n2,11, SetNetParamLAYVal,TEST/VS_VALUES,tz1,7, "
        "SetNetParamLAYVal,TEST/VS_VALUES,odd,17, SetNetParamLAYVal,TEST/VS_VALUES,below,-4, "
        "SetNetParamLAYVal,TEST/VS_VALUES,pcb1,31, log,set hold",
        1);
    ASSERT_TRUE(RunFramesUntil([&] {
        script.ExecFrame();
        menu->Update();
        return trace == "set;";
    }));
    FlashCommonInOut* layout = script.GetLayout("TEST/VS_VALUES");
    ASSERT_NE(layout, nullptr);
    menu->Update();
    EXPECT_EQ(layout->GetInt("n0"), 1);
    EXPECT_EQ(layout->GetInt("n2"), 0) << "no third rival";
    EXPECT_EQ(layout->GetInt("tz1"), 1);
    EXPECT_EQ(layout->GetInt("odd"), -1);
    EXPECT_EQ(layout->GetInt("below"), -1);
    EXPECT_EQ(layout->GetInt("pcb1"), 2);

    // The frame of the command writes; the next two do not, and the third does again.
    Run("SetDelayModeNPLA,1 hold", 1);
    layout->SetVariable("n0", ostrel::Value(50));
    menu->Update();
    menu->Update();
    EXPECT_EQ(layout->GetInt("n0"), 50);
    menu->Update();
    EXPECT_EQ(layout->GetInt("n0"), 1);
}

}  // namespace
}  // namespace test
