/*
 * Writes a network as C++ source text. The Text overloads turn single values and structs into
 * initialisers, Braced joins them, and SourceWriter puts the tables together. Its Array method
 * does two things: it appends an array definition to m_arrays and returns the text that refers to
 * it. The area and stage texts therefore have to be built before m_arrays is put in front of them.
 */
#include "tools/Course/LibrarySource.h"

#include "Vorna/Interface/rkNameTables.h"
#include "tools/Course/Alignment.h"
#include "tools/Course/RaceTables.h"

#include <algorithm>
#include <charconv>

namespace course {
namespace {

using std::string;

// Text(value) is the value's initialiser.
string Text(const string& code) {
    return code;
}
string Text(int value) {
    return std::to_string(value);
}

string Text(float value) {
    char digits[32];
    // Scientific format gives an exponent even for whole numbers, which the f needs: 2 becomes
    // 2e+00f, whereas 2f is no valid literal. The digits are the shortest that read back as the
    // same float.
    return string(digits, std::to_chars(digits, std::end(digits), value, std::chars_format::scientific).ptr) + "f";
}

string EnumText(const char* type, auto value) {
    return string(type) + "{" + Text(static_cast<int>(value)) + "}";
}
string Text(rk::Vec2 v) {
    return "{" + Text(v.z) + "," + Text(v.x) + "}";
}

template <class T, std::size_t N>
string Text(const std::array<T, N>& values) {
    // The outer braces are for std::array and the inner ones for the array within it, so that
    // elements which are braced themselves are not misread.
    string text = "{{";
    for (const T& value : values) {
        text += Text(value) + ",";
    }
    return text + "}}";
}

// Gives {1,2,} for 1 and 2; the last comma is legal. A Text overload used on a field has to be
// declared above this template: later ones are looked up in the argument's namespace, which for rk
// types is not this one.
string Braced(const auto&... fields) {
    return "{" + ((Text(fields) + ",") + ...) + "}";
}

// The values go by position, so here and in the overloads below their order has to be the struct's
// order of declaration. Two floats swapped would still compile.
string Text(const rk::SSection& s) {
    return Braced(s.az, s.centre, s.lateral, s.left, s.right, s.height, s.slope);
}
string Text(const rk::SEdgeZone& z) {
    return Braced(z.firstSection, z.inset, z.slope, z.kind);
}
string Text(const rk::SLateralZone& z) {
    return Braced(z.az, z.from, z.to, z.isOff);
}
string Text(const rk::SMarkerPoint& m) {
    return Braced(m.az);
}
string Text(const rk::SValueRange& r) {
    return Braced(r.from, r.to, r.value);
}
string Text(const rk::SSpeedProfile& p) {
    return Braced(p.az, p.px, p.speed);
}
string Text(const rk::STrafficEntry& e) {
    return Braced(e.az, e.lowestLane, e.highestLane, e.laneWidth, e.lanePx);
}
string Text(const rk::SIndexEntry& e) {
    return Braced(e.az, e.lane, e.carType, e.word);
}
string Text(const rk::SMark& m) {
    return Braced(m.az, m.kind, m.value);
}
string Text(const rk::SWallOutline& w) {
    return Braced(w.points, w.count, w.from, w.to);
}

string Text(const rk::SKindRange& r) {
    return Braced(r.from, r.to, EnumText("EArrow", r.result), EnumText("ESide", r.kind));
}

string AreaPointer(int id) {
    return "&g_areas[" + Text(id) + "]";
}

// The two slots take the first and the last link; a single link leaves nullptr in the second. ids
// must not be empty.
string LinksText(const std::vector<int>& ids) {
    return Braced(AreaPointer(ids.front()), ids.size() > 1 ? AreaPointer(ids.back()) : string("nullptr"));
}

/// Guide signs are named after their area.
int GuideOf(const Area& area, const char* suffix) {
    return rk::FindName(rk::kGuideNames, string(rk::kAreaNames[area.id]) + suffix);
}

class SourceWriter {
public:
    string Write(const Network& network) {
        const std::vector<RaceTables> tables = BuildRaceTables(network.areas);
        // Entry 0 stays empty, so that an area's id is its index; AreaPointer builds on that.
        string areas = "constinit SArea g_areas[kAreaCount] = {{},\n";
        for (int id = 1; id < rk::kAreaCount; ++id) {
            if (network.areas[id].id == 0) {
                FailAt(id, "is missing");
            }
            areas += AreaText(network.areas[id], tables[id]) + ",\n";
        }
        string stages = "constinit const SStage kStages[kStageCount] = {\n";
        for (int id = 0; id < rk::kStageCount; ++id) {
            stages += StageText(network.stages[id], network.routes[id]) + ",\n";
        }
        string ramps = "constinit const SRamp kRamps[kRampCount] = {\n";
        for (const Ramp& ramp : network.ramps) {
            ramps += RampText(ramp) + ",\n";
        }
        // m_arrays goes first because the tables refer to its arrays. Its route arrays in turn
        // hold addresses in g_areas, so the included header has to declare g_areas ahead of its
        // definition.
        return "// Generated from content/course.\n#include \"Vorna/Course/rkCourseData.h\"\n"
               "namespace rk::course_data {\n" +
               m_arrays + areas + "};\n" + stages + "};\n" + ramps + "};\n}\n";
    }

private:
    /// Defines an array and returns a reference to it, as a table or a span takes it.
    template <class Entry>
    string Array(const char* type, const std::vector<Entry>& entries, const string& rest = "") {
        // C++ has no arrays of size zero, so an empty table becomes {} and uses up no number.
        if (entries.empty()) {
            return "{}";
        }
        const string name = "kTable" + Text(m_arrayCount++);
        m_arrays += "constexpr " + string(type) + " " + name + "[] = {\n";
        for (const Entry& entry : entries) {
            m_arrays += Text(entry) + ",\n";
        }
        m_arrays += "};\n";
        return "{" + name + rest + "}";
    }

    template <class Entry>
    string Pair(const char* type, const std::array<std::vector<Entry>, 2>& tables) {
        // Braces run the two Array calls from left to right, which fixes the numbering, as in
        // {{{kTable4},{kTable5},}}.
        return Text(std::array{Array(type, tables[0]), Array(type, tables[1])});
    }

    string AreaText(const Area& area, const RaceTables& tables) {
        // These become designated initialisers, which have to follow the order of SArea's members.
        // The sections entry also passes the number of gaps: 41 sections give {kTable0,40}. It
        // needs at least one section, as the unsigned size would wrap.
        const std::pair<const char*, string> fields[] = {
            {"id", Text(area.id)},
            {"region", EnumText("ERegion", area.region)},
            {"prev", LinksText(area.prev)},
            {"next", LinksText(area.next)},
            {"branchGuide", Text(GuideOf(area, "_Entrance"))},
            {"mergeGuide", Text(GuideOf(area, "_Exit"))},
            {"length", Text(ToMillimetres(area.length))},
            {"branchPointAz", Text(tables.branchPointAz)},
            {"guidePointAz", Text(tables.guidePointAz)},
            {"oppositeStage", Text(area.opposite.stage)},
            {"oppositeAtStart", Text(ToMillimetres(area.opposite.atStart))},
            {"oppositeAtEnd", Text(ToMillimetres(area.opposite.atEnd))},
            {"sections", Array("SSection", tables.sections, "," + std::to_string(tables.sections.size() - 1))},
            {"edgeZones", Pair("SEdgeZone", tables.edgeZones)},
            {"lateralZones", Pair("SLateralZone", tables.lateralZones)},
            {"markers", Array("SMarkerPoint", tables.markers)},
            {"sideRanges", Pair("SValueRange", tables.sideRanges)},
            {"speedProfile", Array("SSpeedProfile", tables.speedProfile)},
            {"traffic", Array("STrafficEntry", tables.traffic)},
            {"trafficPoints", Array("SIndexEntry", tables.trafficPoints)},
            {"flagRanges", Array("SValueRange", tables.flagRanges)},
            {"kindRanges", Array("SKindRange", tables.kindRanges)},
            {"valueRanges", Pair("SValueRange", tables.valueRanges)},
            {"marks", Array("SMark", tables.marks)},
            {"walls", Array("SWallOutline", tables.walls)},
        };
        string text = "{";
        for (const auto& [name, value] : fields) {
            text += string(".") + name + "=" + value + ",";
        }
        return text + "}";
    }

    string StageText(const Stage& stage, const std::vector<int>& route) {
        std::vector<string> pointers;
        for (const int id : route) {
            pointers.push_back(AreaPointer(id));
        }
        return Braced(EnumText("EStageKind", stage.kind), Array("const SArea*", pointers), stage.startRamp,
                      ToMillimetres(stage.distance));
    }

    static string RampText(const Ramp& ramp) {
        std::array<float, 4> offsets{};
        // Text takes an int or a float, and a double would be ambiguous between them, so the
        // offsets are converted first.
        std::transform(ramp.startOffsets.begin(), ramp.startOffsets.end(), offsets.begin(), ToMillimetres);
        return Braced(ramp.area, ToMillimetres(ramp.az), offsets);
    }

    string m_arrays;
    int m_arrayCount = 0;
};

}  // namespace

std::string WriteLibrarySource(const Network& network) {
    return SourceWriter().Write(network);
}

}  // namespace course
