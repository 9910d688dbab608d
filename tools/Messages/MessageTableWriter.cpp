/*
 * Collects numbered message texts in a map ordered by id and prints them as one table file.
 * AddSource may run for several sources before Build: it splits a source into lines and hands
 * those with content to AddLine, which parses them and rejects conflicts. Build then asks
 * ChooseRunStarts which gaps between ids may stay open, fills the others with empty messages and
 * writes the groups in rising order of id.
 */
#include "tools/Messages/MessageTableWriter.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "APP/System/Message/MessageFormat.h"

namespace Tools {
namespace {

using namespace Sys::MessageFormat;

constexpr std::string_view kBlanks = " \t\r";

std::string_view TrimBlanks(std::string_view text) {
    // For a text of blanks alone the search gives npos, which min turns into the size; the text
    // becomes empty, and on the next line npos + 1 wraps to 0.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

std::string_view Unquote(std::string_view text) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    const bool quoted = text.size() >= 2 && text.starts_with('"') && text.ends_with('"');
    return quoted ? text.substr(1, text.size() - 2) : text;
}

void WriteGroup(std::ostream& file, std::int32_t id, std::string_view text) {
    file << "  {" << kLineEnd;
    file << "    " << kIdKey << id << ',' << kLineEnd;
    file << "    " << kTextKey;
    for (const char character : text) {
        file << (character == '"' ? kEscapedQuote : std::string_view(&character, 1));
    }
    // The reader drops one final line break, so a text keeps its own only with another behind it.
    file << (text.empty() ? kTextEnd : kTextEndWithBreak) << kLineEnd;
    file << "  }," << kLineEnd;
}

}  // namespace

void MessageTableWriter::AddSource(std::string_view source, const std::string& fileName) {
    std::istringstream lines{std::string(source)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        const std::string_view content = TrimBlanks(line);
        if (!content.empty() && !content.starts_with('#')) {
            AddLine(content, fileName + ":" + std::to_string(lineNumber));
        }
    }
}

std::string MessageTableWriter::Build() const {
    const std::vector<std::int32_t> runStarts = ChooseRunStarts();
    std::ostringstream file;
    file << kListOpening << kLineEnd;
    std::int32_t previousId = 0;
    for (const auto& [id, message] : m_messages) {
        if (!std::ranges::binary_search(runStarts, id)) {
            for (std::int32_t filler = previousId + 1; filler < id; ++filler) {
                WriteGroup(file, filler, "");
            }
        }
        WriteGroup(file, id, message.text);
        previousId = id;
    }
    file << kListClosing << kLineEnd;
    return file.str();
}

void MessageTableWriter::AddLine(std::string_view line, const std::string& origin) {
    std::int32_t id = 0;
    const auto [idEnd, error] = std::from_chars(line.data(), line.data() + line.size(), id);
    const std::string_view rest = line.substr(idEnd - line.data());
    // A bare id fails here, since AddSource has cut the blanks behind it; an empty message needs a
    // pair of quotes, as in 12 "".
    if (error != std::errc() || id < 0 || rest.find_first_of(kBlanks) != 0) {
        throw std::runtime_error(origin + ": expected a message id, blanks and a text");
    }
    const std::string text(Unquote(TrimBlanks(rest)));
    // An id seen before keeps its first entry, so a repeated line passes if its text is equal, and
    // the error can point to the first place.
    const Message& stored = m_messages.try_emplace(id, Message{text, origin}).first->second;
    if (stored.text != text) {
        throw std::runtime_error(origin + ": message " + std::to_string(id) + " has another text at " + stored.origin);
    }
}

std::vector<std::int32_t> MessageTableWriter::ChooseRunStarts() const {
    struct RunStart {
        std::int64_t gapBefore;
        std::int32_t id;
    };
    std::vector<RunStart> starts;
    // The gap before the first run is wider than any other.
    std::int64_t previousId = INT32_MIN;
    for (const auto& [id, message] : m_messages) {
        if (id != previousId + 1) {
            starts.push_back({id - previousId, id});
        }
        previousId = id;
    }
    // Equal gaps stay in order of id. With ids 1, 2, 5 and 100 and room for two runs, the gaps
    // before 5 and 100 are 3 and 95, so 1 and 100 stay starts and Build fills in 3 and 4.
    std::ranges::stable_sort(starts, std::greater(), &RunStart::gapBefore);

    std::vector<std::int32_t> ids(std::min(starts.size(), kMaxRuns));
    std::ranges::transform(starts.begin(), starts.begin() + ids.size(), ids.begin(), &RunStart::id);
    // Build looks ids up by binary search, which needs them in rising order.
    std::ranges::sort(ids);
    return ids;
}

}  // namespace Tools
