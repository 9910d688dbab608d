/*
 * Drives the dress-up screen and its two relatives, for plate frames and for the challenge result,
 * through real frames with simulated input. A test first writes the battle's or challenge's
 * outcome into the shared game state, then creates the screen, waits for it to load and starts it,
 * because the screen takes its parts from that state. From there a part passes through an
 * announcement, a list and usually a result window, each moved on by a press of the accelerator.
 * What was chosen is read back from the screen or from race slot 0. Loading happens on worker
 * threads, so the tests wait for a state and do not count frames to reach it.
 */
#include <gtest/gtest.h>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioNodeImage.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/Car/Display/CarDispManager.h"
#include "APP/Game/Car/Tables/WheelTable.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/DressUp/MenuLayoutTargetDressUp.h"
#include "APP/Layout/Menu/MenuScreen.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Protobuf/k529.pb.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"

namespace test {
namespace {

using namespace Sys::Device;

// Holds the game state, the input and one screen for a test. The usual order of calls is Battle,
// ShowCar if a loaded car is wanted, Open, and then Announce and Choose in turn for each part.
class DressUpScreenTest : public LayoutFixture {
protected:
    enum Key { kNone, kLeft, kRight, kAccel, kView };

    DressUpScreenTest() {
        InitMenuLayoutText();
        Sys::Flash::SetTextResolver(IsMenuLayoutTextKey, GetMenuLayoutText);
        // Gives the input one reading with wheel and pedals at their calibrated centres before any
        // frame is stepped.
        Hold(kNone);
        CarDispManager::Initialize();
    }
    ~DressUpScreenTest() override { CarDispManager::Finalize(); }

    // Sends a complete input image for one key, so whatever was held before is released. The key
    // stays held until the next call, and nothing in the screen reacts until a frame is stepped.
    void Hold(Key key) {
        const Sys::Setting::SettingData rest;
        JvioNodeImage image;
        // The two comparisons give +1 for right, -1 for left and 0 for anything else, so the wheel
        // rests at its centre unless a direction is held.
        image.analogInputs[kAnalogWheel] = rest.mCalibHandleCenter + kWheelTravel * ((key == kRight) - (key == kLeft));
        image.analogInputs[kAnalogAccel] = rest.mCalibAccelCenter + kPedalTravel * (key == kAccel);
        image.analogInputs[kAnalogBrake] = rest.mCalibBrakeCenter;
        image.switches[0] = key == kView ? kSwitchView : 0;
        input->Update(image);
    }
    void Frame() {
        Sys::Utility::UpdateManager::Update();
        // Without ShowCar no menu car exists, and the display is left alone.
        if (carShown) {
            CarDispManager::GetInstance()->UpdateMenu();
        }
        screen.Update();
    }
    /// Menu car 2 made from race slot 0, as the result sub-mode makes it, with the data tree's cars.
    void ShowCar() {
        rig::LinkTree(BuildPath("tree") / "data/Car", "data/Car");
        CarDispManager& cars = *CarDispManager::GetInstance();
        cars.MenuCar_CommonCreate();
        CarDispManager::MenuCarCreateParam param;
        // The car is built from what race slot 0 holds now, so Battle has to come before ShowCar.
        param.setParamProCar(game.GetRaceCarInfo(0).car, false, true);
        cars.MenuCar_Create(dressup::kDressedMenuCar, &param);
        ASSERT_TRUE(RunFramesUntil([&] {
            cars.UpdateMenu();
            return !cars.IsLoading() && cars.IsMenuCarReady(dressup::kDressedMenuCar);
        }));
        // Set only after the car is ready; a time-out above leaves the function first, and Frame
        // then goes on without the display.
        carShown = true;
    }
    /// A switch counts once it has been seen closed twice.
    void Press(Key key) {
        // The view switch is held for one frame more than the wheel or pedal, because its first
        // closed reading does not count yet.
        if (key == kView) {
            Hold(key);
            Frame();
        }
        Hold(key);
        Frame();
        // The frame with nothing held ends the press, so that a following press of the same key is
        // seen as a new one.
        Hold(kNone);
        Frame();
    }
    /// Steps frames until `done`. The lists' movies and the refitted car load on worker threads, which a busy machine
    /// may keep for any number of frames, so only the fixtures' time-out bounds the wait.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& done) {
        // A frame is stepped before the condition is asked, so even a condition that already holds
        // costs one frame.
        return WaitUntil([&] {
            Frame();
            return done();
        });
    }
    /// The battle gave the rows from `first` to `last` of the tuning table.
    void Battle(int first, int last) {
        // The state holds the last row owned and the number added, not the first row. For rows 16
        // to 20 that is 20 owned and 5 added, and 20 - 5 + 1 leads back to row 16. The user data
        // is a copy and has no effect until it is set again.
        Mode::UserData user = game.GetUserData();
        user.target.mOwnedDressupParts = last;
        user.target.mAddDressupParts = last - first + 1;
        game.SetUserData(user);
        Mode::RaceCarInfo info = game.GetRaceCarInfo(0);
        info.car.set_visual_model(kCarId);
        game.SetRaceCarInfo(0, info);
        game.SetCarID(0, kCarId, 0, false);
    }
    void Open() {
        // Start may follow only once loading is over. This wait updates the screen alone and does
        // not go through Frame.
        screen.Create(nullptr);
        ASSERT_TRUE(RunFramesUntil([&] {
            screen.Update();
            return !screen.IsLoading();
        }));
        screen.Start();
    }
    /// In the list of the current part: moves, changes the colour, and decides.
    void Choose(int moves, int colours) {
        // Takes one part from its list to the end of its result window. Negative moves go left and
        // positive ones right, counted from the entry the list opens on, which is the new part.
        // The selection and colour are noted in previewed and chips for the test to compare later.
        ASSERT_TRUE(RunUntil([&] { return screen.IsSelecting(); })) << "row " << screen.GetCurrentRow();
        // Until the list is in and set up.
        ASSERT_TRUE(RunUntil([&] { return screen.GetCurrentList()->GetInt("init_flag") == 1; }));
        Frame();
        for (int move = 0; move < std::abs(moves); ++move) {
            Press(moves < 0 ? kLeft : kRight);
            // Leaves the list ten frames after a move before the next key.
            Run(10);
        }
        for (int colour = 0; colour < colours; ++colour) {
            Press(kView);
        }
        Run(3);
        Shot("list");
        // Read before the decision, since the accelerator takes the screen out of this list.
        previewed.push_back(screen.GetSelection());
        chips.push_back(screen.GetCurrentList()->GetInt("chip_select00"));
        Press(kAccel);
        // The end of the screen is accepted too, so that a last part without a result window does
        // not leave this waiting.
        ASSERT_TRUE(RunUntil([&] { return screen.IsSettingParts() || screen.IsFinished(); }))
            << "sub-state " << screen.GetSubState() << " selecting " << screen.IsSelecting();
        Run(40);
        Shot("result");
        // The window may need more than one press, so this goes on until the screen has left that
        // state.
        while (screen.IsSettingParts()) {
            Press(kAccel);
        }
    }
    /// What the screen shows now, where CABINET_SHOTS asks for it.
    void Shot(const std::string& what) {
        // The row is part of the name, so the pictures of several parts in one test stay apart, as
        // in dressup-row16-list and dressup-row17-list.
        Keep(DrawFrame([&] {
                 screen.DrawUpdateText();
                 LayoutLayerMgr::GetInstance().Regist([&] { screen.Draw(); }, menu::kLayerScreen);
             }),
             "dressup-row" + std::to_string(screen.GetCurrentRow()) + "-" + what);
    }
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Frame();
        }
    }
    void Announce() {
        // The announcement stands in front of the list, so this is called once before each Choose.
        ASSERT_TRUE(RunUntil([&] { return screen.IsGettingParts(); }));
        Run(130);  // What the announcement shows before it takes a key.
        Shot("new-part");
        Press(kAccel);
    }

    static constexpr int kCarId = 3;
    // Members are initialised in the order they are declared, and all of them before the
    // constructor's body runs. The game state must therefore stand above the input that is handed
    // to it, and both above the screen.
    Mode::GameInfo& game = Mode::GameInfo::Initialize();
    std::shared_ptr<Sys::Device::GameInput> input = std::make_shared<Sys::Device::GameInput>();
    // The comma expression exists for its side effect: it lets a call run between two member
    // initialisers, and the value is always true.
    bool inputGiven = (game.SetGameInput(input), true);  ///< Before the screen, which takes it.
    MenuLayoutTargetDressUp screen;
    bool carShown = false;
    // One entry per call of Choose, in order.
    std::vector<int> previewed;
    std::vector<int> chips;
};

/// A screen's movies in the order in which its frames take them.
template <class Screen>
class FrameOrderOf : public Screen {
public:
    // Collects the names through the screen's own ForEachMovie. The explicit this is needed
    // because the base class depends on the template parameter, and the name would not be looked
    // up there without it.
    std::vector<std::string> Movies() const {
        std::vector<std::string> names;
        this->ForEachMovie([&](const MenuLayoutStartSelFlashBase& movie) { names.push_back(movie.GetMovieName()); });
        return names;
    }
};

// The screen is only constructed here, never created or started, so the order has to be in place
// from construction on.
TEST_F(DressUpScreenTest, AFrameTakesTheWhiteOutTheCarsGetPartsTheTitleTheListsSetPartsAndTheHeaderInTurn) {
    const std::vector<std::string> kOrder = {
        "MENU_D/B073/B073_WHITEOUT00",
        "MENU_D/B073/B073_DRESSUP_CAR00",
        "MENU_D/B073/B073_DRESSUP_CAR01",
        "MENU_D/B073/B073_01_01_GETPARTS00",
        "MENU_D/B073/B073_02_01_DRESSUP_TITLE00",
        "MENU_D/B073/B073_02_01_DRESSUP_SEL00",
        "MENU_D/B073/B073_02_02_DRESSUP_SEL00",
        "MENU_D/B073/B073_02_03_DRESSUP_SEL00",
        "MENU_D/B073/B073_02_04_DRESSUP_SEL00",
        "MENU_D/B073/B073_02_05_DRESSUP_SEL00",
        "MENU_D/B073/B073_02_06_DRESSUP_SEL00",
        "MENU_D/B073/B073_02_07_01_DRESSUP_SEL00",
        "MENU_D/B073/B073_02_07_02_DRESSUP_SEL00",
        "MENU_D/B073/B073_02_08_DRESSUP_SEL00",
        kDummyLayoutName,  // The two list slots that have no movie.
        kDummyLayoutName,
        "MENU_D/B073/B073_03_01_SETPARTS00",
        "COM/CMN_HEADER06",
    };
    EXPECT_EQ(FrameOrderOf<MenuLayoutTargetDressUp>().Movies(), kOrder);
}

// Goes through five parts with no car loaded and checks what the screen reports for each. Race
// slot 0 must come out unchanged.
TEST_F(DressUpScreenTest, EachAddedPartIsPreviewedChosenAndWornByTheRaceCar) {
    // Rows 16 to 20: wheel 4 of group 1, wing 2, wheel 4 of group 3, wheel 4 of group 4 and the first sticker.
    Battle(16, 20);
    Open();
    // The third part is chosen in its second colour, so the data must give that wheel more than
    // one.
    ASSERT_GT(getWheelColorNum(getDressUpWheelInfo(kDressUpWheel3, 4)->wheel), 1);

    Announce();
    Choose(-1, 0);  // Wheel 3 of group 1 instead.

    Announce();
    Choose(0, 0);  // The new wing as it is.
    Announce();
    Choose(0, 1);  // The new wheel, in its second colour.
    Announce();
    // Wheel 4 stands at list position 6, behind two other entries. Four steps left reach position
    // 2, which is the entry that keeps the car as it is.
    Choose(-4, 0);  // Keep what the car has.
    Announce();
    Choose(0, 0);  // The sticker.
    ASSERT_TRUE(RunUntil([&] { return screen.IsFinished(); }));

    EXPECT_EQ(previewed, (std::vector<int>{3, 2, 4, dressup::kChoiceKeep, 1}));
    // Only the third part had its colour changed, so only its entry is 1.
    EXPECT_EQ(chips, (std::vector<int>{0, 0, 1, 0, 0}));
    // Without a loaded car the display holds no dress-up of its own, and race slot 0 is left as it was.
    EXPECT_EQ(game.GetRaceCarInfo(0).car.visual_model(), static_cast<unsigned>(kCarId));
    EXPECT_EQ(game.GetRaceCarInfo(0).car.wheel(), 0U);
}

// The counterpart with a loaded car: the parts now have to arrive in race slot 0, one at a time.
TEST_F(DressUpScreenTest, EachChosenPartIsWrittenIntoRaceSlot0AsItIsFitted) {
    // Rows 16 to 18: wheel 4 of group 1, taken one to the left; wing 2 and wheel 4 of group 3 as they come. (How the
    // menu car then looks with each is the car display's matter, and its own tests show it.)
    Battle(16, 18);
    ShowCar();
    Open();
    // Reads slot 0 afresh on each call and turns the car message into a record, so each check sees
    // what has been written up to that moment.
    const auto worn = [&] {
        DressUpRecord record;
        record.init();
        const k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
        record.setFromCar(&car);
        return record;
    };
    Announce();
    Choose(-1, 0);
    // Stops at the next announcement, not at the end, to show that the wheel is written as soon as
    // it is fitted.
    ASSERT_TRUE(RunUntil([&] { return screen.IsGettingParts(); }));
    EXPECT_EQ(worn().wheelGroup, kDressUpWheel1) << "the first part is in before the second is shown";
    EXPECT_EQ(worn().wheelItem, 3);
    Announce();
    Choose(0, 0);
    ASSERT_TRUE(RunUntil([&] { return screen.IsGettingParts(); }));
    EXPECT_EQ(worn().wheelItem, 3) << "a part passed stays fitted";
    Announce();
    Choose(0, 0);
    ASSERT_TRUE(RunUntil([&] { return screen.IsFinished(); }));
    // The third part is a wheel again and replaces wheel 3 of group 1.
    EXPECT_EQ(worn().wheelGroup, kDressUpWheel3);
    EXPECT_EQ(worn().wheelItem, 4);
    EXPECT_EQ(game.GetRaceCarInfo(0).car.visual_model(), static_cast<unsigned>(kCarId));
}

// The battle claims five rows, but only the first lies in the table. The screen must show that one
// and finish; the current row then stands one past the table.
TEST_F(DressUpScreenTest, ABattleBeyondTheTableShowsOnlyItsRows) {
    Battle(kDressUpTuningCount, kDressUpTuningCount + 4);
    Open();
    EXPECT_EQ(screen.GetCurrentRow(), kDressUpTuningCount);
    Announce();
    Choose(0, 0);
    ASSERT_TRUE(RunUntil([&] { return screen.IsFinished(); }));
    EXPECT_EQ(screen.GetCurrentRow(), kDressUpTuningCount + 1) << "one part shown, then the end";
}

}  // namespace
}  // namespace test

#include "APP/Layout/DressUp/MenuLayoutTargetDressUpNF.h"

namespace test {
namespace {

constexpr int kLoadedCar = 3;

// Frames are numbered through three groups, six to a group: 1 to 6, 7 to 12, and 13 to 15 in the
// last. Frame 7 is therefore number 1 of group 2. Frames 0 and 16 lie outside and give group 1
// with number 0.
TEST(PlateFrames, FramesFallIntoTheirThreeGroups) {
    struct Case {
        int frame;
        int group;
        int number;
    };
    for (const Case& row : {Case{1, kDressUpPlate1, 1}, Case{6, kDressUpPlate1, 6}, Case{7, kDressUpPlate2, 1},
                            Case{13, kDressUpPlate3, 1}, Case{15, kDressUpPlate3, 3}, Case{0, kDressUpPlate1, 0},
                            Case{16, kDressUpPlate1, 0}}) {
        // Start values that no row expects, so an output left unwritten would fail the check.
        int group = -1;
        int number = -1;
        MenuLayoutTargetDressUpNF::SplitFrame(row.frame, group, number);
        EXPECT_EQ(group, row.group) << row.frame;
        EXPECT_EQ(number, row.number) << row.frame;
    }
}

// Runs the plate screen with a loaded car from start to end and reads the fitted frame back from
// race slot 0.
TEST_F(DressUpScreenTest, ThePlateFrameIsFittedToTheLoadedCarAndWrittenIntoRaceSlot0) {
    rig::LinkTree(BuildPath("tree") / "data/Car", "data/Car");
    Mode::UserData user = game.GetUserData();
    user.target.mRg_ResultProgress = 1;
    user.target.mRg_Clear_Count = 1;
    user.target.mCompletedBlockNum = 2;
    game.SetUserData(user);
    Mode::RaceCarInfo info = game.GetRaceCarInfo(0);
    info.car.set_visual_model(kLoadedCar);
    game.SetRaceCarInfo(0, info);
    game.SetCarID(0, kLoadedCar, 0, false);
    // The dressed menu car, as the result sub-mode makes it from race slot 0.
    CarDispManager& cars = *CarDispManager::GetInstance();
    cars.MenuCar_CommonCreate();
    CarDispManager::MenuCarCreateParam param;
    // The slot was written from this same copy above, so the menu car matches what the screen
    // finds there.
    param.setParamProCar(info.car, false, true);
    cars.MenuCar_Create(dressup::kDressedMenuCar, &param);
    ASSERT_TRUE(RunFramesUntil([&] {
        cars.UpdateMenu();
        return !cars.IsLoading() && cars.IsMenuCarReady(dressup::kDressedMenuCar);
    }));

    MenuLayoutTargetDressUpNF plate;
    plate.Create(nullptr);
    ASSERT_TRUE(RunFramesUntil([&] {
        plate.Update();
        return !plate.IsLoading();
    }));
    plate.Start();
    // One clear and two completed blocks lead to frame 4.
    ASSERT_EQ(plate.GetFrame(), 4);
    const auto frame = [&] {
        Sys::Utility::UpdateManager::Update();
        cars.UpdateMenu();
        plate.Update();
    };
    // The list's movie and the refitted car load on worker threads; each screen wants a press.
    int step = 0;
    ASSERT_TRUE(RunFramesUntil([&] {
        cars.UpdateMenu();
        plate.Update();
        // A press every 50 steps moves on whichever part of the screen is waiting, so the loop
        // need not know the state. No direction is ever held, so the list keeps the frame it
        // opened on.
        if (++step % 50 == 0) {
            Hold(kAccel);
            frame();
            Hold(kNone);
        }
        return plate.IsFinished();
    }));
    EXPECT_EQ(plate.GetSelection(), 4);
    DressUpRecord worn;
    worn.init();
    const k529::protobuf::Car car = game.GetRaceCarInfo(0).car;
    worn.setFromCar(&car);
    // Frame 4 lies within 1 to 6, so it is stored as item 4 of the first group.
    EXPECT_EQ(worn.plateGroup, kDressUpPlate1);
    EXPECT_EQ(worn.plateItem, 4);
    EXPECT_EQ(car.visual_model(), static_cast<unsigned>(kLoadedCar));
    plate.Remove();
}

// Follows three states of the challenge through the plate screen without putting a car into the
// display first. From frame 15 one step left selects 14; from frame 1 it leaves the frames and
// gives a negative choice.
TEST_F(DressUpScreenTest, ThePlateFrameScreenGivesTheFrameOfTheChallengesProgress) {
    struct Case {
        int cycles;
        int blocks;
        int frame;
        int moves;      ///< Before deciding.
        int selection;  ///< What the list then gives.
    };
    for (const Case& row : {Case{1, 2, 4, 0, 4}, Case{4, 10, 15, -1, 14}, Case{0, 1, 1, -1, -2}}) {
        // Written before Create in each round, because the new screen takes its frame from this
        // state.
        Mode::UserData user = game.GetUserData();
        user.target.mRg_ResultProgress = 1;
        user.target.mRg_Clear_Count = row.cycles;
        user.target.mCompletedBlockNum = row.blocks;
        game.SetUserData(user);
        MenuLayoutTargetDressUpNF plate;
        const auto frame = [&] {
            Sys::Utility::UpdateManager::Update();
            plate.Update();
        };
        plate.Create(nullptr);
        ASSERT_TRUE(RunFramesUntil([&] {
            plate.Update();
            return !plate.IsLoading();
        }));
        plate.Start();
        EXPECT_EQ(plate.GetFrame(), row.frame);
        // The menu car loads on a worker thread before the frame is announced.
        ASSERT_TRUE(RunFramesUntil([&] {
            plate.Update();
            return plate.IsGettingParts();
        }));
        // The announcement is cut short; the list comes once it has loaded.
        int announced = 0;
        ASSERT_TRUE(RunFramesUntil([&] {
            plate.Update();
            // Equality gives a single press, on the 200th step, so the list that follows does not
            // receive another one.
            if (++announced == 200) {
                Hold(kAccel);
                frame();
                Hold(kNone);
            }
            return plate.IsSelecting();
        }));
        // The comparison is 1 for frame 15 only, so the flag must be off for the other two rows.
        EXPECT_EQ(plate.GetMovie(MenuLayoutTargetDressUpNF::kGetParts).GetInt("comp_select00"), row.frame == 15);
        // Until the list is in.
        ASSERT_TRUE(RunFramesUntil([&] {
            plate.Update();
            return plate.GetSubState() == 1;
        }));
        frame();
        // Only moves to the left are played; a positive count in a row would do nothing.
        for (int move = 0; move < -row.moves; ++move) {
            Hold(kLeft);
            frame();
            Hold(kNone);
            // Two frames with the wheel at rest separate one move from the next.
            frame();
            frame();
        }
        for (int step = 0; step < 12; ++step) {
            frame();
        }
        Hold(kAccel);
        frame();
        Hold(kNone);
        // Checked right after the decision, before the fitting and the result window have run.
        EXPECT_EQ(plate.GetSelection(), row.selection) << row.frame;
        // The fitting reloads the menu car on a worker thread; the result screen wants a press.
        int step = 0;
        EXPECT_TRUE(RunFramesUntil([&] {
            plate.Update();
            if (++step % 50 == 0) {
                Hold(kAccel);
                frame();
                Hold(kNone);
            }
            return plate.IsFinished();
        })) << row.frame;
        plate.Remove();
    }
}

}  // namespace
}  // namespace test

#include "APP/Layout/DressUp/MenuLayoutTargetDressUpWS.h"

namespace test {
namespace {

// Cycles 5 and -1 give the same red as cycle 0, so a number outside the colours still gets one.
TEST(ChallengeResult, EachCycleHasItsColour) {
    struct Case {
        int cycle;
        int r, g, b;
    };
    for (const Case& row : {Case{0, 255, 0, 0}, Case{1, 0, 0, 255}, Case{3, 255, 128, 0}, Case{4, 0, 255, 255},
                            Case{5, 255, 0, 0}, Case{-1, 255, 0, 0}}) {
        int r = -1;
        int g = -1;
        int b = -1;
        MenuLayoutTargetDressUpWS::GetCycleColor(row.cycle, r, g, b);
        EXPECT_EQ(r, row.r) << row.cycle;
        EXPECT_EQ(g, row.g) << row.cycle;
        EXPECT_EQ(b, row.b) << row.cycle;
    }
}

// Three outcomes: one with map, block and sticker, one that reached nothing and shows none of
// them, and one after six cycles with map and block but no sticker to choose. A sticker, where
// there is one, carries the number of the cycle: two cycles give sticker 2.
TEST_F(DressUpScreenTest, TheChallengeResultShowsWhatTheRaceReachedAndGivesTheCyclesSticker) {
    struct Case {
        int progress;
        int clearedBlock;
        bool whole;
        int cycles;
        bool map;  ///< Shown.
        bool block;
        bool sticker;  ///< Chosen afterwards.
    };
    for (const Case& row : {Case{2, 3, true, 2, true, true, true}, Case{0, -1, false, 0, false, false, false},
                            Case{1, 9, true, 6, true, true, false}}) {
        Mode::UserData user = game.GetUserData();
        user.target.mRg_ResultProgress = row.progress;
        user.target.mRg_ClearBlockIdx = row.clearedBlock;
        user.target.mRg_ClearWhole = row.whole;
        user.target.mRg_Clear_Count = row.cycles;
        game.SetUserData(user);
        MenuLayoutTargetDressUpWS result;
        bool sawMap = false;
        bool sawBlock = false;
        bool sawList = false;
        // Updates the screen and looks at it in one step, and frame goes through here too, so the
        // frames of a press are observed as well. The flags stay set once true, because the scenes
        // are over by the time the screen finishes.
        const auto look = [&] {
            result.Update();
            using Movie = MenuLayoutTargetDressUpWS;
            sawMap = sawMap || result.GetMovie(Movie::kMap).GetInt("get_scene_inout") == 1;
            sawBlock = sawBlock || result.GetMovie(Movie::kBlock).GetInt("get_scene_inout") == 1;
            sawList = sawList || result.IsSelecting();
        };
        const auto frame = [&] {
            Sys::Utility::UpdateManager::Update();
            look();
        };
        result.Create(nullptr);
        ASSERT_TRUE(RunFramesUntil([&] {
            result.Update();
            return !result.IsLoading();
        }));
        result.Start();
        // The sticker list loads on a worker thread; the screens want presses.
        int step = -1;
        EXPECT_TRUE(RunFramesUntil([&] {
            look();
            ++step;
            // None of these steps is a press: presses fall on 59, 119, 179 and so on, so step 170
            // is taken before a press and step 300 just after the one at 299.
            if (step == 50 || step == 170 || step == 300) {
                Keep(DrawFrame([&] {
                         result.DrawUpdateText();
                         LayoutLayerMgr::GetInstance().Regist([&] { result.Draw(); }, menu::kLayerScreen);
                     }),
                     "challenge-cycle" + std::to_string(row.cycles) + "-" + std::to_string(step));
            }
            if (step % 60 == 59) {
                Hold(kAccel);
                frame();
                Hold(kNone);
            }
            return result.IsFinished();
        })) << row.cycles;
        EXPECT_EQ(sawMap, row.map) << row.cycles;
        EXPECT_EQ(sawBlock, row.block) << row.cycles;
        EXPECT_EQ(sawList, row.sticker) << row.cycles;
        // Without a sticker list there is no choice to compare, so the number is checked only for
        // the first row.
        if (row.sticker) {
            EXPECT_EQ(result.GetSticker(), row.cycles);
        }
        result.Remove();
    }
}

// Both screens have a single list movie where the dress-up screen has its row of list slots. The
// movies the challenge adds come after the shared header.
TEST_F(DressUpScreenTest, TheTwinsFramesTakeTheirListBetweenTheTitleAndSetPartsAndTheChallengesMoviesLast) {
    const std::vector<std::string> kBefore = {
        "MENU_D/B073/B073_WHITEOUT00",       "MENU_D/B073/B073_DRESSUP_CAR00",         "MENU_D/B073/B073_DRESSUP_CAR01",
        "MENU_D/B073/B073_01_01_GETPARTS00", "MENU_D/B073/B073_02_01_DRESSUP_TITLE00",
    };
    const std::vector<std::string> kAfter = {"MENU_D/B073/B073_03_01_SETPARTS00", "COM/CMN_HEADER06"};
    // Builds the expected order from the shared front, the screen's list, the shared end and then
    // the screen's own movies, which are none for the plate screen.
    const auto order = [&](const char* list, std::initializer_list<const char*> own) {
        std::vector<std::string> names = kBefore;
        names.push_back(list);
        names.insert(names.end(), kAfter.begin(), kAfter.end());
        names.insert(names.end(), own.begin(), own.end());
        return names;
    };
    EXPECT_EQ(FrameOrderOf<MenuLayoutTargetDressUpNF>().Movies(), order("MENU_D/B073/B073_02_09_DRESSUP_SEL00", {}));
    EXPECT_EQ(FrameOrderOf<MenuLayoutTargetDressUpWS>().Movies(),
              order("MENU_D/B073/B073_02_10_DRESSUP_SEL00",
                    {"MENU_D/B071/B071_15_01_00", "MENU_D/B071/B071_15_02_00", "MENU_D/B071/B071_15_03_00"}));
}

}  // namespace
}  // namespace test
