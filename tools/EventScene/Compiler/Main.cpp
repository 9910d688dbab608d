// event_scene_compiler SOURCE_DIR TREE_DIR: makes the event scenes that SOURCE_DIR/*.txt describe, each in
// TREE_DIR/data/Scene/ESeries_EPISODE/PART/, and their faces in TREE_DIR/data/Scene/tex/.
//
//     scene 001 FrontEvent                      starts a scene; the lines below belong to it
//     place RAMP [along=METRES stage=STAGE]     stands the scene on the road where a race from RAMP starts, or that
//                                               far along the stage; x is then to the road's left, z along it
//     car SLOT frames=N z=START speed=S         a straight recorded run
//     orbit START LENGTH car=SLOT distance=A,B rotx=A,B roty=A,B fov=A,B [roll=A,B] [look=Y] [ease=K]
//                                               look raises the aim above the car's own camera target
//     wait START LENGTH                         holds the camera
//     blend START LENGTH from=X,Y,Z to=X,Y,Z [ease=K]
//     event LIST TAG=VALUE...                   one seed of the event list
//     message WORDS...                          the next numbered text
//     face NAME skin=RGB hair=RGB eyes=RGB coat=RGB backdrop=RGB [hair_style=short|swept|long]
//                                               a speaker's portrait; colours are 0xRRGGBB
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "Vorna/Course/rkAreaLookup.h"
#include "Vorna/Course/rkCourse.h"
#include "Vorna/Interface/rkNames.h"
#include "tools/EventScene/EventSceneWriter.h"
#include "tools/EventScene/Portrait.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Texture/TextureWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFaceSize = 128;
constexpr std::uint32_t kFaceIndex = 0;
constexpr int kEditChannels = 4;  ///< The editor's camera channels, CamData0 to CamData3.
constexpr int kCarSlots = 4;      ///< A scene's cars, CarData0 to CarData3.

/// Where a scene stands: a point on the road and its axes, in the renderer's units. Without a place line the scene's
/// own coordinates are the world's.
struct Place {
    rk::Vec3 origin;
    rk::Vec3 left{1.0f, 0.0f, 0.0f};
    rk::Vec3 up{0.0f, 1.0f, 0.0f};
    rk::Vec3 forward{0.0f, 0.0f, 1.0f};

    rk::Vec3 Turn(const rk::Vec3& v) const { return left * v.x + up * v.y + forward * v.z; }
    rk::Vec3 Point(const rk::Vec3& v) const { return origin + Turn(v); }
    rk::Mtx Transform(const rk::Mtx& m) const { return {Turn(m.x), 0, Turn(m.y), 0, Turn(m.z), 0, Point(m.t), 1}; }
    qoMatrix Transform(const qoMatrix& m) const {
        const auto vec = [](const qoVector3& v) { return rk::Vec3{v.x, v.y, v.z}; };
        const auto back = [](const rk::Vec3& v) { return qoVector3{v.x, v.y, v.z}; };
        qoMatrix placed = qoMatrix::Identity();
        for (int row = 0; row < 3; ++row) {
            placed.SetRow(row, back(Turn(vec(m.Row(row)))));
        }
        placed.SetRow(3, back(Point(vec(m.Row(3)))));
        return placed;
    }
};

/// The centre of the road where a race from the line's ramp starts, or the given metres further along its stage.
Place RoadPlace(const tools::SourceLine& line) {
    const std::string& name = line.Word(1);
    const int ramp = rkFindRamp(name);
    const rk::SArea* area = ramp != 0 ? rk::GetAreaById(rkGetRampArea(ramp)) : nullptr;
    if (area == nullptr) {
        line.Fail("no ramp " + name);
    }
    float az = rkGetRampAZ(ramp);
    if (line.Has("along")) {
        const rk::AreaList route = rk::GetStage(rkFindStage(line.Text("stage"))).areas;
        auto at = std::ranges::find(route, area);
        if (at == route.end()) {
            line.Fail("the ramp is not on stage " + line.Text("stage"));
        }
        float rest = static_cast<float>(line.Number("along", 0.0) * 1000.0);
        while (az + rest > area->length) {
            rest -= area->length - az;
            az = 0.0f;
            at = std::next(at) == route.end() ? route.begin() : std::next(at);
            area = *at;
        }
        az += rest;
    }
    const int i = rk::FindSection(*area, az);
    const rk::SSection& a = area->sections[i];
    const rk::SSection& b = area->sections[i + 1];
    const float t = b.az > a.az ? (az - a.az) / (b.az - a.az) : 0.0f;
    const rk::Vec2 right = rk::Normalize(rk::Lerp(a.lateral, b.lateral, t));
    Place place;
    place.origin = rk::Lerp(rk::GetSectionPoint(a, 0.0f), rk::GetSectionPoint(b, 0.0f), t) * rk::kToDisplay;
    place.left = -rk::ToSpace(right);
    place.forward = rk::ToSpace(rk::LeftOf(right));
    return place;
}

struct Scene {
    fs::path folder;
    Place place;
    std::vector<tools::EventSeed> seeds;
    std::vector<std::string> messages;
    EventSceneCamData camera;
    int keys = 0;
    std::map<int, EventSceneCarData> cars;
};

std::pair<float, float> Pair(const tools::SourceLine& line, const std::string& key, float fallback) {
    if (!line.Has(key)) {
        return {fallback, fallback};
    }
    const std::vector<std::string> values = line.List(key);
    if (values.empty()) {
        return {fallback, fallback};
    }
    const float a = std::stof(values[0]);
    return {a, values.size() > 1 ? std::stof(values[1]) : a};
}

qoVector3 Point(const tools::SourceLine& line, const std::string& key) {
    const std::vector<std::string> values = line.List(key);
    if (values.size() != 3) {
        line.Fail(key + " needs three numbers");
    }
    return {std::stof(values[0]), std::stof(values[1]), std::stof(values[2])};
}

EventScene2InfoCamera& NextKey(Scene& scene, const tools::SourceLine& line) {
    if (scene.keys >= kCameraKeyCount) {
        line.Fail("too many camera keys");
    }
    EventScene2InfoCamera& key = scene.camera.keys[scene.keys++];
    key = EventScene2InfoCamera{};
    key.m_StratFrame = std::stoi(line.Word(1));
    key.m_ActFrame = std::stof(line.Word(2));
    key.m_WiatMode = 0;
    return key;
}

void AddOrbit(Scene& scene, const tools::SourceLine& line) {
    EventScene2InfoCamera& key = NextKey(scene, line);
    key.m_CamType = EventScene2InfoCamera::kOrbit;
    key.m_LookAtId = static_cast<int>(line.Number("car", 0));
    std::tie(key.m_LookAtStartRenge, key.m_LookAtEndRenge) = Pair(line, "distance", 50.0f);
    std::tie(key.m_LookAtStartCamRotX, key.m_LookAtEndCamRotX) = Pair(line, "rotx", 0.3f);
    std::tie(key.m_LookAtStartCamRotY, key.m_LookAtEndCamRotY) = Pair(line, "roty", 0.0f);
    std::tie(key.m_StratFieldAngle, key.m_EndFieldAngle) = Pair(line, "fov", 48.0f);
    std::tie(key.m_StratOpRotZ, key.m_EndOpRotZ) = Pair(line, "roll", 0.0f);
    key.m_LookAtStartOfsetPosY = key.m_LookAtEndOfsetPosY = static_cast<float>(line.Number("look", 0.0));
    key.m_TransCalcId = key.m_RotCalcId = key.m_FieldAngleCalcId = static_cast<int>(line.Number("ease", 0));
}

void AddBlend(Scene& scene, const tools::SourceLine& line) {
    EventScene2InfoCamera& key = NextKey(scene, line);
    key.m_CamType = EventScene2InfoCamera::kBlend;
    key.startMatrix = qoMatrix::Identity();
    key.endMatrix = qoMatrix::Identity();
    key.startMatrix.SetRow(3, Point(line, "from"));
    key.endMatrix.SetRow(3, Point(line, "to"));
    std::tie(key.m_StratFieldAngle, key.m_EndFieldAngle) = Pair(line, "fov", 48.0f);
    key.m_TransCalcId = key.m_RotCalcId = static_cast<int>(line.Number("ease", 0));
}

tools::Color ColourSetting(const tools::SourceLine& line, const std::string& key) {
    if (!line.Has(key)) {
        line.Fail("a face needs " + key + "=0xRRGGBB");
    }
    const auto rgb = static_cast<std::uint32_t>(std::stoul(line.Text(key), nullptr, 16));
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

void AddFace(const fs::path& tree, const tools::SourceLine& line) {
    tools::PortraitLook look;
    look.skin = ColourSetting(line, "skin");
    look.hair = ColourSetting(line, "hair");
    look.eyes = ColourSetting(line, "eyes");
    look.coat = ColourSetting(line, "coat");
    look.backdrop = ColourSetting(line, "backdrop");
    try {
        look.style = tools::ParseHairStyle(line.Text("hair_style", "short"));
    } catch (const std::invalid_argument& error) {
        line.Fail(error.what());
    }
    tools::WriteOutput(
        tree / "data/Scene/tex" / (line.Word(1) + ".qot"),
        tools::TextureWriter().Add(tools::PaintPortrait(look, kFaceSize), {.index = kFaceIndex}).Write());
}

void Flush(const fs::path& tree, Scene& scene) {
    if (scene.folder.empty()) {
        return;
    }
    const fs::path folder = tree / scene.folder;
    for (int key = 0; key < scene.keys; ++key) {
        EventScene2InfoCamera& camera = scene.camera.keys[key];
        if (camera.m_CamType == EventScene2InfoCamera::kBlend) {
            camera.startMatrix = scene.place.Transform(camera.startMatrix);
            camera.endMatrix = scene.place.Transform(camera.endMatrix);
        }
    }
    for (auto& [slot, cars] : scene.cars) {
        for (rk::SInfoCarDisp& disp : cars.disp) {
            disp.body = scene.place.Transform(disp.body);
            for (rk::Mtx& wheel : disp.wheel) {
                wheel = scene.place.Transform(wheel);
            }
        }
    }
    const std::string events = tools::WriteEventList(scene.seeds);
    const std::string messages = tools::WriteMessageFile(scene.messages);
    tools::WriteOutput(folder / "Event.xmlt", common::AsBytes(events));
    tools::WriteOutput(folder / "Message.xmlt", common::AsBytes(messages));
    tools::WriteOutput(folder / "CamData.EES", writeEventSceneCamData(scene.camera));
    // The editor opens every scene with its four editing channels and four car runs; a channel starts empty, as it
    // would in the editor, and a slot without a car holds a run of no frames, which shows no car.
    EventSceneCamData channel;
    InitEventSceneCamData(channel);
    for (int set = 0; set < kEditChannels; ++set) {
        tools::WriteOutput(folder / ("CamData" + std::to_string(set) + ".EES"), writeEventSceneCamData(channel));
    }
    EventSceneCarData noCar;
    InitEventSceneCarData(noCar, 0);
    for (int slot = 0; slot < kCarSlots; ++slot) {
        const auto run = scene.cars.find(slot);
        tools::WriteOutput(folder / ("CarData" + std::to_string(slot) + ".EES"),
                           writeEventSceneCarData(run != scene.cars.end() ? run->second : noCar));
    }
}

void CompileFile(const fs::path& source, const fs::path& tree) {
    Scene scene;
    for (const tools::SourceLine& line : tools::ReadSourceLines(source)) {
        const std::string& what = line.Word(0);
        if (what == "scene") {
            Flush(tree, scene);
            scene = Scene{};
            scene.folder = fs::path("data/Scene") / ("ESeries_" + line.Word(1)) / line.Word(2);
            InitEventSceneCamData(scene.camera);
        } else if (what == "face") {
            AddFace(tree, line);
        } else if (scene.folder.empty()) {
            line.Fail("a scene line must come first");
        } else if (what == "place") {
            scene.place = RoadPlace(line);
        } else if (what == "car") {
            const int slot = std::stoi(line.Word(1));
            if (slot < 0 || slot >= kCarSlots) {
                line.Fail("cars are 0 to 3");
            }
            scene.cars[slot] = tools::MakeStraightRun(
                static_cast<int>(line.Number("frames", 300)),
                {static_cast<float>(line.Number("x", 0)), 0.0f, static_cast<float>(line.Number("z", 0))},
                static_cast<float>(line.Number("speed", 1.0)));
        } else if (what == "orbit") {
            AddOrbit(scene, line);
        } else if (what == "blend") {
            AddBlend(scene, line);
        } else if (what == "wait") {
            EventScene2InfoCamera& key = NextKey(scene, line);
            key.m_CamType = EventScene2InfoCamera::kOrbit;
            key.m_WiatMode = 1;
            key.m_LookAtId = static_cast<int>(line.Number("car", 0));
            key.m_LookAtStartRenge = key.m_LookAtEndRenge = static_cast<float>(line.Number("distance", 50));
            key.m_LookAtStartCamRotX = key.m_LookAtEndCamRotX = 0.25f;
            key.m_StratFieldAngle = key.m_EndFieldAngle = 48.0f;
        } else if (what == "event") {
            tools::EventSeed seed{line.Word(1), {}};
            for (const auto& [tag, value] : line.settings) {
                seed.values.emplace_back(tag, value);
            }
            scene.seeds.push_back(std::move(seed));
        } else if (what == "message") {
            std::string text;
            for (std::size_t word = 1; word < line.words.size(); ++word) {
                text += (word > 1 ? " " : "") + line.words[word];
            }
            scene.messages.push_back(text);
        } else {
            line.Fail("unknown line " + what);
        }
    }
    Flush(tree, scene);
}

void CompileAll(const fs::path& sources, const fs::path& tree) {
    for (const fs::path& source : fs::directory_iterator(sources)) {
        if (source.extension() == ".txt" && source.filename() != "CMakeLists.txt") {
            CompileFile(source, tree);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, CompileAll);
}
