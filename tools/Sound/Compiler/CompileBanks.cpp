/*
 * Turns parsed source lines into a sound bank, the mixer's configuration or a plain-text table. In
 * a bank, a line that does not begin with "+" opens a draft tone, and the "+" lines after it mix
 * further layers into the same track. Only when all drafts are gathered are they cut, given their
 * parameters and handed to WriteSoundBank. The order of the source's lines is the order of the
 * tones and records in the output, so moving a line renumbers what follows.
 */
#include <cmath>

#include "tools/Sound/Compiler/Compile.h"
#include "tools/Sound/Compiler/Synth.h"
#include "tools/Sound/Writer/SoundWriter.h"
#include "tools/Support/Output.h"

namespace tools {
namespace {

using namespace QO::Sound2;

/// Whole frequencies then meet themselves at the seam; a motor's must be even.
constexpr double kLoopSeconds = 1;
// CrossFade blends this surplus into the loop's start: a looping layer starting at 0 has 35200
// samples, of which 32000 stay.
constexpr double kLoopOverhang = 0.1;

// Holds the line that opened the tone and the sum of its layers. The parameters come from that
// line alone; "db" or "bus" on a "+" line is not read.
struct DraftTone {
    SourceLine line;
    Track track;
};

// `loops` comes from the line that opened the tone, not from this one, so that all layers of a
// loop are steady and long enough for the cut. "time" then has no effect.
void AddLayer(const SourceLine& line, bool loops, Track& track) {
    SynthSound sound{.timbre = TimbreNamed(line.Word(1)),
                     .fromHertz = line.Number("hz", 440),
                     .start = line.Number("at", 0),
                     .length = loops ? kLoopSeconds + kLoopOverhang : line.Number("time", 0.2),
                     .attack = line.Number("attack", loops ? 0 : 0.004),
                     .isSteady = loops,
                     .gain = line.Number("gain", 0.4),
                     .colour = line.Number("colour", 1)};
    sound.toHertz = line.Number("to", sound.fromHertz);
    if (!line.Has("notes")) {
        AddSound(track, sound);
        return;
    }
    // Notes replace both "hz" and "to", so they do not glide. Those joined by "/" start together,
    // and each further list entry starts one step later: with the default step the third begins
    // 0.16 s after the first.
    for (const std::string& chord : line.List("notes")) {
        for (const std::string& note : Split(chord, '/')) {
            sound.fromHertz = sound.toHertz = HertzOf(NoteNamed(note));
            AddSound(track, sound);
        }
        sound.start += line.Number("step", 0.08);
    }
}

// A key that is missing keeps the value passed in. CompileBank uses this twice, first laying the
// bank's head over the built-in defaults, then each tone's line over the head.
ToneParameters ReadParameters(const SourceLine& line, ToneParameters tone) {
    tone.bus = line.Number("bus", tone.bus);
    tone.fxBus = line.Number("fx", tone.fxBus);
    tone.sendDecibel = line.Number("send", tone.sendDecibel);
    tone.decibel = line.Number("db", tone.decibel);
    tone.lowFrequencyDecibel = line.Number("lfe", tone.lowFrequencyDecibel);
    tone.pan = line.Number("pan", tone.pan);
    tone.releaseMs = line.Number("release", tone.releaseMs);
    return tone;
}

/// A tone may stand several times over, its pitch scattered by up to `spread` cents.
void AddTones(DraftTone draft, const ToneParameters& defaults, std::vector<SoundTone>& tones) {
    constexpr double kScatter = 2.4;
    SoundTone tone{.sampleRate = kSynthRate, .parameters = ReadParameters(draft.line, defaults)};
    if (draft.line.Has("loop")) {
        // The cut must come after the last layer is mixed in, and before the track is moved into
        // the tone.
        CrossFade(draft.track, kLoopSeconds);
        tone.loopStart = 0;
        tone.parameters.priority = ToneParameters::kUnscaledPriority;
    }
    tone.samples = std::move(draft.track);
    for (int copy = 0; copy < draft.line.Number("copies", 1); ++copy) {
        // The sine gives a fixed scatter, so each build yields the same bank. With spread=50 the
        // copies get 0, 34, -50 and 40 cents; the first always keeps its pitch.
        tone.parameters.pitch = std::lround(draft.line.Number("spread", 0) * std::sin(copy * kScatter));
        tones.push_back(tone);
    }
}

}  // namespace

// The first line is the bank's head, with its id, its tone count and the defaults, so `lines` must
// not be empty.
void CompileBank(const std::vector<SourceLine>& lines, const std::filesystem::path& file) {
    std::vector<DraftTone> drafts;
    for (const SourceLine& line : std::span(lines).subspan(1)) {
        if (line.Word(0) != "+" || drafts.empty()) {
            drafts.push_back({line});
        }
        try {
            // Unknown timbres and notes arrive as std::logic_error without a place in the source;
            // the line reports them from here.
            AddLayer(line, drafts.back().line.Has("loop"), drafts.back().track);
        } catch (const std::logic_error& error) {
            line.Fail(error.what());
        }
    }
    const SourceLine& head = lines.front();
    std::vector<SoundTone> tones;
    for (const DraftTone& draft : drafts) {
        AddTones(draft, ReadParameters(head, {}), tones);
    }
    // Tones are numbered by position, so a line added or lost by mistake would shift the later
    // ones. The head therefore states the count, copies included.
    if (tones.size() != head.Number("tones", 0)) {
        head.Fail("the bank has " + std::to_string(tones.size()) + " tones");
    }
    WriteOutput(file, WriteSoundBank(head.Number("id", 0), tones));
}

void CompileMixer(const std::vector<SourceLine>& lines, const std::filesystem::path& folder) {
    // The single effect has default values; each effect bus below refers to it as number 0.
    SoundConfig config{.effects = {{}}};
    Config3DHeader space;
    for (const SourceLine& line : lines) {
        const std::string& kind = line.Word(0);
        const auto whole = [&line](const char* key, int fallback) {
            return static_cast<int>(line.Number(key, fallback));
        };
        if (kind == "levels") {
            config.levels.headroomDecibel = line.Number("headroom", config.levels.headroomDecibel);
        } else if (kind == "bus") {
            config.buses.push_back({whole("parent", -1)});
        } else if (kind == "effect-bus") {
            config.fxBuses.push_back({.parent = whole("parent", -1), .effect = 0});
        } else if (kind == "group") {
            config.groups.push_back({whole("voices", 0)});
        } else if (kind == "output") {
            // Only one side is given and the other is mirrored: front=30 rear=110 becomes -30, 30,
            // 0, 0, -110, 110. Without "rear" the front angle serves for both.
            const int front = whole("front", 30);
            const int rear = whole("rear", front);
            config.outputModes.push_back({{-front, front, 0, 0, -rear, rear}});
        } else if (kind == "space") {
            space.distanceFactor = line.Number("unit", space.distanceFactor);
            space.dopplerLimit = line.Number("doppler", space.dopplerLimit);
        } else {
            line.Fail("unknown word " + kind);
        }
    }
    WriteOutput(folder / "config.bin", WriteSoundConfig(config));
    WriteOutput(folder / "config_3d.bin", WriteSound3DConfig(space, {}));
}

void CompileTable(const std::vector<SourceLine>& lines, const std::filesystem::path& file) {
    std::string text;
    for (const SourceLine& line : lines) {
        // "3 * a b" writes the line "a b" three times, and a count of 0 writes nothing. The count
        // and the star themselves are skipped.
        const bool repeats = line.words.size() > 1 && line.words[1] == "*";
        for (int left = repeats ? std::stoi(line.words[0]) : 1; left > 0; --left) {
            for (const std::string& word : std::span(line.words).subspan(repeats ? 2 : 0)) {
                text += word + " ";
            }
            // Each word brought a space with it; the last one becomes the line's end.
            text.back() = '\n';
        }
    }
    WriteOutput(file, common::AsBytes(text));
}

}  // namespace tools
