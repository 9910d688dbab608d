// The modes between the start-up and a race: their flow over the content's own scripts and movies, frame by frame.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "APP/Device/Input/GameInput.h"
#include "APP/Device/Jvs/JvioNodeImage.h"
#include "APP/Device/Wire/Wiring.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/PlayState/Records/NetworkStatus.h"
#include "APP/Layout/Base/LayoutLayerMgr.h"
#include "APP/Layout/Base/MenuLayoutText.h"
#include "APP/Layout/MenuUtil/Car/MenuDriveUtil.h"
#include "APP/Layout/Player/Fade/Fade.h"
#include "APP/Layout/Script/LayoutScriptMgr.h"
#include "APP/Mode/CarInfo/EntryCarInfo.h"
#include "APP/Mode/Entry/MenuUtilEntry.h"
#include "APP/Mode/Entry/SubMode/SubModeFlows.h"
#include "APP/Mode/Menu/Attract/AttractInfo.h"
#include "APP/Mode/Menu/Attract/AttractMenu.h"
#include "APP/Mode/Menu/Attract/AttractScreens.h"
#include "APP/Mode/Menu/Attract/MenuAttract.h"
#include "APP/Mode/Menu/Common/FlowSubMenus.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"
#include "APP/Mode/Menu/Common/ScriptHost.h"
#include "APP/Mode/Menu/Drive/MenuDrive.h"
#include "APP/Mode/Menu/Movie/MovieModes.h"
#include "APP/Mode/Menu/Warning/ModeWarning.h"
#include "APP/Setting/BookKeep/BookKeepManager.h"
#include "APP/Setting/SettingData.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Frame/UpdateManager.h"
#include "rig/Host/Paths.h"
#include "tests/APP/Layout/Fixture/LayoutFixture.h"
#include "tests/APP/Mode/Entry/EntryCarStandIns.h"
#include "tools/MenuScript/Checker/ScriptChecker.h"

namespace test {
namespace {

using namespace Mode;
using testing::ElementsAre;

constexpr int kPatience = 3000;  ///< Frames; the longest flow here waits about 700.

/// A screen of the drive menu's sub-menus that is over as soon as it begins.
class OverAtOnce final : public FlowScreen {
public:
    void Create() override {}
    // With nothing to load and an end at the first question, the sub-menu that hosts this screen
    // gets through without a player or a server.
    bool IsLoading() override { return false; }
    void Update() override {}
    bool IsFinished() const override { return true; }
    void Remove() override {}
};

/// The time attack's and the story's screens, decided as soon as they are shown.
class DecidedAtOnce final : public TimeAttackFlow, public StoryStartFlow, public StoryEndFlow {
public:
    void Start(ScriptCommonMenu*, MenuNetUtil*, LayoutScript*) override {}
    void Start(ScriptCommonMenu*) override {}
    void Term() override {}
    void Update() override {}
    // One class stands for three flows: a method such as this overrides the like-named one of
    // every base that has it, while the two forms of Start and of StepScreen are told apart by
    // their parameters.
    bool IsLoading() override { return false; }
    bool IsEnd() const override { return true; }
    void Remove() override {}
    // With IsEnd true and this false, a time attack neither plays nor waits for its removal.
    bool IsRemoving() const override { return false; }
    void WaitCommonMenu() override {}
    bool IsReady() const override { return true; }
    bool StepScreen(int) override { return true; }
    bool StepScreen(int, LayoutScript*) override { return true; }
    bool RunSettingScript(LayoutScript&) override { return true; }
    void Finish() override {}
    void ApplyRewards() override {}
    int GetStepResult() const override { return kFlowDecided; }
};

/// The content's scripts, with room for a test's own.
class MenuModeTest : public LayoutFixture {
protected:
    MenuModeTest() {
        // The scripts are copied below the working directory, so WriteScript replaces a copy and
        // the built tree stays as it is. Folders are copied with what they hold, since scripts
        // such as EVENTMODE/entry and VS/course lie in them.
        std::filesystem::create_directories("data/MENU/Script");
        for (const auto& entry : std::filesystem::directory_iterator(BuildPath("tree/data/MENU/Script"))) {
            std::filesystem::copy(entry.path(), "data/MENU/Script" / entry.path().filename(),
                                  std::filesystem::copy_options::recursive);
        }
        SetKind(CabinetKind::Drive);
        info.SetModeIds({.current = kModeAttract, .previous = kModeWarning});
        // The script manager is shared by all tests: called without a mode, so that a next mode
        // and label named by an earlier test do not steer this one.
        LayoutScriptMgr::GetInstance().SetNextMode();
        // The menu cars' scene needs the whole car display: these tests run without it.
        SceneLinks& scenes = SceneLinks::Get();
        // The scene is never loading and its steps do nothing, so a menu that asks for it goes
        // straight on.
        scenes.initializeMenu = [] {};
        scenes.finalizeMenu = [] {};
        scenes.isMenuLoading = [] { return false; };
        scenes.updateMenu = [] {};
        scenes.pauseMenu = [](bool) {};
        // Nor do they play the continue and title screens, which need a player and a server.
        ScreenLinks::Get().createContinue = [](const ScreenLinks::ContinueSetup&) {
            return std::make_unique<OverAtOnce>();
        };
        ScreenLinks::Get().createGetTitle = [](MenuDComMenu*, std::span<const int, ScreenLinks::kTitleEntries>) {
            return std::make_unique<OverAtOnce>();
        };
        InstallCarInfoScreen();
        // The entry's menu cars and car stands are drawn by that scene too.
        InstallRecordingCars(cars);
        // Nor the time attack's and the story's screens, which have tests of their own.
        SubModeLinks& flows = SubModeLinks::Get();
        flows.createTimeAttack = [] { return std::make_unique<DecidedAtOnce>(); };
        flows.createStoryStart = [] { return std::make_unique<DecidedAtOnce>(); };
        flows.createStoryEnd = [] { return std::make_unique<DecidedAtOnce>(); };
        // The turn of the attract's rankings outlives each attract: every test starts it again, after the team lists.
        for (int turn = 0; turn < 4 && AttractInfo::Get().NextRankingType() != 4; ++turn) {
        }
        // NextRankingType moves the turn on with each call, so the empty loop above stops on the
        // very call that answers 4: after a turn of 1 it sees 3, then 4. Destroy then ends the
        // information that Get made but leaves the turn, so the next attract begins with 1.
        AttractInfo::Destroy();
    }

    ~MenuModeTest() override {
        // Puts the entry's links back to their defaults while `cars`, a member of this fixture,
        // still exists.
        EntryLinks::Get() = EntryLinks();
        AttractInfo::Destroy();
        LayoutScriptMgr::GetInstance().SetNextMode();
    }

    static void WriteScript(const std::string& name, const std::string& text) {
        // Truncation lets a test replace one of the copied scripts. The temporary stream closes at
        // the end of the statement, so the text is in the file before a mode loads it. A name with
        // a folder needs that folder to exist, as the stream makes none.
        std::ofstream("data/MENU/Script/" + name + ".txt", std::ios::trunc) << text;
    }

    void SetKind(CabinetKind kind) {
        // The place is read, changed and stored whole, so a test's event mode outlasts a change of
        // the cabinet's kind.
        PlaceInfo place = info.GetPlaceInfo();
        place.kind = kind;
        info.SetPlaceInfo(place);
    }

    void SetCredits(int credits, bool freePlay = false) {
        // The costs in the record stay as they are; tests read them back as gameCost or cardCost
        // to put in exactly enough credits.
        CreditRecord record = info.GetEventSetting();
        record.coinCredits = credits;
        record.freePlay = freePlay;
        record.startingUp = false;
        info.SetEventSetting(record);
    }

    /// The accelerator or the VIEW button held, or nothing.
    enum class Key { None, Accel, View };
    void Hold(Key key) {
        // A default setting supplies the calibration, so the analog values below are at rest by
        // the same numbers that a cabinet with default settings holds.
        const Sys::Setting::SettingData rest;
        // A new image is built for each call, so a key that is not named is released; nothing
        // stays held from the frame before.
        Sys::Device::JvioNodeImage image;
        image.analogInputs[Sys::Device::kAnalogWheel] = rest.mCalibHandleCenter;
        // The comparison counts as 0 or 1: the pedal is either at its rest position or a full
        // travel beyond it.
        image.analogInputs[Sys::Device::kAnalogAccel] =
            rest.mCalibAccelCenter + Sys::Device::kPedalTravel * (key == Key::Accel);
        image.analogInputs[Sys::Device::kAnalogBrake] = rest.mCalibBrakeCenter;
        // The word is set as a whole, so at most the VIEW switch is on.
        image.switches[0] = key == Key::View ? Sys::Device::kSwitchView : 0;
        m_pInput->Update(image);
    }
    /// A press of `key` every `every` frames: held for a few frames, since a switch counts once it is seen twice.
    void PressEvery(Key key, int frame, int every) { Hold(frame % every < kPressFrames ? key : Key::None); }
    // PressEvery with 40 holds the key in frames 0, 1 and 2, releases it from 3 to 39 and presses
    // again at 40. An interval of 3 or less would hold it without a release, and so give one long
    // press.
    static constexpr int kPressFrames = 3;

    /// The last frame's picture.
    static Picture& LastPicture() {
        // Lives as long as the process, so it also passes from one test to the next; Frame is what
        // fills it.
        static Picture picture;
        return picture;
    }

    /// One frame as the framework runs it: ctrl, and draw while it stays.
    static ModeId Frame(Base& mode) {
        // DrawFrame hands back the picture, so ctrl's answer has to leave the lambda through this
        // variable.
        ModeId answer = kModeNone;
        // The shared updates come before ctrl, so the mode sees this frame's state of them and not
        // the last one's.
        Sys::Utility::UpdateManager::Update();
        Sys::Font::Update();
        LastPicture() = DrawFrame([&] {
            answer = mode.ctrl();
            // A mode that has answered is on its way out, and the frame of its answer is not drawn
            // by it.
            if (answer == kModeNone) {
                mode.draw();
            }
        });
        return answer;
    }

    /// From init to the first answer, or kModeNone after `patience` frames or once `until` holds. `each` sees every
    /// frame's number.
    static ModeId Run(Base& mode, const std::function<void(int)>& each = {}, int patience = kPatience,
                      const std::function<bool()>& until = {}) {
        mode.init();
        // `until` is asked before the frame begins, so it sees what the frame before left and can
        // end the run straight after init. An empty function is skipped, since calling one would
        // throw.
        for (int frame = 0; frame < patience && !(until && until()); ++frame) {
            // While wait answers false the rest of the frame still runs, but without ctrl and
            // without `each`. Such frames count towards `patience`, so the first number that
            // `each` sees may be above zero.
            if (!mode.wait()) {
                Sys::Utility::UpdateManager::Update();
                Sys::Font::Update();
                DrawFrame();
                continue;
            }
            if (each) {
                // Called before the mode's frame: keys held here reach this frame's ctrl, while
                // the screens and scripts seen here are those of the frame before.
                each(frame);
            }
            if (const ModeId answer = Frame(mode); answer != kModeNone) {
                // Whichever way the run ends, term is called once, so a test may look at the mode
                // afterwards but must not step it further.
                mode.term();
                return answer;
            }
        }
        mode.term();
        // The same answer stands for spent patience and for a fulfilled `until`; a test that needs
        // to tell them apart has to check the mode's state.
        return kModeNone;
    }

    // Must stay above m_pInput, whose initializer uses it: members are initialized in the order of
    // their declaration.
    GameInfo& info = GameInfo::GetInstance();
    EntryCarRequests cars;

private:
    // The input is made and handed to the game information before the constructor's body runs. The
    // pointer kept here is the one through which Hold feeds it.
    std::shared_ptr<Sys::Device::GameInput> m_pInput = [this] {
        auto input = std::make_shared<Sys::Device::GameInput>();
        info.SetGameInput(input);
        return input;
    }();
};

// ---- Pieces

TEST(MenuReset, ShutsTheSceneBetweenItsCountdownsAndReachesItsTarget) {
    MenuReset reset;
    std::vector<int> calls;
    // Begins at a value that is not the target, so a callback that never came would show.
    int reached = -1;
    reset.Schedule(3, [&] { calls.push_back(0); });
    int frames = 0;
    while (reset.Step([&](int target) { reached = target; })) {
        ++frames;
        // Step 2 with the callback already run is expected only once kFrames steps have passed;
        // any earlier and the scene would vanish before it is covered.
        if (reset.GetStep() == 2 && calls.size() == 1 && frames < MenuReset::kFrames) {
            ADD_FAILURE() << "the scene went before the first countdown ended";
        }
    }
    // `frames` counts the steps that answered true: one full countdown before the scene is shut
    // and one after it.
    EXPECT_EQ(frames, 2 * MenuReset::kFrames);
    EXPECT_THAT(calls, ElementsAre(0));
    EXPECT_EQ(reached, 3);
    EXPECT_TRUE(reset.IsDone());
    // A step after the end answers false and starts nothing anew.
    EXPECT_FALSE(reset.Step([](int) {}));
}

// A cabinet that is shut down in its attract leaves the attract's information to the exit: ending it there must not
// end the menu screens' information a second time.
TEST(AttractInfoLife, TheAttractsInformationEndsWithTheProcess) {
    // In this style the child starts the test program afresh instead of going on from a fork, so
    // the objects that std::exit ends are those of a process that ran only this statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, which is where a second end would strike.
    // A crash there gives the child another end than EXIT_SUCCESS, and the expectation fails.
    EXPECT_EXIT(
        {
            AttractInfo::Get().Start(AttractInfo::kDrive);
            std::exit(EXIT_SUCCESS);
        },
        testing::ExitedWithCode(EXIT_SUCCESS), "");
}

// Each attract ends its information but not the turn of its rankings: on a lone cabinet outside the event mode the
// time-attack ranking, the coin ranking and the team lists come in turn (the star ranking needs two cabinets to play).
TEST_F(MenuModeTest, TheAttractsShowTheirRankingsInTurn) {
    std::vector<int> types;
    for (int attract = 0; attract < 4; ++attract) {
        AttractInfo::Get().Start(AttractInfo::kDrive);
        // Start and Destroy enclose a single question, as in a real attract. Four rounds are
        // needed to see the turn come round: 1, 3, 4 and then 1 again, with 2 left out.
        types.push_back(AttractInfo::Get().NextRankingType());
        AttractInfo::Destroy();
    }
    // The fixture left the turn at the team lists, so the first attract shows the time attack.
    EXPECT_THAT(types, ElementsAre(1, 3, 4, 1));
}

TEST_F(MenuModeTest, LoadingAMenuScriptEndsFourCallsAfterTheScript) {
    WriteScript("test_short", "wait,0\n");
    LayoutScript menu;
    ScriptLoadStep step;
    std::vector<bool> answers;
    // Stops at the first true answer, or after 20 calls if none comes, so a step that never ends
    // fails the ASSERT instead of hanging.
    while (answers.size() < 20 && (answers.empty() || !answers.back())) {
        answers.push_back(step.Run(menu, "test_short"));
        // Runs the script after the step has asked about it, so the step learns of the script's
        // end one call later at the earliest.
        menu.ExecFrame();
    }
    ASSERT_TRUE(answers.back());
    // The position of the first true equals the number of false answers before it: false five
    // times and then true gives 5. The ASSERT above makes sure that there is one to find.
    const auto ended = std::ranges::find(answers, true) - answers.begin();
    EXPECT_GE(ended, 1 + ScriptLoadStep::kFramesAfter);
}

TEST_F(MenuModeTest, TheRaceSettingBeforeATimeAttackNamesItsCourseAndStart) {
    WriteScript("game_flow", "init,menu\nstGameInfo,GAMEMODE,3\nldScript,test_setting\nendScript\n");
    WriteScript("test_setting",
                "stPreLoad,MENU_D/B021/B021_02_SETTING00,User2\nSyncPreLoad\n"
                "InitSetting,MENU_D/B021/B021_02_SETTING00\nwait,0\n");
    // The expected names come from the same lookup by course that the game offers, so the test
    // holds for whichever course is set.
    const TimeAttackCourseText text = GameInfo::GetTimeAttackCourseText(info.GetCourseID());
    // Without this, two empty names would match and the test would prove nothing.
    ASSERT_FALSE(text.courseName.empty());
    MenuDrive drive;
    // The answer does not matter here; the texts that the script's InitSetting wrote are read once
    // the run is over.
    Run(drive);
    EXPECT_EQ(GetMenuLayoutText("course_name00"), text.courseName);
    EXPECT_EQ(GetMenuLayoutText("ramp_name00"), text.sectionName);
}

TEST_F(MenuModeTest, TheRaceSettingShowsTheCarsTuneHorsePowerAndCornering) {
    SettingInfo tuning = info.GetUserData().tuning;
    tuning.power = 20;
    tuning.handling = 12;  // Beyond 30 levels the gauges reach 25.
    info.SetClassInfo(tuning);
    // Taken after SetClassInfo, because horsePower is not set by this test: it is expected to have
    // been filled in from the levels by then.
    const SettingInfo& stored = info.GetUserData().tuning;
    ASSERT_GT(stored.horsePower, 0);
    constexpr const char* kMovie = "MENU_D/B021/B021_02_SETTING00";
    // Builds a script line that compares a movie's variable with `value`: on a match the script
    // goes on with the next line, otherwise it jumps to lbl_wrong.
    const auto check = [&](const char* variable, int value) {
        return "swVal," + std::string(kMovie) + "," + variable + "," + std::to_string(value) + ",-,lbl_wrong\n";
    };
    WriteScript("game_flow", "init,menu\nstGameInfo,GAMEMODE,3\nldScript,test_setting\nendScript\n");
    // The checks run in a chain. Only if all of them match does the script reach setIndexVal,1,1;
    // a single mismatch jumps past it to the label, and value 1 stays 0.
    WriteScript("test_setting", "stPreLoad," + std::string(kMovie) + ",User2\nSyncPreLoad\nInitSetting," + kMovie +
                                    "\n" + check("power_num00", stored.horsePower) + check("gauge_volume00", 20) +
                                    check("gauge_volume01", 12) + check("gauge_volume_max00", 2) +
                                    check("cornering_select00", stored.balance) + check("key_select00", 1) +
                                    "setIndexVal,1,1\nlabel,lbl_wrong\nwait,0\n");
    // Cleared first, so that the 1 expected below can only come from this run's script.
    LayoutScriptMgr::GetInstance().SetIndexVal(1, 0);
    MenuDrive drive;
    Run(drive);
    EXPECT_EQ(LayoutScriptMgr::GetInstance().GetIndexVal(1), 1);
    // The values belong to the shared manager, so this one is put back for the tests that follow.
    LayoutScriptMgr::GetInstance().SetIndexVal(1, 0);
}

TEST_F(MenuModeTest, TheCreditLineIsCutAtTwoDigitsAndFreePlayIsPlainText) {
    CreditRecord record = info.GetEventSetting();
    // Both numbers have three digits, 120 and 150, so each side of the line has to be cut to 99 on
    // its own.
    record.coinCredits = 120;
    record.gameCost = 150;
    record.freePlay = false;
    info.SetEventSetting(record);
    EXPECT_EQ(FormatCreditText(), "CREDITS 99/99");
    // The credits stay at 120, which shows that free play replaces the numbers and is not put
    // beside them.
    record.freePlay = true;
    info.SetEventSetting(record);
    EXPECT_EQ(FormatCreditText(), "FREE PLAY");
}

TEST(ScriptCheckerMessages, AMessageIdOutsideTheTableIsAMistake) {
    // Answers yes to every name it is asked about, so the one complaint left is the one about the
    // message.
    tools::ScriptChecker checker([](const std::string&) { return true; });
    checker.Declare("setText * *\n");
    checker.DeclareMessages("# texts\n50034  FREE PLAY\n");
    checker.AddScript("flow", "setText,key,mi:50034\nsetText,key,mi:50099\n");
    EXPECT_THAT(checker.Check(), ElementsAre(testing::HasSubstr("flow.txt:2:")));
}

// ---- The warning

TEST_F(MenuModeTest, TheWarningHandsOverToTheAttractOfTheCabinetsRole) {
    struct Case {
        CabinetKind kind;
        ModeId answer;
    };
    for (const Case& row : {Case{CabinetKind::Drive, kModeAttract}, Case{CabinetKind::Terminal, kModeTerminalAttract},
                            Case{CabinetKind::None, kModeTerminalAttract}}) {
        SetKind(row.kind);
        ModeWarning warning;
        // Once set it stays set: a notice seen in a single frame is enough, even if it is gone
        // when the warning answers.
        bool shown = false;
        EXPECT_EQ(Run(warning,
                      [&](int) {
                          // Room for one layout is enough, as only the number found counts here
                          // and not which one it is.
                          std::array<FlashCommonInOut*, 1> layouts{};
                          shown = shown || warning.GetMenuScript().GetShownLayouts(layouts) > 0;
                      }),
                  row.answer);
        EXPECT_TRUE(shown) << "the notice was shown";
    }
}

TEST_F(MenuModeTest, TheWarningsAnswerDoesNotFollowTheModeThatItsScriptNames) {
    WriteScript("warning", "setNextMode,GAME_MODE_RACEBATTLE\n");
    ModeWarning warning;
    // The answer follows the cabinet's kind, Drive from the fixture, while the script's mode is
    // still noted in the manager, as the next check shows.
    EXPECT_EQ(Run(warning), kModeAttract);
    EXPECT_EQ(LayoutScriptMgr::GetInstance().GetNextMode(), kModeVersusRace);
}

// ---- The drive menu

TEST_F(MenuModeTest, TheDriveMenuShowsItsWelcomeAndGoesOnToTheRace) {
    MenuDrive drive;
    // No key is held in this test, so the way to the race is the one that the screens take by
    // their own time limits.
    bool shown = false;
    EXPECT_EQ(Run(drive,
                  [&](int) {
                      std::array<FlashCommonInOut*, 1> layouts{};
                      shown = shown || drive.GetMenuScript().GetShownLayouts(layouts) > 0;
                  }),
              kModeStoryRace);  // Left alone, the mode select takes its first way, the story.
    EXPECT_TRUE(shown);
    EXPECT_EQ(info.GetUserData().name.View(), "ＧＵＥＳＴ") << "a play without a card races under the guest's name";
}

// Offline, the server could neither find a card's cars nor keep a new one: the card screen would lead a card into a
// purchase that is never registered.
TEST_F(MenuModeTest, AnOfflineDriveAsksForNoCardAndPlaysAsAGuest) {
    const CabinetSetting before = info.GetCabinetSetting();
    CabinetSetting setting = before;
    // With the card reader on in both rounds, the offline mode alone decides whether the card is
    // asked for.
    setting.mIcCardRw = true;
    info.SetCabinetSetting(setting);
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        info.GetNetworkStatus().SetOfflineMode(offline);
        // Set again in each round, since the drive menu of the round before may have left its own
        // next mode behind.
        info.SetModeIds({.current = kModeAttract, .previous = kModeWarning});
        LayoutScriptMgr::GetInstance().SetNextMode();
        MenuDrive drive;
        std::set<int> modes;
        // Ends at the mode select, long before the race; what is to be proved lies before it.
        Run(
            drive, [&](int) { modes.insert(drive.GetEntry().GetInnerMode()); }, kPatience,
            [&] { return drive.GetMenuScript().GetName() == "mode_select_guest"; });
        // Run answers kModeNone both here and when its patience is spent, so the script's name is
        // what tells that the mode select was reached.
        EXPECT_EQ(drive.GetMenuScript().GetName(), "mode_select_guest") << "the play goes on to the mode select";
        // Written as an equality, so it checks both rounds: online the card check must have run,
        // offline it must not.
        EXPECT_EQ(modes.contains(MenuUtilEntry::kCheckCard), !offline);
        EXPECT_EQ(info.GetUserData().name.View(), "ＧＵＥＳＴ");
    }
    // The network status and the cabinet's setting outlive this test's drive menus, so both are
    // put back.
    info.GetNetworkStatus().SetOfflineMode(false);
    info.SetCabinetSetting(before);
}

TEST_F(MenuModeTest, ADriveMenuThatABrokenVersusRaceComesBackToSetsUpItsScreens) {
    // As the versus race leaves the flow when its link has lost a driver: the mode select follows, or in an event the
    // event's entry, which nobody else answers here.
    constexpr int kWaited = 120;  ///< Frames on the event's entry before its minute is made to be up.
    for (const bool event : {false, true}) {
        SCOPED_TRACE(event ? "in an event" : "outside an event");
        PlaceInfo place = info.GetPlaceInfo();
        place.eventMode = event ? 1 : 0;
        info.SetPlaceInfo(place);
        // The label makes the flow begin in its middle; without it the menu would start with the
        // welcome screen, which must not appear here.
        LayoutScriptMgr::GetInstance().SetNextMode(kModeDriveMenu, "lbl_init_modeselect_nxt");
        MenuDrive drive;
        std::set<std::string> shown;  ///< The menu scripts whose screens were shown.
        const ModeId answer = Run(drive, [&](int frame) {
            std::array<FlashCommonInOut*, 1> layouts{};
            if (drive.GetMenuScript().GetShownLayouts(layouts) > 0) {
                shown.insert(drive.GetMenuScript().GetName());
            }
            FlashCommonInOut* wait = drive.GetMenuScript().GetLayout("MENU_D/B141/B141_02_WAIT00");
            // The layout can be listed before its content is loaded, and a variable needs the
            // content. The frame is counted from init here, not from the start of the wait, as
            // there is a single wait.
            if (wait != nullptr && wait->GetContent() != nullptr && frame > kWaited) {
                // Tells the movie that its minute is up, which spares the test the frames of a
                // whole minute.
                wait->SetVariable("wait_end00", ostrel::Value(1));
            }
        });
        // A missing welcome is what separates going on in the middle of the flow from a fresh
        // start.
        EXPECT_FALSE(shown.contains("game_welcome")) << "the play goes on where it was";
        if (event) {
            EXPECT_TRUE(shown.contains("EVENTMODE/entry"));
            EXPECT_TRUE(shown.contains("EVENTMODE/cancel"));
            EXPECT_EQ(answer, kModeAttract);
        } else {
            EXPECT_TRUE(shown.contains("mode_select_guest"));
            EXPECT_EQ(answer, kModeStoryRace);  // Left alone, the mode select takes its first way.
        }
    }
}

TEST_F(MenuModeTest, ADriveMenuThatAChallengeTookOutOfTheRaceSetsUpItsScreens) {
    // As a race leaves the flow when another cabinet has challenged its driver: the versus course follows, or in an
    // event, which takes no challenge, the cancelled entry.
    constexpr int kFrames = 600;  ///< Enough for the course's first screen; nobody else answers it here.
    for (const bool event : {false, true}) {
        SCOPED_TRACE(event ? "in an event" : "outside an event");
        PlaceInfo place = info.GetPlaceInfo();
        place.eventMode = event ? 1 : 0;
        info.SetPlaceInfo(place);
        // The labels that the flow gives the versus race, which comes back to the second when challenged.
        std::ifstream flow(std::string("data/MENU/Script/") + (event ? "event_mode_game_flow" : "game_flow") + ".txt");
        std::string line;
        // The comma after the mode's name is part of the search, so only a line that goes on with
        // labels is taken.
        while (std::getline(flow, line) && !line.starts_with("setNextMode,GAME_MODE_RACEBATTLE,")) {
        }
        std::vector<std::string> labels;
        std::istringstream fields(line);
        // Splits at the commas: "setNextMode,GAME_MODE_RACEBATTLE,a,b" gives four fields, with the
        // first label at index 2 and the second at 3. The labels come from the content, so the
        // test follows it when it renames them.
        for (std::string field; std::getline(fields, field, ',');) {
            labels.push_back(field);
        }
        // Without both labels the indexes below would run past the end; the message shows the line
        // at fault.
        ASSERT_EQ(labels.size(), 4U) << line;
        LayoutScriptMgr& script = LayoutScriptMgr::GetInstance();
        script.SetNextMode(kModeDriveMenu, labels[2], labels[3]);
        // Chooses the second of the two labels, the one for a driver who was challenged, as a race
        // does before it hands back.
        script.SelectStartLabel(true);
        MenuDrive drive;
        std::set<std::string> shown;  ///< The menu scripts whose screens were shown.
        const ModeId answer = Run(
            drive,
            [&](int) {
                std::array<FlashCommonInOut*, 1> layouts{};
                if (drive.GetMenuScript().GetShownLayouts(layouts) > 0) {
                    shown.insert(drive.GetMenuScript().GetName());
                }
            },
            kFrames);
        EXPECT_FALSE(shown.contains("game_welcome")) << "the play goes on where it was";
        if (event) {
            EXPECT_TRUE(shown.contains("EVENTMODE/cancel"));
            EXPECT_EQ(answer, kModeAttract);
        } else {
            // The answer is not checked outside an event: the run may stop on the course's screen
            // once its 600 frames are up.
            EXPECT_TRUE(shown.contains("VS/course")) << "the drivers meet on the course's first screen";
        }
    }
}

TEST_F(MenuModeTest, TheDriveMenuAnswersTheModeThatItsFlowNames) {
    WriteScript("game_flow", "init,menu\nsetNextMode,GAME_MODE_RACESTORY\n");
    MenuDrive story;
    EXPECT_EQ(Run(story), kModeStoryRace);
    // The script is replaced before the second menu is made. A name that leads to no mode must not
    // leave the game without one, so the answer falls back to the attract.
    WriteScript("game_flow", "init,menu\nsetNextMode,GAME_MODE_NONE\n");
    MenuDrive unknown;
    EXPECT_EQ(Run(unknown), kModeAttract);
}

TEST_F(MenuModeTest, TheDriveMenuStepsTheWheelsClickBackToItsRestingFeel) {
    // The wait of 90 keeps the flow running long enough for the wheel to pass through its phases.
    WriteScript("game_flow", "init,menu\nfwait,90\nendScript\n");
    MenuDriveUtil& wheel = MenuDriveUtil::GetInstance();
    // Clicked before the menu begins, so it has to be the menu's own frames that bring the wheel
    // back to rest.
    wheel.ClickHandle();
    MenuDrive drive;
    std::set<int> phases;
    EXPECT_EQ(Run(drive, [&](int) { phases.insert(wheel.GetPhase()); }), kModeAttract);
    // A set is sorted, so this proves which phases occurred but not the order in which they came;
    // the last check below shows where the wheel ended.
    EXPECT_THAT(phases, ElementsAre(MenuDriveUtil::kIdle, MenuDriveUtil::kSlack, MenuDriveUtil::kHold));
    EXPECT_EQ(wheel.GetPhase(), MenuDriveUtil::kIdle);
}

TEST_F(MenuModeTest, TheDeveloperMenuPlaysAsATestUserWithoutACard) {
    WriteScript("game_flow", "init,debugmenu\nendScript\n");
    // Read before the run, because the test user's plays are added to the count that is already
    // there.
    const int plays = info.GetUserData().playCount;
    MenuDrive drive;
    EXPECT_EQ(Run(drive), kModeAttract);
    EXPECT_EQ(info.GetUserData().playCount, plays + 25);
    EXPECT_FALSE(info.GetUserData().cardPlay);
    EXPECT_STREQ(info.GetUserData().name.c_str(), "TEST DRIVER");
}

TEST_F(MenuModeTest, TheFlowRunsItsSubMenusOneAfterTheOther) {
    WriteScript("game_flow", "init,menu\nrun,FM_TA\nrun,FM_GETTITLE\nrun,FM_CONTINUE\nendScript\n");
    MenuDrive drive;
    std::set<int> kinds;
    EXPECT_EQ(Run(drive,
                  [&](int) {
                      // Null while no sub-menu runs. The cast picks out the title's sub-menu;
                      // every other one is noted as 2.
                      if (const Base* sub = drive.GetSubMenu()) {
                          kinds.insert(dynamic_cast<const MenuDGetTitle*>(sub) != nullptr ? 1 : 2);
                      }
                  }),
              kModeAttract);
    EXPECT_THAT(kinds, ElementsAre(1, 2)) << "the title and continue sub-menus ran";
}

// ---- The drive menu's entry screens, in the scripts that show them

TEST_F(MenuModeTest, TheCarsInformationTurnsItsEightPagesAtTheViewButtonAndThenGoesOn) {
    // The car's information needs the entry, so the flow starts it before the script and ends it
    // afterwards; the last check of this test relies on that end.
    WriteScript("game_flow", "init,menu\ninit,InitEntry\nldScript,car_info\ninit,TermEntry\nendScript\n");
    MenuDrive drive;
    std::vector<int> pages;
    std::string firstTitle;
    int shownSince = 0;
    EXPECT_EQ(Run(drive,
                  [&](int frame) {
                      const int mode = drive.GetEntry().GetInnerMode();
                      // The entry passes through other inner modes as well, so only those from the
                      // first to the last page are noted, and a page once for as long as it
                      // stands.
                      if (mode >= MenuUtilEntry::kInfoPage01 && mode <= MenuUtilEntry::kInfoPage08 &&
                          (pages.empty() || pages.back() != mode)) {
                          pages.push_back(mode);
                          shownSince = frame;
                      }
                      // Each page once it has stood a second, as a player would read it.
                      constexpr int kReading = 60;
                      // An equality, so each page is kept as a picture once, after 60 frames. The
                      // picture is of the frame before, as this runs ahead of the mode's own.
                      if (frame == shownSince + kReading) {
                          Keep(LastPicture(), "car-info-page" + std::to_string(pages.size()));
                          if (pages.size() == 1) {
                              firstTitle = GetMenuLayoutText("data_title00");
                          }
                      }
                      // The button rests until the page has been read, then is held in 3 of every
                      // 8 frames. With a page shown since frame 100 it is held at 161 and 162, and
                      // again from 168 to 170. The new page sets shownSince and so releases the
                      // button, which keeps one press from turning two pages.
                      Hold(frame > shownSince + kReading && frame % 8 < kPressFrames ? Key::View : Key::None);
                  }),
              kModeAttract);
    std::vector<int> expected;
    // Walks the range from first to last, so all eight pages must have come, in order and without
    // a repeat.
    for (int page = MenuUtilEntry::kInfoPage01; page <= MenuUtilEntry::kInfoPage08; ++page) {
        expected.push_back(page);
    }
    EXPECT_EQ(pages, expected);
    // A key without a text is answered with the key itself, so a difference means that a text was
    // set.
    EXPECT_NE(firstTitle, "data_title00") << "the first page has its texts";
    EXPECT_EQ(drive.GetEntry().m_carInfo, nullptr) << "the screen was ended";
}

class CardScriptTest : public MenuModeTest {
protected:
    /// The continue screen's script `name` on the drive menu's menu script, with the entry running.
    ModeId RunContinueScript(const std::string& name, const std::function<void(int)>& each = {}) {
        // Encloses the script with the entry's start and end, which the continue menu would
        // otherwise provide.
        WriteScript("game_flow", "init,menu\ninit,InitEntry\nldScript," + name + "\ninit,TermEntry\nendScript\n");
        MenuDrive drive;
        return Run(
            drive,
            [&](int frame) {
                // Set before `each` is called, which may use it. The drive menu ends with this
                // function, so `entry` must not be used after it returns.
                entry = &drive.GetEntry();
                modes.insert(drive.GetEntry().GetInnerMode());
                std::array<FlashCommonInOut*, 1> shown{};
                if (drive.GetMenuScript().GetShownLayouts(shown) > 0) {
                    const std::string& screen = shown[0]->GetMovieName();
                    // A movie shown over many frames is noted once; one that comes back after
                    // another is noted again.
                    if (screens.empty() || screens.back() != screen) {
                        screens.push_back(screen);
                    }
                }
                if (each) {
                    each(frame);
                }
            },
            kLongPatience);
    }

    static constexpr int kLongPatience = 4000;  ///< Frames: the colour's screens take about 40 seconds.
    // Gathers over all runs of one test and is not cleared by RunContinueScript, just as `screens`
    // is not.
    std::set<int> modes;
    std::vector<std::string> screens;      ///< The movies shown, in turn.
    const MenuUtilEntry* entry = nullptr;  ///< The running drive menu's, while RunContinueScript's `each` runs.
};

TEST_F(CardScriptTest, LeftAloneTheCardOfferEndsWithoutTakingACoin) {
    info.SetIcCardVenderSetting(true);
    CabinetSetting setting = info.GetCabinetSetting();
    // With the vendor on, cards in the stacker and exactly the card's price in credits, the offer
    // can be made and could be paid for.
    setting.stackerHasCards = true;
    info.SetCabinetSetting(setting);
    SetCredits(info.GetEventSetting().cardCost);
    EXPECT_EQ(RunContinueScript("card_buy"), kModeAttract);
    EXPECT_TRUE(modes.contains(MenuUtilEntry::kCardBuy));
    // The same sum as was put in: an offer that nobody answers costs nothing.
    EXPECT_EQ(info.GetCredit(), info.GetEventSetting().cardCost);
}

TEST_F(CardScriptTest, WithoutCardsInTheVendorNoCardIsOffered) {
    // Nothing is set up for a card here, in contrast to the test above, and the script still has
    // to end by itself.
    EXPECT_EQ(RunContinueScript("card_buy"), kModeAttract);
    EXPECT_FALSE(modes.contains(MenuUtilEntry::kCardBuy));
}

TEST_F(CardScriptTest, AnEarnedColourIsAnnouncedGrantedOnceChosenAndPainted) {
    UserData user = info.GetUserData();
    user.cardPlay = true;
    user.customColorFlow = true;
    user.earnedCustomColor = true;
    // The colours owned and the colour worn differ, 2 and 1, so the checks can tell the granting,
    // which makes the first 3, from a change of the worn one.
    user.ownedCustomColors = 2;
    user.customColorIndex = 1;
    info.SetUserData(user);
    // The special cars are kept out, since the screens expected below are those of an ordinary
    // car.
    ASSERT_FALSE(info.IsSpecialCar());
    // A press every 40 frames answers each screen in turn; releases lie between, so one press does
    // not run on into the next screen.
    EXPECT_EQ(RunContinueScript("customcolor_car", [&](int frame) { PressEvery(Key::Accel, frame, 40); }),
              kModeAttract);
    EXPECT_THAT(screens, ElementsAre("MENU_D/B091/B091_04_CUSTOM_SCENE00", "MENU_D/B091/B091_01_CUSTOM_GET00",
                                     "MENU_D/B091/B091_02_CUSTOM_SEL00", "MENU_D/B091/B091_03_CUSTOM_SET00"));
    EXPECT_EQ(info.GetUserData().ownedCustomColors, 3);
    EXPECT_EQ(info.GetUserData().customColorIndex, 1) << "the colour that the car wore stands";
    EXPECT_FALSE(info.GetUserData().earnedCustomColor) << "the colour is no longer due";
}

TEST_F(CardScriptTest, AnEarnedReadyTunedCarIsToldOfBeforeTheColourAndAlsoWithoutOne) {
    struct Case {
        int ownedColors;
        std::vector<std::string> screens;
    };
    const std::string notice = "MENU_D/B091/B091_16_HP600_GET00";
    const Case cases[] = {
        {2,
         {notice, "MENU_D/B091/B091_04_CUSTOM_SCENE00", "MENU_D/B091/B091_01_CUSTOM_GET00",
          "MENU_D/B091/B091_02_CUSTOM_SEL00", "MENU_D/B091/B091_03_CUSTOM_SET00"}},
        {UserData::kMaxCustomColors, {notice}},
    };
    for (const Case& row : cases) {
        // `screens` grows over the runs of a test, so the second case would otherwise see the
        // first one's movies.
        screens.clear();
        UserData user = info.GetUserData();
        user.cardPlay = true;
        user.customColorFlow = true;
        // Set anew for each case, as a run that grants a colour raises the number. In the second
        // case it is at its limit, so no colour can follow and the notice stands alone.
        user.ownedCustomColors = row.ownedColors;
        info.SetUserData(user);
        // Set for each case, so that it does not depend on what the run before left of it.
        LayoutScriptMgr::GetInstance().SetHp600Card(true);
        bool saved = false;  ///< The car, with the cars to give, went to the server.
        EXPECT_EQ(RunContinueScript("customcolor_car",
                                    [&](int frame) {
                                        PressEvery(Key::Accel, frame, 40);
                                        // The step is passed through during the run, so it is
                                        // looked for in every frame and kept once seen.
                                        saved = saved || entry->m_netUtil.GetStep() == MenuNetUtil::Step::K058;
                                    }),
                  kModeAttract);
        EXPECT_EQ(screens, row.screens) << row.ownedColors << " colours";
        EXPECT_TRUE(saved) << row.ownedColors << " colours";
    }
    // The mark is in the shared manager and would bring the notice into later tests.
    LayoutScriptMgr::GetInstance().SetHp600Card(false);
}

TEST_F(CardScriptTest, NoColourDueShowsNoColourScreen) {
    UserData user = info.GetUserData();
    // A play with a card but with no colour flow set: the script must go on past the colour
    // screens and still end.
    user.cardPlay = true;
    info.SetUserData(user);
    EXPECT_EQ(RunContinueScript("customcolor_car"), kModeAttract);
    EXPECT_FALSE(modes.contains(MenuUtilEntry::kCarDefColor600));
}

// ---- The event

TEST_F(MenuModeTest, InAnEventTheDriveMenuRunsTheEventsFlowAndAnEntryWithoutPartnersEndsThePlay) {
    PlaceInfo place = info.GetPlaceInfo();
    place.eventMode = 1;
    info.SetPlaceInfo(place);
    // Replaces the content's entry screen by a script that only notes that the others did not
    // come, which leads the flow to its cancelled entry without the wait.
    WriteScript("EVENTMODE/entry", "setIndexVal,3,1\n");  // Nobody else answers.
    MenuDrive drive;
    std::set<std::string> scripts;
    EXPECT_EQ(Run(drive,
                  [&](int frame) {
                      scripts.insert(drive.GetFlowScript().GetName());
                      scripts.insert(drive.GetMenuScript().GetName());
                      // Someone has to press here: without an answer at the card check the seat
                      // never gets to the entry, as the next test shows.
                      PressEvery(Key::Accel, frame, 30);
                  }),
              kModeAttract);
    EXPECT_TRUE(scripts.contains("event_mode_game_flow"));
    // The names are collected in every frame, so even a short use of the ordinary flow would be
    // found.
    EXPECT_FALSE(scripts.contains("game_flow"));
    EXPECT_TRUE(scripts.contains("EVENTMODE/entry"));
    EXPECT_TRUE(scripts.contains("EVENTMODE/cancel"));
    EXPECT_FALSE(info.IsVersusReady()) << "the driver takes part no longer";
}

TEST_F(MenuModeTest, InAnEventASeatWhereNobodyAnswersTheCardCheckDoesNotRace) {
    PlaceInfo place = info.GetPlaceInfo();
    place.eventMode = 1;
    info.SetPlaceInfo(place);
    MenuDrive drive;
    std::set<std::string> scripts;
    // No key is pressed at all, so the card check runs out by itself and the play ends in the
    // attract.
    EXPECT_EQ(Run(drive, [&](int) { scripts.insert(drive.GetMenuScript().GetName()); }), kModeAttract);
    // The seat drops out before the entry, so the other cabinets are not made to wait for it.
    EXPECT_FALSE(scripts.contains("EVENTMODE/entry"));
    EXPECT_FALSE(info.IsVersusReady());
}

TEST_F(MenuModeTest, InAnEventTheWaitsForTheOtherCabinetsEndWhenTheirMinuteIsUpWithoutThem) {
    PlaceInfo place = info.GetPlaceInfo();
    place.eventMode = 1;
    info.SetPlaceInfo(place);
    // A short flow of the test's own puts the two waits directly one after the other, without the
    // screens that lie between them in the content.
    WriteScript("event_mode_game_flow",
                "init,menu\nldScript,EVENTMODE/entry\nldScript,EVENTMODE/wait_tuusin\nendScript\n");
    // Cleared first, so that the 1 at the end must come from the waits.
    LayoutScriptMgr::GetInstance().SetIndexVal(3, 0);
    MenuDrive drive;
    std::vector<std::string> waits;
    int waitedSince = 0;
    constexpr int kWaited = 120;  ///< Frames on each wait before its minute is made to be up.
    EXPECT_EQ(Run(drive,
                  [&](int frame) {
                      const std::string& name = drive.GetMenuScript().GetName();
                      if (name.starts_with("EVENTMODE/") && (waits.empty() || waits.back() != name)) {
                          waits.push_back(name);
                          // Starts the count again for each wait. If the second one begins at
                          // frame 400, its minute is up from frame 521 on, so it has to stand by
                          // itself for a while too.
                          waitedSince = frame;
                      }
                      // The wait's movie keeps the minute; nobody else answers meanwhile.
                      FlashCommonInOut* wait = drive.GetMenuScript().GetLayout("MENU_D/B141/B141_02_WAIT00");
                      // The same movie serves both waits, so the name of the script and not the
                      // layout tells which of them is running.
                      if (wait != nullptr && wait->GetContent() != nullptr && frame > waitedSince + kWaited) {
                          wait->SetVariable("wait_end00", ostrel::Value(1));
                      }
                  }),
              kModeAttract);
    // In order and without a repeat: the end of the first wait leads to the second and does not
    // start the first again.
    EXPECT_THAT(waits, ElementsAre("EVENTMODE/entry", "EVENTMODE/wait_tuusin"));
    EXPECT_EQ(LayoutScriptMgr::GetInstance().GetIndexVal(3), 1) << "no race without the others";
}

// ---- The attract

/// Screens that end at once with the results given, one a screen; 2 when the list is spent.
class ScriptedScreens final : public AttractScreens {
public:
    static constexpr int kPanelTexts = 180;

    // The lists belong to the test and only their addresses are kept, so they must outlive the
    // screens. The test can thus read the list of screens after the attract and its screens are
    // gone.
    explicit ScriptedScreens(std::vector<int>* results, std::vector<int>* screens)
        : m_pResults(results), m_pScreens(screens) {}

    void SetCommonMenu(MenuDComMenu*) override {}
    void Create(int) override {}
    void Remove() override {}
    bool IsLoading() override { return false; }
    void Setup() override {}
    bool IsCreated() const override { return true; }
    /// As many texts as the panels write.
    void UpdateTexts() override {
        // Fills the shared table of texts as real panels do, so a round that failed to give them
        // back would be noticed.
        for (int text = 0; text < kPanelTexts; ++text) {
            AddMenuLayoutText("panel_text" + std::to_string(text), "panel");
        }
    }
    void UpdateVisibility() override {}
    void UpdateScreens() override {}
    bool RunScreen(int screen) override {
        // Noted before the result is chosen, so a screen that ends the round is in the list as
        // well.
        m_pScreens->push_back(screen);
        m_niResult = kGoOn;
        // Takes the results from the front, one for each screen. With {kGoOn, kAgain} the first
        // screen goes on, the second asks to be shown again, and from the third on the answer is
        // kGoOn.
        if (!m_pResults->empty()) {
            m_niResult = m_pResults->front();
            m_pResults->erase(m_pResults->begin());
        }
        return true;
    }
    // Answers 0 before the first screen, since back() of an empty list is undefined.
    int GetCurrentScreen() const override { return m_pScreens->empty() ? 0 : m_pScreens->back(); }
    bool IsScreenShown() const override { return true; }
    int GetResult() const override { return m_niResult; }
    void StartOut() override {}

private:
    std::vector<int>* m_pResults;
    std::vector<int>* m_pScreens;
    int m_niResult = kNoResult;
};

class AttractTest : public MenuModeTest {
protected:
    /// The sub-menu alone, until it answers.
    ModeId RunSubMode(std::vector<int> results, ModeId previous) {
        // The previous mode chooses the way through the screens: the promotion after the warning,
        // the title and a ranking after the movie.
        info.SetModeIds({.current = kModeAttract, .previous = previous});
        // Put in place before the attract is made and run, as that is what asks for the screens.
        AttractScreens::Factory() = [this] { return std::make_unique<ScriptedScreens>(&m_results, &screens); };
        m_results = std::move(results);
        // Each run starts with an empty list, so the expectations below need no offset for the
        // runs before.
        screens.clear();
        MenuAttract attract(nullptr);
        return Run(attract);
    }

    std::vector<int> screens;

private:
    std::vector<int> m_results;
};

TEST_F(AttractTest, TheSubMenuWalksItsScreensAndAnswersByTheLastResult) {
    using S = AttractScreens;
    // After the warning: the promotion, and with no player to show, the movie.
    EXPECT_EQ(RunSubMode({}, kModeWarning), kModeAttractMovie);
    EXPECT_THAT(screens, ElementsAre(S::kPromotion));
    // After the movie: the title, a ranking, the crown, the logo and another round.
    EXPECT_EQ(RunSubMode({}, kModeAttractMovie), kModeAttract);
    EXPECT_THAT(screens, ElementsAre(S::kTitle, S::kTaRanking, S::kShopCrown, S::kLogo));
    // The rankings take turns: the coin ranking (a cabinet alone on the link has no star ranking), then the team
    // list, which leads to the crown too, and the time attack's again.
    RunSubMode({}, kModeAttractMovie);
    // The ranking is the second screen of a round. at() reports a list that is too short by an
    // exception, where an index would read past its end.
    EXPECT_EQ(screens.at(1), S::kCoinRanking);
    RunSubMode({}, kModeAttractMovie);
    EXPECT_THAT(screens, ElementsAre(S::kTitle, S::kTeamList, S::kShopCrown, S::kLogo));
    EXPECT_EQ(info.GetModeState().attractRankingId, 4);
    RunSubMode({}, kModeAttractMovie);
    // The fourth round after a movie: the turns were 1, 3 and 4 and now begin again. The round
    // after the warning showed no ranking and so used up no turn.
    EXPECT_EQ(screens.at(1), S::kTaRanking);
}

TEST_F(AttractTest, ARoundGivesBackThePanelsTextsForTheModeThatFollows) {
    RunSubMode({}, kModeAttractMovie);
    // The key comes back in place of its text, which shows that the panel's text "panel" is gone.
    EXPECT_STREQ(GetMenuLayoutText("panel_text0"), "panel_text0");
    // A terminal's menus add theirs to what is left, without a fresh start.
    for (int text = 0; text < kMaxLayoutTexts - ScriptedScreens::kPanelTexts; ++text) {
        // Adds as many texts as the table has room for beside the panels' 180.
        AddMenuLayoutText("page_text" + std::to_string(text), "page");
    }
    EXPECT_STREQ(GetMenuLayoutText("page_text75"), "page");
}

TEST_F(AttractTest, ResultsFromThreeOnEndTheRoundForTheirMode) {
    using S = AttractScreens;
    // The result belongs to the title, the first screen, so the round ends there and takes no turn
    // of the rankings. The same holds for the three rounds below, which is why the last round
    // still shows the time attack's.
    EXPECT_EQ(RunSubMode({S::kPlay}, kModeAttractMovie), kModeDriveMenu);
    EXPECT_EQ(RunSubMode({S::kTest}, kModeAttractMovie), kModeTest);
    EXPECT_EQ(RunSubMode({S::kBatch}, kModeAttractMovie), kModeBatchSetting);
    EXPECT_EQ(RunSubMode({S::kMovie}, kModeAttractMovie), kModeAttractMovie);
    // The crown may ask to be shown again, once more, without a fade.
    EXPECT_EQ(RunSubMode({S::kGoOn, S::kGoOn, S::kAgain}, kModeAttractMovie), kModeAttract);
    // The title and the ranking go on and the crown asks to be shown again. The list is then
    // spent, so the second crown goes on to the logo.
    EXPECT_THAT(screens, ElementsAre(S::kTitle, S::kTaRanking, S::kShopCrown, S::kShopCrown, S::kLogo));
}

TEST_F(MenuModeTest, TheAttractGoesToTheMovieAndCoinsLeadToTheDriveMenu) {
    SetCredits(0);
    AttractMenu first;
    EXPECT_EQ(Run(first), kModeAttractMovie) << "the promotion, then the movie";

    // No framework moves the modes on between the two attracts, so the test does it; after the
    // movie the second one shows its titles.
    info.SetModeIds({.current = kModeAttract, .previous = kModeAttractMovie});
    AttractMenu second;
    const ModeId answer = Run(second, [&](int frame) {
        // The coins come while the attract is running, not before it, and are exactly the price of
        // one game.
        if (frame == 200) {
            SetCredits(info.GetEventSetting().gameCost);
        }
    });
    EXPECT_EQ(answer, kModeDriveMenu);
}

TEST_F(MenuModeTest, TheAttractRestartsTheSystemTimerOnlyAfterMoreThanElevenHours) {
    using namespace std::chrono_literals;
    namespace BookKeep = Sys::BookKeep;
    common::ManualClock clock;
    // The manager is made anew with a clock that the test moves by hand, so that hours pass
    // without waiting.
    BookKeep::Manager::Finalize();
    const std::shared_ptr<BookKeep::Manager> books = BookKeep::Manager::Initialize(false, clock);
    books->OpenFiles();
    // Loading takes frames, and the timer may only be started and read once the books are there.
    ASSERT_TRUE(RunFramesUntil([&] { return books->Load(); }));
    books->StartTimer(BookKeep::kSystem, BookKeep::System::kTimer);
    info.GetNetworkStatus().SetOfflineMode(false);  // Offline, the task never runs.
    // Enters and leaves the attract without a single ctrl, so what happens to the timer happens on
    // entering. The answer is what the timer reads afterwards.
    const auto enterAttract = [&] {
        AttractMenu attract;
        attract.init();
        attract.term();
        return books->GetItem(BookKeep::kSystem, BookKeep::System::kTimer).GetTime(BookKeep::kSinceClear).GetSeconds();
    };
    clock.Advance(20s);
    EXPECT_EQ(enterAttract(), 20u);
    clock.Advance(11h);
    // 20 + 39600 = 39620 seconds: the timer has simply gone on, as eleven hours since the last
    // entry are not yet more than eleven.
    EXPECT_EQ(enterAttract(), 20u + 11 * 3600);
    clock.Advance(1h);
    // Without a restart the timer would read 39620 + 3600 = 43220 here.
    EXPECT_EQ(enterAttract(), 0u) << "its twelve-hour task has run";
    info.GetNetworkStatus().SetOfflineMode(true);
    // Leaves no manager behind that was made with this test's clock, which ends with the test.
    BookKeep::Manager::Finalize();
}

TEST_F(MenuModeTest, AnAttractFlowWithoutItsSubMenuGoesOnWithTheMovie) {
    // The flow ends without having run the attract's sub-menu, so there is no answer of its to
    // pass on and the menu has to supply one.
    WriteScript("attract", "init,menu\nendScript\n");
    AttractMenu attract;
    EXPECT_EQ(Run(attract), kModeAttractMovie);
}

// ---- The movies

TEST_F(MenuModeTest, AnAttractMovieThatIsMissingReturnsToTheAttract) {
    // Credits would lead to the drive menu and hide what the missing movie does.
    SetCredits(0);
    AttractMovie movie;
    // An answer within Run's patience also shows that the mode does not wait for a movie that
    // cannot come; a stuck one would give kModeNone.
    EXPECT_EQ(Run(movie), kModeAttract);
}

TEST_F(MenuModeTest, TheTerminalsMoviesTakeTurnsAndStartAgainAfterThePlay) {
    // The rotation outlives the single movie modes, so the test sets where it begins.
    TerminalAttractMovie::SetRotation(0);
    info.SetModeIds({.current = kModeTerminalAttractMovie, .previous = kModeTerminalAttract});
    std::vector<int> played;
    for (int visit = 0; visit < 5; ++visit) {
        TerminalAttractMovie movie;
        // The movie is chosen in init, so no frame has to run; the number is read before term ends
        // the mode.
        movie.init();
        played.push_back(movie.GetMovieNumber());
        movie.term();
    }
    // Four movies take turns, and the fifth visit is there to show the first one again.
    EXPECT_THAT(played, ElementsAre(2, 7, 3, 6, 2));
    info.SetModeIds({.current = kModeTerminalAttractMovie, .previous = kModeTerminal});
    TerminalAttractMovie afterPlay;
    afterPlay.init();
    // After the fifth visit's 2 the rotation would go on to 7, so a 2 here proves that coming from
    // the terminal's play starts it again.
    EXPECT_EQ(afterPlay.GetMovieNumber(), 2);
    afterPlay.term();
}

TEST_F(MenuModeTest, AnEndingMovieThatIsMissingStillLeadsBackToTheDriveMenu) {
    EndingMovie ending;
    // As for the attract's movie, kModeNone would mean that the mode hung; a missing film must not
    // keep the player from going on.
    EXPECT_EQ(Run(ending), kModeDriveMenu);
}

}  // namespace
}  // namespace test
