/*
 * Reads two whitespace-separated text tables strictly in the order of their values, so each read
 * has to stay in its place, even where the value is dropped. Envelope sets come first, voice maps
 * pick from them, and engine records pick from the maps; each pick is a copy, so the intermediate
 * tables can go when parsing ends. A failure is kept in the stream: reading runs on with counts of
 * zero, and the two parsers check once, at their end, before they answer.
 */
#include "APP/Sound/Engine/EngineTables.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace Engine {
namespace {

constexpr int kMaxCount = 4096;

class TableText {
public:
    // Only the text before the first NUL counts; without one, find answers npos and substr takes
    // it all.
    explicit TableText(std::string_view text) : m_stream(std::string(text.substr(0, text.find('\0')))) {}

    bool IsOk() const { return !m_stream.fail(); }

    template <typename... Values>
    void Read(Values&... values) {
        (m_stream >> ... >> values);
    }

    template <typename T>
    T Next() {
        // Extraction from a failed stream leaves its target alone, so callers then get this
        // initial value.
        T value{};
        Read(value);
        return value;
    }

    void Skip(int valueCount) {
        for (; valueCount > 0; --valueCount) {
            // As double, whole numbers and fractions are both taken in one piece; as int, 0.5
            // would be split into 0 and .5.
            Next<double>();
        }
    }

    void Require(bool holds) {
        if (!holds) {
            m_stream.setstate(std::ios::failbit);
        }
    }

    void SkipLine() {
        m_stream.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        // Meeting the end of the text instead of a newline is a failure, since values must follow.
        Require(!m_stream.eof());
    }

    // Bounds what is allocated and looped over: a negative, too large or unreadable count fails
    // the stream, and after an earlier failure the answer is 0 as well.
    int NextCount() {
        const int count = Next<int>();
        Require(count >= 0 && count <= kMaxCount);
        return IsOk() ? count : 0;
    }

    /// Reads an index, and answers that entry of the table.
    template <typename T>
    T NextEntryOf(const std::vector<T>& table) {
        // After a failure the index is 0, which an empty table doesn't have, so IsOk is asked
        // before the table is touched.
        const size_t index = NextCount();
        Require(index < table.size());
        return IsOk() ? table[index] : T();
    }

private:
    std::istringstream m_stream;
};

using Voices = std::vector<VoiceSetup>;

struct Counts {
    int tunes, baseSets, loadSets, mainMaps, roadSets, roadMaps, boostSets, boostMaps, spareSets, spareMaps, engines;
};

// Base and load have no pitch slope in the table and keep their default of 1. The tune count
// stands apart from the other ten counts, among the constants.
Counts ReadHeader(TableText& text, Constants& constants) {
    constexpr int kUnusedBeforeToneCount = 6;
    constexpr int kUnusedAfterToneCount = 2;
    Constants& c = constants;
    Counts counts;
    text.Read(c.revolutionsPerOctave, c.fullScale[kBaseGroup], c.envelopeExponent, c.fullScale[kLoadGroup]);
    text.Read(c.fullScale[kRoadGroup], c.pitchSlope[kRoadGroup], c.fullScale[kBoostGroup], c.pitchSlope[kBoostGroup]);
    text.Read(c.surgeSpeedFloor, c.boostSpeedFloor, c.roadSpeedFloor, c.roadTopSpeed);
    counts.tunes = text.NextCount();
    text.Read(c.bangLevelOffset, c.bangLevelSpan, c.cutHoldFrames, c.loadRiseScale, c.loadSettleScale,
              c.boostRiseScale);
    text.Skip(1);
    text.Read(c.loadOffScale, c.boostOffScale, c.surgeRiseScale, c.surgeReturnScale);
    text.Skip(kUnusedBeforeToneCount);
    c.misfireToneCount = text.NextCount();
    text.Skip(kUnusedAfterToneCount);
    for (int* count : {&counts.baseSets, &counts.loadSets, &counts.mainMaps, &counts.roadSets, &counts.roadMaps,
                       &counts.boostSets, &counts.boostMaps, &counts.spareSets, &counts.spareMaps, &counts.engines}) {
        *count = text.NextCount();
    }
    return counts;
}

// Tones stay at kNoTone until ReadVoiceMaps fills them in. Each point is read as int16_t, so a
// number such as 40000 fails the whole table.
std::vector<Voices> ReadEnvelopeSets(TableText& text, int count, Group group) {
    std::vector<Voices> sets(count, Voices(kVoicesInGroup[group]));
    for (Voices& set : sets) {
        for (VoiceSetup& voice : set) {
            Envelope& e = voice.envelope;
            for (int* point : {&e.fadeInStart, &e.fullFrom, &e.pitchReference, &e.fullUntil, &e.fadeOutEnd}) {
                *point = text.Next<int16_t>();
            }
        }
    }
    return sets;
}

/// A voice map names an envelope set of each of its groups, and then a tone for each voice.
std::vector<Voices> ReadVoiceMaps(TableText& text, int count, std::initializer_list<std::vector<Voices>> groups) {
    std::vector<Voices> maps(count);
    for (Voices& map : maps) {
        for (const std::vector<Voices>& sets : groups) {
            // A main map takes two indexes and then eight tones, a road or boost map one index and
            // three tones. The set is copied, so maps can share one under different tones.
            const Voices set = text.NextEntryOf(sets);
            map.insert(map.end(), set.begin(), set.end());
        }
        for (VoiceSetup& voice : map) {
            text.Read(voice.tone);
        }
    }
    return maps;
}

EngineRecord ReadEngine(TableText& text, const std::array<std::vector<Voices>, 3>& mapTables) {
    EngineRecord e;
    auto voice = e.voices.begin();
    for (const std::vector<Voices>& maps : mapTables) {
        const Voices map = text.NextEntryOf(maps);
        // The maps bring 8, 3 and 3 voices, which fill the 14 places exactly; after a failure a
        // map may be empty, and fewer are copied.
        voice = std::copy(map.begin(), map.end(), voice);
    }
    const auto readLow = [&](Group group) { text.Read(e.low[group].limit, e.low[group].floor); };
    text.Read(e.levelOffset);
    for (int& offset : e.groupOffsets) {
        text.Read(offset);
    }
    readLow(kBaseGroup);
    text.Read(e.throttleOffSurge, e.gearSurge[kVariantB], e.gearSurge[kVariantA]);
    readLow(kLoadGroup);
    text.Read(e.load.peak, e.load.onAbovePeak, e.load.off, e.loadReboundB);
    readLow(kBoostGroup);
    text.Read(e.boost.peak, e.boost.onAbovePeak, e.boost.off);
    text.Read(e.boostDip[kVariantB], e.boostRebound[kVariantB], e.boostDip[kVariantA], e.boostRebound[kVariantA]);
    readLow(kRoadGroup);
    return e;
}

void ReadTunes(TableText& text, std::vector<TuneRecord>& tunes) {
    for (TuneRecord& tune : tunes) {
        for (GearChangeRecord& g : tune.gearChanges) {
            text.Read(g.offsetDelay, g.offsetTarget, g.offsetStep, g.offsetReturnStep);
            text.Read(g.loadDipStep, g.loadReboundScale, g.loadReturnScale);
            text.Read(g.boostDipStep, g.boostReboundScale, g.boostReturnScale, g.surgeRiseScale, g.surgeReturnScale);
        }
        tune.gearChanges[kVariantB].boostDipStep = tune.gearChanges[kVariantB].boostReboundScale;
    }
    // A second pass, because the misfires of all tunes follow the gear changes of all tunes.
    for (TuneRecord& tune : tunes) {
        for (MisfireRecord& m : tune.misfires) {
            text.Read(m.armChance, m.cutChance, m.cutDelay, m.cutLengthScale);
            text.Read(m.bangRevolutions, m.bangChance, m.bangLevelSpan, m.cutRatePercent, m.cutSpan);
            text.Read(m.jitterDelay, m.jitterLengthScale, m.jitterRatePercent, m.jitterSpan);
        }
    }
}

void ReadCurves(TableText& text, Curves& c) {
    auto& [a, b] = c.gearChanges;
    // Twelve pairs of two curves, with three points of two numbers each, make 144 values.
    for (CurvePair* pair : {&c.loadOn, &c.boostOn, &c.off, &c.offSurge, &a.load, &a.boost, &a.surge, &b.load, &b.boost,
                            &b.surge, &c.cuts, &c.jitter}) {
        for (SpeedCurve* curve : {&pair->first, &pair->second}) {
            for (SpeedCurve::Point& point : curve->points) {
                text.Read(point.speedKmh, point.value);
            }
        }
    }
}

}  // namespace

// With points at 200, 100 and 0 km/h valued 0.5, 1 and 2, a speed of 150 gives 0.75 and 50 gives
// 1.5. A negative speed takes the fastest point's value. The divisor stays above zero even where
// two points share a speed, because the loop gets to a pair only for speeds below its faster
// point.
float SpeedCurve::At(int speedKmh) const {
    if (speedKmh < 0 || speedKmh >= points.front().speedKmh) {
        return points.front().value;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        const Point& slower = points[i];
        const Point& faster = points[i - 1];
        if (speedKmh >= slower.speedKmh) {
            const float from = slower.speedKmh;
            return std::lerp(slower.value, faster.value, (speedKmh - from) / (faster.speedKmh - from));
        }
    }
    return points.back().value;
}

std::optional<SoundTables> ParseSoundTables(std::string_view source) {
    constexpr int kValuesInSpareMap = 5;
    TableText text(source);
    text.Require(text.Next<std::string>() == "EMTIS" && text.Next<int>() == 1 && text.Next<int>() == 0);
    text.SkipLine();

    SoundTables tables;
    const Counts counts = ReadHeader(text, tables.constants);
    const std::vector<Voices> baseSets = ReadEnvelopeSets(text, counts.baseSets, kBaseGroup);
    const std::vector<Voices> loadSets = ReadEnvelopeSets(text, counts.loadSets, kLoadGroup);
    // Each call consumes text, so the order of evaluation matters: braces run left to right, and
    // sets passed as an argument are read before their maps. Plain function arguments would have
    // no fixed order.
    const std::array mapTables = {
        ReadVoiceMaps(text, counts.mainMaps, {baseSets, loadSets}),
        ReadVoiceMaps(text, counts.roadMaps, {ReadEnvelopeSets(text, counts.roadSets, kRoadGroup)}),
        ReadVoiceMaps(text, counts.boostMaps, {ReadEnvelopeSets(text, counts.boostSets, kBoostGroup)}),
    };
    // Read only to move past them.
    ReadEnvelopeSets(text, counts.spareSets, kBaseGroup);
    text.Skip(counts.spareMaps * kValuesInSpareMap);

    for (int engine = 0; engine < counts.engines; ++engine) {
        tables.engines.push_back(ReadEngine(text, mapTables));
    }
    tables.tunes.resize(counts.tunes);
    ReadTunes(text, tables.tunes);
    ReadCurves(text, tables.curves);
    return text.IsOk() ? std::optional(tables) : std::nullopt;
}

std::optional<EngineMap> ParseEngineMap(std::string_view source) {
    TableText text(source);
    text.Require(text.Next<std::string>() == "KQ8_ENGMAP");
    text.SkipLine();
    EngineMap map(text.NextCount());
    for (auto& car : map) {
        for (EngineChoice& choice : car) {
            // Not compared with the sound tables here; EngSndLoad does that.
            text.Read(choice.engine, choice.tune);
        }
    }
    return text.IsOk() && !map.empty() ? std::optional(map) : std::nullopt;
}

}  // namespace Engine
