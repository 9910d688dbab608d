/*
 * Turns a text of titles into fixed-size records behind a header with their count. CompileHonors
 * goes through the lines, and AddTitles reads each from one stream in a fixed order: group, keys,
 * then the rest as text. MakeRecord makes one record for a whole range or one for each step. The
 * helpers throw without a position, and CompileHonors adds the line number.
 */
#include "tools/Honor/HonorWriter.h"

#include <sstream>
#include <stdexcept>

#include "APP/Game/PlayState/Honor/HonorFormat.h"
#include "common/ByteWriter.h"
#include "common/Text.h"

namespace tools {
namespace {

using Game::HonorRecord;

// ReadGroup casts a name's index to HonorGroup, so the order must follow that enumeration:
// "StoryClear" is group 1.
constexpr std::string_view kGroupNames[Game::kHonorGroupCount] = {
    "Default",
    "StoryClear",
    "StoryEvenRoundClear",
    "StoryOddRoundClear",
    "StoryRoundClear",
    "StoryOtherClear",
    "StoryTotalClear",
    "StoryConsecutiveWins",
    "StoryNoLoseClear",
    "TimeAttack",
    "Target",
    "TargetChallenge",
    "IntrusionBattle",
    "Retire",
    "Tuning",
    "TeamSticker",
    "Date",
    "Season",
    "Other",
};

struct Keys {
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t step = 0;  ///< 0: one title for them all.
};

Game::HonorGroup ReadGroup(std::istream& line) {
    std::string name;
    line >> name;
    const auto group = std::ranges::find(kGroupNames, name);
    if (group == std::end(kGroupNames)) {
        throw std::runtime_error("there is no group " + name);
    }
    return static_cast<Game::HonorGroup>(group - kGroupNames);
}

// "5" gives 5 to 5, "10-50" one range, and "10-50/10" the same range with step 10. No space may
// stand before '-' or '/', since peek does not skip it and the rest would count as text.
Keys ReadKeys(std::istream& line) {
    Keys keys;
    line >> keys.first;
    keys.last = keys.first;
    if (line.peek() == '-') {
        line.ignore() >> keys.last;
    }
    if (line.peek() == '/') {
        line.ignore() >> keys.step;
    }
    // Also catches a line that ends right after KEY or FIRST-LAST: reading the number reached the
    // end, and the next peek then sets the fail bit.
    if (!line || keys.last < keys.first) {
        throw std::runtime_error("expected KEY, FIRST-LAST or FIRST-LAST/STEP, and a text");
    }
    return keys;
}

HonorRecord MakeRecord(Game::HonorGroup group, uint32_t firstKey, uint32_t lastKey, const std::string& text) {
    HonorRecord record{group, firstKey, lastKey};
    std::istringstream parts(text);
    std::string part;
    for (size_t line = 0; std::getline(parts, part, '|'); ++line) {
        part = common::FormatMessageText(part, {firstKey});
        // The size is checked after the key is filled in, as that can change the length. A part
        // must be shorter than kLineSize, which leaves at least one byte of the line free.
        if (line >= HonorRecord::kLineCount || part.size() >= HonorRecord::kLineSize) {
            throw std::runtime_error("the text does not fit: " + text);
        }
        common::CopyUtf8(record.lines[line], part);
    }
    return record;
}

void AddTitles(std::vector<HonorRecord>& titles, const std::string& sourceLine) {
    std::istringstream line(sourceLine);
    const Game::HonorGroup group = ReadGroup(line);
    const Keys keys = ReadKeys(line);
    std::string text;
    if (!std::getline(line >> std::ws, text)) {
        throw std::runtime_error("the text is missing");
    }
    // One record covers all the keys here, and its text is formatted with the first.
    if (keys.step == 0) {
        titles.push_back(MakeRecord(group, keys.first, keys.last, text));
        return;
    }
    // 64 bits wide, so that the key can pass a `last` of 0xFFFFFFFF instead of wrapping. 10-35/10
    // makes titles for 10, 20 and 30.
    for (uint64_t key = keys.first; key <= keys.last; key += keys.step) {
        titles.push_back(MakeRecord(group, key, key, text));
    }
}

}  // namespace

common::Bytes CompileHonors(std::string_view source) {
    std::vector<HonorRecord> titles;
    std::istringstream lines{std::string(source)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        try {
            // Skipped lines still count, so the number in a message is the line's place in the
            // source.
            if (!line.empty() && line.front() != '#') {
                AddTitles(titles, line);
            }
        } catch (const std::runtime_error& error) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
        }
    }
    common::ByteWriter file;
    file.Write(Game::HonorFileHeader{.count = static_cast<uint32_t>(titles.size())});
    file.WriteArray(titles);
    return file.Take();
}

}  // namespace tools
