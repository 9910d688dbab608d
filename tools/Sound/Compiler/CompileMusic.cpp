/*
 * Renders songs from step patterns and writes them as looping stereo banks. A "song" line opens a
 * song with its tempo and chords, the "+" lines after it add parts to its two side tracks, and a
 * "files" line masters the songs and deals them out to file names. The lines are handled strictly
 * in order, so a "files" line sees only the songs and parts above it. The name tables are made
 * separately from the same sources, and must list names in the order in which files and tones are
 * numbered.
 */
#include <cmath>

#include "tools/Sound/Compiler/Compile.h"
#include "tools/Sound/Compiler/Synth.h"
#include "tools/Sound/Writer/SoundWriter.h"
#include "tools/Support/Output.h"

namespace tools {
namespace {

// A step is a sixteenth, so a bar is four quarters.
constexpr int kStepsInBar = 16;
constexpr int kMusicBus = 1;
// The loudest sample of a finished song, which leaves some room below full scale.
constexpr float kPeak = 0.8f;

// The two sides grow as parts are added and may run past the song's end until Master folds them.
struct Song {
    std::string name;
    double stepSeconds = 0;
    std::vector<std::string> chords;  ///< One for each bar.
    std::array<Track, 2> sides;

    int StepCount() const { return chords.size() * kStepsInBar; }
};

/// Digit n is the chord's n-th note, counted on into the octaves above.
int NoteOf(const std::string& chord, char digit) {
    // In "C4/E4/G4" the digit 5 has index 4, which is note 1 one octave up: E5. The chord needs at
    // least one note.
    const std::vector<std::string> notes = Split(chord, '/');
    const int index = digit - '1';
    return NoteNamed(notes[index % notes.size()]) + 12 * (index / notes.size());
}

/// A pattern has a letter for each sixteenth, and repeats: a digit is a note, x a hit, and anything else a rest.
void AddPart(const SourceLine& line, Song& song) {
    std::string pattern;
    // The bars are joined into one pattern, which may be shorter or longer than the song: 32 steps
    // play twice over four bars. It must not be empty, as the step is taken modulo its length.
    for (const std::string& bar : line.List("play")) {
        pattern += bar;
    }
    const double pan = line.Number("pan", 0);
    const double gain = line.Number("gain", 0.2);
    const double echo = line.Number("echo", 0);
    for (int step = 0; step < song.StepCount(); ++step) {
        const char letter = pattern[step % pattern.size()];
        if (letter != 'x' && (letter < '1' || letter > '9')) {
            continue;
        }
        SynthSound sound{.timbre = TimbreNamed(line.Word(1)),
                         .start = step * song.stepSeconds,
                         .length = line.Number("steps", 2) * song.stepSeconds,
                         .attack = line.Number("attack", 0.003)};
        // A hit has the same pitch in each bar, while a digit follows the chord of the bar that
        // the step falls in: step 20 takes the second chord.
        sound.fromHertz =
            letter == 'x' ? line.Number("hz", 100)
                          : HertzOf(NoteOf(song.chords[step / kStepsInBar], letter) + 12 * line.Number("octave", 0));
        sound.toHertz = line.Number("to", sound.fromHertz);
        for (const int side : {0, 1}) {
            // Pan runs from -1 to 1 and shifts gain between the sides: gain 0.2 at pan 0.5 gives
            // 0.1 and 0.3. The centre leaves both at the full gain.
            sound.gain = gain * (side == 0 ? 1 - pan : 1 + pan);
            AddSound(song.sides[side], sound);
        }
        // The echo answers three sixteenths later, from the other side.
        if (echo > 0) {
            sound.gain = gain * echo;
            sound.start += 3 * song.stepSeconds;
            // A part in the centre has its echo on side 1. An echo of the last steps may pass the
            // song's end, which Master allows for.
            AddSound(song.sides[pan > 0 ? 0 : 1], sound);
        }
    }
}

// Folding comes before the peak is measured, because the added tails can make the start louder. It
// also gives both sides the same length, which the interleaving relies on. The song itself is
// changed, but folding it once more alters nothing.
common::Bytes Master(Song& song) {
    float peak = 0;
    for (Track& side : song.sides) {
        WrapAround(side, song.StepCount() * song.stepSeconds);
        for (const float sample : side) {
            peak = std::max(peak, std::fabs(sample));
        }
    }
    SoundTone tone{.channels = 2, .sampleRate = kSynthRate, .loopStart = 0, .parameters = {.bus = kMusicBus}};
    for (size_t i = 0; i < song.sides[0].size(); ++i) {
        for (const Track& side : song.sides) {
            // One factor serves both sides, so the balance stays: with a peak of 2, every sample
            // is multiplied by 0.4.
            tone.samples.push_back(side[i] * kPeak / peak);
        }
    }
    return WriteSoundBank(0, std::span(&tone, 1));
}

/// "NAME_##B count=3" stands for NAME_01B to NAME_03B. The songs are dealt out in turn.
/// "SYS_##B count=6" names SYS_01B to SYS_06B.
std::vector<std::string> FileNames(const SourceLine& line) {
    std::vector<std::string> names;
    for (const std::string& word : std::span(line.words).subspan(1)) {
        for (int number = 1; number <= line.Number("count", 1); ++number) {
            std::string name = word;
            if (const size_t digits = name.find("##"); digits != name.npos) {
                // Adding 100 and dropping the first digit keeps the leading zero: 3 becomes 103,
                // then "03". Two digits suffice up to 99.
                name.replace(digits, 2, std::to_string(100 + number).substr(1));
            }
            names.push_back(name);
        }
    }
    return names;
}

// With two songs and five files the songs go 0, 1, 0, 1, 0. The turn starts afresh on each "files"
// line, which must list at least one song.
void WriteFiles(const SourceLine& line, std::vector<Song>& songs, const std::filesystem::path& folder,
                SharedOutputs& outputs) {
    const std::vector<std::string> names = FileNames(line);
    const std::vector<std::string> wanted = line.List("songs");
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = wanted[i % wanted.size()];
        const auto song =
            std::find_if(songs.begin(), songs.end(), [&name](const Song& each) { return each.name == name; });
        if (song == songs.end()) {
            line.Fail("no song is called " + name);
        }
        outputs.Write(folder / (names[i] + ".qob"), name, [&] { return Master(*song); });
    }
}

}  // namespace

void CompileMusic(const std::vector<SourceLine>& lines, const std::filesystem::path& folder) {
    std::vector<Song> songs;
    SharedOutputs outputs;
    for (const SourceLine& line : lines) {
        if (line.Word(0) == "song") {
            // The length of a sixteenth in seconds: 60 / 120 / 4 = 0.125 at 120 beats a minute, so
            // a bar lasts 2 s.
            songs.push_back({line.Word(1), 60 / line.Number("bpm", 120) / 4, line.List("chords")});
        } else if (line.Word(0) == "+" && !songs.empty()) {
            AddPart(line, songs.back());
        } else if (line.Word(0) == "files") {
            WriteFiles(line, songs, folder, outputs);
        } else {
            line.Fail("unknown word " + line.Word(0));
        }
    }
}

// Reads the sources again instead of the built banks, and so has to count tones as CompileBank
// does.
void CompileToneNames(const std::filesystem::path& sources, const std::filesystem::path& folder) {
    std::vector<std::string> music;
    for (const SourceLine& line : ReadSourceLines(sources / "music.txt")) {
        if (line.Word(0) == "files") {
            std::ranges::move(FileNames(line), std::back_inserter(music));
        }
    }
    WriteOutput(folder / "qoSound2ToneStrBGM.bin", WriteToneNames("BGM", music));
    for (const auto& bank : std::filesystem::directory_iterator(sources / "banks")) {
        const std::vector<SourceLine> lines = ReadSourceLines(bank);
        std::vector<std::string> tones;
        for (const SourceLine& line : std::span(lines).subspan(1)) {
            if (line.Word(0) != "+") {
                // A name is repeated for each copy, since every copy takes a tone number of its
                // own; "+" lines only add layers and take none.
                tones.insert(tones.end(), static_cast<size_t>(line.Number("copies", 1)), line.Word(0));
            }
        }
        const std::string name = bank.path().stem().string();
        WriteOutput(folder / ("qoSound2ToneStr" + name + ".bin"), WriteToneNames(name, tones));
    }
}

}  // namespace tools
