/*
 * Walks the development race setup from the choice of a kind through that kind's rows and the race
 * settings to the mode that runs the race. Presses and the messages of linked cabinets go in
 * together through StepWith; results are read from the rows, the remembered settings and the
 * game's race setting. Those settings outlive a visit, so the fixture resets them around each
 * test. A versus race also waits for the other cabinets and takes part in the match state of
 * NetManager, which leaving or a new visit has to clear.
 */
#include <gmock/gmock.h>

#include "APP/Game/Link/NetManager.h"
#include "APP/Game/PlayState/Records/RaceCarInfo.h"
#include "APP/Mode/Debug/RaceSetup/DebugDevMode.h"
#include "APP/System/Protobuf/message.pb.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;
using Messages = std::vector<k529::protobuf::Message>;

PadWords Press(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

// Neither pressed nor repeating, so only a row that reads the held word moves.
PadWords Hold(std::uint32_t bits) {
    return {.held = bits};
}

// The pressed key is in the held word as well, as on a pad where it has just gone down.
constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};

/// A cabinet's message as another development set-up sends it.
k529::protobuf::Message CabinetMessage(bool ready, int power = 0, int assist = 1) {
    k529::protobuf::Message message;
    // Comes first, so that the model and the tune set below stand.
    ResetCar(*message.mutable_car());
    message.mutable_car()->set_model(0);
    message.mutable_car()->set_tune_power(power);
    // This field carries readiness: 1 says that the cabinet has decided, the value this mode's own
    // message takes after its decide.
    message.mutable_course()->set_innner_mode(ready ? 1 : 0);
    message.mutable_course()->set_assist(assist);
    return message;
}

class DevMode : public test::PlayFixture {
protected:
    // All visits share one settings record. It is reset before and after, so that values pass
    // neither into a test nor out of it.
    DevMode() { GetDevModeSettings() = DevModeSettings(); }
    ~DevMode() override { GetDevModeSettings() = DevModeSettings(); }

    /// A fresh visit, as the framework starts one.
    std::unique_ptr<DebugDevMode> Visit() {
        // The caller owns the visit and can end it before starting another, as the tests of
        // remembered values and of the match do.
        auto mode = std::make_unique<DebugDevMode>();
        mode->init();
        EXPECT_TRUE(mode->wait());
        return mode;
    }

    ModeId Tap(DebugDevMode& mode, std::uint32_t bits, const Messages& messages = {}) {
        // The released frame gets the same messages as the press, so the linked cabinets do not
        // vanish between the two. Its answer is not looked at; the one returned is the press's.
        const ModeId answer = mode.StepWith(Press(bits), messages);
        if (answer == kModeNone) {
            mode.StepWith({}, messages);
        }
        return answer;
    }
    void TapTimes(DebugDevMode& mode, std::uint32_t bits, int times) {
        for (int time = 0; time < times; ++time) {
            Tap(mode, bits);
        }
    }
    /// From the kind page, the kind's page.
    void ChooseKind(DebugDevMode& mode, int kind) {
        ASSERT_EQ(mode.GetPage(), DebugDevMode::kPageKind);
        while (mode.GetRow(0) != kind) {
            Tap(mode, Pad::kPadRight);
        }
        Tap(mode, DebugDevMode::kKeyDecide);
        // Pages follow the kinds in the same order, one place on, since the kind page comes first.
        // A kind added to one list needs its place in the other.
        ASSERT_EQ(mode.GetPage(), kind + 1);
    }
    /// The cursor onto the row, and the row's value stepped right `steps` times.
    void SetRow(DebugDevMode& mode, int row, int steps) {
        // The cursor wraps, so any row can be reached by going down. The steps count from the
        // row's present value, which may be a remembered one.
        while (mode.GetCursor() != row) {
            Tap(mode, Pad::kPadDown);
        }
        TapTimes(mode, Pad::kPadRight, steps);
    }
};

TEST_F(DevMode, RowsWrapAtBothEndsAndDistancesWrapBetweenNoneAndTheTop) {
    struct Case {
        int value;
        int down;
        int up;
    };
    // Through 0 to 9.
    constexpr Case kCases[] = {{0, 9, 1}, {9, 8, 0}, {10, 9, 0}, {11, 0, 0}, {-1, 9, 0}, {-2, 9, 9}};
    // The step is taken first and the result is then checked: below the range gives the top, above
    // it the bottom. So 10 down is 9, 11 down is 10 and becomes 0, and -2 up is -1 and becomes 9.
    for (const Case& row : kCases) {
        EXPECT_EQ(DebugDevMode::StepDown(row.value, 0, 9), row.down) << row.value;
        EXPECT_EQ(DebugDevMode::StepUp(row.value, 0, 9), row.up) << row.value;
    }
    // A stage within its rank's range.
    EXPECT_EQ(DebugDevMode::StepDown(152, 152, 182), 182);
    // 150 + 1 = 151 is still below 152, so even a step up lands on the top, 182.
    EXPECT_EQ(DebugDevMode::StepUp(150, 152, 182), 182);
    EXPECT_EQ(DebugDevMode::StepUp(182, 152, 182), 152);

    // Distances follow the same rule with 0 as the low end: 10 - 25 = -15 gives 100, 90 + 25 = 115
    // gives 0, and -30 + 25 = -5 gives 100.
    EXPECT_EQ(DebugDevMode::DistanceDown(10, 25, 100), 100) << "below one step from 0 to the top";
    EXPECT_EQ(DebugDevMode::DistanceDown(50, 25, 100), 25);
    EXPECT_EQ(DebugDevMode::DistanceUp(90, 25, 100), 0) << "above the top to 0";
    EXPECT_EQ(DebugDevMode::DistanceUp(-30, 25, 100), 100);
}

TEST_F(DevMode, TheExitChordLeavesFromEveryPageBeforeItsKeysAreRead) {
    auto mode = Visit();
    EXPECT_EQ(mode->StepWith(kExitChord, {}), kModeDebugMenu);
    ChooseKind(*mode, DebugDevMode::kKindTimeAttack);
    PadWords chordOnDecide = kExitChord;
    // The decide in the chord's frame makes the order visible: if the page read its keys first, it
    // would have moved on to the race settings.
    chordOnDecide.pressed |= DebugDevMode::kKeyDecide;
    EXPECT_EQ(mode->StepWith(chordOnDecide, {}), kModeDebugMenu);
    EXPECT_EQ(mode->GetPage(), DebugDevMode::kPageTimeAttack) << "the decide was not taken";
}

TEST_F(DevMode, ATimeAttackStartsWithItsCourseAndTheSecondVisitShowsTheRememberedValues) {
    {
        // This visit ends with the block, so whatever the second one shows must come from the
        // shared settings.
        auto mode = Visit();
        ChooseKind(*mode, DebugDevMode::kKindTimeAttack);
        SetRow(*mode, 0, 5);
        SetRow(*mode, 1, 1);
        Tap(*mode, DebugDevMode::kKeyDecide);
        ASSERT_EQ(mode->GetPage(), DebugDevMode::kPageRace);
        SetRow(*mode, 0, 1);  // Night.
        // Each press steps to the next set of course data; three of them give the Course3 path
        // checked below.
        TapTimes(*mode, DebugDevMode::kKeyCourseData, 3);
        EXPECT_EQ(Tap(*mode, DebugDevMode::kKeyDecide), kModeTimeAttackRace);
        mode->term();
    }
    EXPECT_EQ(game.GetPlayMode(), PlayMode::TimeAttack);
    EXPECT_EQ(game.GetCourseID(), 5);
    EXPECT_TRUE(game.IsNight());
    EXPECT_EQ(game.GetUserData().name.c_str(), std::string(DebugDevMode::kGuestName));
    EXPECT_EQ(game.GetCourseDataPath(), "data/TEST/Course3/");
    EXPECT_EQ(game.GetSceneFlags(), 0u) << "lit, without effect points";

    auto again = Visit();
    // The kind is remembered too, so a single decide opens its page without a search.
    EXPECT_EQ(again->GetRow(0), DebugDevMode::kKindTimeAttack);
    Tap(*again, DebugDevMode::kKeyDecide);
    EXPECT_EQ(again->GetRow(0), 5);
    EXPECT_EQ(again->GetRow(1), 1);
    Tap(*again, DebugDevMode::kKeyDecide);
    EXPECT_EQ(again->GetRow(0), 1) << "the night row";
}

TEST_F(DevMode, AStoryEpisodeCarriesItsRoundAndLossesIntoTheRace) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindStory);
    SetRow(*mode, 0, 12);
    SetRow(*mode, 1, 1);
    SetRow(*mode, 2, 2);
    Tap(*mode, DebugDevMode::kKeyDecide);
    EXPECT_EQ(Tap(*mode, DebugDevMode::kKeyDecide), kModeStoryRace);
    EXPECT_EQ(game.GetPlayMode(), PlayMode::Story);
    EXPECT_EQ(game.GetEpisodeID(), 12);
    EXPECT_EQ(game.GetUserData().story.ClearDivCount, 3u);
    // Losses are stored by episode, so they are read back for 12, the episode set in row 0.
    EXPECT_EQ(game.GetUserData().story.GetLoseCount(12), 2);
}

TEST_F(DevMode, BackFromTheRaceSettingsKeepsTheValuesOfBothKinds) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindTarget);
    SetRow(*mode, 0, 3);
    Tap(*mode, DebugDevMode::kKeyDecide);
    Tap(*mode, DebugDevMode::kKeyBack);
    EXPECT_EQ(mode->GetPage(), DebugDevMode::kPageTarget);
    EXPECT_EQ(mode->GetRow(0), 3);
    Tap(*mode, DebugDevMode::kKeyBack);
    ChooseKind(*mode, DebugDevMode::kKindStage);
    SetRow(*mode, 0, 2);
    Tap(*mode, DebugDevMode::kKeyDecide);
    // The two kinds keep their stages in separate fields, so choosing one does not overwrite the
    // other. The stage row went two steps on, from 152 to 154.
    EXPECT_EQ(GetDevModeSettings().targetStage, 3);
    EXPECT_EQ(GetDevModeSettings().stage, 154);
}

TEST_F(DevMode, TheTargetKindsMarkTheOpponentAndTheChallengeStoresItsBlock) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindTarget);
    SetRow(*mode, 0, 26);  // Stage 21, the crowned rival.
    SetRow(*mode, 1, 5);   // The challenge.
    // This decide already stores the opponent and the challenge while it opens the race settings.
    // The one at the end starts the race.
    Tap(*mode, DebugDevMode::kKeyDecide);
    EXPECT_EQ(game.GetRamp(), 21);
    EXPECT_EQ(game.GetCarID(1), 43);
    // The opponent's car stands in race slot 1 and in the target record, and the two have to
    // agree.
    EXPECT_EQ(game.GetTargetInfo().mOpponent_car_id, 43);
    EXPECT_EQ(game.GetTargetInfo().mSelectMethod, 1);
    const ChallengeInfo& challenge = game.GetUserData().challenge;
    EXPECT_EQ(challenge.NumOfPrefInBlock, 6);
    EXPECT_EQ(challenge.SelectedBlockID, 4);
    EXPECT_EQ(challenge.RgProgress[48], 0);
    EXPECT_EQ(challenge.RgProgress[49], 2);
    EXPECT_EQ(Tap(*mode, DebugDevMode::kKeyDecide), kModeTargetRace);
}

TEST_F(DevMode, ARankChangeSetsTheStageToTheRanksFirstAndAGroupChangeTheAreaToItsFirst) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindVersus);
    Tap(*mode, Pad::kPadRight);
    // The expected stage is read from the game's own area table, so the test follows a change to
    // that table.
    EXPECT_EQ(mode->GetRow(1), GameInfo::GetAreaEntry(1).firstRamp);
    Tap(*mode, DebugDevMode::kKeyBack);
    ChooseKind(*mode, DebugDevMode::kKindArea);
    Tap(*mode, Pad::kPadRight);
    EXPECT_EQ(mode->GetRow(1), 85);
    // The group's areas run from 85 to 88, so four steps go 86, 87, 88 and back to 85.
    SetRow(*mode, 1, 4);
    EXPECT_EQ(mode->GetRow(1), 85) << "88 and around";
}

TEST_F(DevMode, StartDistancesMoveEveryFrameThatTheKeyIsHeld) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindStage);
    Tap(*mode, Pad::kPadDown);
    for (int frame = 0; frame < 3; ++frame) {
        // The key is in the held word alone, so a row that waited for a press or a repeat would
        // not move.
        mode->StepWith(Hold(Pad::kPadRight), {});
    }
    EXPECT_EQ(mode->GetRow(1), 60);
    Tap(*mode, DebugDevMode::kKeyDecide);
    EXPECT_EQ(Tap(*mode, DebugDevMode::kKeyDecide), kModeDebugCourse);
}

TEST_F(DevMode, TheFourCarRunUsesItsOwnCarInEverySlotAndItsOwnSceneFlags) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindFourCarArea);
    Tap(*mode, DebugDevMode::kKeyDecide);
    Tap(*mode, DebugDevMode::kKeyEffectPoints);
    EXPECT_EQ(Tap(*mode, DebugDevMode::kKeyDecide), kModeDebugCourse);
    mode->term();
    for (int slot = 0; slot < kRaceSlotCount; ++slot) {
        EXPECT_EQ(game.GetCarID(slot), 39) << slot;
        EXPECT_EQ(game.GetRaceCarInfo(slot).car.plate(), 7u) << slot;
    }
    // Effect points were switched on above, yet the flags hold the demonstration cars alone: this
    // kind does not take over that choice.
    EXPECT_EQ(game.GetSceneFlags(), static_cast<unsigned>(kSceneDemoCars));
}

TEST_F(DevMode, AVersusRaceStartsTenFramesAfterEveryCabinetSaysItIsReady) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindVersus);
    // The place in the list is the cabinet's number: entry 0 is this cabinet and entry 1 the
    // rival, whose tune 7 turns up in cabinets[1] and in the race setting.
    const Messages waiting = {CabinetMessage(false), CabinetMessage(false, 7)};
    mode->StepWith({}, waiting);
    Tap(*mode, DebugDevMode::kKeyDecide, waiting);
    EXPECT_EQ(mode->GetVersus().rivalCount, 1);
    EXPECT_EQ(mode->GetVersus().cabinets[1].tunePower, 7);
    // The first decide opened the race settings. This one marks the cabinet as ready and enters
    // the match, but gives no mode while the rival's message says that it is not.
    EXPECT_EQ(Tap(*mode, DebugDevMode::kKeyDecide, waiting), kModeNone);
    EXPECT_TRUE(mode->GetVersus().decided);
    EXPECT_EQ(mode->GetLinkMessage().course().innner_mode(), 1);
    EXPECT_EQ(mode->GetLinkMessage().car().name(), DebugDevMode::kLinkCarName);
    EXPECT_FALSE(mode->GetLinkMessage().car().has_visual_model());
    // The decide enters the linked-play match, whose members the versus race checks, and a challenger that enters
    // after this cabinet does not keep it out.
    const std::shared_ptr<NetManager> link = NetManager::GetInstance();
    EXPECT_EQ(link->GetModeState(), k529::protobuf::ModeState_Vs_SyncEntry);
    link->SetModeState(k529::protobuf::ModeState_Vs_NewChallenger);
    // Thirty frames go well beyond the ten that the start takes, so a count that ran without the
    // rival would have ended here.
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(mode->StepWith({}, waiting), kModeNone) << "the other cabinet has not decided";
    }
    EXPECT_EQ(link->GetModeState(), k529::protobuf::ModeState_Vs_SyncEntry);
    const Messages ready = {CabinetMessage(true), CabinetMessage(true, 7)};
    int frames = 0;
    // Counts the frames that answer with no mode; the race comes on the frame after kLinkFrames of
    // them. The bound of 100 ends the loop if it does not come.
    while (mode->StepWith({}, ready) == kModeNone && frames < 100) {
        ++frames;
    }
    EXPECT_EQ(frames, DebugDevMode::kLinkFrames);
    const rk::SConfig config = [&] {
        // The setting is asked for as the versus race would ask, with that mode current, so the
        // ids are set before the call.
        game.SetModeIds({.current = kModeVersusRace});
        return game.GetRaceSetting();
    }();
    EXPECT_EQ(config.battle.nRivalNum, 1);
    EXPECT_EQ(config.battle.nRivalPcbId[0], 1);
    EXPECT_EQ(config.battle.nRivalTunePower[0], 7);
    EXPECT_TRUE(config.battle.bNoBoost) << "every cabinet asked for the assist";

    // The race comes back through the debug menu without a continue screen; the next visit takes the drive out of the
    // match, so that the others no longer count it as a member.
    mode->term();
    mode.reset();
    link->SetModeState(k529::protobuf::ModeState_Vs_RaceEnd);
    auto back = Visit();
    EXPECT_EQ(link->GetModeState(), k529::protobuf::ModeState_None);
    EXPECT_EQ(back->GetPage(), DebugDevMode::kPageKind);
}

TEST_F(DevMode, TheVersusDecideSetsThePlacesEventModeAndDistanceAndLeavesTheWinnerRule) {
    PlaceInfo place = game.GetPlaceInfo();
    // Set beforehand because the versus page has no row for it here: the decide writes the place
    // record and must keep this field.
    place.winsAndRemains = true;
    ASSERT_TRUE(game.SetPlaceInfo(place));
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindVersus);
    SetRow(*mode, 4, 1);
    SetRow(*mode, 5, 1);
    Tap(*mode, DebugDevMode::kKeyDecide);
    ASSERT_EQ(mode->GetPage(), DebugDevMode::kPageRace);
    EXPECT_EQ(game.GetPlaceInfo().eventMode, 1);
    EXPECT_TRUE(game.GetPlaceInfo().eventDoubleDistance);
    EXPECT_TRUE(game.GetPlaceInfo().winsAndRemains);
}

TEST_F(DevMode, AnotherCabinetsTuneBeyondASidesLevelsIsCutWithALogLine) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindVersus);
    k529::protobuf::Message wild = CabinetMessage(false);
    // As a signed 32-bit number this value would be -294967296 and pass under any upper limit, so
    // it shows whether the cut treats the tune as unsigned.
    wild.mutable_car()->set_tune_power(4000000000u);
    const Messages messages = {CabinetMessage(false), wild};
    const std::string log = test::CaptureEveryLevel([&] { mode->StepWith({}, messages); });
    EXPECT_EQ(mode->GetVersus().cabinets[1].tunePower, 22);
    EXPECT_THAT(log, testing::HasSubstr("cabinet 1 sends tune level 4000000000; 22 is raced"));
}

TEST_F(DevMode, ATerminalsPlaceRecordRacesThreeRivalsNotFour) {
    PlaceInfo place = game.GetPlaceInfo();
    place.kind = CabinetKind::Terminal;
    // Number 4 lies past the linked cabinets, which count from 0 to 3, and the versus page takes
    // this terminal as 3.
    place.pcbId = 4;
    ASSERT_TRUE(game.SetPlaceInfo(place));
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindVersus);
    EXPECT_EQ(mode->GetVersus().pcbId, 3);
    const Messages four(DebugDevMode::kCabinetCount, CabinetMessage(true));
    mode->StepWith({}, four);
    Tap(*mode, DebugDevMode::kKeyDecide, four);
    EXPECT_EQ(mode->GetVersus().rivalCount, 3);
    Tap(*mode, DebugDevMode::kKeyDecide, four);
    game.SetModeIds({.current = kModeVersusRace});
    const rk::SConfigBattle battle = game.GetRaceSetting().battle;
    // Four cabinets send messages and one of them is this one, so three rivals remain: 0, 1 and 2
    // in order, with this cabinet as 3.
    EXPECT_EQ(battle.nRivalNum, 3);
    EXPECT_EQ(battle.nSelfPcbId, 3);
    EXPECT_THAT(battle.nRivalPcbId, testing::ElementsAre(0, 1, 2));
    EXPECT_THAT(battle.nRivalPlayerNo, testing::ElementsAre(0, 1, 2));
    EXPECT_EQ(battle.nSelfPlayerNo, 3);
}

TEST_F(DevMode, AForcedRivalStandsAtCabinetOneWhileTheFirstButtonIsHeld) {
    auto mode = Visit();
    ChooseKind(*mode, DebugDevMode::kKindVersus);
    Tap(*mode, DebugDevMode::kKeyDecide);
    // Both keys are down in one frame and no messages are given, so the rival in the setting comes
    // from the held button alone.
    PadWords decide = Press(DebugDevMode::kKeyDecide | DebugDevMode::kKeyForcedRival);
    EXPECT_EQ(mode->StepWith(decide, {}), kModeNone);
    game.SetModeIds({.current = kModeVersusRace});
    const rk::SConfigBattle battle = game.GetRaceSetting().battle;
    EXPECT_EQ(battle.nRivalNum, 1);
    EXPECT_EQ(battle.nRivalPcbId[0], 1);
    EXPECT_EQ(battle.nRivalTunePower[0], 10);
}

TEST_F(DevMode, LeavingAfterTheVersusDecideLeavesTheMatch) {
    // Also when a challenger has just entered or is just being shown, states that take no step but the entry.
    namespace pb = k529::protobuf;
    for (const pb::ModeState state :
         {pb::ModeState_Vs_SyncEntry, pb::ModeState_Vs_NewChallenger, pb::ModeState_Vs_NewChallengerEnd}) {
        auto mode = Visit();
        ChooseKind(*mode, DebugDevMode::kKindVersus);
        Tap(*mode, DebugDevMode::kKeyDecide);
        // The first decide opens the race settings and the second enters the match, which the next
        // check confirms before the state is changed by hand.
        Tap(*mode, DebugDevMode::kKeyDecide);
        const std::shared_ptr<NetManager> link = NetManager::GetInstance();
        ASSERT_EQ(link->GetModeState(), pb::ModeState_Vs_SyncEntry);
        link->SetModeState(state);
        EXPECT_EQ(mode->StepWith(kExitChord, {}), kModeDebugMenu);
        // Checked before term has run: the frame that answers the chord must itself leave the
        // match.
        EXPECT_EQ(link->GetModeState(), pb::ModeState_None) << state;
    }
}

TEST_F(DevMode, AVisitTakesADriveOutOfAMatchThatARaceLeftItIn) {
    // A race that a challenger broke into comes back with the challenger shown or about to be.
    namespace pb = k529::protobuf;
    const std::shared_ptr<NetManager> link = NetManager::GetInstance();
    for (const pb::ModeState state :
         {pb::ModeState_Vs_RaceEnd, pb::ModeState_Vs_NewChallenger, pb::ModeState_Vs_NewChallengerEnd}) {
        link->SetModeState(state);
        auto mode = Visit();
        // Visit goes no further than init and wait, so the match must be left before a key is
        // read.
        EXPECT_EQ(link->GetModeState(), pb::ModeState_None) << state;
    }
}

}  // namespace
}  // namespace Mode
