// The campaign lottery's cards, with the random source replaced, its picks, and the texts of the scratch and piece
// movies.
#include <gtest/gtest.h>

#include "APP/Terminal/CarCampaign/Lottery.h"

namespace tlayout::campaign {
namespace {

// Short aliases keep the six-slot tables readable. Slots 0 and 1 are the two-field card and slots
// 2 to 5 the four-field card; the slots of the other card hold N.
constexpr int N = kNotOnCard;
constexpr int C = kClosed;
constexpr int S = kScratched;
constexpr int P = kPrize;

TEST(LotteryTest, ThePrizeLiesInAClosedFieldOrInTheFieldOfTheFinalPiece) {
    struct Case {
        const char* what;
        std::uint32_t pieces;
        std::uint32_t openBits;
        std::uint32_t cardId;
        int drawn;  ///< What the replaced random source answers.
        Fields fields;
        int upper;  ///< The range's upper bound that the draw is asked for; -1 when nothing is drawn.
    };
    // Open bits count from the card's own first field. With 9 pieces and 0b0101, slots 2 and 4 are
    // scratched, slots 3 and 5 stay closed, and draw 1 takes the second of them, slot 5. For the
    // final piece nothing is drawn: card 6 gives 6 mod 4 = 2, so slot 2 + 2 = 4 holds the prize
    // even though its bit is set.
    const Case kCases[] = {
        {"the first lottery wins on both fields", 0, 0, 6, 0, {P, P, N, N, N, N}, -1},
        {"a scratched field leaves the prize to the other", 2, 1, 6, 0, {S, P, N, N, N, N}, 0},
        {"two closed fields, the second drawn", 3, 0, 6, 1, {C, P, N, N, N, N}, 1},
        {"the four-field card from the fifth lottery", 4, 0, 6, 2, {N, N, C, C, P, C}, 3},
        {"the drawn place counts the closed fields only", 9, 0b0101, 6, 1, {N, N, S, C, S, P}, 1},
        {"every field scratched: no prize", 5, 0b1111, 6, 0, {N, N, S, S, S, S}, 0},
        {"the final piece in field 3 + 6 mod 4, scratched before", 14, 0b0100, 6, 0, {N, N, C, C, P, C}, -1},
        {"the second set's final piece", 29, 0, 3, 0, {N, N, C, C, C, P}, -1},
    };
    for (const Case& c : kCases) {
        // Stays -1 unless PlacePrize calls the draw, which tells a fixed prize from a draw with
        // upper bound 0.
        int asked = -1;
        const Draw draw = [&](int lower, int upper) {
            EXPECT_EQ(lower, 0) << c.what;
            asked = upper;
            return c.drawn;
        };
        EXPECT_EQ(PlacePrize(c.pieces, c.openBits, c.cardId, draw), c.fields) << c.what;
        EXPECT_EQ(asked, c.upper) << c.what;
    }
}

TEST(LotteryTest, APickWinsWithUnscratchedFieldsOrAddsItsOpenBit) {
    // Picks are numbered from 1 over all six slots. Pick 5 is slot 4, the card's third field, so
    // bit 2 joins 0b0010 and gives 0b0110. Pick 6 hits the prize and clears the bits.
    const Fields four = {N, N, C, S, C, P};
    EXPECT_EQ(Pick(four, 5, 0b0010).openBits, 0b0110u);
    EXPECT_FALSE(Pick(four, 5, 0b0010).won);
    EXPECT_TRUE(Pick(four, 6, 0b0010).won);
    EXPECT_EQ(Pick(four, 6, 0b0010).openBits, 0u);
    const Fields two = {C, P, N, N, N, N};
    EXPECT_EQ(Pick(two, 1, 0).openBits, 0b01u);
}

TEST(LotteryTest, TheScratchStatesShowThePickTheRevealAndTheWayOut) {
    const Fields card = {N, N, C, S, C, P};
    EXPECT_EQ(ScratchStates(card, -1, ScratchDisplay::Pick), "1:0:0:0,2:0:0:0,3:0:0:0,4:2:2:0,5:0:0:0,6:0:0:0");
    EXPECT_EQ(ScratchStates(card, 5, ScratchDisplay::Pick), "1:0:0:0,2:0:0:0,3:0:0:0,4:2:2:0,5:0:0:1,6:0:0:0");
    // The reveal uncovers every slot, 1 for the prize and 2 for the rest, including slots that are
    // not on this card.
    EXPECT_EQ(ScratchStates(card, 5, ScratchDisplay::Reveal), "1:2:0:0,2:2:0:0,3:2:0:0,4:2:2:0,5:2:1:1,6:1:0:0");
    EXPECT_EQ(ScratchStates(card, 5, ScratchDisplay::Out), "1:0:0:0,2:0:0:0,3:0:0:0,4:2:2:0,5:2:2:0,6:0:0:0");
    EXPECT_EQ(ScratchStates(card, 6, ScratchDisplay::Out), "1:0:0:0,2:0:0:0,3:0:0:0,4:2:2:0,5:0:0:0,6:1:2:0");
}

TEST(LotteryTest, ThePieceTextsCountTheSetAndNeverPassAWholeOne) {
    struct Case {
        std::uint32_t pieces;
        int position;
        const char* count;
    };
    // Two sets of 15 count: 15 pieces start the second set at 0, and from 30 on the position stays
    // at 15. The last input is above the range of int.
    const Case kCases[] = {
        {0, 0, "0／15"},  {3, 3, "3／15"},    {14, 14, "14／15"}, {15, 0, "0／15"},
        {17, 2, "2／15"}, {30, 15, "15／15"}, {47, 15, "15／15"}, {4000000000u, 15, "15／15"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(SetPosition(c.pieces), c.position) << c.pieces;
        EXPECT_EQ(PieceCount(HeldPieceBits(c.pieces)), c.count) << c.pieces;
    }
    EXPECT_EQ(PieceStates(HeldPieceBits(3)), "1:1,2:1,3:1,4:0,5:0,6:0,7:0,8:0,9:0,10:0,11:0,12:0,13:0,14:0,15:0,");
    EXPECT_EQ(PieceStates(0b101), "1:1,2:0,3:1,4:0,5:0,6:0,7:0,8:0,9:0,10:0,11:0,12:0,13:0,14:0,15:0,");
    EXPECT_TRUE(IsFinalPieceLottery(14));
    EXPECT_TRUE(IsFinalPieceLottery(29));
    EXPECT_FALSE(IsFinalPieceLottery(15));
}

}  // namespace
}  // namespace tlayout::campaign
