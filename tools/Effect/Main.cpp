// effect_compiler SOURCE_DIR TREE_DIR: makes what SOURCE_DIR/effects.txt lists: the effects' texture files and the
// aura's shell models.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "APP/Shader/Programs.h"
#include "engine/Draw/DrawStates.h"
#include "tools/Model/ModelWriter.h"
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

tools::Color ReadColor(const tools::SourceLine& line) {
    const std::vector<std::string> parts = line.List("color");
    if (parts.size() != 3) {
        line.Fail("color= takes red, green and blue, 0 to 255");
    }
    return {static_cast<std::uint8_t>(std::stoi(parts[0])), static_cast<std::uint8_t>(std::stoi(parts[1])),
            static_cast<std::uint8_t>(std::stoi(parts[2])), 255};
}

/// Even pictures are soft discs, odd ones rings, and the first two of a "rising" file fade upwards.
tools::Image Glow(tools::Color color, int picture, bool rising) {
    return tools::Image(kGlowSize, kGlowSize, [&](int x, int y) {
        const double u = (x + 0.5) / kGlowSize * 2.0 - 1.0;
        const double v = (y + 0.5) / kGlowSize * 2.0 - 1.0;
        double alpha = 0.0;
        if (rising && picture < 2) {
            alpha = (v + 1.0) * 0.5 * (0.75 + 0.25 * std::cos(u * std::numbers::pi * (picture + 2)));
        } else {
            const double r = std::sqrt(u * u + v * v);
            alpha = picture % 2 == 0 ? 1.0 - r : 1.0 - std::abs(r - 0.6) * 3.0;
        }
        return tools::Color{color.r, color.g, color.b, Byte(alpha)};
    });
}

common::Bytes Textures(const tools::SourceLine& line) {
    const int count = static_cast<int>(line.Number("count", 0));
    if (count < 1) {
        line.Fail("count= must be 1 or more");
    }
    const tools::Color color = ReadColor(line);
    const bool rising = line.Text("look") == "rising";
    tools::TextureWriter writer;
    for (int picture = 0; picture < count; ++picture) {
        writer.Add(Glow(color, picture, rising));
    }
    return writer.Write();
}

/// An open oval band round the car, both faces outwards and inwards, its texture running once round it.
common::Bytes Shell(const tools::SourceLine& line) {
    using namespace Sys::Shader;
    const float turn = static_cast<float>(line.Number("turn", 1));
    tools::Material material{.shader = MakeIndex(kCategoryPlain, 0x314),
                             .textures = {tools::BindTexture(0, QO::Model::Wrap::ClampToEdge)}};
    material.flags = QO::Model::kLayerTranslucent | QO::Model::kLayerUnsorted | QO::Model::kLayerNoDepthWrite;
    material.blendCode = qoBlendAdd;
    tools::ModelMesh mesh;
    mesh.passes[0] = material;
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

void CompileAll(const fs::path& sources, const fs::path& tree) {
    for (const tools::SourceLine& line : tools::ReadSourceLines(sources / "effects.txt")) {
        const std::string& kind = line.Word(0);
        const fs::path path = tree / "data" / line.Word(1);
        if (kind == "textures") {
            tools::WriteOutput(path.string() + ".qot", Textures(line));
        } else if (kind == "aura") {
            tools::WriteOutput(path.string() + ".qod", Shell(line));
        } else {
            line.Fail("expected textures or aura");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, CompileAll);
}
