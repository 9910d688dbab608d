// The dress-up's parts editor and its preview camera: which kinds a car may change and how many parts of each, the
// tab pages, the Car that a dress-up record saves and the save that OK sends, and the camera's glides along the four
// recorded flights.
#include <gtest/gtest.h>

#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/System/Protobuf/service.pb.h"
#include "APP/Terminal/Framework/DressUpTab.h"
#include "APP/Terminal/Framework/LocalShared.h"
#include "APP/Terminal/Framework/RequestHolders.h"
#include "APP/Terminal/Framework/TerminalDressUp.h"
#include "APP/Terminal/Framework/TerminalDressUpCamera.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/APP/Terminal/RequestLog.h"

namespace tlayout {
namespace {

namespace pb = k529::protobuf;

// Builds the answer that a terminal gets when it loads car 7: a success code, the number of earned
// parts, the number of ghost battle clears and one progress entry for each element, in order. An
// empty vector leaves the repeated field empty, which the editor has to take as no progress.
pb::LoadCarResponse CarWith(int owned, int clears, std::vector<int> progress) {
    pb::LoadCarResponse answer;
    answer.set_error(pb::ERR_SUCCESS);
    answer.mutable_car()->set_car_id(7);
    answer.set_owned_dressup_parts(owned);
    answer.set_rg_clear_count(clears);
    for (const int entry : progress) {
        answer.add_rg_progress(entry);
    }
    return answer;
}

// The editor is given its tab and its text map at init and writes the page numbers into that same
// map later, in start and in onEvent, so the tests read them from here. The map and the tab stand
// before the editor because members are destroyed in reverse order, and so they outlive it.
class DressUpTest : public test::LayoutFixture {
protected:
    // May be called again within a test: the same editor then starts over from the new answer, and
    // nothing of the earlier car may remain in its tabs or counts.
    void Init(const pb::LoadCarResponse& answer) { editor.init(tab, texts, answer); }

    // Collects the kinds by tab position. Positions have no gaps while kind numbers may, so a list
    // such as 13, 16, 17, 18 shows both which kinds are open and their order.
    std::vector<int> Tabs() const {
        std::vector<int> kinds;
        for (int position = 0; position < editor.getTabCount(); ++position) {
            kinds.push_back(editor.getTab(position));
        }
        return kinds;
    }

    CTLayoutSelectEventInOut tab{"C091_01_SELECTOR00", "1:0"};
    CPageTextMap texts;
    TerminalDressUp editor;
};

// Earned parts are a single number that fills the kinds from the front. One part opens kind 0 with
// a count of one, and 400 parts fill each kind that is earned this way. Kinds 13, 16, 17 and 18
// stay closed even then, because they depend on the ghost battles.
TEST_F(DressUpTest, TheEarnedPartsAndTheGhostBattlesOpenTheTabsAndTheirCounts) {
    Init(CarWith(1, 0, {}));
    EXPECT_EQ(Tabs(), std::vector<int>{0}) << "one part: the aero";
    EXPECT_EQ(editor.getPartCount(0), 1);
    editor.start();
    // The numbers are written in full-width digits. The first is the place of the selected kind
    // among all tabs, counted from one, and not the tab page: the eleventh kind gives 11 while the
    // page is 2.
    EXPECT_EQ(texts["text_page_num00"], "１");
    EXPECT_EQ(texts["text_page_num01"], "１");
    EXPECT_EQ(editor.getSelectedKind(), 0);

    Init(CarWith(0, 0, {}));
    EXPECT_TRUE(Tabs().empty());
    editor.start();
    EXPECT_EQ(editor.getSelectedKind(), TerminalDressUp::kNoKind);
    // Each entry is a button number, a colon, a state and a comma, six characters in all, so
    // thirty characters cover the five tab slots 100 to 104. State 2 is that of a slot without a
    // kind.
    EXPECT_EQ(editor.getBtnStatesText().substr(0, 30), "100:2,101:2,102:2,103:2,104:2,");
    const std::string before = editor.getBtnStatesText();
    editor.onEvent(kDressUpFirstPart);
    editor.onEvent(kDressUpFirstColour + 3);
    EXPECT_EQ(editor.getBtnStatesText(), before) << "no kind: no part or colour is taken";

    // Every part earned; more than the table holds counts as all of it.
    Init(CarWith(400, 0, {}));
    EXPECT_EQ(Tabs(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}));
    // Kind numbers and count indices are two numberings. Kind 1 goes through countIndexOf to wheel
    // type 4 with 10 parts, while the plain index 1 is wheel type 1 with 16, so an index must not
    // be passed where a kind is meant.
    EXPECT_EQ(editor.getPartCount(TerminalDressUp::countIndexOf(1)), 10) << "wheel type 4";
    EXPECT_EQ(editor.getPartCount(1), 16) << "wheel type 1";
    EXPECT_EQ(editor.getPartCount(0), 6);
    EXPECT_EQ(editor.getPartCount(12), 7);
}

// The clears and the progress list together give one plate frame level, which is then spread over
// the frame kinds. The cases fix both ends: a list of 49 entries adds nothing, and the level stops
// at 15 however many clears there are.
TEST_F(DressUpTest, TheGhostBattlesOpenTheSpecialStickersAndThePlateFrames) {
    struct Case {
        const char* what;
        int clears;
        std::vector<int> progress;
        int level;
    };
    std::vector<int> allCleared(50, 2);
    std::vector<int> firstGroup(50, 0);
    // A single entry of 2 among fifty is enough for level 1, while all fifty at 2 without a clear
    // reach no more than 3.
    firstGroup[0] = 2;
    const Case cases[] = {
        {"nothing", 0, {}, 0},
        {"short progress counts no group", 0, std::vector<int>(49, 2), 0},
        {"one group", 0, firstGroup, 1},
        {"one clear", 1, {}, 3},
        {"all groups, five clears", 5, allCleared, 15},
        {"all groups, more clears", 9, allCleared, 15},
        {"all groups, no clear", 0, allCleared, 3},
    };
    for (const Case& record : cases) {
        EXPECT_EQ(DressUpPlateFrameLevel({0, record.clears, record.progress}), record.level) << record.what;
    }
    // Five clears give kind 13 its five parts. The level of 15 fills the frame kinds in order: six
    // in kind 16, six in kind 17 and the remaining three in kind 18.
    Init(CarWith(0, 5, allCleared));
    EXPECT_EQ(Tabs(), (std::vector<int>{13, 16, 17, 18}));
    EXPECT_EQ(editor.getPartCount(13), 5);
    EXPECT_EQ(editor.getPartCount(16), 6);
    EXPECT_EQ(editor.getPartCount(17), 6);
    EXPECT_EQ(editor.getPartCount(18), 3);
}

// A page has five slots, so eleven kinds make pages 0, 1 and 2 with five, five and one kind.
// Turning a page also selects the first kind of the new page, which is why the selected kind is
// checked after each turn.
TEST_F(DressUpTest, TabPagesWrapAndAnEmptySlotIsIgnored) {
    Init(CarWith(50, 0, {}));  // Eleven kinds.
    ASSERT_EQ(editor.getTabCount(), 11);
    editor.start();
    EXPECT_EQ(editor.getTabPage(), 0);
    editor.onEvent(kDressUpPrevPage);
    EXPECT_EQ(editor.getTabPage(), 2) << "before the first page, the last";
    // The last page has one kind: its slot 100 is selected and shows state 3, and the other four
    // are empty and show 2.
    EXPECT_EQ(editor.getBtnStatesText().substr(0, 30), "100:3,101:2,102:2,103:2,104:2,");
    EXPECT_EQ(editor.getSelectedKind(), 15);
    EXPECT_EQ(texts["text_page_num00"], "１１");
    const std::string states = editor.getBtnStatesText();
    editor.onEvent(kDressUpFirstTab + 1);
    EXPECT_EQ(editor.getSelectedKind(), 15) << "a slot without a kind selects nothing";
    EXPECT_EQ(editor.getBtnStatesText(), states);
    editor.onEvent(kDressUpNextPage);
    EXPECT_EQ(editor.getTabPage(), 0) << "after the last page, the first";
    EXPECT_EQ(editor.getSelectedKind(), 0);
}

// A record names a part by group and item, while a stored car has one running number for each sort
// of part. The conversion adds the size of the groups before: item 3 of the second neon group is 6
// + 3 = 9, and item 1 of the second plate group is 6 + 1 = 7.
TEST_F(DressUpTest, ARecordSavesThePartsInTheNumbersOfAStoredCar) {
    DressUpRecord record;
    record.aero = 2;
    // A wing of -1 stands for the wing that belongs to the aero and is stored as 127, not as a
    // negative number.
    record.wing = -1;
    record.neonGroup = kDressUpNeon2;
    record.neonItem = 3;
    record.wheelGroup = kDressUpWheel4;
    record.wheelItem = 2;
    record.wheelColor = 4;
    record.stickerGroup = kDressUpSticker2;
    record.stickerItem = 1;
    record.stickerColor = 5;
    record.plateGroup = kDressUpPlate2;
    record.plateItem = 1;
    record.plateColor = 2;
    pb::Car car;
    car.set_car_id(7);
    car.set_name("MINE");
    applyDressUpToCar(record, car);
    EXPECT_EQ(car.wing(), 127u) << "the aero's own wing";
    EXPECT_EQ(car.neon(), 9u) << "spots follow the six straight neons";
    EXPECT_EQ(car.wheel(), 36u) << "the second wheel of type 4 in the car tables";
    EXPECT_EQ(car.wheel_color(), 4u);
    EXPECT_EQ(car.sticker(), 9u);
    EXPECT_EQ(car.sticker_color(), 5u);
    EXPECT_EQ(car.special_sticker(), 0u);
    EXPECT_EQ(car.plate(), 7u);
    EXPECT_EQ(car.aero(), 2u);
    EXPECT_EQ(car.name(), "MINE") << "the rest of the car is kept";

    // The same car is converted again on purpose. A car has either a common or a special sticker,
    // so the numbers left by the first call must be cleared while the special sticker takes item 3
    // and colour 5.
    record.stickerGroup = kDressUpSpecialSticker;
    record.stickerItem = 3;
    record.neonGroup = kDressUpNeon2;
    // Item 0 is stored as 0 whatever the group is. Adding the group's offset here would save spot
    // neon 6 instead of none.
    record.neonItem = 0;
    record.wheelItem = 0;
    applyDressUpToCar(record, car);
    EXPECT_EQ(car.sticker(), 0u);
    EXPECT_EQ(car.sticker_color(), 0u);
    EXPECT_EQ(car.special_sticker(), 3u);
    EXPECT_EQ(car.special_sticker_color(), 5u);
    EXPECT_EQ(car.neon(), 0u) << "no neon of the spots is none";
    EXPECT_EQ(car.wheel(), 0u);
}

// The tab compares the record it started from with the preview car's record in the display
// manager, so that manager must exist before the tab does. The shared data is one object for the
// whole process and is reset at the end, so that no request stays behind for other tests.
TEST_F(DressUpTest, OkSavesAChangedCarOnlyAndLogsTheSaveOnceWhereTheLogIsPrinted) {
    ASSERT_TRUE(CarDispManager::Initialize());
    CLocalShared& shared = CLocalShared::Get();
    // The answer is put into the holder directly, without ending the call, and has to be there
    // before init, which takes the car from it.
    shared.m_rHolders.m_loadCar.begin().GetResponse() = CarWith(0, 0, {});
    CC091_1Tab dressUp{"C091_01_SELECTOR00", "1:0", shared};
    dressUp.init();
    EXPECT_FALSE(dressUp.pressButton(C091_1BtnIDOK)) << "a car as it came is not saved";
    EXPECT_EQ(shared.m_rHolders.m_updateCar.call(), nullptr);

    DressUpRecord changed = dressUp.getStartRecord();
    changed.plateGroup = kDressUpPlate2;
    changed.plateItem = 1;
    // The change is made in the manager and not in the tab, as OK looks there for the car's
    // present parts.
    CarDispManager::GetInstance()->SetMenuCarDressUp(kDressUpPreviewCar, &changed);
    // Only the press lies inside the capture, so one logged send must come from this press alone.
    const std::string log = test::CaptureEveryLevel([&] { EXPECT_TRUE(dressUp.pressButton(C091_1BtnIDOK)); });
    ASSERT_NE(shared.m_rHolders.m_updateCar.call(), nullptr);
    ExpectOneSendLogged(log, "UpdateCar");
    shared.reset();
    CarDispManager::Finalize();
}

// A view is a flight and a frame on it. Each flight is a closed round of 240 frames, and a glide
// moves one frame in each update, in the direction with fewer steps.
TEST_F(DressUpTest, TheCameraGlidesTheShorterWayRoundAndStaysOnAFlightThatDidNotCome) {
    TerminalDressUpCamera camera;
    camera.Load();
    // The flights arrive over several frames, and the camera notices this in its own Update, so
    // both have to run until loading ends.
    ASSERT_TRUE(RunFramesUntil([&] {
        camera.Update(0, 0);
        return !camera.IsLoading();
    }));
    for (int motion = 0; motion < TerminalDressUpCamera::kMotionCount; ++motion) {
        ASSERT_EQ(camera.GetFrameCount(motion), 240) << motion;
    }
    EXPECT_EQ(camera.GetView(), (DressUpView{1, 25}));

    // The aero's view to the wheels': eight frames up.
    camera.MoveTo(TerminalDressUp::cameraTargetOf(1));
    EXPECT_EQ(camera.GetState(), TerminalDressUpCamera::kMoving);
    EXPECT_EQ(camera.GetRemainingSteps(), 8);
    camera.Update(0, 0);
    EXPECT_EQ(camera.GetView().frame, 26);
    for (int step = 0; step < 7; ++step) {
        camera.Update(0, 0);
    }
    EXPECT_EQ(camera.GetState(), TerminalDressUpCamera::kSteady);
    EXPECT_EQ(camera.GetView(), (DressUpView{0, 33}));

    // Held rotation: from the first frame back to the last.
    camera.MoveTo({0, 0});
    while (camera.GetState() == TerminalDressUpCamera::kMoving) {
        camera.Update(0, 0);
    }
    // A held rotation moves one frame per update until it is set back to 0. One step down from
    // frame 0 wraps to 239.
    camera.SetRotation(-1);
    camera.Update(0, 0);
    EXPECT_EQ(camera.GetView().frame, 239);
    camera.SetRotation(0);

    // From frame 230 to 20 through 239 and 0: thirty frames up.
    camera.MoveTo({0, 230});
    while (camera.GetState() == TerminalDressUpCamera::kMoving) {
        camera.Update(0, 0);
    }
    // Going up takes 240 - 230 + 20 = 30 steps and going down would take 210. After ten of them
    // the frame is 230 + 10 = 240, which is frame 0 again.
    camera.MoveTo({2, 20});
    EXPECT_EQ(camera.GetRemainingSteps(), 30);
    for (int step = 0; step < 10; ++step) {
        camera.Update(0, 0);
    }
    EXPECT_EQ(camera.GetView().frame, 0);

    // A height change alone takes thirty frames; without a render nothing moves.
    while (camera.GetState() == TerminalDressUpCamera::kMoving) {
        camera.Update(0, 0);
    }
    // Only the flight differs, so the distance in frames is 0 and the fixed length is used
    // instead. Otherwise the camera would jump.
    camera.MoveTo({3, 20});
    EXPECT_EQ(camera.GetRemainingSteps(), TerminalDressUpCamera::kHeightChangeFrames);
    // A first argument of -1 means that nothing was rendered, and the glide must not use up a step
    // that nobody saw.
    camera.Update(-1, 0);
    EXPECT_EQ(camera.GetRemainingSteps(), TerminalDressUpCamera::kHeightChangeFrames);

    // The same view again, or a flight that is not there, starts nothing.
    TerminalDressUpCamera empty;
    empty.Update(0, 0);
    ASSERT_EQ(empty.GetState(), TerminalDressUpCamera::kSteady);
    empty.MoveTo({2, 30});
    EXPECT_EQ(empty.GetState(), TerminalDressUpCamera::kSteady);
    empty.SetRotation(1);
    empty.Update(0, 0);
    EXPECT_EQ(empty.GetView(), (DressUpView{1, 25})) << "no flight: the camera stays";
}

}  // namespace
}  // namespace tlayout
