// The campaign car's colour list when a colour cannot be read, its buttons' text, and what each button stands for.
#include <gtest/gtest.h>

#include "APP/Terminal/CarCampaign/Colours.h"

namespace tlayout::campaign {
namespace {

/// Colours 0 to 3 of which colour 1 cannot be read.
std::vector<ColourEntry> WithAnUnreadableColour() {
    return ReadColours(4, [](int index) -> std::optional<ColourEntry> {
        if (index == 1) {
            return std::nullopt;
        }
        ColourEntry entry;
        entry.index = 99;  // The list numbers the colours itself.
        entry.material = index;
        entry.colour1 = {1.0f, 0.5f, 0.0f, 1.0f};
        entry.colour2 = {0.0f, 0.0f, 0.25f, 1.0f};
        entry.name = "C" + std::to_string(index);
        return entry;
    });
}

TEST(CampaignColoursTest, AnUnreadableColourIsLeftOutAndEachButtonKeepsItsColourNumber) {
    const std::vector<ColourEntry> entries = WithAnUnreadableColour();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(ColourButtonsText(entries),
              "1:3:1:1:1:1:255:127:0:0:0:63,2:0:1:1:3:3:255:127:0:0:0:63,3:0:1:1:4:4:255:127:0:0:0:63,"
              "4:2,5:2,6:2,100:0");
    struct Case {
        int button;
        int colour;
        const char* name;
    };
    const Case kCases[] = {
        {1, 0, "C0"}, {2, 2, "C2"}, {3, 3, "C3"}, {4, 0, ""}, {6, 0, ""}, {0, 0, ""}, {7, 0, ""},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(ColourNumberOfButton(entries, c.button), c.colour) << c.button;
        EXPECT_EQ(ColourNameOfButton(entries, c.button), c.name) << c.button;
    }
}

TEST(CampaignColoursTest, ACarWithoutAReadableColourHasNoColourButtons) {
    const std::vector<ColourEntry> none = ReadColours(3, [](int) { return std::optional<ColourEntry>(); });
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(ColourButtonsText(none), "1:2,2:2,3:2,4:2,5:2,6:2,100:0");
    EXPECT_EQ(ColourNameOfButton(none, 1), "");
    EXPECT_EQ(ColourNumberOfButton(none, 1), 0);
}

}  // namespace
}  // namespace tlayout::campaign
