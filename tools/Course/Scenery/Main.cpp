// Turns the course description into everything that the game shows of it: models, textures, lamps, paths and scripts.
#include <future>
#include <semaphore>
#include <thread>

#include "APP/Game/Course/Category.h"
#include "APP/Game/Effect/Rail/RailFormat.h"
#include "tools/Course/Scenery/GroundPlan.h"
#include "tools/Course/Scenery/Roadway.h"
#include "tools/Course/Scenery/Surroundings.h"
#include "tools/Support/Output.h"

namespace scenery {
namespace {

namespace fs = std::filesystem;

struct Map {
    std::string code;
    rk::ERegion region;
    Landscape landscape = Landscape::City;
};

// The code begins the names of the map's output, so it must be unique: the maps are written at the
// same time.
const Map kMaps[] = {{"TKY", rk::ERegion::Metro},   {"HKN", rk::ERegion::Hakone, Landscape::Mountains},
                     {"TKI", rk::ERegion::Nagoya},  {"OSK", rk::ERegion::Osaka},
                     {"KKS", rk::ERegion::Fukuoka}, {"STR", rk::ERegion::Western}};

// The records' memory is the file's format, with no header and no count. A record type must
// therefore be trivially copyable, and a change to its layout changes the files.
template <class Record>
void WriteRecords(const fs::path& path, const std::vector<Record>& records) {
    tools::WriteOutput(path, {reinterpret_cast<const std::uint8_t*>(records.data()), records.size() * sizeof(Record)});
}

void WriteText(const fs::path& path, const std::string& text) {
    tools::WriteOutput(path, common::AsBytes(text));
}

// No numbers give "{}", which is still a valid table.
std::string Join(const std::vector<int>& numbers) {
    std::string text;
    for (const int number : numbers) {
        text += (text.empty() ? "" : ",") + std::to_string(number);
    }
    return '{' + text + '}';
}

/// Models one after the other.
struct ModelFile {
    /// Answers its offset.
    int Append(const Shape& shape) {
        // Taken before the bytes are added: the first model is at 0, and if it fills 640 bytes the
        // second is at 640.
        const auto offset = static_cast<int>(bytes.size());
        const common::Bytes model = shape.Write();
        bytes.insert(bytes.end(), model.begin(), model.end());
        return offset;
    }

    common::Bytes bytes;
};

/// One map at one time of day.
class StageWriter {
public:
    /// With a prover, the stage's models are handed to it as well.
    StageWriter(const fs::path& tree, const Map& map, const Region& region, bool night, ClipProver* prover = nullptr)
        : m_data(tree / "data"),
          m_stage(map.code + (night ? 'N' : 'D')),
          m_region(region),
          m_look{map.landscape, night},
          m_prover(prover) {}

    // The sections must be written before the lamps, because WriteSection collects the lamps on
    // its way and WriteLamps only sorts them into files.
    void Write() {
        const fs::path models = m_data / "Course/Model" / m_stage;
        tools::WriteOutput(models / "Textures.qot", PaintTextures(m_look));

        ModelFile sky;
        const std::vector<int> skyOffsets = {sky.Append(BuildSky(Surface::Sky, m_look)),
                                             sky.Append(BuildSky(Surface::SmallSky, m_look))};
        tools::WriteOutput(models / "Sky.qod", sky.bytes);
        WriteText(m_data / "Course/Info" / (m_stage + "_Area.lua"),
                  "STAGE = \"" + m_stage + "\"\nSKY = " + Join(skyOffsets) + '\n');

        Surroundings surroundings(m_region, m_look);
        std::string script = "SECTIONS = {\n";
        int id = 0;
        for (const District& district : m_region.GetDistricts()) {
            // The first section is 1, as in the tables of the ground plan.
            ++id;
            script += WriteSection(models / ("Section" + std::to_string(id) + ".qod"), id, district, surroundings);
        }
        WriteText(m_data / "Course/Info" / (m_stage + "_Sections.lua"), script + "}\n");
        WriteText(m_data / "Course/EnvParam" / (m_stage + "_Fog.lua"), WriteFog(m_region, m_look));
        WriteLamps();
        // The set's name is the tunnel effect's key without its prefix. Day and night differ in
        // one value only.
        WriteText(
            m_data / "Effect/PostEffect" / m_stage / "Info/SET_PE_Tunnel.lua",
            std::string("SET = {name = \"SET_PE_Tunnel\", {float5 = ") + (m_look.night ? "0.6" : "0.66") + "}}\n");
        for (const EffectSpot& spot : FindEffectSpots(m_region)) {
            WriteEffectSpot(spot);
        }
    }

private:
    /// Answers its entry in the script. The mirrors show the same models as the main view, so those are stored once.
    std::string WriteSection(const fs::path& path, int id, const District& district, Surroundings& surroundings) {
        ModelFile file;
        // One list of offsets for each category, indexed by the category's value.
        std::array<std::vector<int>, Game::kCategoryMirrored + 1> offsets;
        const auto add = [&](const Shape& shape, Game::ModelCategory category, bool isMirrored) {
            // An empty shape gets neither an offset nor a number, so the numbers in a category
            // have no gaps.
            if (!shape.IsEmpty()) {
                // This has to come before the offset is stored: the list's size is then the
                // model's own number, counted from 0. The third long model of a section finds two
                // offsets and is handed over as number 2.
                if (m_prover != nullptr && category == Game::kCategoryLong) {
                    m_prover->AddCandidate(id, static_cast<int>(offsets[category].size()), shape);
                } else if (m_prover != nullptr) {
                    m_prover->AddOccluder(id, shape);
                }
                offsets[category].push_back(file.Append(shape));
                if (isMirrored) {
                    // The same offset again, so no second copy of the bytes. The prover does not
                    // hear of the mirrored entry.
                    offsets[Game::kCategoryMirrored].push_back(offsets[category].back());
                }
            }
        };
        for (const Stretch& stretch : district.stretches) {
            const Roadway roadway = BuildRoadway(m_region, stretch, m_look);
            add(roadway.deck, Game::kCategoryRoad, true);
            add(roadway.furniture, Game::kCategoryOnRoad, true);
            add(surroundings.Build(stretch), Game::kCategoryLong, false);
            // Kept for the whole stage, since a lamp near a border also belongs in the files of
            // the sections beside it.
            m_lamps.insert(m_lamps.end(), roadway.lamps.begin(), roadway.lamps.end());
        }

        std::string entry = "{neighbours = " + Join(district.neighbours);
        // A district without any model gets no file, and its entry lists the neighbours alone.
        // Otherwise every category is written, empty ones as well, because its place in the entry
        // is all that identifies it.
        if (!file.bytes.empty()) {
            tools::WriteOutput(path, file.bytes);
            for (const std::vector<int>& category : offsets) {
                entry += ",\n " + Join(category);
            }
        }
        return entry + "},\n";
    }

    /// A section also lists the lamps that reach into it.
    void WriteLamps() const {
        // The tile is widened on x and z only; a lamp's height plays no part in the choice.
        const qoVector3 reach = {Game::StreetLampList::kReach, 0, Game::StreetLampList::kReach};
        int id = 0;
        for (const District& district : m_region.GetDistricts()) {
            const course::Point corner = district.tile.GetCorner();
            const qoVector3 low = ToWorld(corner, 0) - reach;
            const qoVector3 high = ToWorld(corner + course::Point{Tile::kSize, Tile::kSize}, 0) + reach;
            std::vector<Game::StreetLamp> lamps;
            // Copied, not moved: a lamp within reach of two tiles appears in both files.
            std::ranges::copy_if(m_lamps, std::back_inserter(lamps), [&](const Game::StreetLamp& lamp) {
                const qoVector3& at = lamp.position;
                return at.x >= low.x && at.x <= high.x && at.z >= low.z && at.z <= high.z;
            });
            // Each section gets a file under its id, even when no lamp reaches it.
            WriteRecords(m_data / "Effect/StreetLamp" / m_stage / ("light_pos_sect" + std::to_string(++id) + ".bin"),
                         lamps);
        }
    }

    /// The spot's three effect sets, and the rails of the lanterns and the fireworks. The models are the effects'.
    void WriteEffectSpot(const EffectSpot& spot) const {
        constexpr double kRingHeight = 9.0;       ///< Metres above the road, for a ring of 4.5 m.
        constexpr double kLanternHeight = 3.5;    ///< Over the right half of the road.
        constexpr double kFireworksAside = 25.0;  ///< Beyond the road's right edge.
        constexpr double kFireworksRise = 150.0;
        const std::vector<course::Section>& cuts = spot.area->sections;
        const course::Section& middle = cuts[spot.middle];
        // `right` and `up` are metres from the road's centre line, and a negative `right` would
        // lie to the left.
        const auto world = [](const course::Section& cut, double right, double up) {
            return ToWorld(cut.PointAt(right), cut.HeightAt(right) + up);
        };

        // The way to the next cut gives the road's heading. FindEffectSpots keeps 15 cuts beyond
        // the middle, so the next one exists.
        const qoVector3 ahead = world(cuts[spot.middle + 1], 0, 0) - world(middle, 0, 0);
        const qoVector3 ring = world(middle, 0, kRingHeight);
        // The angle is a turn about the vertical axis in radians: 0 where the road runs along +z,
        // and half of pi where it runs along +x. It makes the ring face along the road.
        WriteSet("StgEffect", kHaloSet, spot,
                 {"{name = \"halo.ACT\", model = \"halo.qod\", vec2 = " + Vector(ring) + ", vec3 = {0, " +
                  std::to_string(std::atan2(ahead.x, ahead.z)) + ", 0}, float5 = 1, int7 = 1}"});

        // Rails are matched by the start of their names, so the numbers have a fixed width.
        const std::string lane = "lane" + GetSpotSetName("", spot);
        std::vector<Game::RailPointRecord> points;
        // Both ends are included, so the 30 segments of a stretch give 31 points.
        for (int cut = spot.first; cut <= spot.last; ++cut) {
            // Half of the half width: on a road 12 m wide the rail runs 3 m to the right of the
            // centre.
            const qoVector3 at = world(cuts[cut], cuts[cut].halfWidth * 0.5, kLanternHeight);
            points.push_back({at.x, at.y, at.z});
        }
        WriteRecords(m_data / "Effect/RailRunner" / m_stage / "Rail" / (lane + ".bin"), points);
        std::vector<std::string> lanterns;
        // Five lanterns share the rail and differ only in this value: 0, 30, 60, 90 and 120.
        for (int delay = 0; delay < 150; delay += 30) {
            lanterns.push_back("{name = \"" + lane +
                               "\", model = \"lantern\", vec2 = {1, 1, 1}, vec3 = {0.25, 0, -1}, int4 = " +
                               std::to_string(delay) + ", float5 = 15, int6 = 1, int7 = 1}");
        }
        WriteSet("RailRunner", kLanternSet, spot, lanterns);

        const std::string sky = "sky" + GetSpotSetName("", spot);
        // Both points of the rail use the same distance to the side, so it rises straight up from
        // the height that the cut has there.
        const qoVector3 ground = world(middle, middle.halfWidth + kFireworksAside, 0);
        const qoVector3 top = world(middle, middle.halfWidth + kFireworksAside, kFireworksRise);
        WriteRecords(m_data / "Effect/FireWorks" / m_stage / "Rail" / (sky + ".bin"),
                     std::vector<Game::RailPointRecord>{{ground.x, ground.y, ground.z}, {top.x, top.y, top.z}});
        std::vector<std::string> bursts;
        // Three bursts on one rail, with 0, 40 and 80.
        for (int delay = 0; delay < 120; delay += 40) {
            bursts.push_back("{name = \"" + sky +
                             "\", model = \"burst\", vec2 = {1, 1, 1}, vec3 = {0.1, 0, -1}, int4 = " +
                             std::to_string(delay) + ", float5 = 20, int6 = 1, int7 = 1}");
        }
        WriteSet("FireWorks", kFireworksSet, spot, bursts);
    }

    void WriteSet(const char* folder, const char* kind, const EffectSpot& spot,
                  const std::vector<std::string>& params) const {
        // The file is named after the set. Every kind begins with the four characters "SET_",
        // which are cut off and put back here, so a new kind must begin with them too.
        const std::string name = GetSpotSetName(kind, spot);
        std::string text = "SET = {name = \"" + name + "\",\n";
        for (const std::string& param : params) {
            text += "  " + param + ",\n";
        }
        WriteText(m_data / "Effect" / folder / m_stage / "Info" / ("SET_" + name.substr(4) + ".lua"), text + "}\n");
    }

    static std::string Vector(const qoVector3& v) {
        return "{" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "}";
    }

    // The region is only referred to and must outlive the writer. The prover is not owned either,
    // and is null when the stage's models are not to be proved.
    fs::path m_data;
    std::string m_stage;
    const Region& m_region;
    Look m_look;
    ClipProver* m_prover;
    std::vector<Game::StreetLamp> m_lamps;
};

/// The proofs take most of the time; a few at once leave the build's other steps their share of the machine.
std::counting_semaphore<> g_proofSlots(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4));

// Runs on a thread of its own for each map; the network is shared by all of them and only read.
void WriteMap(const fs::path& tree, const course::Network& network, const Map& map) {
    const Region region(network, map.region);
    // Not a folder but the start of five file names, such as TKY_Plan.lua.
    const std::string stem = tree / "data/Course/EnvParam" / map.code;
    WriteText(stem + "_Plan.lua", WritePlan(region));
    WriteText(stem + "_Stages.lua", WriteStages(region));
    WriteText(stem + "_Tunnels.lua", WriteTunnels(region));
    WriteText(stem + "_Shadows.lua", WriteShadows(region));
    // Found once and used three times, for the polygons, the proofs and the clip files, so that
    // the names and their order agree.
    const std::vector<ClipZone> zones = FindClipZones(region, map.code);
    WriteText(stem + "_Effects.lua", WriteEffects(region, zones));

    for (const course::Area* area : region.GetAreas()) {
        // One point for each cut, in the order of the road.
        std::vector<qoVector3> points;
        for (const course::Section& cut : area->sections) {
            points.push_back(ToWorld(cut.pose.position, cut.height));
        }
        WriteRecords(tree / "data/Course/CoursePath" / map.code / ("Area" + std::to_string(area->id) + ".bin"), points);
    }
    // One list serves both times of day, since an effect's name is the map's. The night's models are proved: they
    // are the day's with lights added.
    StageWriter(tree, map, region, false).Write();
    // Filled by the night's writer in the next step. That must be finished before the first proof
    // starts, because the proofs read the prover from several threads without a lock.
    ClipProver prover(region);
    StageWriter(tree, map, region, true, &prover).Write();
    std::vector<std::future<std::vector<std::string>>> lists;
    for (const ClipZone& zone : zones) {
        // The job refers to the zone and the prover instead of copying them. Both are declared
        // before `lists`, and the futures of std::async wait when they are destroyed, so neither
        // can vanish under a running job.
        lists.push_back(std::async(std::launch::async, [&] {
            // Every zone has its thread at once, but at most four prove at a time, over all maps
            // together. hardware_concurrency may answer 0; the lower limit of 1 then keeps this
            // from waiting forever.
            g_proofSlots.acquire();
            std::vector<std::string> hidden = prover.Prove(zone);
            g_proofSlots.release();
            return hidden;
        }));
    }
    const fs::path clips = tree / "data/Course/CourseClip";
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // Waits for the zone's proof, and throws here whatever the proof threw. List i belongs to
        // zone i, as the jobs were started in that order.
        WriteText(clips / (zones[i].name + ".lua"), WriteClipFile(lists[i].get()));
    }
    WriteText(clips / (map.code + "_ClipList.lua"), WriteClipList(zones));
}

void Compile(const fs::path& sources, const fs::path& tree) {
    // Built completely before any map starts, and declared before the futures, so it outlives the
    // threads that read it.
    const course::Network network = course::BuildNetwork(course::ReadDescription(sources));
    std::vector<std::future<void>> maps;
    for (const Map& map : kMaps) {
        maps.push_back(std::async(std::launch::async, [&] { WriteMap(tree, network, map); }));
    }
    for (std::future<void>& map : maps) {
        // Passes on a map's exception, which would otherwise be lost with its future.
        map.get();
    }
    // Belongs to no single map, so it is written once, after all of them have succeeded.
    WriteText(tree / "data/Course/CourseClip/Default.lua", WriteDefaultClipDistances());
}

}  // namespace
}  // namespace scenery

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, scenery::Compile);
}
