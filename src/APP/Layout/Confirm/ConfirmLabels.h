// The entries of the confirmation pages' tables, and the few text helpers that every page shares. A page builds its
// tables once and its users write them into a movie: a LabelText is the text of the movie's text field of that name,
// a LabelValue an integer variable. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// An entry that a page leaves unused has an empty label, and its users skip it.
struct LabelText {
    std::string label;
    std::string text;
};

struct LabelValue {
    std::string label;
    std::int32_t value = 0;
};

namespace Confirm {

/// What a page shows where it has nothing to say: a blank keeps the movie's text field from showing its key.
inline constexpr const char* kBlank = " ";

/// The text of a message id.
std::string Message(int id);
/// The name with a two-digit number behind it, and `suffix` after that.
std::string Numbered(std::string_view name, int number, std::string_view suffix = "");
/// Full-width digits from the message database.
std::string NumberText(int value);
/// The terminal shows some pages with movies of its own.
bool IsTerminal();

}  // namespace Confirm
