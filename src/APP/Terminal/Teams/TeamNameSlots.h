// The team name keyboard's eight character slots. The keyboard movie keeps one typed
// character (UTF-8) a slot in "input_mozi_str0" to "7", and takes a pre-filled name from "auto_input_str0" to "7" when
// "set_input_str" is 1; the page reads the slots, asks the word filter (`CNameCheck`, shared with the car name
// keyboard) and keeps OK withdrawn while the name is empty.
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "APP/Terminal/Framework/NameEntry.h"

namespace tlayout {

class CTLayoutBasic;

inline constexpr int kNameSlots = 8;

/// The name in the slots: from the first slot that holds a character up to the next empty one, eight at most.
std::string readTypedName(CTLayoutBasic& keyboard);
/// Writes the characters of a ","-joined list into the pre-fill slots, empty past its end, and has the keyboard take
/// them.
void setInputName(CTLayoutBasic& keyboard, std::string_view characters);

}  // namespace tlayout
