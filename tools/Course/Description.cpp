/*
 * Turns the text of course descriptions into a Description. A Parser splits the text into words
 * with their line numbers, then reads statements from left to right; m_next is the position its
 * methods share. A region statement sets the origin and terrain for the points and roads after it.
 * Roads, forks and features are appended, while ramps and stages are stored by index, where a
 * later statement writes over an earlier one.
 */
#include "tools/Course/Description.h"

#include "Vorna/Interface/rkNameTables.h"
#include "common/HostFile.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace course {
namespace {

// A word's position here is cast to rk::EStageKind, so the order has to follow that enum. Position
// 0 cannot be chosen, because IsNext takes 0 for no match.
constexpr const char* kStageKindWords[] = {"", "loop", "series", "target", "battle", "free", "left", "right"};
constexpr double kPierLength = 16.0;

// The whole word has to be a number: for 12m the conversion stops at the m, short of the text's
// end, and the result is empty.
std::optional<double> ToNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
    return error == std::errc{} && end == text.end() ? std::optional(value) : std::nullopt;
}

class Parser {
public:
    Parser(std::string_view text, Description& description) : m_description(description) {
        std::istringstream lines{std::string(text)};
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::istringstream words(line.substr(0, line.find('#')));
            for (std::string word; words >> word;) {
                m_words.push_back({word, number});
            }
        }
    }

    void ParseAll() {
        while (m_next < m_words.size()) {
            ParseStatement();
        }
    }

private:
    struct Word {
        std::string text;
        int line;
    };

    void ParseStatement() {
        if (Accept("region")) {
            ParseRegion();
        } else if (Accept("road")) {
            ParseRoad();
        } else if (Accept("fork")) {
            // Braces evaluate their elements from left to right, so the calls take the words as
            // written: the area, then the left and the right branch. Parentheses would not promise
            // that order.
            m_description.forks.push_back({Area(), {Area(), Area()}});
        } else if (Accept("tunnel")) {
            m_description.features.push_back({FeatureKind::Tunnel, Area(), Number(), Number()});
        } else if (Accept("toll")) {
            m_description.features.push_back({FeatureKind::TollPlaza, Area(), Number(), Number()});
        } else if (Accept("pier")) {
            const int area = Area();
            const double az = Number();
            m_description.features.push_back({FeatureKind::Pier, area, az, az + kPierLength, Integer()});
        } else if (Accept("ramp")) {
            ParseRamp();
        } else if (Accept("stage")) {
            ParseStage();
        } else {
            Fail("a statement");
        }
    }

    void ParseRegion() {
        m_region = static_cast<rk::ERegion>(Name(rk::kRegionNames, "a region"));
        // The origin has to be cleared before MapPoint, which subtracts it; otherwise the new
        // origin would be relative to that of the region before. Hills and climb go back to their
        // defaults as well.
        m_origin = {};
        m_terrain = {};
        if (Accept("origin")) {
            m_origin = MapPoint();
        }
        if (Accept("hills")) {
            m_terrain.hillHeight = Number();
            m_terrain.hillLength = Number();
        }
        if (Accept("climb")) {
            m_terrain.climb = Number();
        }
    }

    void ParseRoad() {
        Road road;
        road.region = m_region;
        road.terrain = m_terrain;
        while (ParseRoadAttribute(road)) {
        }
        // The loop above takes a bare area name as the forward carriageway, so pieces can be empty
        // here only if the next word is no area. The call then fails, and no road without a
        // forward carriageway is stored.
        if (road.forward.pieces.empty()) {
            ParseCarriageway(road.forward);
        }
        m_description.roads.push_back(std::move(road));
    }

    bool ParseRoadAttribute(Road& road) {
        if (Accept("through")) {
            // A point is known by its comma, so the list ends at the first word without one or at
            // the end of the text.
            while (Peek().find(',') != std::string_view::npos) {
                road.waypoints.push_back(MapPoint());
            }
        } else if (Accept("circle")) {
            road.isCircle = true;
            road.length = Number();
        } else if (Accept("bends")) {
            road.bendSpacing = Number();
            road.bendSway = Number();
        } else if (Accept("length")) {
            road.length = Number();
        } else if (Accept("lanes")) {
            road.lanes = Integer();
        } else if (Accept("shoulder")) {
            road.shoulder = Number();
        } else if (Accept("sections")) {
            road.sectionSpacing = Number();
        } else if (Accept("verge")) {
            road.verge = Integer();
        } else if (Accept("backward")) {
            ParseCarriageway(road.backward);
        } else if (Accept("forward") || (road.forward.pieces.empty() && IsNext(rk::kAreaNames))) {
            ParseCarriageway(road.forward);
        } else {
            return false;
        }
        return true;
    }

    // After an area name comes until with a point, a number for the length, or nothing, which
    // leaves both empty. From and to follow the last piece, in that order; 0 is stored without
    // them.
    void ParseCarriageway(Carriageway& way) {
        do {
            Piece& piece = way.pieces.emplace_back();
            piece.area = Area();
            if (Accept("until")) {
                piece.end = MapPoint();
            } else if (ToNumber(Peek())) {
                piece.length = Number();
            }
        } while (IsNext(rk::kAreaNames));
        way.from = Accept("from") ? Area() : 0;
        way.to = Accept("to") ? Area() : 0;
    }

    void ParseRamp() {
        Ramp& ramp = m_description.ramps[Name(rk::kRampNames, "a ramp")];
        ramp.area = Area();
        ramp.az = Number();
        if (Accept("offsets")) {
            std::ranges::generate(ramp.startOffsets, [&] { return Number(); });
        }
    }

    void ParseStage() {
        Stage stage;
        stage.kind = static_cast<rk::EStageKind>(Name(kStageKindWords, "a kind of stage"));
        std::vector<int> ids;
        do {
            ids.push_back(Name(rk::kStageNames, "a stage"));
        } while (IsNext(rk::kStageNames));
        if (Accept("along")) {
            do {
                stage.waypoints.push_back(Area());
            } while (IsNext(rk::kAreaNames));
        }
        if (Accept("start")) {
            stage.startRamp = Name(rk::kRampNames, "a ramp");
            stage.distance = Number();
        }
        for (const int id : ids) {
            m_description.stages[id] = stage;
        }
    }

    std::string_view Peek() const { return m_next < m_words.size() ? m_words[m_next].text : std::string_view("\n"); }
    bool IsNext(rk::NameTable table) const { return rk::FindName(table, Peek()) != 0; }

    bool Accept(std::string_view keyword) {
        const bool isThere = Peek() == keyword;
        m_next += isThere ? 1 : 0;
        return isThere;
    }

    // Since IsNext turns 0 away, entry 0 of ramps and stages cannot be filled from a description.
    int Name(rk::NameTable table, const char* what) {
        if (!IsNext(table)) {
            Fail(what);
        }
        return rk::FindName(table, m_words[m_next++].text);
    }

    int Area() { return Name(rk::kAreaNames, "an area"); }
    int Integer() { return static_cast<int>(Number()); }

    double Number() {
        const std::optional<double> number = ToNumber(Peek());
        if (!number) {
            Fail("a number");
        }
        ++m_next;
        return *number;
    }

    // Reads east,north and puts the negated north first, relative to the origin. With an origin of
    // 100,200 the word 130,250 gives {-250, 130} - {-200, 100} = {-50, 30}.
    Point MapPoint() {
        const std::string_view text = Peek();
        const std::size_t comma = text.find(',');
        const std::optional<double> east = ToNumber(text.substr(0, comma));
        const std::optional<double> north = ToNumber(text.substr(comma + 1));
        if (comma == std::string_view::npos || !east || !north) {
            Fail("a point");
        }
        ++m_next;
        return Point{-*north, *east} - m_origin;
    }

    [[noreturn]] void Fail(const std::string& expected) const {
        // At the end of the text m_next is past the last word, so that word is reported instead.
        // There is one, since ParseAll starts a statement only when a word is left.
        const Word& word = m_words[std::min(m_next, m_words.size() - 1)];
        throw std::runtime_error("line " + std::to_string(word.line) + ": expected " + expected + " at " + word.text);
    }

    Description& m_description;
    std::vector<Word> m_words;
    std::size_t m_next = 0;
    rk::ERegion m_region = rk::ERegion::None;
    Point m_origin;
    Terrain m_terrain;
};

}  // namespace

void ParseDescription(std::string_view text, Description& description) {
    Parser(text, description).ParseAll();
}

Description ReadDescription(const std::filesystem::path& folder) {
    // A directory_iterator gives files in no set order, so the set sorts them. The order counts,
    // since a later file can write over ramps and stages of an earlier one.
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".course") {
            files.insert(entry.path());
        }
    }
    Description description;
    for (const std::filesystem::path& file : files) {
        try {
            const common::Bytes bytes = common::ReadHostFile(file).value();
            // A new Parser for each file keeps a region from carrying over into the next file.
            ParseDescription(std::string(bytes.begin(), bytes.end()), description);
        } catch (const std::exception& error) {
            throw std::runtime_error(file.string() + ": " + error.what());
        }
    }
    return description;
}

}  // namespace course
