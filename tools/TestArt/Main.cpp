// compile-test-art SOURCES TREE: the models, textures and shader banks that the developer program's engine tests load,
// from the lines of SOURCES/art.txt. Each line makes one file of the data tree:
//
//     texture data/TEST/QuarnTest/Checker.qot colour=d04040 second=f0f0f0 size=64 squares=8 index=0x30000000
//     model data/TEST/QuarnTest/Box.qod shape=box size=10 texture=0x30000000 program=map
//     bank data/TEST/Loading/constant.qsh source=../../shaders/Flat.glsl switches=KEYED
//
// A texture may hold several pictures (pictures=N), each darker than the one before, and be cube maps (cube=1) with
// the same picture on every face. A model's shapes are box, ball (segments=N) and plate (cells=N); its program is map,
// bright, car or missing (an index that no program has, which the model check reports); translucent=1 sorts it with the
// blended surfaces, and nosort=1 keeps it out of that sort.
#include <cmath>
#include <numbers>

#include "APP/Shader/Programs.h"
#include "engine/Draw/DrawStates.h"
#include "tools/Model/ModelWriter.h"
#include "tools/Shader/ShaderWriter.h"
#include "tools/Support/Output.h"
#include "tools/Support/SourceLine.h"
#include "tools/Texture/TextureWriter.h"

namespace {

namespace fs = std::filesystem;
using tools::ModelVertex;
using tools::SourceLine;

// Base 16 accepts the digits with or without "0x". Text that is no number makes stoul throw
// std::invalid_argument, which Compile turns into a message with the line's place.
std::uint32_t Hex(const SourceLine& line, const std::string& key, std::uint32_t fallback) {
    return line.Has(key) ? static_cast<std::uint32_t>(std::stoul(line.Text(key), nullptr, 16)) : fallback;
}

// Each cast keeps the lowest byte: d04040 gives red d0, green 40 and blue 40. Alpha stays at its
// default of 255.
tools::Color ColorOf(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// Width and height each fall back to size, and size to 64, so a line may give a square with one
// setting or override a single side.
common::Bytes MakeTexture(const SourceLine& line) {
    const int width = static_cast<int>(line.Number("width", line.Number("size", 64)));
    const int height = static_cast<int>(line.Number("height", line.Number("size", 64)));
    const int squares = std::max(1, static_cast<int>(line.Number("squares", 1)));
    const tools::Color first = ColorOf(Hex(line, "colour", 0xffffff));
    // Without a second colour both are the same, and the picture is plain whatever squares says.
    const tools::Color second = ColorOf(Hex(line, "second", Hex(line, "colour", 0xffffff)));
    tools::PictureOptions options;
    if (line.Has("index")) {
        options.index = Hex(line, "index", 0);
    }
    // Further pictures of a bank are ever darker copies of the first.
    const int pictures = std::max(1, static_cast<int>(line.Number("pictures", 1)));
    tools::TextureWriter writer;
    for (int picture = 0; picture < pictures; ++picture) {
        const auto shade = [&](tools::Color color) {
            // With four pictures a value of 200 becomes 200, 150, 100 and 50. The first picture
            // keeps its colours, and the last is dark but not black.
            const auto dim = [&](std::uint8_t value) {
                return static_cast<std::uint8_t>(value * (pictures - picture) / pictures);
            };
            return tools::Color{dim(color.r), dim(color.g), dim(color.b)};
        };
        // With size=64 and squares=8, x * 8 / 64 is the number of an 8-pixel column, and y gives
        // the row likewise. An even sum takes the first colour, so the top left square does.
        const tools::Image image(width, height, [&](int x, int y) {
            return shade((x * squares / width + y * squares / height) % 2 == 0 ? first : second);
        });
        if (line.Number("cube", 0) != 0) {
            const std::vector<tools::Image> faces(6, image);
            writer.AddCube(faces, options);
        } else {
            writer.Add(image, options);
        }
    }
    return writer.Write();
}

// Needs no return at its end, because Fail is declared noreturn.
std::uint32_t ProgramOf(const SourceLine& line) {
    using namespace Sys::Shader;
    const std::string program = line.Text("program", "map");
    if (program == "map") {
        return MakeIndex(kMapPlain, kMapVtxColor);
    }
    if (program == "bright") {
        return MakeIndex(kMapBright, kMapVtxColor);
    }
    if (program == "car") {
        return MakeIndex(kCategoryPlain, kCarVtxPhong);
    }
    if (program == "missing") {
        return MakeIndex(kMapPlain, 0x2ff);
    }
    line.Fail("unknown program " + program);
}

ModelVertex Vertex(const qoVector3& position, const qoVector3& normal, float u, float v, const qoColor& color) {
    ModelVertex vertex{.position = position, .normal = normal, .color = color};
    vertex.uv[0] = {u, v};
    return vertex;
}

// Makes six separate quads, since corners at the same place differ in their texture coordinates
// and normals from face to face. The box is centred on the origin, and half is half its edge.
void AddBox(tools::ModelMesh& mesh, float half, const qoColor& color) {
    const qoVector3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const qoVector3& n : normals) {
        // Two axes across the face, so that its corners run counter-clockwise seen from outside.
        const qoVector3 a = n.x != 0 ? qoVector3{0, 0, -n.x} : n.y != 0 ? qoVector3{1, 0, 0} : qoVector3{n.z, 0, 0};
        const qoVector3 b = n.y != 0 ? qoVector3{0, 0, -n.y} : qoVector3{0, 1, 0};
        const qoVector3 centre = n * half;
        // s and t are -1 or 1 along the axes a and b. The corner (-1, -1) gets the texture
        // coordinates (0, 1) and (1, 1) gets (1, 0), so each face shows the whole picture, with
        // its top row at the far end of b.
        const auto corner = [&](float s, float t) {
            return Vertex(centre + a * (s * half) + b * (t * half), {std::abs(n.x), std::abs(n.y), std::abs(n.z)},
                          (s + 1) / 2, (1 - t) / 2, color);
        };
        mesh.AddQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
}

// Builds one strip per ring, from the pole at +y down to the one at -y. With 16 segments there are
// 8 rings, and each strip has 17 pairs, 34 vertices.
void AddBall(tools::ModelMesh& mesh, float radius, int segments, const qoColor& color) {
    const int rings = std::max(2, segments / 2);
    for (int ring = 0; ring < rings; ++ring) {
        std::vector<ModelVertex> strip;
        // The last step repeats the place of step 0 but has u = 1 instead of 0. Without it the
        // last segment would run back through the whole picture.
        for (int step = 0; step <= segments; ++step) {
            // The lower edge comes before the upper one, which makes the strip's first triangle
            // counter-clockwise seen from outside, as the box's faces are.
            for (const int edge : {ring + 1, ring}) {
                const double theta = std::numbers::pi * edge / rings;
                const double phi = 2 * std::numbers::pi * step / segments;
                const qoVector3 normal = {static_cast<float>(std::sin(theta) * std::cos(phi)),
                                          static_cast<float>(std::cos(theta)),
                                          static_cast<float>(std::sin(theta) * std::sin(phi))};
                strip.push_back(Vertex(normal * radius, {std::abs(normal.x), std::abs(normal.y), std::abs(normal.z)},
                                       static_cast<float>(step) / segments, static_cast<float>(edge) / rings, color));
            }
        }
        mesh.AddStrip(strip);
    }
}

// Lies in the plane y = 0, centred on the origin. The texture coordinates run from 0 to 1 over the
// whole plate, not over each cell, so more cells add vertices without changing the look of the
// texture.
void AddPlate(tools::ModelMesh& mesh, float half, int cells, const qoColor& color) {
    const float cell = 2 * half / static_cast<float>(cells);
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const float x = -half + cell * column;
            const float z = -half + cell * row;
            const auto corner = [&](float dx, float dz) {
                return Vertex({x + dx, 0, z + dz}, {0, 1, 0}, (x + dx + half) / (2 * half),
                              (z + dz + half) / (2 * half), color);
            };
            // This order is counter-clockwise seen from above, so the plate faces +y.
            mesh.AddQuad(corner(0, cell), corner(cell, cell), corner(cell, 0), corner(0, 0));
        }
    }
}

// The material, the vertex encoding and the colour are settled first, and then the shape adds its
// vertices to the prepared mesh.
common::Bytes MakeModel(const SourceLine& line) {
    tools::Material material{.shader = ProgramOf(line)};
    if (line.Has("texture")) {
        material.textures.push_back(tools::BindTexture(Hex(line, "texture", 0)));
    }
    const float alpha = static_cast<float>(line.Number("alpha", 1.0));
    // nosort counts only together with translucent. alpha does not depend on either: it goes into
    // the vertex colour, and blending is switched on here alone.
    if (line.Number("translucent", 0) != 0) {
        material.flags = QO::Model::kLayerTranslucent | QO::Model::kLayerNoDepthWrite;
        material.blendCode = qoBlendAlpha;
        if (line.Number("nosort", 0) != 0) {
            material.flags |= QO::Model::kLayerUnsorted;
        }
    }
    tools::ModelMesh mesh;
    // The programs tint by the vertex colour, which a mesh without one leaves to chance.
    mesh.attributes = QO::Model::AttributeEncoding::ByteColorFloatUv;
    mesh.passes[0] = material;
    const std::uint32_t rgb = Hex(line, "colour", 0xffffff);
    // Scales each byte to the range 0 to 1: ff8000 becomes 1.0, about 0.502, and 0.
    const qoColor color = {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    const float size = static_cast<float>(line.Number("size", 10));
    const std::string shape = line.Text("shape", "box");
    if (shape == "figure") {
        // A chain of boxes, each standing on the origin of its own node, for an actor to pose.
        tools::Model figure;
        const int parts = std::max(1, static_cast<int>(line.Number("parts", 3)));
        for (int part = 0; part < parts; ++part) {
            // Copies the mesh while it has the material but no vertices yet, so no box contains
            // those of the parts before it.
            tools::ModelMesh box = mesh;
            AddBox(box, size / 2, color);
            // AddBox centres the box on the origin. Raising it by half its size makes it run from
            // 0 to size, so that it turns about the middle of its base.
            for (ModelVertex& vertex : box.vertices) {
                vertex.position.y += size / 2;
            }
            // All the boxes have the same coordinates. Only the node number tells them apart, so
            // they coincide until the nodes are posed.
            figure.groups.push_back({.meshes = {box},
                                     .flags = QO::Model::kGroupOwnMatrix | QO::Model::kGroupNeverCull,
                                     .node = static_cast<std::uint16_t>(part)});
        }
        return tools::WriteModel(figure);
    }
    if (shape == "box") {
        AddBox(mesh, size / 2, color);
    } else if (shape == "ball") {
        AddBall(mesh, size / 2, static_cast<int>(line.Number("segments", 16)), color);
    } else if (shape == "plate") {
        AddPlate(mesh, size / 2, static_cast<int>(line.Number("cells", 1)), color);
    } else {
        line.Fail("unknown shape " + shape);
    }
    return tools::WriteModel({.groups = {{.meshes = {mesh}}}});
}

// Each name in switches is defined as 1 for the shader. List fails on an absent or empty setting,
// so a bank line needs at least one switch. The source path is relative to SOURCES, not to the
// working directory.
common::Bytes MakeBank(const SourceLine& line, const fs::path& sources) {
    tools::ShaderDefines switches;
    for (const std::string& name : line.List("switches")) {
        switches[name] = "1";
    }
    return tools::WriteShaderObject(tools::ReadShader(sources / line.Text("source"), switches));
}

// Makes the files in the order of the lines. A failure ends the run, and the files of earlier
// lines stay in the tree.
void Compile(const fs::path& sources, const fs::path& tree) {
    for (const SourceLine& line : tools::ReadSourceLines(sources / "art.txt")) {
        const fs::path file = tree / line.Word(1);
        fs::create_directories(file.parent_path());
        try {
            if (line.Word(0) == "texture") {
                tools::WriteOutput(file, MakeTexture(line));
            } else if (line.Word(0) == "model") {
                tools::WriteOutput(file, MakeModel(line));
            } else if (line.Word(0) == "bank") {
                tools::WriteOutput(file, MakeBank(line, sources));
            } else {
                line.Fail("unknown word " + line.Word(0));
            }
        } catch (const std::invalid_argument& error) {
            // Errors from stoul or from an image's size know nothing of the line, so its place is
            // added here. What Fail itself throws is a runtime_error, which this handler does not
            // catch, so no message gets the place twice.
            line.Fail(error.what());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return tools::RunCompiler(argc, argv, Compile);
}
