/*
 * Drives a debug mode one Step at a time with made-up pad words and checks its page, cursor and
 * the user's story record along the way. The fixture calls init once, and OpenTest walks from the
 * top page to a numbered title test. The cases build on the state that earlier steps left, so the
 * order of the Step calls matters.
 */
#include "APP/Mode/Debug/Honor/DebugMerrowM.h"

#include <gmock/gmock.h>

#include "tests/APP/Game/PlayState/PlayFixture.h"

namespace {

using namespace Mode;
using Pad = DeveloperInput;
using Merrow = DebugMerrowM;

// The same bits fill all three words, so two calls in a row act as two presses without a release
// between them.
PadWords Pressed(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

class DebugMerrowMTest : public test::PlayFixture {
protected:
    DebugMerrowMTest() { mode.init(); }

    /// From the top page to a title test, by its page number.
    void OpenTest(int page) {
        mode.Step(Pressed(Merrow::kKeyDecide));
        // A row's number is also the number of the page it opens, so the loop stops on that row. A
        // number that no row has would keep it running for ever.
        while (mode.GetCursor() != page) {
            mode.Step(Pressed(Pad::kPadDown));
        }
        mode.Step(Pressed(Merrow::kKeyDecide));
        ASSERT_EQ(mode.GetPage(), page);
    }

    Merrow mode;
};

TEST_F(DebugMerrowMTest, TwentyStoryDecidesSetTheClearBitsAndTheTwentyFirstStartsANewDivision) {
    OpenTest(Merrow::kPageStory);
    // The loop leaves 2^20 - 1 = 0xFFFFF, all twenty bits set. The next decide finds the set full,
    // so it starts again with one bit and counts the finished division.
    for (int decide = 0; decide < Merrow::kStoryClearBits; ++decide) {
        mode.Step(Pressed(Merrow::kKeyDecide));
    }
    EXPECT_EQ(user.story.ClearBits, 0xFFFFFu);
    EXPECT_EQ(user.story.ClearDivCount, 0u);
    mode.Step(Pressed(Merrow::kKeyDecide));
    EXPECT_EQ(user.story.ClearBits, 1u);
    EXPECT_EQ(user.story.ClearDivCount, 1u);
    EXPECT_EQ(Merrow::GetStoryBitCount(), 1);

    mode.Step(Pressed(Pad::kPadDown));
    mode.Step(Pressed(Merrow::kKeyDecide));
    EXPECT_EQ(user.story.ClearCount, 60u);

    // The reset key clears the story record as well as leaving the page, and the cursor comes back
    // to the row that opened it.
    mode.Step(Pressed(Merrow::kKeyReset));
    EXPECT_EQ(mode.GetPage(), Merrow::kPageTitleTests);
    EXPECT_EQ(mode.GetCursor(), Merrow::kPageStory);
    EXPECT_EQ(user.story.ClearBits, 0u);
    EXPECT_EQ(user.story.ClearCount, 0u);
    EXPECT_EQ(Merrow::GetStoryBitCount(), 0);
}

TEST_F(DebugMerrowMTest, TheLastPagesAnswerOnlyTheChordAndTheGhostKeyWorksEverywhere) {
    OpenTest(7);
    for (const std::uint32_t key : std::initializer_list<std::uint32_t>{Merrow::kKeyDecide, Merrow::kKeyReset,
                                                                        Merrow::kKeyRandomGhost, Pad::kPadUp}) {
        EXPECT_EQ(mode.Step(Pressed(key)), kModeNone);
        EXPECT_EQ(mode.GetPage(), 7);
    }
    // The chord needs different bits in held and pressed, which Pressed cannot give.
    EXPECT_EQ(mode.Step({.held = Pad::kPadChordHold, .pressed = Pad::kPadChordPress}), kModeDebugMenu);
}

TEST_F(DebugMerrowMTest, TheBrowserRunsByItselfWithAutoOnAndFreezesItsCursor) {
    mode.Step(Pressed(Pad::kPadDown));
    mode.Step(Pressed(Merrow::kKeyDecide));
    ASSERT_EQ(mode.GetPage(), Merrow::kPageBrowser);
    mode.Step(Pressed(Pad::kPadUp));
    EXPECT_EQ(mode.GetCursor(), 2) << "0 wraps to 2";
    mode.Step(Pressed(Merrow::kKeyDecide));
    ASSERT_TRUE(mode.IsAuto());
    const Game::HonorManager& titles = *Game::HonorManager::GetInstance();
    const int first = titles.GetCount(0);
    ASSERT_GT(first, 0);
    // With auto on, the entries advance by themselves: down no longer moves the cursor, yet the
    // group changes after the last entry of group 0.
    while (mode.GetGroup() == 0) {
        mode.Step(Pressed(Pad::kPadDown));
        EXPECT_EQ(mode.GetCursor(), 2);
    }
    EXPECT_EQ(mode.GetEntry(), 0);
    // On row 2 this key turns auto off. One row up it lowers the entry, and on row 0 the group, so
    // the two presses at the end go from group 1 to 0 and then round to 18.
    mode.Step(Pressed(Merrow::kKeyLower));
    EXPECT_FALSE(mode.IsAuto());
    mode.Step(Pressed(Pad::kPadUp));
    mode.Step(Pressed(Merrow::kKeyLower));
    EXPECT_EQ(mode.GetEntry(), titles.GetCount(mode.GetGroup()) - 1) << "below the first entry to the last";
    mode.Step(Pressed(Pad::kPadUp));
    mode.Step(Pressed(Merrow::kKeyLower));
    mode.Step(Pressed(Merrow::kKeyLower));
    EXPECT_EQ(mode.GetGroup(), 18) << "from 0 down to the last group";
}

}  // namespace
