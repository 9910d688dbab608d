/*
 * Reads a story race or a rival's block from text files whose lines come in a fixed order. Both
 * loaders start with defaults, look for a label line and then run readers that each take their own
 * lines from the same file, so the readers must be called in the order of the text. A line that
 * does not scan is still used up, which keeps the following readers in step. Distances in metres
 * and speeds in km/h become mm and mm/s on the way.
 */
#include "Vorna/Story/rkStoryConfig.h"

#include <algorithm>
#include <span>
#include <string>
#include <tuple>

#include "Vorna/Base/rkPrint.h"
#include "Vorna/Interface/rkNames.h"
#include "Vorna/Story/rkConfigReader.h"

namespace rk {
namespace {

using std::string_view;

// Stands for a time limit line that cannot be read; a missing episode keeps the default of 300
// instead.
constexpr float kUnreadableRestTime = 369.0f;

// By the value of their event, from 1. Of two that match, the later counts: "HalfSpin" contains "Spin".
constexpr string_view kFirstEventWords[] = {"Ambush", "Chase", "Wait"};
// The position in the list gives the enum value, so the words must keep the order of the enum.
constexpr string_view kLastEventWords[] = {"Dropout", "Blow", "Spin", "HalfSpin"};

float FromMetres(int metres) {
    return static_cast<float>(metres) * kMetre;
}

// 120 km/h becomes about 33333 mm/s.
float FromKmh(int kmh) {
    return static_cast<float>(kmh) * kKmh;
}

void ReportError(const char* what) {
    Print("########## LOAD ERROR  : %s\n", what);
}

/// A line without its label is reported, and then read as if the label were there.
void ScanLabel(CConfigLine& line, const char* label) {
    string_view word;
    // Takes the first word whether or not it is the label, so the next scan of the line starts at
    // the values.
    line.Scan(word);
    if (!Contains(word, label)) {
        Print("########## LOAD ERROR  : NO %s Label \n", label);
    }
}

void ReadLabelLine(std::FILE* file, const char* label) {
    CConfigLine line(file);
    ScanLabel(line, label);
}

/// Positioned after the label line; null when the file or the block is missing.
FilePtr OpenBlock(const char* path, const std::string& label, int blocksToSkip) {
    FilePtr file = OpenFile(path, "r");
    if (!file) {
        Print("############## GetStoryRivalFeature File Open Error : %s\n", path);
        return nullptr;
    }
    // Runs once more than the number of blocks to skip: with 1, the first label line is passed and
    // the file is left after the second.
    for (int block = 0; block <= blocksToSkip; ++block) {
        if (!FindLabel(file.get(), label.c_str())) {
            return nullptr;
        }
    }
    return file;
}

SConfigRaceField ReadRampField(CConfigLine& line) {
    string_view stage;
    string_view rampName;
    string_view unused;
    int distance = 0;
    int construction = 0;
    // The fifth word is dropped but has to be there, or the line is reported.
    if (!line.ScanAll(stage, rampName, distance, construction, unused)) {
        ReportError("stage, ramp, dist, construction");
    }
    const int ramp = rkFindRamp(rampName);
    if (rkGetRampArea(ramp) == 0) {
        // The name is a view into the line without an end mark of its own, so it is copied to a
        // string for %s.
        Print("######### Data ERROR : stage name (%s) Not EXIST!\n", std::string(rampName).c_str());
    }
    const float az = rkGetRampAZ(ramp);
    // The field starts at the ramp itself. With a distance of 4500 it ends 4500 m further on.
    return {rkFindStage(stage), rkGetRampArea(ramp), az, az + FromMetres(distance), static_cast<float>(construction)};
}

SConfigRaceField ReadAreaField(CConfigLine& line) {
    string_view stage;
    string_view area;
    string_view unused;
    int az = 0;
    int distance = 0;
    int construction = 0;
    if (!line.ScanAll(stage, area, az, distance, construction, unused)) {
        ReportError("stage, area, az, dist, construction");
    }
    // Here the text names the area and the start directly; the distance again counts from the
    // start.
    return {rkFindStage(stage), rkFindArea(area), FromMetres(az), FromMetres(az) + FromMetres(distance),
            static_cast<float>(construction)};
}

SConfigRaceField ReadRaceField(std::FILE* file) {
    CConfigLine heading(file);
    ScanLabel(heading, "RaceField");
    string_view form;
    heading.Scan(form);
    CConfigLine line(file);
    // The second word of the heading decides how the next line is read; without "ByRamp" it is
    // taken as an area and a position.
    return Contains(form, "ByRamp") ? ReadRampField(line) : ReadAreaField(line);
}

void ReadCharacters(std::FILE* file, SStorySeries& series) {
    ReadLabelLine(file, "Characters");
    if (!CConfigLine(file).ScanAll(series.nCharacterNum)) {
        ReportError("character num");
    }
    // The count comes from the text and is limited to the size of the character array.
    series.nCharacterNum = std::clamp(series.nCharacterNum, 0, kMaxRivals);
    // All the name lines are read even when the count is smaller, since the rules come after the
    // last of them.
    for (int i = 0; i < kMaxRivals; ++i) {
        CConfigLine line(file);
        string_view name;
        if (!line.ScanAll(name)) {
            Print("########## LOAD ERROR  : echaracter %d\n", i);
        }
        series.eCharacter[i] = rkFindStoryCharacter(name);
    }
}

// Needs the race field to be read already, because the suspend position is counted from its start.
void ReadRules(std::FILE* file, SStorySeries& series) {
    CConfigLine speedLine(file);
    ScanLabel(speedLine, "MyFirstKmh");
    // The default speed stays when the number does not scan.
    if (int kmh = 0; speedLine.ScanAll(kmh)) {
        series.fMyFirstSpeed = FromKmh(kmh);
    }

    CConfigLine suspendLine(file);
    ScanLabel(suspendLine, "Suspend_Carryover");
    int suspendAfter = 0;
    // A bad number ends the scan, so the flag behind it keeps its default too.
    suspendLine.Scan(suspendAfter, series.bSuspendCarryover);
    // With a field that starts at 500 m, a value of 2000 suspends the race at 2500 m; 0 or less
    // puts the point out of reach.
    series.fSuspendPos = suspendAfter >= 1 ? FromMetres(suspendAfter) + series.raceField.fStartAZ : kFloatMax;

    CConfigLine timeLine(file);
    ScanLabel(timeLine, "RestTime");
    series.fRestTime = kUnreadableRestTime;
    if (!timeLine.ScanAll(series.fRestTime)) {
        ReportError("RestTime Invalid ");
    }
}

template <std::size_t N>
int ScanList(CConfigLine& line, std::array<int, N>& values) {
    // Spreads the array into separate arguments of one Scan. The count ends at the first bad
    // number, and the elements from there on keep their values.
    return std::apply([&](auto&... value) { return line.Scan(value...); }, values);
}

void ReadBand(std::FILE* file, SStoryRivalFeature& rival) {
    ReadLabelLine(file, "Band");
    if (!CConfigLine(file).ScanAll(rival.fLevel, rival.nLevel)) {
        ReportError("fLevel");
    }
    CConfigLine bandLine(file);
    if (ScanList(bandLine, rival.nBand) != std::ssize(rival.nBand)) {
        ReportError("Band Parameters");
    }
    CConfigLine notchLine(file);
    // One number and the list share this line, so a complete line counts 1 + 5 = 6. If the first
    // fails, the list scans nothing.
    int scanned = notchLine.Scan(rival.fNotch);
    scanned += ScanList(notchLine, rival.nNotch);
    if (scanned != 1 + std::ssize(rival.nNotch)) {
        Print("########## LOAD ERROR  : Notch(Band) Parameters(%d)\n", scanned);
    }
}

void ReadFeatures(std::FILE* file, SStoryRivalFeature& rival) {
    ReadLabelLine(file, "Feature");
    CConfigLine line(file);
    // The count can be ignored: a bad number empties the line, the flag after it then fails as
    // well, and that is reported.
    ScanList(line, rival.nFeature);
    if (!line.ScanAll(rival.bFeature)) {
        ReportError("features ");
    }
}

void ReadStart(std::FILE* file, SStoryRivalFeature& rival) {
    CConfigLine heading(file);
    ScanLabel(heading, "StartConfig");
    string_view word;
    heading.Scan(word);
    rival.bStartConfig = !Contains(word, "DEFAULT");
    // DEFAULT has no line of values after it, so reading one here would swallow the heading of the
    // first event.
    if (!rival.bStartConfig) {
        return;
    }
    int metres = 0;
    int px = 0;
    int kmh = 0;
    if (!CConfigLine(file).ScanAll(metres, px, kmh)) {
        ReportError("StartConfig-Enable ");
    }
    rival.fStartOdo = FromMetres(metres);
    // The sideways position is already in mm in the text, unlike the other two values.
    rival.fStartPX = static_cast<float>(px);
    rival.fStartSpeed = FromKmh(kmh);
}

template <class Event>
void ReadEvent(std::FILE* file, const char* label, std::span<const string_view> words, const char* error, Event& event,
               float& odo) {
    CConfigLine heading(file);
    ScanLabel(heading, label);
    string_view word;
    heading.Scan(word);
    // NONE likewise has no distance line, and the event and its odometer keep their defaults.
    if (Contains(word, "NONE")) {
        return;
    }
    // There is no break, so that the later match wins: "HalfSpin" first gives 3 through "Spin" and
    // then 4.
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (Contains(word, words[i])) {
            event = static_cast<Event>(i + 1);
        }
    }
    int metres = 0;
    if (!CConfigLine(file).ScanAll(metres)) {
        ReportError(error);
    }
    odo = FromMetres(metres);
}

}  // namespace

SStorySeries LoadStorySeries(const char* path, int episode) {
    SStorySeries series;
    if (const FilePtr file = OpenBlock(path, std::string("Series_") + NameOrNone(rkGetEpisodeName(episode)), 0)) {
        // The race field comes first because the rules use its start.
        series.raceField = ReadRaceField(file.get());
        ReadCharacters(file.get(), series);
        ReadRules(file.get(), series);
    }
    return series;
}

SStoryRivalFeature GetStoryRivalFeature(const char* path, int character, int block) {
    SStoryRivalFeature rival;
    const std::string label = std::string("ECharacter_") + NameOrNone(rkGetStoryCharacterName(character));
    // Later laps share the second block: a block number of 3 becomes 1, which skips one label
    // line.
    if (const FilePtr file = OpenBlock(path, label, std::clamp(block, 0, 1))) {
        ReadBand(file.get(), rival);
        ReadFeatures(file.get(), rival);
        ReadStart(file.get(), rival);
        ReadEvent(file.get(), "EventFirst", kFirstEventWords, "EventFirst McOdo ", rival.eEventFirst,
                  rival.fEventFirstOdo);
        ReadEvent(file.get(), "EventLast", kLastEventWords, "EventLast Odo ", rival.eEventLast, rival.fEventLastOdo);
        // Set only when the block was found; otherwise the character stays 0 like the other
        // defaults.
        rival.eCharacter = character;
    }
    return rival;
}

}  // namespace rk
