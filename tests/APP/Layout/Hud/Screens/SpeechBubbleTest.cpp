// The story loading screen's speech bubble: the rival's name and words stand inside it, in as few lines as fit.
#include <gtest/gtest.h>

#include "tools/RacePictures/SpeechBubble.h"

namespace {

/// Rows of the picture that hold dark ink, counted as runs of consecutive rows.
int InkBands(const tools::Image& image) {
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.Height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.Width() && !ink; ++x) {
            const tools::Color c = image.Get(x, y);
            ink = c.a > 0 && c.r + c.g + c.b < 200;
        }
        bands += ink && !inBand ? 1 : 0;
        inBand = ink;
    }
    return bands;
}

class SpeechBubble : public ::testing::Test {
protected:
    tools::TypeFace face;
    tools::TypeFace bold{tools::kBoldFace};
};

TEST_F(SpeechBubble, TheNameAndTheWordsStandInsideTheBubble) {
    const tools::Image bubble = tools::PaintSpeechBubble(face, bold, {"Torvi", "You again? Keep up if you can."});
    ASSERT_EQ(bubble.Width(), tools::kBubbleWidth);
    ASSERT_EQ(bubble.Height(), tools::kBubbleHeight);
    int ink = 0;
    int name = 0;
    for (int y = 0; y < bubble.Height(); ++y) {
        for (int x = 0; x < bubble.Width(); ++x) {
            const tools::Color c = bubble.Get(x, y);
            const bool margin = x < 6 || y < 6 || x >= bubble.Width() - 6;
            EXPECT_TRUE(!margin || c.a == 0) << "paint in the margin at " << x << "," << y;
            ink += c.r + c.g + c.b < 200 ? 1 : 0;
            name += c.r > 150 && c.b < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 2000);  // words, not a stray mark
    EXPECT_GT(name, 200);  // the speaker's name, in its own colour
}

TEST_F(SpeechBubble, LongerWordsTakeAnotherLineAndNeverRunPastTheEdge) {
    struct Case {
        const char* words;
        int lines;
    };
    const Case cases[] = {
        {"Ready?", 1},
        {"The harbour road is quiet tonight. Ready, Ivor R? Stay behind me and watch the lines.", 2},
    };
    for (const Case& c : cases) {
        // Only the words are dark: the name is in its own colour.
        EXPECT_EQ(InkBands(tools::PaintSpeechBubble(face, bold, {"Zevlet", c.words})), c.lines) << c.words;
    }
    const std::vector<std::string> lines = tools::BreakLines(face, 40, "a b Supercalifragilistic c", 120.0f);
    EXPECT_EQ(lines, (std::vector<std::string>{"a b", "Supercalifragilistic", "c"}));
}

}  // namespace
