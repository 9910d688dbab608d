// The layout of a message table file, shared by its reader and its writer. It looks like Lua, but is read line by line:
//
//     MessageList = {
//       {
//         MessageID = 18026,
//         Message = "First line\nsecond line\n",
//       },
//     };
#pragma once

#include <cstddef>
#include <string_view>

namespace Sys::MessageFormat {

inline constexpr std::string_view kLineEnd = "\r\n";  ///< A lone CR or LF ends no line.
inline constexpr std::string_view kListOpening = "MessageList = {";
inline constexpr std::string_view kListClosing = "};";
inline constexpr std::string_view kIdKey = "MessageID = ";
inline constexpr std::string_view kTextKey = "Message = \"";

/// A text ends with the first of these, or with the second at the end of its line.
inline constexpr std::string_view kTextEndWithBreak = "\\n\",";
inline constexpr std::string_view kTextEnd = "\",";

inline constexpr std::string_view kEscapedQuote = "\\\"";
inline constexpr std::string_view kEscapedLineEnd = "\\n";

/// Lines of one message's group, and where in it the id and the text stand.
inline constexpr std::size_t kGroupLines = 4;
inline constexpr std::size_t kIdLine = 1;
inline constexpr std::size_t kTextLine = 2;

/// The runs of consecutive ids that a table can have. Messages in further runs are never found.
inline constexpr std::size_t kMaxRuns = 50;

}  // namespace Sys::MessageFormat
