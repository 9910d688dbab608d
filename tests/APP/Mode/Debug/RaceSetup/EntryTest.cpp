#include <gmock/gmock.h>

#include "APP/Mode/Debug/RaceSetup/DebugEntry.h"
#include "tests/APP/Game/PlayState/PlayFixture.h"

namespace Mode {
namespace {

using Pad = DeveloperInput;

PadWords Press(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

constexpr PadWords kExitChord{.held = Pad::kPadChordHold | Pad::kPadChordPress, .pressed = Pad::kPadChordPress};

class Entry : public test::PlayFixture {
protected:
    explicit Entry(CabinetKind kind = CabinetKind::Drive) {
        PlaceInfo place = game.GetPlaceInfo();
        place.kind = kind;
        game.SetPlaceInfo(place);
    }

    ModeId Tap(std::uint32_t bits) {
        const ModeId answer = mode.Step(Press(bits));
        return answer == kModeNone ? mode.Step({}) : answer;
    }
    void TapTimes(std::uint32_t bits, int times) {
        for (int time = 0; time < times; ++time) {
            Tap(bits);
        }
    }
    void GoToItem(int item) {
        while (mode.GetItem() != item) {
            Tap(Pad::kPadDown);
        }
    }

    DebugEntry mode;
};

TEST_F(Entry, AnEditedCardPlayGoesToTheDriveMenuWithItsUserDataAndCabinetValues) {
    mode.init();
    Tap(DebugEntry::kKeyDecide);
    ASSERT_EQ(mode.GetState(), DebugEntry::kStateUserData);
    Tap(Pad::kPadLeft);
    EXPECT_EQ(mode.GetUser().carId, DebugEntry::kLastCar) << "the car wraps";
    Tap(Pad::kPadRight);
    Tap(Pad::kPadRight);
    GoToItem(DebugEntry::kItemBonnet);
    TapTimes(Pad::kPadRight, 9);
    GoToItem(DebugEntry::kItemMirror);
    TapTimes(Pad::kPadRight, 3);
    Tap(DebugEntry::kKeyColorDue);
    Tap(DebugEntry::kKeyDecide);
    ASSERT_EQ(mode.GetState(), DebugEntry::kStateHandOver);
    EXPECT_THAT(mode.DescribePage(), testing::HasSubstr("ENTER: TO THE DRIVE MENU"));
    TapTimes(DebugEntry::kKeyGroup, 17);
    TapTimes(DebugEntry::kKeyPcb, 5);
    ASSERT_EQ(Tap(DebugEntry::kKeyDecide), kModeDriveMenu);
    EXPECT_TRUE(user.cardPlay);
    EXPECT_EQ(user.carId, 1);
    EXPECT_EQ(user.dressUp.bonnet, 5u) << "the parts stop at their ends";
    EXPECT_EQ(user.dressUp.mirror, 1u);
    EXPECT_TRUE(user.earnedCustomColor);
    EXPECT_EQ(game.GetPlaceInfo().groupId, 1) << "the group wraps after 15";
    EXPECT_EQ(game.GetPlaceInfo().pcbId, 1) << "the cabinet number after 3";
}

TEST_F(Entry, ThePlayWithoutCardEditsOnlyTheCarAndBackResetsTheUserData) {
    mode.init();
    Tap(Pad::kPadDown);
    Tap(DebugEntry::kKeyDecide);
    ASSERT_EQ(mode.GetState(), DebugEntry::kStateCarOnly);
    EXPECT_FALSE(mode.GetUser().cardPlay);
    TapTimes(Pad::kPadRight, 4);
    Tap(DebugEntry::kKeyDecide);
    Tap(DebugEntry::kKeyBack);
    EXPECT_EQ(mode.GetState(), DebugEntry::kStateCarOnly) << "back from the hand-over to the page it came from";
    Tap(DebugEntry::kKeyBack);
    ASSERT_EQ(mode.GetState(), DebugEntry::kStateStart);
    Tap(DebugEntry::kKeyDecide);
    EXPECT_EQ(mode.GetUser().carId, 0) << "deciding again starts from the defaults";
}

TEST_F(Entry, CreditsComeOnePressAtATimeAndTheChordLeavesInstead) {
    mode.init();
    Tap(DebugEntry::kKeyDecide);
    const int credits = game.GetCredit();
    Tap(DebugEntry::kKeyCredit);
    Tap(DebugEntry::kKeyCredit);
    EXPECT_EQ(game.GetCredit(), credits + 2);
    Tap(DebugEntry::kKeyEntry);
    EXPECT_TRUE(game.GetEntryFlag());
    Tap(DebugEntry::kKeyCredit);
    EXPECT_EQ(game.GetCredit(), credits + 2) << "none once the entry flag is set";
    EXPECT_EQ(mode.Step(kExitChord), kModeDebugMenu);
    EXPECT_EQ(game.GetCredit(), credits + 2);
}

TEST_F(Entry, TheTuningMovesAPointOnlyUnderItsRulesAndIsBalancedAfterEveryFrame) {
    mode.init();
    Tap(DebugEntry::kKeyDecide);
    GoToItem(DebugEntry::kItemTuneToHandling);
    Tap(Pad::kPadLeft);
    EXPECT_EQ(mode.GetUser().tuning.power, 0) << "the defaults give nothing to move";
    struct Case {
        int power;
        int handling;
        int balancedPower;
        int balancedHandling;
    };
    for (const Case& row : {Case{5, 15, 10, 15}, Case{15, 5, 15, 10}, Case{22, 20, 12, 20}, Case{20, 22, 20, 12},
                            Case{16, 16, 16, 16}, Case{18, 18, 14, 18}, Case{10, 10, 10, 10}}) {
        SettingInfo tuning{.power = row.power, .handling = row.handling};
        DebugEntry::BalanceTuning(tuning);
        EXPECT_EQ(tuning.power, row.balancedPower) << row.power << "/" << row.handling;
        EXPECT_EQ(tuning.handling, row.balancedHandling) << row.power << "/" << row.handling;
    }
}

class TerminalEntry : public Entry {
protected:
    TerminalEntry() : Entry(CabinetKind::Terminal) {}
};

TEST_F(TerminalEntry, StartsAtTheHandOverAndGoesOnToTheCardToolsWithItsUserData) {
    UserData earlier = user;
    earlier.carId = DebugEntry::kLastCar;
    game.SetUserData(earlier);
    mode.init();
    EXPECT_EQ(mode.GetState(), DebugEntry::kStateHandOver);
    EXPECT_THAT(mode.DescribePage(), testing::HasSubstr("ENTER: TO THE CARD TOOLS"));
    EXPECT_THAT(mode.DescribePage(), testing::Not(testing::HasSubstr("DRIVE MENU")));
    EXPECT_EQ(Tap(DebugEntry::kKeyBack), kModeNone) << "a terminal has no page to go back to";
    EXPECT_TRUE(game.GetEntryFlag());
    EXPECT_EQ(user.carId, DebugEntry::kLastCar) << "nothing is stored before the decision";
    EXPECT_EQ(Tap(DebugEntry::kKeyDecide), kModeDebugCardTools);
    EXPECT_EQ(user.carId, mode.GetUser().carId);
}

}  // namespace
}  // namespace Mode
