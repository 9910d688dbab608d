// The campaign car's colour choice: the list of its default colours that can be read, the colour buttons' text, and
// the colour and name that a button stands for. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tlayout::campaign {

constexpr int kColourButtons = 6;
constexpr int kDecideButton = 100;

struct ColourEntry {
    int index = 0;                   ///< The car's colour number, from 0.
    int material = 0;                ///< The colour's material number.
    std::array<float, 4> colour1{};  ///< Red, green, blue and alpha, 0 to 1.
    std::array<float, 4> colour2{};
    std::string name;
};

/// The entry of a colour number, none when its body colour cannot be read.
using ReadColour = std::function<std::optional<ColourEntry>(int index)>;
/// The car's colours 0 to count - 1 that can be read, in their order; the others are left out and the buttons close
/// up.
std::vector<ColourEntry> ReadColours(int count, const ReadColour& read);

/// "btn_states" of the colour selector: an item for each listed colour (the first one chosen), state 2 for the buttons
/// without one, and the decide button.
std::string ColourButtonsText(const std::vector<ColourEntry>& entries);

/// The entry of a 1-based button; none for a button without a colour.
const ColourEntry* ColourOfButton(const std::vector<ColourEntry>& entries, int button);
/// The car's colour number that a button stands for: its entry's own, since unreadable colours leave gaps in the
/// numbering; 0, the first colour, for a button without one.
int ColourNumberOfButton(const std::vector<ColourEntry>& entries, int button);
/// Empty for a button without a colour.
std::string ColourNameOfButton(const std::vector<ColourEntry>& entries, int button);

}  // namespace tlayout::campaign
