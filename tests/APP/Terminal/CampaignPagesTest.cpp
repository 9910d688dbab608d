// The car campaign's pages over their drawn movies: whom the requests name, the campaign car of each stage, the
// lottery's final piece and its miss, the campaign top's way back, the made car's papers, the colour page's touches,
// and the name keyboard's check.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "APP/Game/Car/Color/CarColorManager.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/CarCampaign/CampaignPages.h"
#include "APP/Terminal/Framework/Car2D.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestBuilders.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TranMain.h"
#include "APP/Terminal/Modules/Modules.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Layout/Voices.h"
#include "tests/APP/Sound/Manager/RunningSound.h"
#include "tests/APP/Terminal/HostModules.h"
#include "tests/APP/Terminal/RequestLog.h"

namespace tlayout {
namespace {

// Wraps an int as the 32-bit integer value that `callFunc` takes as its argument.
ostrel::Value Int(int value) {
    return ostrel::Value(static_cast<ostrel::si32>(value));
}

// An untouched login message reads as user id 0, so all three fields are expected from the
// registration. Once the login has a user, all three come from it, although the registration still
// holds 77, 9 and REG: the two answers are not mixed.
TEST(CampaignPlayerTest, ThePlayerIsTheLoginsOrElseTheRegistrations) {
    pb::LoadUserResponse login;
    pb::CreateUserResponse registration;
    registration.set_user_id(77);
    registration.set_quilcard_am_id(9);
    registration.set_access_code("REG");
    const CampaignPlayer registered = campaignPlayer(login, registration);
    EXPECT_EQ(registered.userId, 77u) << "a card registered in this visit has no user in its login answer";
    EXPECT_EQ(registered.quilcardAmId, 9u);
    EXPECT_EQ(registered.accessCode, "REG");

    login.set_user_id(5);
    login.set_quilcard_am_id(6);
    login.set_access_code("LOGIN");
    const CampaignPlayer known = campaignPlayer(login, registration);
    EXPECT_EQ(known.userId, 5u);
    EXPECT_EQ(known.quilcardAmId, 6u);
    EXPECT_EQ(known.accessCode, "LOGIN");
}

// The stage picks the maker and both model numbers, while the name, the level and the zeroed wheel
// are the same for both stages. The last argument is the colour number, which ends up as the
// default colour.
TEST(CampaignPlayerTest, EachStageHasItsCampaignCarAndStageZeroNone) {
    struct Case {
        int stage;
        std::uint32_t maker;
        std::uint32_t visualModel;
        std::uint32_t model;
    };
    const Case kCases[] = {{1, 7, 75, 54}, {2, 4, 64, 53}};
    for (const Case& c : kCases) {
        pb::Car car;
        // A wheel left over from before must not survive: the 3 set here has to read 0 after the
        // fill.
        car.set_wheel(3);
        fillCampaignCar(car, c.stage, 2);
        EXPECT_EQ(car.name(), "ＧＵＥＳＴ");
        EXPECT_EQ(car.manufacturer(), c.maker) << c.stage;
        EXPECT_EQ(car.visual_model(), c.visualModel) << c.stage;
        EXPECT_EQ(car.model(), c.model) << c.stage;
        EXPECT_EQ(car.default_color(), 2u);
        EXPECT_EQ(car.wheel(), 0u);
        EXPECT_EQ(car.level(), 47u);
        EXPECT_TRUE(car.IsInitialized()) << "every required field is there";
    }
    // Stage 0 has to leave the message exactly as it was, so the old name stays and the visual
    // model is not even set.
    pb::Car untouched;
    untouched.set_name("MINE");
    fillCampaignCar(untouched, 0, 2);
    EXPECT_EQ(untouched.name(), "MINE");
    EXPECT_FALSE(untouched.has_visual_model());
}

// Drives single campaign pages by hand instead of through the module's rows: `onInit`, `onWait`
// until ready, then `onCtrl` and `onPress`, and `onTerm` at the end. The pages read and write the
// one `CLocalShared`, so a test prepares the answers and stored values there before it shows a
// page, and checks the same object afterwards.
class CampaignPagesTest : public test::LayoutFixture {
protected:
    CampaignPagesTest() {
        // The name page's word filter reads the starter dictionaries.
        std::filesystem::create_directories("data");
        // Without copy options only the files directly in the folder are copied, and a file that
        // already exists makes the call throw, so each test needs a working directory that does
        // not hold them yet.
        std::filesystem::copy(test::BuildPath("tree/data/Filter"), "data/Filter");
        Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
        Mode::GameInfo::Initialize();
        Sys::Flash::SetTextResolver(isPageTextKey, resolvePageText);
        main.init();
        // `EXPECT` and not `ASSERT`, because the fatal form returns from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(RunFramesUntil([&] { return main.wait(); }));
        for (const auto& module : modules) {
            if (module->getRow().state == kStateC181) {
                campaign = module.get();
            }
        }
        // A player registered in this visit: his login found no user.
        pb::CreateUserResponse& registration = shared.m_rHolders.m_createUser.begin().GetResponse();
        // The login answer stays empty, so the pages fall back to this registration. Later tests
        // rest on these numbers: card id 6 decides the field of the final piece, and user 4321
        // must turn up in the created car's record.
        registration.set_user_id(4321);
        registration.set_quilcard_am_id(6);
        registration.set_access_code("12345678901234567890");
    }
    // The shared object, the version info and the game info are reached through global accessors
    // and outlive the fixture, so whatever a test changed in them is put back here for the next
    // one.
    ~CampaignPagesTest() override {
        shared.reset();
        Sys::VersionInfo::GetInstance().SetContentLevel(kLevel);
        Sys::VersionInfo::GetInstance().SetLocaleKind(kLocale);
        Mode::GameInfo::Finalize();
    }

    // The id must belong to a page of the asked type; otherwise the cast gives null and the
    // expectation reports the id. The module keeps the page, so a test can run the same object
    // through `onInit` and `onTerm` several times.
    template <class Page>
    Page& PageOf(int id) {
        auto* page = dynamic_cast<Page*>(campaign->findPage(id));
        EXPECT_NE(page, nullptr) << id;
        page->setBoost(true);
        return *page;
    }

    // Runs the terminal's own control first, then the page's update, then asks `done`. Since
    // `done` comes last on each pass, callers put the page's `onCtrl` into it and so get the full
    // order of a frame.
    bool Step(CPageBase& page, const std::function<bool()>& done) {
        return RunFramesUntil([&] {
            main.ctrl();
            page.update();
            return done();
        });
    }

    /// Until the page takes touches, or has ended by itself.
    void Show(CPageBase& page) {
        page.onInit();
        ASSERT_TRUE(Step(page, [&] { return page.onWait(); }));
        // `onCtrl` stands first in the condition so that it runs on each pass. The transition
        // check is needed for pages that leave without a touch, such as the top at a level without
        // a campaign car; waiting for touches alone would never finish there.
        ASSERT_TRUE(Step(page, [&] {
            return page.onCtrl() != kCtrlAnimating && (page.isMCEventEnable() || page.isSetItTransEventIdx());
        }));
    }

    /// Frames of the page's control until it has ended.
    int RunUntilEnd(CPageBase& page) {
        // Returns the number of the event that the page ends with, the same numbers that the
        // module's rows are walked with: 52 from the lottery leads to the won piece, 18 to the
        // save. At least one `onCtrl` runs, even when the page has already ended.
        EXPECT_TRUE(Step(page, [&] {
            page.onCtrl();
            return page.isSetItTransEventIdx();
        }));
        return page.getTransEventIdx();
    }

    // Writes the button through the layout's own `selectBtn`, as a touch would, and runs the press
    // step at once, with no `onCtrl` between. A test that cares about that step in between, like
    // the colour page's, makes the two calls itself.
    int Press(CPageBase& page, CTLayoutSelectEventInOut& layout, int button) {
        layout.callFunc("selectBtn", Int(button));
        return page.onPress();
    }

    // Sets the campaign's loaded answer, and is called before `Show`. A page that asks for the
    // campaign again clears this answer, so it has to be filled anew before the next page that
    // depends on it.
    pb::LoadCarCampaignInfoResponse& Progress(std::uint32_t pieces, std::uint32_t lotteries, std::uint32_t openBits) {
        pb::LoadCarCampaignInfoResponse& info = shared.m_rHolders.m_loadCarCampaignInfo.begin().GetResponse();
        info.set_car_campaign_user_state(pb::CAR_CAMPAIGN_ACCEPTED);
        info.set_num_of_pieces(pieces);
        info.set_num_of_remaining_lotteries(lotteries);
        info.set_lottery_open_bits(openBits);
        return info;
    }

    static const int kLevel;
    static const int kLocale;
    // Must stay ahead of `modules` and `main`, since members are initialised in the order of
    // declaration and both are built from it.
    CLocalShared& shared = CLocalShared::Get();
    ModuleSet modules = MakeTerminalModules(shared);
    CTranMain main{shared, HostModules()};
    // Points into `modules`, which owns the module; it is set by the constructor and must not be
    // deleted.
    IModule* campaign = nullptr;
};

// Initialised at namespace scope, before a fixture is built, so these hold the values from before
// the tests changed the level or the locale.
const int CampaignPagesTest::kLevel = Sys::VersionInfo::GetInstance().GetStoredContentLevel();
const int CampaignPagesTest::kLocale = Sys::VersionInfo::GetInstance().GetLocale();

TEST_F(CampaignPagesTest, TheEndWindowsButtonSoundsTheDecideToneOnceAndNoButtonSoundsNothing) {
    RunningSound sound;
    Progress(6, 0, 0);
    auto& end = PageOf<CPageBase>(140);
    Show(end);
    CTLayoutSelectEventInOut& window = *end.getEventLayouts().front();
    // Asked before a press, so that a button reported without one would show here. The voice count
    // is still 0 at this point, which ties the single voice counted later to the press.
    EXPECT_EQ(end.takeDecidedButton(window), 0);
    EXPECT_EQ(test::CountVoices(), 0) << "no button of the window was pressed";
    Press(end, window, 1);
    EXPECT_EQ(test::CountVoices(), 1) << "the decide tone, and no second one";
    EXPECT_EQ(end.getTransEventIdx(), ToInt(kCompiledFinish));
    end.onTerm();
}

TEST_F(CampaignPagesTest, TheFinalPieceLiesInTheRegisteredPlayersFieldAndIsNotSaved) {
    // With 14 of 15 pieces the next one is the last. The open bits count from field 3: bit 0 is
    // field 3, bit 1 field 4, so 0b0100 marks field 5 as scratched.
    Progress(14, 3, 0b0100);
    auto& lottery = PageOf<CC181_4>(143);
    // The place of the last piece follows from the card id alone, so a call of the draw fails the
    // test.
    lottery.setDraw([](int, int) -> int {
        ADD_FAILURE() << "the final piece is not drawn";
        return 0;
    });
    Show(lottery);
    // 3 + 6 mod 4: the registration's card id. Field 5 was scratched before; it is open again for the prize.
    EXPECT_EQ(lottery.getFields()[4], campaign::kPrize);
    CTLayoutSelectEventInOut& selector = *lottery.getEventLayouts().front();
    EXPECT_EQ(selector.getBtnStatesText(), "1:0,2:0,3:0,4:0,5:0,6:0");
    Keep(DrawFrame(), "terminal-campaign-lottery");

    Press(lottery, selector, 5);
    EXPECT_TRUE(lottery.isWon());
    EXPECT_EQ(RunUntilEnd(lottery), 52) << "to the piece, once the reveal has played";
    EXPECT_EQ(shared.m_rHolders.m_saveCarCampaignInfo.call(), nullptr) << "a won final piece is not saved";
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyCampaignLotterySave));
    lottery.onTerm();
}

TEST_F(CampaignPagesTest, TheLotterysSaveIsLoggedOnceWhereTheLogIsPrinted) {
    Progress(6, 3, 0);
    auto& lottery = PageOf<CC181_4>(143);
    lottery.setDraw([](int, int) { return 3; });
    Show(lottery);
    // The capture spans the press and all frames up to the end, so the send is counted wherever in
    // that stretch it happens, and a second one would be noticed.
    const std::string log = test::CaptureEveryLevel([&] {
        Press(lottery, *lottery.getEventLayouts().front(), 4);
        EXPECT_EQ(RunUntilEnd(lottery), 18);
    });
    ASSERT_NE(shared.m_rHolders.m_saveCarCampaignInfo.call(), nullptr);
    ExpectOneSendLogged(log, "SaveCarCampaignInfo");
    lottery.onTerm();
}

// Plays the lottery in two visits of the same page. The first ends with 18 to save the pick; the
// second, once the stored save value is 2, shows the result of the first draw and ends with 13 to
// reload the campaign.
TEST_F(CampaignPagesTest, AMissIsSavedRevealedAfterTheSaveAndReloadsTheCampaign) {
    Progress(6, 3, 0);
    auto& lottery = PageOf<CC181_4>(143);
    lottery.setDraw([](int lower, int upper) {
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 3);
        return 3;  // the prize in field 6
    });
    Show(lottery);
    Press(lottery, *lottery.getEventLayouts().front(), 4);
    EXPECT_EQ(RunUntilEnd(lottery), 18);
    EXPECT_NE(shared.m_rHolders.m_saveCarCampaignInfo.call(), nullptr);
    // Field 4 was picked and the bits count from field 3, so bit 4 - 3 = 1 is set: 0b0010.
    EXPECT_EQ(lottery.getOpenBits(), 0b0010u);
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyCampaignLotterySave), 1);
    lottery.onTerm();

    // The save answered: the page comes back with its draw and shows the miss.
    shared.m_valueStore.setInt(kKeyCampaignLotterySave, 2);
    lottery.setDraw([](int, int) -> int {
        ADD_FAILURE() << "the draw stands";
        return 0;
    });
    // `Show` is not used here, because it already runs `onCtrl`; the pick is to be checked as soon
    // as the wait is over, before the reveal moves on. It must still be 4 after the `onTerm`
    // above.
    lottery.onInit();
    ASSERT_TRUE(Step(lottery, [&] { return lottery.onWait(); }));
    EXPECT_EQ(lottery.getPicked(), 4);
    EXPECT_EQ(RunUntilEnd(lottery), 13);
    EXPECT_NE(shared.m_rHolders.m_loadCarCampaignInfo.call(), nullptr) << "the campaign is loaded again";
    EXPECT_FALSE(shared.m_valueStore.exists(kKeyCampaignLotterySave));
    lottery.onTerm();
}

TEST_F(CampaignPagesTest, AWonPieceReloadsTheCampaignUntilTheSetIsWholeThenTheLockIsKept) {
    Progress(3, 5, 0);
    auto& piece = PageOf<CC181_5>(144);
    Show(piece);
    // Each entry is the piece's number and two flags. Pieces 1 to 3, held before, have the first
    // flag; piece 4, the one just won, has only the second; the rest have neither.
    EXPECT_EQ(piece.getEventLayouts().front()->getVar("piece_states").as_text(),
              std::string("1:1:0,2:1:0,3:1:0,4:0:1,5:0:0,6:0:0,7:0:0,8:0:0,9:0:0,10:0:0,11:0:0,12:0:0,13:0:0,14:0:0,"
                          "15:0:0,"));
    EXPECT_EQ(RunUntilEnd(piece), 13) << "once the piece has played in";
    EXPECT_EQ(shared.m_pageTexts["text_camp_piece_info00"], "4／15");
    EXPECT_FALSE(shared.m_rHolders.m_loadCarCampaignInfo.response().has_car_campaign_user_state())
        << "the campaign is asked for again";
    piece.onTerm();

    // Here 14 + 1 = 15 completes the set, so the page ends with 44 instead of 13 and must leave
    // the loaded answer in place. The answer has to be filled again because the first run cleared
    // it.
    Progress(14, 5, 0);
    Show(piece);
    EXPECT_EQ(RunUntilEnd(piece), 44) << "the whole set";
    EXPECT_EQ(shared.m_rHolders.m_loadCarCampaignInfo.response().num_of_pieces(), 14u) << "nothing is asked for";
    piece.onTerm();

    auto& whole = PageOf<CC181_6>(145);
    Show(whole);
    EXPECT_EQ(RunUntilEnd(whole), 21);
    EXPECT_NE(shared.m_rHolders.m_updateUserLock.call(), nullptr) << "three minutes more for the colour and the name";
    EXPECT_TRUE(shared.m_valueStore.exists(kKeyCampaignFirstVisit));
    EXPECT_TRUE(shared.m_valueStore.exists(kKeyCampaignSavedCountdown));
    whole.onTerm();
}

TEST_F(CampaignPagesTest, TheTopGoesBackToTheMenuOrThePiecesAndAtStageZeroAtOnce) {
    auto& top = PageOf<CC181_1_0>(137);
    CTLayoutSelectEventInOut& buttons = *top.getEventLayouts().back();
    Show(top);
    Keep(DrawFrame(), "terminal-campaign-top");
    EXPECT_EQ(shared.m_pageTexts["but_text00"], "NEXT");
    Press(top, buttons, BtnIDPrev);
    EXPECT_EQ(top.getTransEventIdx(), 42) << "not in the campaign: the top menu";
    top.onTerm();

    // The stored entry flag decides between the two ways back: without it the button gave 42, with
    // it and no lotteries left it gives 46.
    shared.m_valueStore.setInt(kKeyCampaignEntered, 1);
    Progress(3, 0, 0);
    Show(top);
    Press(top, buttons, BtnIDPrev);
    EXPECT_EQ(top.getTransEventIdx(), 46) << "in the campaign without lotteries: his pieces";
    top.onTerm();

    // Levels below the full one are the Japanese edition's.
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    Sys::VersionInfo::GetInstance().SetContentLevel(3);
    // The page ends by itself here, so `Show` returns on the set transition and not on enabled
    // touches.
    Show(top);
    EXPECT_EQ(RunUntilEnd(top), 42) << "no campaign car at this level";
    top.onTerm();
}

TEST_F(CampaignPagesTest, TheMadeCarsPapersPictureItAtEveryStage) {
    // A level without a campaign car of its own: the papers show the car that the earlier pages left.
    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_JP);
    Sys::VersionInfo::GetInstance().SetContentLevel(3);
    // Stands for the car that an earlier page would have left in the shared record. At this level
    // nothing else supplies one, so the picture can only come from this.
    shared.m_rCarCampaignCar.car.set_visual_model(1);
    for (const int id : {148, 149}) {
        auto& page = *dynamic_cast<CPageBase*>(campaign->findPage(id));
        page.setBoost(true);
        page.onInit();
        ASSERT_TRUE(Step(page, [&] { return page.onWait(); })) << id;
        EXPECT_TRUE(shared.m_rCar2D.isRegistered(page.getLayouts().front())) << id << " shows the car's picture";
        page.onTerm();
    }
}

TEST_F(CampaignPagesTest, TheColourPageLosesNoTouchWhileItsPictureStandsAndPaintsTheEntrysColour) {
    // The campaign car's default colours.
    std::filesystem::create_directories("data/Car");
    std::filesystem::copy(test::BuildPath("tree/data/Car/color"), "data/Car/color");
    Game::CarColorManager::Initialize();
    ASSERT_TRUE(RunFramesUntil([] { return !Game::CarColorManager::IsLoading(); }));
    auto& colour = PageOf<CC181_7>(146);
    CTLayoutSelectEventInOut& selector = *colour.getEventLayouts().front();
    Show(colour);
    // The second entry is used below, so fewer than two colours would make `getColours()[1]` reach
    // past the end.
    ASSERT_GE(colour.getColours().size(), 2u);

    // The page turns its selector on every other frame while the picture stands; a touch written before any of
    // those frames reaches the press step after it.
    for (int frame = 0; frame < 4; ++frame) {
        selector.callFunc("selectBtn", Int(colour.getSelectedColour()));
        colour.onCtrl();
        EXPECT_EQ(selector.getMCEvent(), kEventPress) << frame;
        colour.onPress();
    }

    selector.callFunc("selectBtn", Int(2));
    colour.onCtrl();
    colour.onPress();
    EXPECT_EQ(colour.getSelectedColour(), 2);
    // The car is built over several frames, so the stored values are read only once the built key
    // exists.
    ASSERT_TRUE(Step(colour, [&] {
        colour.onCtrl();
        return shared.m_valueStore.exists(kKeyCampaignCarBuilt);
    }));
    // Button 2 is the second entry of the list, at index 1. What is stored is that entry's own
    // colour number, which differs from the position when an unreadable colour was left out.
    EXPECT_EQ(shared.m_valueStore.getInt(kKeyCampaignCarColour), colour.getColours()[1].index);
    EXPECT_EQ(shared.m_pageTexts["text_color_name00"], colour.getColours()[1].name);
    colour.onTerm();
    Game::CarColorManager::Finalize();
}

TEST_F(CampaignPagesTest, TheNameIsJudgedAndARefusedNameBecomesTheGuestsWhenTheTimeIsUp) {
    // Takes the place of the colour page's choice; the created car must carry this 2 as its
    // default colour.
    shared.m_valueStore.setInt(kKeyCampaignCarColour, 2);
    auto& name = PageOf<CC181_9>(147);
    CTLayoutSelectEventInOut& keyboard = *name.getEventLayouts().front();
    Show(name);
    EXPECT_EQ(keyboard.getBtnStatesText(), "104:2,105:2,101:2") << "outside Japan: no kana, no guide";

    // A refused name: the keyboard takes input again, nothing is sent.
    name.setInputName("Ｉ,Ｄ,Ｉ,Ｏ,Ｔ");
    EXPECT_EQ(name.nameEntry().getInputName(), "ＩＤＩＯＴ");
    EXPECT_EQ(shared.m_pageTexts["text_put_cha04"], "Ｔ");
    Press(name, keyboard, kNameDecideKey);
    // The check runs over several frames; on a refusal it falls back to `Input`, and `get_ng_word`
    // reads 2. An accepted name gives 1 instead.
    ASSERT_TRUE(Step(name, [&] {
        name.onCtrl();
        return name.nameEntry().getCheck() == NameCheck::Input;
    }));
    EXPECT_EQ(keyboard.getInt("get_ng_word"), 2);
    EXPECT_FALSE(name.isSetItTransEventIdx());
    ASSERT_TRUE(Step(name, [&] { return name.onCtrl() != kCtrlAnimating && name.isMCEventEnable(); }));
    Keep(DrawFrame(), "terminal-campaign-name-refused");

    // The countdown runs out on the same name: the car is the guest's, and it is created.
    shared.m_layoutTimer.setRemain(0, true);
    // Clears the first refusal's 2, so that a 2 seen from here on can only be a new refusal.
    keyboard.setInt("get_ng_word", 0);
    name.onCtrl();
    EXPECT_EQ(name.nameEntry().getCheck(), NameCheck::Checking);
    name.onPress();  // the decide key that the countdown shows pressed starts no check of its own
    // Remembers a 2 from any pass, since the final 1 would hide one that showed only for a moment.
    bool refusedAgain = false;
    EXPECT_TRUE(Step(name, [&] {
        name.onCtrl();
        refusedAgain = refusedAgain || keyboard.getInt("get_ng_word") == 2;
        return name.isSetItTransEventIdx();
    }));
    EXPECT_FALSE(refusedAgain) << "no refusal once the time is up";
    EXPECT_EQ(name.getTransEventIdx(), 17);
    EXPECT_EQ(keyboard.getInt("get_ng_word"), 1);
    EXPECT_EQ(shared.m_valueStore.getStr(kKeyCampaignCarName), "ＧＵＥＳＴ");
    const CarCampaignCarRecord& record = shared.m_rCarCampaignCar;
    EXPECT_EQ(record.car.name(), "ＧＵＥＳＴ");
    EXPECT_EQ(record.car.default_color(), 2u) << "the colour chosen before";
    EXPECT_EQ(record.userId, 4321u) << "the registration's user";
    EXPECT_EQ(record.quilcardAmId, 6u);
    EXPECT_EQ(record.accessCode, "12345678901234567890");
    EXPECT_EQ(record.method, pb::CAR_CAMPAIGN);
    EXPECT_NE(shared.m_rHolders.m_createCar.call(), nullptr);
    name.onTerm();
}

TEST_F(CampaignPagesTest, AnEmptyNameIsTheGuestsWithoutACheck) {
    auto& name = PageOf<CC181_9>(147);
    CTLayoutSelectEventInOut& keyboard = *name.getEventLayouts().front();
    Show(name);
    Keep(DrawFrame(), "terminal-campaign-name");
    Press(name, keyboard, kNameDecideKey);
    // Checked straight after the press, with no frame in between: the guest's name is put in and
    // accepted within the press step itself.
    EXPECT_EQ(name.nameEntry().getCheck(), NameCheck::Accepted) << "no check for an empty name";
    EXPECT_EQ(name.nameEntry().getInputName(), "ＧＵＥＳＴ");
    EXPECT_EQ(shared.m_pageTexts["text_put_cha00"], "Ｇ");
    EXPECT_EQ(RunUntilEnd(name), 17);
    EXPECT_EQ(shared.m_rCarCampaignCar.car.name(), "ＧＵＥＳＴ");
    name.onTerm();
}

}  // namespace
}  // namespace tlayout
