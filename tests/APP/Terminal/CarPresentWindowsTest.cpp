// The car present's confirmation, which needs both window buttons, and the completion's car rights left.
#include <gtest/gtest.h>

#include <vector>

#include "APP/Terminal/Framework/CarPresentWindows.h"

namespace tlayout {
namespace {

// press() answers whether both buttons have been seen so far. An id of 0 is a frame without a
// press and changes nothing, and a repeated button does not count as the other one.
TEST(CarPresentWindowsTest, TheConfirmationNeedsBothButtonsInEitherOrder) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> presses;
        bool done;  ///< The answer to the last press.
    };
    const Case kCases[] = {
        {"1 then 2", {1, 2}, true},
        {"2 then 1", {2, 1}, true},
        {"1 alone", {1}, false},
        {"1, 1 again, then 2", {1, 1, 2}, true},
        {"frames without a press", {0, 0, 0}, false},
        {"a frame without a press between", {1, 0, 2}, true},
        {"2 twice never completes", {2, 2}, false},
    };
    for (const Case& c : kCases) {
        // A new object for each case, so that no press carries over from the case before.
        CBothButtons both;
        bool done = false;
        for (const std::uint16_t id : c.presses) {
            done = both.press(id);
        }
        EXPECT_EQ(done, c.done) << c.what;
    }
    CBothButtons both;
    both.press(1);
    both.reset();
    EXPECT_FALSE(both.press(2)) << "a reset forgets the first press";
}

TEST(CarPresentWindowsTest, TheCompletionShowsTheCarRightsLeft) {
    // The middle field is 1 while any right is left and 0 otherwise, and the last one is the count
    // itself, up to the 16-bit maximum of 65535.
    EXPECT_EQ(CC141_4_3Win::cardStatesText(3), "1:1:3");
    EXPECT_EQ(CC141_4_3Win::cardStatesText(0), "1:0:0");
    EXPECT_EQ(CC141_4_3Win::cardStatesText(65535), "1:1:65535");
}

}  // namespace
}  // namespace tlayout
