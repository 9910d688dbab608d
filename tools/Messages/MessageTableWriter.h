// Collects message texts from source files and writes the game's message table.
// content/messages/common.txt describes the source form.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tools {

class MessageTableWriter {
public:
    /// Throws std::runtime_error, naming the file and line, for a bad line and for an id that has another text already.
    void AddSource(std::string_view source, const std::string& fileName);

    /// The table file. The game indexes a limited number of runs of ids, so the narrowest gaps between runs are filled
    /// with empty messages, which it treats as missing.
    std::string Build() const;

private:
    struct Message {
        std::string text;
        std::string origin;  ///< "file:line".
    };

    void AddLine(std::string_view line, const std::string& origin);
    /// The first ids of the runs that remain, in order.
    std::vector<std::int32_t> ChooseRunStarts() const;

    std::map<std::int32_t, Message> m_messages;
};

}  // namespace Tools
