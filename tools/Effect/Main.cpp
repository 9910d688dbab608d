// effect_compiler SOURCE_DIR TREE_DIR: makes what SOURCE_DIR/effects.txt lists: the effects' texture files, the
// aura's shell models, the models and motions of the stage effects, the rail runners and the fireworks, and the
// junction selector's arrows.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "APP/Shader/Programs.h"
#include "engine/Draw/DrawStates.h"
#include "tools/Model/ModelWriter.h"
#include "tools/Motion/MotionWriter.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Texture/TextureWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGlowSize = 32;
constexpr int kShellSides = 32;
constexpr float kShellHalfWidth = 11.0f;  ///< 0.1 m, round a car of unit size.
constexpr float kShellHalfLength = 25.0f;
constexpr float kShellHeight = 12.0f;

std::uint8_t Byte(double value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
}

tools::Color ReadColor(const tools::SourceLine& line, const std::string& key = "color") {
    const std::vector<std::string> parts = line.List(key);
    if (parts.size() != 3) {
        line.Fail(key + "= takes red, green and blue, 0 to 255");
    }
    return {static_cast<std::uint8_t>(std::stoi(parts[0])), static_cast<std::uint8_t>(std::stoi(parts[1])),
            static_cast<std::uint8_t>(std::stoi(parts[2])), 255};
}

/// Even pictures are soft discs and odd ones rings; in a "rising" file, for the lamps, the first two fade upwards and
/// the others are all soft discs.
tools::Image Glow(tools::Color color, int picture, bool rising) {
    return tools::Image(kGlowSize, kGlowSize, [&](int x, int y) {
        const double u = (x + 0.5) / kGlowSize * 2.0 - 1.0;
        const double v = (y + 0.5) / kGlowSize * 2.0 - 1.0;
        double alpha = 0.0;
        if (rising && picture < 2) {
            alpha = (v + 1.0) * 0.5 * (0.75 + 0.25 * std::cos(u * std::numbers::pi * (picture + 2)));
        } else {
            const double r = std::sqrt(u * u + v * v);
            alpha = picture % 2 == 0 || rising ? 1.0 - r : 1.0 - std::abs(r - 0.6) * 3.0;
        }
        return tools::Color{color.r, color.g, color.b, Byte(alpha)};
    });
}

/// The pool of light that each head light throws on the course, which adds its colour channels to the lit surface's:
/// brightest at the middle, where the two lamps' pools overlap, and black at the edges, where the lamp's view ends.
tools::Image HeadLightBeam(tools::Color color) {
    constexpr double kPeak = 0.4;  // Of the surface's own colour, for each lamp.
    return tools::Image(kGlowSize, kGlowSize, [&](int x, int y) {
        const double u = (x + 0.5) / kGlowSize * 2.0 - 1.0;
        const double v = (y + 0.5) / kGlowSize * 2.0 - 1.0;
        const double fall = std::max(0.0, 1.0 - std::sqrt(u * u + v * v));
        const double light = kPeak * fall * fall;
        const auto scale = [&](std::uint8_t channel) { return Byte(channel / 255.0 * light); };
        return tools::Color{scale(color.r), scale(color.g), scale(color.b), Byte(light)};
    });
}

/// A band of light for a ribbon whose quads each run the texture once along u and once across v: even along u, so
/// that one quad's end meets the next one's start without a seam, and soft across v, white at its middle line.
tools::Image Streak(tools::Color color) {
    return tools::Image(kGlowSize, kGlowSize, [&](int, int y) {
        const double across = std::abs((y + 0.5) / kGlowSize * 2.0 - 1.0);
        const double core = std::max(0.0, 1.0 - across * 3.0);
        const auto mix = [&](std::uint8_t channel) {
            return static_cast<std::uint8_t>(channel + (255 - channel) * core + 0.5);
        };
        return tools::Color{mix(color.r), mix(color.g), mix(color.b), Byte(std::pow(1.0 - across, 1.5))};
    });
}

/// The rubber that a slipping tyre leaves on the road, for a ribbon whose every vertex has u equal to v, so that it is
/// read along the diagonal from one edge of the strip to the other: even along u, so that it reads the same on any
/// line across, dark and fairly opaque along its middle and fading towards both edges, where it meets the road.
tools::Image Skid(tools::Color color) {
    return tools::Image(kGlowSize, kGlowSize, [&](int, int y) {
        const double across = std::abs((y + 0.5) / kGlowSize * 2.0 - 1.0);
        return tools::Color{color.r, color.g, color.b, Byte(0.9 * std::min(1.0, (1.0 - across) * 3.0))};
    });
}

/// The picture that a key such as streak= names, or -1.
int NamedPicture(const tools::SourceLine& line, const std::string& key, int count) {
    const int picture = static_cast<int>(line.Number(key, -1));
    if (line.Has(key) && (picture < 0 || picture >= count)) {
        line.Fail(key + "= names a picture of the file, from 0");
    }
    return picture;
}

common::Bytes Textures(const tools::SourceLine& line) {
    const int count = static_cast<int>(line.Number("count", 0));
    if (count < 1) {
        line.Fail("count= must be 1 or more");
    }
    const tools::Color color = ReadColor(line);
    const bool rising = line.Text("look") == "rising";
    const int streak = NamedPicture(line, "streak", count);
    const int skid = NamedPicture(line, "skid", count);
    const int beam = NamedPicture(line, "beam", count);
    if ((streak != -1 && (streak == skid || streak == beam)) || (skid != -1 && skid == beam)) {
        line.Fail("streak=, skid= and beam= name the same picture");
    }
    tools::TextureWriter writer;
    for (int picture = 0; picture < count; ++picture) {
        if (picture == streak) {
            writer.Add(Streak(line.Has("streak_color") ? ReadColor(line, "streak_color") : color));
        } else if (picture == beam) {
            writer.Add(HeadLightBeam(color));
        } else if (picture == skid) {
            writer.Add(Skid(line.Has("skid_color") ? ReadColor(line, "skid_color") : tools::Color{16, 15, 14, 255}));
        } else {
            writer.Add(Glow(color, picture, rising));
        }
    }
    return writer.Write();
}

/// An open oval band round the car, both faces outwards and inwards, its texture running once round it. Its program
/// moves the texture up the band with the aura's clock, so the texture repeats.
common::Bytes Shell(const tools::SourceLine& line) {
    using namespace Sys::Shader;
    const float turn = static_cast<float>(line.Number("turn", 1));
    tools::Material material{.shader = MakeIndex(kCategoryPlain, 0x317), .textures = {tools::BindTexture(0)}};
    material.flags = QO::Model::kLayerTranslucent | QO::Model::kLayerUnsorted | QO::Model::kLayerNoDepthWrite;
    material.blendCode = qoBlendAdd;
    tools::ModelMesh mesh;
    mesh.passes[0] = material;
    mesh.attributes = QO::Model::AttributeEncoding::ByteColorFloatUv;  // White: the program tints by the vertices.
    const auto vertex = [&](int side, bool top) {
        const float angle = turn * 2.0f * std::numbers::pi_v<float> * static_cast<float>(side) / kShellSides;
        const float u = static_cast<float>(side) / kShellSides;
        tools::ModelVertex point;
        point.position = {kShellHalfWidth * std::sin(angle), top ? kShellHeight : 0.0f,
                          kShellHalfLength * std::cos(angle)};
        point.normal = {0.0f, 1.0f, 0.0f};
        point.uv[0] = {u, top ? 0.0f : 1.0f};
        return point;
    };
    for (int side = 0; side < kShellSides; ++side) {
        const auto a = vertex(side, false);
        const auto b = vertex(side + 1, false);
        const auto c = vertex(side + 1, true);
        const auto d = vertex(side, true);
        mesh.AddQuad(a, b, c, d);
        mesh.AddQuad(d, c, b, a);
    }
    return tools::WriteModel({.groups = {{.meshes = {mesh}}}});
}

/// The stage effects' material: the effect model program, added, with one texture of its own.
tools::Material GlowMaterial(std::uint32_t texture) {
    using namespace Sys::Shader;
    tools::Material material{.shader = MakeIndex(kCategoryPlain, 0x314), .textures = {tools::BindTexture(texture)}};
    material.flags = QO::Model::kLayerTranslucent | QO::Model::kLayerUnsorted | QO::Model::kLayerNoDepthWrite;
    material.blendCode = qoBlendAdd;
    return material;
}

tools::ModelVertex Corner(float x, float y, float u, float v) {
    tools::ModelVertex point;
    point.position = {x, y, 0.0f};
    point.normal = {0.0f, 0.0f, 1.0f};
    point.uv[0] = {u, v};
    return point;
}

/// A quad in the x-y plane, seen from both sides.
void AddCard(tools::ModelMesh& mesh, const std::array<qoVector3, 4>& corners) {
    const auto at = [&](int i, float u, float v) { return Corner(corners[i].x, corners[i].y, u, v); };
    mesh.AddQuad(at(0, 0, 1), at(1, 1, 1), at(2, 1, 0), at(3, 0, 0));
    mesh.AddQuad(at(3, 0, 0), at(2, 1, 0), at(1, 1, 1), at(0, 0, 1));
}

/// One group, moved by node 0 of a motion when it has one.
common::Bytes WriteGroup(tools::ModelMesh mesh) {
    tools::ModelGroup group{.meshes = {std::move(mesh)}};
    group.flags = QO::Model::kGroupOwnMatrix;
    group.node = 0;
    return tools::WriteModel({.groups = {group}});
}

common::Bytes GlowTextures(const tools::SourceLine& line, int count) {
    const auto first = static_cast<std::uint32_t>(std::stoul(line.Text("index"), nullptr, 0));
    tools::TextureWriter writer;
    for (int picture = 0; picture < count; ++picture) {
        writer.Add(Glow(ReadColor(line), picture % 2 == 0 ? 0 : 1, false), {.index = first + picture});
    }
    return writer.Write();
}

/// An upright ring, to stand over the road.
void WriteHalo(const tools::SourceLine& line, const std::string& path) {
    const float radius = static_cast<float>(line.Number("radius", 50));
    constexpr float kBand = 6.0f;
    tools::ModelMesh mesh;
    mesh.passes[0] = GlowMaterial(static_cast<std::uint32_t>(std::stoul(line.Text("index"), nullptr, 0)));
    for (int side = 0; side < kShellSides; ++side) {
        const auto point = [&](int at, float r) {
            const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(at) / kShellSides;
            return qoVector3{r * std::cos(angle), r * std::sin(angle), 0.0f};
        };
        AddCard(mesh, {point(side, radius - kBand), point(side + 1, radius - kBand), point(side + 1, radius + kBand),
                       point(side, radius + kBand)});
    }
    tools::WriteOutput(path + ".qod", WriteGroup(std::move(mesh)));
    tools::WriteOutput(path + ".qot", GlowTextures(line, 1));
}

/// A motion that turns node 0 about its z axis once in `period` seconds, for ever: effects step their motions by
/// seconds of the scene's time.
void WriteSpin(const tools::SourceLine& line, const std::string& path) {
    const float period = static_cast<float>(line.Number("period", 4));
    tools::ActorDescription actor;
    actor.nodes.push_back(Sys::MotionNode{});
    tools::ChannelDescription turn{.property = Sys::MotionProperty::kRotationDegrees + 2,
                                   .kind = Sys::Interpolation::Linear,
                                   .keys = {0.0f, 0.0f, period, 360.0f}};
    actor.transformMotion =
        tools::MotionDescription{.start = 0.0f, .end = period, .groups = {{.target = 0, .channels = {turn}}}};
    tools::WriteOutput(path + ".ACT", tools::buildMotionResource(actor));
}

/// Numbered frames PATH001.qod... of cards that grow from frame to frame, and their textures PATH.qot. A "burst" is a
/// star of streaks; otherwise each frame is one soft light.
void WriteFrames(const tools::SourceLine& line, const std::string& path) {
    const int frames = static_cast<int>(line.Number("frames", 4));
    const float size = static_cast<float>(line.Number("size", 20));
    const bool burst = line.Text("look") == "burst";
    const auto first = static_cast<std::uint32_t>(std::stoul(line.Text("index"), nullptr, 0));
    for (int frame = 0; frame < frames; ++frame) {
        tools::ModelMesh mesh;
        mesh.passes[0] = GlowMaterial(first + static_cast<std::uint32_t>(frame));
        const float grown = size * (1.0f + static_cast<float>(frame) / static_cast<float>(frames));
        if (burst) {
            constexpr int kStreaks = 12;
            for (int streak = 0; streak < kStreaks; ++streak) {
                const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(streak) / kStreaks;
                const qoVector3 along = {std::cos(angle), std::sin(angle), 0.0f};
                const qoVector3 across = {-along.y * grown * 0.08f, along.x * grown * 0.08f, 0.0f};
                const float inner = grown * 0.3f;
                AddCard(mesh, {qoVector3{along.x * inner - across.x, along.y * inner - across.y, 0},
                               qoVector3{along.x * inner + across.x, along.y * inner + across.y, 0},
                               qoVector3{along.x * grown + across.x, along.y * grown + across.y, 0},
                               qoVector3{along.x * grown - across.x, along.y * grown - across.y, 0}});
            }
        } else {
            const float half = grown * 0.5f;
            AddCard(mesh, {qoVector3{-half, -half, 0}, qoVector3{half, -half, 0}, qoVector3{half, half, 0},
                           qoVector3{-half, half, 0}});
        }
        char number[16];
        std::snprintf(number, sizeof number, "%03d", frame + 1);
        tools::WriteOutput(path + number + ".qod", WriteGroup(std::move(mesh)));
    }
    tools::WriteOutput(path + ".qot", GlowTextures(line, frames));
}

/// The junction selector's arrows, PATH_D_Crv_Left.qod and the rest of the eight, and their texture PATH.qot: flat
/// arrows just above the road that point along x, 100 units long (the selector scales them by the junction's size),
/// the left one on the side of -z. A curving arrow bends its head 45 degrees towards its own side.
void WriteSelectors(const tools::SourceLine& line, const std::string& path) {
    constexpr float kLength = 100.0f;
    constexpr float kHalfWidth = 6.0f;
    constexpr float kHeadLength = 22.0f;
    constexpr float kHeadHalfWidth = 14.0f;
    constexpr float kLift = 1.0f;
    constexpr float kSideOffset = 20.0f;
    constexpr float kBend = 0.70710678f;
    const auto first = static_cast<std::uint32_t>(std::stoul(line.Text("index"), nullptr, 0));
    // A card on the road, seen from above and below: corners in x and z.
    const auto flat = [&](tools::ModelMesh& mesh, const std::array<std::array<float, 2>, 4>& corners) {
        const auto at = [&](int i, float u, float v) {
            tools::ModelVertex point;
            point.position = {corners[static_cast<std::size_t>(i)][0], kLift, corners[static_cast<std::size_t>(i)][1]};
            point.normal = {0.0f, 1.0f, 0.0f};
            point.uv[0] = {u, v};
            return point;
        };
        mesh.AddQuad(at(0, 0, 1), at(1, 1, 1), at(2, 1, 0), at(3, 0, 0));
        mesh.AddQuad(at(3, 0, 0), at(2, 1, 0), at(1, 1, 1), at(0, 0, 1));
    };
    for (const bool night : {false, true}) {
        for (const bool curve : {false, true}) {
            for (const bool left : {false, true}) {
                const float side = left ? -1.0f : 1.0f;
                const float z = side * kSideOffset;
                tools::ModelMesh mesh;
                mesh.passes[0] = GlowMaterial(first);
                const float shaftEnd = curve ? kLength * 0.55f : kLength - kHeadLength;
                flat(mesh, {{{0.0f, z - kHalfWidth},
                             {shaftEnd, z - kHalfWidth},
                             {shaftEnd, z + kHalfWidth},
                             {0.0f, z + kHalfWidth}}});
                // Where the head points: straight on, or half-way round to the arrow's side.
                const float dx = curve ? kBend : 1.0f;
                const float dz = curve ? side * kBend : 0.0f;
                float baseX = shaftEnd;
                float baseZ = z;
                if (curve) {
                    const float bentLength = kLength * 0.25f;
                    const float nx = -dz * kHalfWidth;
                    const float nz = dx * kHalfWidth;
                    const float endX = baseX + dx * bentLength;
                    const float endZ = baseZ + dz * bentLength;
                    flat(mesh, {{{baseX - nx, baseZ - nz},
                                 {endX - nx, endZ - nz},
                                 {endX + nx, endZ + nz},
                                 {baseX + nx, baseZ + nz}}});
                    baseX = endX;
                    baseZ = endZ;
                }
                const float tipX = baseX + dx * kHeadLength;
                const float tipZ = baseZ + dz * kHeadLength;
                const float hx = -dz * kHeadHalfWidth;
                const float hz = dx * kHeadHalfWidth;
                flat(mesh, {{{baseX - hx, baseZ - hz}, {tipX, tipZ}, {tipX, tipZ}, {baseX + hx, baseZ + hz}}});
                const std::string name =
                    path + (night ? "_N" : "_D") + (curve ? "_Crv" : "_Str") + (left ? "_Left" : "_Right");
                tools::WriteOutput(name + ".qod", tools::WriteModel({.groups = {{.meshes = {mesh}}}}));
            }
        }
    }
    tools::WriteOutput(path + ".qot", GlowTextures(line, 1));
}

void CompileAll(const fs::path& sources, const fs::path& tree) {
    std::vector<std::string> stages;
    for (const tools::SourceLine& line : tools::ReadSourceLines(sources / "effects.txt")) {
        const std::string& kind = line.Word(0);
        if (kind == "stages") {
            stages.clear();
            for (const std::string& map : line.List("maps")) {
                stages.push_back(map + 'D');
                stages.push_back(map + 'N');
            }
            continue;
        }
        // "{stage}" in a path stands for each stage in turn.
        std::vector<std::string> paths;
        const std::string pattern = line.Word(1);
        if (const std::size_t at = pattern.find("{stage}"); at != std::string::npos) {
            for (const std::string& stage : stages) {
                paths.push_back(std::string(pattern).replace(at, 7, stage));
            }
        } else {
            paths.push_back(pattern);
        }
        for (const std::string& relative : paths) {
            const std::string path = (tree / "data" / relative).string();
            if (kind == "textures") {
                tools::WriteOutput(path + ".qot", Textures(line));
            } else if (kind == "aura") {
                tools::WriteOutput(path + ".qod", Shell(line));
            } else if (kind == "halo") {
                WriteHalo(line, path);
            } else if (kind == "spin") {
                WriteSpin(line, path);
            } else if (kind == "frames") {
                WriteFrames(line, path);
            } else if (kind == "selector") {
                WriteSelectors(line, path);
            } else {
                line.Fail("expected stages, textures, aura, halo, spin, frames or selector");
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, CompileAll);
}
