// The texts of the operator's screens, by test-mode text id. Main thread only.
#pragma once

namespace Mode {

/// The ids from 1 to 404 are messages. The numbers are in full-width digits.
enum TestModeTextId : int {
    kTextOneDigit = -10000,  ///< Plus 0 to 9.
    kTextOn = -9990,
    kTextOff,
    kTextOk,
    kTextNg,
    kTextYes,
    kTextNo,
    kTextTwoDigits = -9984,   ///< Plus 0 to 99; below 10 with a blank in front.
    kTextZeroPadded = -9884,  ///< Plus 0 to 9; with a zero in front.
    kTextEmpty = 0,
};

/// UTF-8, and never null: "nul" for an id that is none.
const char* GetTestModeText(int id);

}  // namespace Mode
