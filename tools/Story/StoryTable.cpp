/*
 * Turns the table of episodes into two configuration texts, reading it row by row from top to
 * bottom. A style row is only remembered, a rival row looks up its style and appends to the rival
 * text, and a race row checks its cast against the rivals seen so far and appends to the series
 * text. Rows must therefore come in the order style, rival, race wherever one names another. Any
 * failed check throws, and CompileStory adds the line number, so a result exists only when the
 * whole table is valid.
 */
#include "tools/Story/StoryTable.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Vorna/Course/rkCourse.h"
#include "Vorna/Interface/rkNames.h"

namespace story {
namespace {

using std::string;

constexpr int kStartKmh = 120;
constexpr int kBandColumns = 10;
constexpr int kFeatureColumns = 5;
constexpr double kLaterLapPace = 1.0;  ///< Whoever has been through the story once drives a fully tuned car.

// The player starts beside the grid place of the first rival.
constexpr int kPxBesideOneRival = 1500;
constexpr int kPxBesideSeveral = -1800;

/// Where a rival with a first event stands at the start, in metres.
constexpr int kAmbushLead = 150;  ///< Beyond the event, so that it is under way when the player arrives.
constexpr int kChaseStart = -120;
constexpr int kCameoLead = 250;
constexpr int kWaitingPx = 1800;

// The band and features are kept as finished comma lists, which CompileRival puts between braces
// without parsing them again.
struct Style {
    int skill = 0;
    string band;
    string features;
};

void Require(bool condition, const string& problem) {
    if (!condition) {
        throw std::runtime_error(problem);
    }
}

// Takes the next column from the stream, so the order of the calls is the order of the columns. A
// value that does not parse fails with the same message as an absent one.
template <class Value>
Value Read(std::istream& line) {
    Value value{};
    Require(static_cast<bool>(line >> value), "a column is missing");
    return value;
}

// The columns "3 5 7" with a count of 3 become "3, 5, 7".
string ReadNumbers(std::istream& line, int count) {
    string list;
    for (int i = 0; i < count; ++i) {
        list += (i > 0 ? ", " : "") + std::to_string(Read<int>(line));
    }
    return list;
}

string StartLines(int metres) {
    return "StartConfig ENABLE\n{ " + std::to_string(metres) + ", " + std::to_string(kWaitingPx) + ", " +
           std::to_string(kStartKmh) + " }\n";
}

class Compiler {
public:
    // A line that is empty, or was only a comment, has no keyword and is skipped.
    void CompileLine(std::istream& line) {
        string keyword;
        if (!(line >> keyword)) {
            return;
        }
        if (keyword == "style") {
            const auto name = Read<string>(line);
            // The braces matter: a braced list is evaluated from left to right, so the skill, the
            // ten band columns and the five feature columns are read in that order. A second row
            // of the same name replaces the style for the rivals below it.
            m_styles[name] = {Read<int>(line), ReadNumbers(line, kBandColumns), ReadNumbers(line, kFeatureColumns)};
        } else if (keyword == "rival") {
            CompileRival(line);
        } else {
            Require(keyword == "race", "unknown row " + keyword);
            CompileRace(line);
        }
    }

    StoryTexts Finish() const { return {m_series.str(), m_rivals.str()}; }

private:
    void CompileRival(std::istream& line) {
        const auto name = Read<string>(line);
        const auto style = m_styles.find(Read<string>(line));
        const auto pace = Read<double>(line);
        // The check also records the name, which CompileRace relies on. The && keeps an unknown
        // name out of the set, and insert reports a repeated one.
        Require(rkFindStoryCharacter(name) != 0 && m_characters.insert(name).second, "unknown or repeated " + name);
        Require(style != m_styles.end(), "unknown style");

        string start = "StartConfig DEFAULT\n";
        string first = "EventFirst NONE\n";
        string last = "EventLast NONE\n";
        bool isCameo = false;
        // The rest of the row is pairs of event and metres, except that Wait has no number.
        // Ambush, Chase and Wait set the start and the first event, the others set the last event;
        // within each group a later one replaces an earlier one.
        for (string event; line >> event;) {
            const int metres = event == "Wait" ? 0 : Read<int>(line);
            const string lines = " " + event + "\n" + std::to_string(metres) + "\n";
            if (event == "Ambush" || event == "Chase" || event == "Wait") {
                isCameo = event == "Wait";
                // "Ambush 400" starts the rival at 400 + 150 = 550 metres, "Chase 400" at -120
                // with its event still at 400, and "Wait" at 250 with its event at 0.
                start = StartLines(isCameo ? kCameoLead : (event == "Chase" ? kChaseStart : metres + kAmbushLead));
                first = "EventFirst" + lines;
            } else {
                Require(event == "Dropout" || event == "Blow" || event == "Spin" || event == "HalfSpin",
                        "unknown event " + event);
                last = "EventLast" + lines;
            }
        }
        // Each rival gets two blocks that differ only in the pace: first the one from its row,
        // then kLaterLapPace.
        for (const double level : {pace, kLaterLapPace}) {
            m_rivals << "ECharacter_" << name << "\nBand\n"
                     << level << ", " << style->second.skill << "\n{ " << style->second.band << " }\n"
                     << "0, { 100000, 101000, 102000, 103000, 104000 }\nFeature\n{ " << style->second.features << " }, "
                     << (isCameo ? "true" : "false") << "\n"
                     << start << first << last << "\n";
        }
    }

    void CompileRace(std::istream& line) {
        const auto episode = Read<string>(line);
        const auto stage = Read<string>(line);
        const auto ramp = Read<string>(line);
        const auto metres = Read<int>(line);
        const auto seconds = Read<int>(line);
        const auto suspendAt = Read<int>(line);
        Require(rkFindEpisode(episode) != 0, "unknown episode " + episode);
        // The ramp's area is passed as both area arguments of the stage check, so a ramp that has
        // an area is still refused if the stage does not accept it.
        const int startArea = rkGetRampArea(rkFindRamp(ramp));
        Require(startArea != 0 && rk::CheckStageArea(rkFindStage(stage), startArea, startArea) != 0,
                ramp + " is not on " + stage);

        std::vector<string> cast;
        // The names take up the rest of the row, so they have to be its last columns.
        for (string name; line >> name;) {
            Require(m_characters.contains(name), name + " has no rival row above");
            cast.push_back(name);
        }
        Require(!cast.empty() && cast.size() <= rk::kMaxRivals, "a race takes one to three rivals");

        // The count is written here, before the cast is padded, so that it gives the real number
        // of rivals.
        m_series << "Series_" << episode << "\nRaceField ByRamp\n{ " << stage << ", " << ramp << ", " << metres << ", "
                 << (cast.size() == 1 ? kPxBesideOneRival : kPxBesideSeveral) << ", - }\nCharacters\n"
                 << cast.size() << "\n";
        // The text has kMaxRivals name lines whatever the count says. One rival gives a count of
        // 1, the name, and NONE on the remaining lines.
        cast.resize(rk::kMaxRivals, "NONE");
        for (const string& name : cast) {
            m_series << name << "\n";
        }
        // The flag after the suspend value depends only on the episode's name: it is true when the
        // name ends in B.
        m_series << "MyFirstKmh " << kStartKmh << "\nSuspend_Carryover " << suspendAt << ", "
                 << (episode.ends_with('B') ? "true" : "false") << "\nRestTime " << seconds << "\n\n";
    }

    std::map<string, Style> m_styles;
    std::set<string> m_characters;
    std::ostringstream m_series;
    std::ostringstream m_rivals;
};

}  // namespace

StoryTexts CompileStory(std::string_view table) {
    Compiler compiler;
    std::istringstream lines{string(table)};
    string text;
    // The number counts blank and comment lines too, so it matches what an editor shows.
    for (int number = 1; std::getline(lines, text); ++number) {
        // Without a "#", find answers npos and substr keeps the whole line.
        std::istringstream line(text.substr(0, text.find('#')));
        try {
            compiler.CompileLine(line);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error("line " + std::to_string(number) + ": " + error.what());
        }
    }
    return compiler.Finish();
}

}  // namespace story
