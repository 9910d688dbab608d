/*
 * Builds small model files, loads them under fixed indices, draws them and compares the coloured
 * areas of the picture with areas worked out by hand. Most models are flat quads under a camera
 * that maps units to pixels, and their materials name one of a few tiny programs, so that a colour
 * tells which mesh, layer, texture or vertex attribute reached the screen. Other tests watch the
 * command buffer, the heaps or the answers of the loader. The fixture loads its programs first; a
 * test that uses kOther loads that one itself, unless its absence is the point.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory_resource>
#include <thread>
#include <vector>

#include "engine/Camera/CullContext.h"
#include "engine/Display/GLContext.h"
#include "engine/Memory/Memory.h"
#include "tests/engine/Graphics/Fixture/GuardedBytes.h"
#include "tests/engine/Graphics/Resources/Quads.h"

namespace test {
namespace {

using namespace QO::Model;
using tools::Material;
using tools::ModelGroup;
using tools::ModelMesh;

constexpr std::uint32_t kModel = 0x42000000;
constexpr std::uint32_t kTinted = 0x60000000;
constexpr std::uint32_t kTextured = 0x60000001;
constexpr std::uint32_t kOther = 0x60000002;
constexpr std::uint32_t kTexture = 0x20000000;
// Areas are left, top, width and height, counted from the top of a picture 128 x 64 pixels large,
// while the models' y goes up: rows 8 to 24 are y from 56 down to 40.
constexpr Area kSquare = {8, 8, 16, 16};

// The parameter is matched by the uniform's semantic, TINT, not by its name. The channels are
// divided by 255 so that the picture returns exactly the pixel asked for.
Material Tint(Pixel pixel, std::uint16_t flags = 0) {
    return {.shader = kTinted,
            .parameters = {{"TINT", {pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f}}},
            .flags = flags};
}

// The translation stands in the fourth row, as these matrices take positions as rows.
qoMatrix Shift(float x, float y = 0.0f, float z = 0.0f) {
    qoMatrix matrix = qoMatrix::Identity();
    matrix.SetRow(3, {x, y, z});
    return matrix;
}

/// Its left edge follows node 1; its right edge follows nodes 1 and 2 by halves.
ModelMesh SkinnedQuad(Area area, const Material& material, BaseLayout base = BaseLayout::Normal) {
    ModelMesh mesh = Quad(area, material);
    mesh.base = base;
    for (tools::ModelVertex& vertex : mesh.vertices) {
        // u is 0 on the left edge and 1 on the right, so the weights are 0, 1, 0, 0 on the left
        // and 0, 0.5, 0, 0.5 on the right. The bones without weight still name node 1, which the
        // palette has.
        const float share = vertex.uv[0].u / 2;
        vertex.bones = {{1, 1, 1, 2}, {0.0f, 1.0f - share, 0.0f, share}};
    }
    return mesh;
}

/// Stretch such a quad by 10 pixels, and move it 4 to the right.
const qoMatrix kStretch[] = {{}, Shift(4.0f), Shift(24.0f)};
// The left edge moves from 8 to 8 + 4 = 12, the right one from 24 to 24 + (4 + 24) / 2 = 38, which
// leaves a width of 26.
constexpr Area kStretched = {12, 8, 26, 16};

// Measures the room that the action takes in the command buffer. The difference is unsigned, so
// the action may only use room up: if it ended a frame and room came back, the result would wrap
// to a huge number.
template <typename Action>
std::size_t CommandBytesOf(Action action) {
    qoSysBufferInfo before;
    qoSysBufferInfo after;
    qoSysGetBufferInfo(&before);
    action();
    qoSysGetBufferInfo(&after);
    return before.free - after.free;
}

class ModelTest : public GraphicsTest {
protected:
    // kTinted shows its parameter, and kTextured shows the first texture times a gain that the
    // material has to set. kOther gets no program here, on which the test of what queues nothing
    // relies.
    void SetUp() override {
        GraphicsTest::SetUp();
        UsePixelCamera();
        qoDrawSetPass(0);
        LoadProgram(kTinted, ProgramShowing("tint", "uniform vec4 tint : TINT;"));
        LoadProgram(kTextured, ProgramShowing("texture(first, uv) * gain", R"(
            layout(binding = 0) uniform sampler2D first;
            uniform float gain;)"));
    }

    static Picture Draw(std::uint32_t index = kModel) {
        return Render([index] { qoModelDraw(index); });
    }

    // Nearest filtering keeps the border between two texels sharp, so that their areas can be
    // counted to the pixel.
    static Material Textured(std::uint32_t texture) {
        return {.shader = kTextured,
                .textures = {{.textureIndex = texture, .magnify = Filter::Nearest}},
                .parameters = {{"gain", {1.0f}}}};
    }
};

TEST_F(ModelTest, DrawsTexturedWhicheverWayItWasLoaded) {
    LoadTexture(kTexture, 1, 2, {kRed, kGreen});
    qoModelSetLoadPacing(0, 40);
    ModelMesh twoStream = Quad({40, 8, 16, 16}, Textured(kTexture));
    twoStream.isTwoStream = true;
    const common::Bytes file = tools::WriteModel({{{.meshes = {Quad(kSquare, Textured(kTexture)), twoStream}}}});
    for (const std::uint32_t flags :
         {0u, 0u + kInPlace, 0u + kGpuBuffers, 0u + (kGpuBuffers | kGpuSkinBuffer | kPaced)}) {
        SCOPED_TRACE(flags);
        // The load runs on a thread of its own, whose shared context must exist before the load
        // makes GPU buffers and goes only after it. Joining before the draw means that the model
        // is complete by then.
        std::thread([&] {
            qoGLContext* context = qoGLContextCreateShared();
            common::Bytes passing = file;
            // A model used in place keeps reading the bytes it was given, so it gets the file,
            // which outlives it. The other loads get a copy that is wiped right afterwards: a
            // model that still pointed into it would draw nothing.
            EXPECT_EQ(qoModelLoad(flags & kInPlace ? file : passing, kModel, flags | kUseCallerIndex), 1);
            std::ranges::fill(passing, 0);
            qoGLContextDestroy(context);
        }).join();
        EXPECT_EQ(qoTextureGetBufferBytes() > 0, (flags & kGpuBuffers) != 0);
        const Picture picture = Draw();
        // The texture is red over green, so the upper halves of both squares are red: from x 8 to
        // 56 and 8 rows high. The lower halves give 2 * 16 * 8 green pixels.
        EXPECT_EQ(picture.Bounds(kRed), (Area{8, 8, 48, 8}));
        EXPECT_EQ(picture.Count(kGreen), 2 * 16 * 8);
        EXPECT_EQ(qoModelRelease(kModel), 0);
        EXPECT_EQ(qoTextureGetBufferBytes(), 0);
    }
}

/// Fails the test on any use: what it stands in for must not be asked.
class RefusedMemory final : public std::pmr::memory_resource {
    // Reports the request but still serves it, so that the load runs to its end and every request
    // of it is reported, rather than the first one breaking it off.
    void* do_allocate(std::size_t size, std::size_t alignment) override {
        ADD_FAILURE() << "the C library's memory was asked for " << size << " bytes";
        return std::pmr::new_delete_resource()->allocate(size, alignment);
    }
    void do_deallocate(void* block, std::size_t size, std::size_t alignment) override {
        std::pmr::new_delete_resource()->deallocate(block, size, alignment);
    }
    bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

// Models load while the race runs, where no frame may wait on the C library's allocator.
TEST_F(ModelTest, LoadsIntoTheEnginesHeapsAlone) {
    ModelMesh second = Quad({40, 8, 16, 16}, Textured(kTexture));
    second.isTwoStream = true;
    const common::Bytes file = tools::WriteModel({{{.meshes = {Quad(kSquare, Textured(kTexture)), second}}}});
    const std::size_t freeBefore = qoMemoryGetFree(qoMemoryKind::Main);
    RefusedMemory refused;
    // The default resource belongs to the whole process, so it is replaced for the load alone. The
    // check in between must be an EXPECT: an ASSERT would leave the test with the default pointing
    // at a local object that is gone.
    std::pmr::memory_resource* const usual = std::pmr::set_default_resource(&refused);
    EXPECT_EQ(qoModelLoad(file, kModel, kUseCallerIndex), 1) << qoResourceGetRefusal();
    std::pmr::set_default_resource(usual);
    EXPECT_LT(qoMemoryGetFree(qoMemoryKind::Main), freeBefore) << "the copy of its vertices";
    EXPECT_EQ(qoModelRelease(kModel), 0);
}

/// Takes blocks of the main heap until no more than `room` bytes of it are free, and gives them back when it goes.
class MainHeapFill {
public:
    explicit MainHeapFill(std::size_t room) {
        // Asks for all that exceeds the room at once and halves the request whenever no single
        // free block is that large. With 100000 bytes free and a room of 4096 it first asks for
        // 95904, then for 47952, and so on; below 64 bytes it gives up.
        for (std::size_t size = qoMemoryGetFree(qoMemoryKind::Main); size >= 64;) {
            const std::size_t free = qoMemoryGetFree(qoMemoryKind::Main);
            size = std::min(size, free > room ? free - room : 0);
            if (void* block = qoMemoryAlloc(qoMemoryKind::Main, 0, size)) {
                m_taken.emplace_back(static_cast<std::byte*>(block));
            } else {
                size /= 2;
            }
        }
    }

private:
    std::vector<qoMemoryPtr<>> m_taken;
};

// The main heap holds a model's vertices; reading its tables asks no more of it than that, whether the heap has room
// for the tables' scratch or not.
TEST_F(ModelTest, LoadsWhereverTheMainHeapHasRoomForItsVertices) {
    const ModelGroup group = {.meshes = std::vector(8, Quad(kSquare, Textured(kTexture)))};
    const common::Bytes file = tools::WriteModel({{group}});
    // The steps of 64 bytes cross the point at which the scratch no longer fits beside the
    // vertices, wherever that lies. The fill is made anew in each round and gives its blocks back
    // after the model is released.
    for (std::size_t room = 4096; room <= 32768; room += 64) {
        const MainHeapFill fill(room);
        ASSERT_LE(qoMemoryGetFree(qoMemoryKind::Main), room);
        ASSERT_EQ(qoModelLoad(file, kModel, kUseCallerIndex), 1) << room << " bytes: " << qoResourceGetRefusal();
        EXPECT_EQ(qoModelRelease(kModel), 0);
    }
}

TEST_F(ModelTest, MeshesThatShareABufferEachDrawTheirOwnVertices) {
    // Meshes of one layout follow each other in the buffer with one of a wider layout between them, so that some start
    // at no whole number of the narrower vertices.
    const struct {
        Area area;
        Pixel pixel;
        BaseLayout base;
    } kMeshes[] = {
        {{8, 8, 16, 16}, kRed, BaseLayout::Normal},      {{32, 8, 16, 16}, kGreen, BaseLayout::Normal},
        {{56, 8, 16, 16}, kBlue, BaseLayout::HalfFrame}, {{80, 8, 16, 16}, kWhite, BaseLayout::Normal},
        {{8, 32, 16, 16}, kRed, BaseLayout::Position},   {{32, 32, 16, 16}, kGreen, BaseLayout::Normal},
    };
    ModelGroup group;
    for (const auto& mesh : kMeshes) {
        group.meshes.push_back(Quad(mesh.area, Tint(mesh.pixel)));
        group.meshes.back().base = mesh.base;
    }
    for (const std::uint32_t flags : {0u, 0u + kGpuBuffers}) {
        SCOPED_TRACE(flags);
        LoadModel(kModel, {group}, flags);
        // The second draw covers the same pixels but starts from the state that the last mesh left
        // behind, which has another layout than the mesh before it.
        const Picture picture = Render([] {
            qoModelDraw(kModel);
            qoModelDraw(kModel);
        });
        // Red and green each belong to two meshes, with meshes of other layouts between them, so a
        // wrong first vertex would move or lose one of the two squares.
        EXPECT_EQ(picture.Count(kRed), 2 * 16 * 16);
        EXPECT_EQ(picture.Count(kGreen), 2 * 16 * 16);
        for (const auto& mesh : kMeshes) {
            EXPECT_EQ(picture.At(mesh.area.x + 8, mesh.area.y + 8), mesh.pixel);
        }
        EXPECT_EQ(picture.Bounds(kBlue), kMeshes[2].area);
        EXPECT_EQ(picture.Bounds(kWhite), kMeshes[3].area);
        EXPECT_EQ(qoModelRelease(kModel), 0);
    }
}

TEST_F(ModelTest, EveryVertexLayoutReachesTheProgram) {
    // Shows one component each of normal, texture coordinates and colour. A colour may arrive as 0
    // to 1 or as 0 to 255, depending on its encoding, so a value above 1 is divided.
    LoadProgram(kOther, ProgramShowing("vec4(normal.y, uv.x, colour.b > 1.0 ? colour.b / 255.0 : colour.b, 1.0)"));
    for (int code = 0; code <= static_cast<int>(BaseLayout::AllHalf); ++code) {
        ModelMesh mesh = Quad(kSquare, {.shader = kOther});
        mesh.base = static_cast<BaseLayout>(code);
        // The attribute encodings run along with the base layouts, shifted by two and wrapping at
        // six, and the number of UV sets wraps at its own limit, so that one loop covers many
        // pairings.
        mesh.attributes = static_cast<AttributeEncoding>((code + 2) % 6);
        mesh.uvSets = 1 + code % kMaxUvSets;
        for (tools::ModelVertex& vertex : mesh.vertices) {
            vertex = {vertex.position, {0.25f, 0.5f, 1.0f}, {{{0.25f, 0.0f}}}, {0.0f, 0.0f, 0.75f, 1.0f}};
        }
        LoadModel(code, {{.meshes = {mesh}}});
        // The normal's 0.5 gives 128, except in layout 0, which has no normal; 0.25 gives 64; and
        // 0.75 gives 191 from the encodings that carry a colour, 0 from those before them.
        const Pixel expected = {
            static_cast<std::uint8_t>(code > 0 ? 128 : 0), 64,
            static_cast<std::uint8_t>(mesh.attributes >= AttributeEncoding::ByteColorHalfUv ? 191 : 0)};
        EXPECT_EQ(Draw(code).Bounds(expected), kSquare) << "layout " << code;
    }
}

TEST_F(ModelTest, LoadsAHandWrittenBlock) {
    const std::uint32_t z = Word(-10.0f);
    const std::uint32_t one = Word(1.0f);
    const std::uint32_t eight = Word(8.0f);
    // The first four words wrap the block and give it the index 77. The block itself counts 48
    // bytes of head, 160 of descriptors, 8 of indices, 80 for four vertices of 20 bytes and 8 of
    // strings: 304, as its second word says. Offsets count from the block's mark, so the group's
    // 96 is the mesh and the mesh's 144 is the layer.
    const common::Bytes file = Words({
        Word("GIDX"),
        0,
        77,
        0,
        Word("QDLX"),
        304,
        0x00010002,
        0,
        160,
        8,
        80,
        0,
        0,
        0,
        z,
        Word(20.0f),
        0,
        0,
        z,
        Word(20.0f),
        0,
        0,
        0,
        0,
        0,
        0,
        0x00010000,
        96,  // The group,
        0,
        0,
        0,
        0x10000004,
        0,
        0,
        144,
        0,
        0x00020004,
        0,
        0,
        0,  // its mesh, with a layer in pass 2 only,
        kTinted,
        0,
        0,
        0,
        0x04050000,
        0,
        0,
        0,
        0,
        1,
        0,
        0,
        0,
        0,
        one,
        one,  // and that layer.
        0x00010000,
        0x00030002,
        0,
        0,
        z,
        0,
        0,
        eight,
        0,
        z,
        0,
        0,
        0,
        eight,
        z,
        0,
        0,
        eight,
        eight,
        z,
        0,
        0,
        Word("\0tin"),
        Word("t\0\0\0"),
    });
    // Without kUseCallerIndex the index in the file wins: the model appears as 77, not as 5. The
    // later load takes the caller's 5 instead.
    ASSERT_EQ(qoModelLoad(file, 5, 0), 1) << qoResourceGetRefusal();
    // The layer names its parameter by the uniform's own name, tint, found at 1 in the strings,
    // with the value 0, 0, 1, 1. The square lies at y 0 to 8, which are the lowest rows, 56 to 64.
    EXPECT_EQ(Draw(77).Bounds(kBlue), (Area{0, 56, 8, 8}));
    ASSERT_EQ(qoModelLoad(file, 5, kUseCallerIndex), 1);
    EXPECT_EQ(Draw(5).Count(kBlue), 64);
}

// Strips of one mesh are drawn as one: the triangles that join them cover nothing, and a strip that follows one of odd
// length still faces the camera, which culling would otherwise show.
TEST_F(ModelTest, TheStripsOfAMeshFaceAsTheyWereMade) {
    ModelMesh mesh = Quad({8, 8, 16, 16}, Tint(kRed));
    const auto at = [](float x, float y) { return tools::ModelVertex{.position = {x, 64 - y, -10.0f}}; };
    // A triangle alone, down the left and along the bottom of its square, so a strip of three.
    mesh.AddStrip(std::array{at(40, 24), at(56, 24), at(40, 8)});
    const ModelMesh right = Quad({72, 8, 16, 16}, Tint(kRed));
    // In a strip the facing alternates from one triangle to the next. After the three indices of
    // the triangle this square would begin on the wrong parity, unless the join adds an index to
    // even it out.
    mesh.AddStrip(right.vertices);
    LoadModel(kModel, {{.meshes = {mesh}}});

    const Picture picture = Draw();
    EXPECT_EQ(picture.At(16, 16), kRed);
    EXPECT_EQ(picture.At(43, 20), kRed);
    EXPECT_EQ(picture.At(80, 16), kRed);
    EXPECT_EQ(picture.Bounds(kRed), (Area{8, 8, 80, 16}));
    // Two squares, and a half square with or without its diagonal.
    EXPECT_GE(picture.Count(kRed), 2 * 16 * 16 + 15 * 16 / 2);
    EXPECT_LE(picture.Count(kRed), 2 * 16 * 16 + 17 * 16 / 2);
}

// The driver is told which vertices a mesh's strip may name: all of the mesh's, whichever of them it names, in any
// order, across restarts, with or without a GPU buffer and wherever the mesh lies in it.
TEST_F(ModelTest, AStripReachesEveryVertexOfItsMeshAcrossRestarts) {
    const ModelMesh left = Quad({8, 8, 16, 16}, Tint(kRed));
    const ModelMesh right = Quad({40, 8, 16, 16}, Tint(kRed));
    const ModelMesh unnamed = Quad({72, 8, 16, 16}, Tint(kRed));
    ModelMesh mesh = {.passes = {Tint(kRed)}};
    // The first vertex is named by no index; the right square's, last in the mesh, come first in the strip.
    mesh.vertices.push_back(unnamed.vertices.front());
    mesh.vertices.insert(mesh.vertices.end(), left.vertices.begin(), left.vertices.end());
    mesh.vertices.insert(mesh.vertices.end(), right.vertices.begin(), right.vertices.end());
    // The right square is vertices 5 to 8 and the left one 1 to 4, so the highest index comes
    // before the restart and the lowest after it. A range taken from the first part alone would
    // miss the left square.
    mesh.indices = {5, 6, 7, 8, kRestartIndex, 1, 2, 3, 4};
    // Another mesh before it in the buffer, so that it starts past the buffer's first vertex.
    const ModelGroup group = {.meshes = {Quad({8, 40, 16, 16}, Tint(kBlue)), mesh}};
    for (const std::uint32_t flags : {0u, 0u + kGpuBuffers}) {
        SCOPED_TRACE(flags);
        LoadModel(kModel, {group}, flags);
        const Picture picture = Draw();
        EXPECT_EQ(picture.Count(kRed), 2 * 16 * 16);
        EXPECT_EQ(picture.Bounds(kRed), (Area{8, 8, 48, 16}));
        EXPECT_EQ(picture.Count(kBlue), 16 * 16);
        EXPECT_EQ(qoModelRelease(kModel), 0);
    }
}

// The driver is told of no vertex past the mesh's last: a model used in place ends with that vertex, right before
// memory that cannot be read. The strip draws its square twice, joined by two repeated indices, so that it has more
// indices than vertices: the driver then reads every vertex of the range that it is told.
TEST_F(ModelTest, ADrawReadsNoVertexPastItsMesh) {
    LoadProgram(kOther, ProgramShowing("vec4(1.0, 0.0, 0.0, 1.0)"));
    ModelMesh mesh = Quad(kSquare, {.shader = kOther});
    const std::vector<std::uint16_t> once = mesh.indices;
    // Four indices and two repeated ones put the second round at place 6, an even one, so that it
    // faces as the first does. The triangles across the join repeat a vertex and cover nothing.
    // That makes ten indices for four vertices.
    mesh.indices.insert(mesh.indices.end(), {once.back(), once.front()});
    mesh.indices.insert(mesh.indices.end(), once.begin(), once.end());
    const common::Bytes file = tools::WriteModel({{{.meshes = {mesh}}}});
    const auto head = common::ByteReader(file).Read<BlockHead>();
    // Without its string area, which nothing names, the block ends with the mesh's vertices.
    const std::size_t size = sizeof(head) + head.descriptorSize + head.indexSize + head.vertexSize;
    // The skin data would follow the vertices, so there must be none if the shortened block is to
    // end with the last vertex.
    ASSERT_EQ(head.skinSize, 0u);
    ASSERT_EQ(head.vertexSize,
              4 * (DescribeBase(BaseLayout::Normal).stride + DescribeAttributes(AttributeEncoding::FloatUv, 1).stride));
    const GuardedBytes image(size);
    std::copy_n(file.begin(), size, image.Bytes().begin());
    const auto total = static_cast<std::uint32_t>(size);
    // The head still gives the length with the strings. It has to match the shortened block, as a
    // block that is cut off is refused.
    std::memcpy(image.Bytes().data() + offsetof(BlockHead, totalSize), &total, sizeof(total));

    // Used in place, the vertices are read from the guarded bytes themselves; from a copy, a read
    // past the end would go unnoticed. The model is released before the image goes.
    ASSERT_EQ(qoModelLoad(image.Bytes(), kModel, kUseCallerIndex | kInPlace), 1) << qoResourceGetRefusal();
    EXPECT_EQ(Draw().Bounds(kRed), kSquare);
    EXPECT_EQ(qoModelRelease(kModel), 0);
}

TEST_F(ModelTest, QueuesNothingForWhatIsOutOfSightHiddenOrWithoutAProgram) {
    qoCameraSetPerspective(QO::kQuarterTurn, 2.0f, 1.0f, 100.0f);
    const ModelMesh ahead = Quad({0, 60, 4, 4}, Tint(kRed));
    const ModelMesh behind = Quad({0, 60, 4, 4}, Tint(kRed), 10.0f);
    // At the depth of 10 the view reaches no further than 20 units sideways, so a quad at x = 100
    // is out of it, and one at z = 10 is behind the camera. The bool tells whether the draw may
    // queue anything. In the rows with a hidden group the second group decides: out of sight it
    // queues nothing, but with kGroupNeverCull it does.
    const std::pair<std::vector<ModelGroup>, bool> cases[] = {
        {{{.meshes = {ahead}}}, true},
        {{{.meshes = {behind}}}, false},
        {{{.meshes = {Quad({100, 60, 4, 4}, Tint(kRed))}}}, false},
        {{{.meshes = {Quad({0, 60, 4, 4}, Tint(kRed), -5000.0f)}}}, true},  // There is no far plane.
        // A group in sight whose mesh is not.
        {{{.meshes = {Quad({100, 60, 4, 4}, Tint(kRed))}, .sphere = Sphere{0, 0, -10, 500}}}, false},
        {{{.meshes = {ahead}, .flags = kGroupHidden}, {.meshes = {behind}}}, false},
        {{{.meshes = {ahead}, .flags = kGroupHidden}, {.meshes = {behind}, .flags = kGroupNeverCull}}, true},
        {{{.meshes = {Quad({0, 60, 4, 4}, Tint(kRed, kLayerHidden))}}}, false},
        {{{.meshes = {Quad({0, 60, 4, 4}, {.shader = kOther})}}}, false},
    };
    Render([&] {
        for (const auto& row : cases) {
            const std::uint32_t index = &row - cases;
            LoadModel(index, row.first);
            EXPECT_EQ(CommandBytesOf([index] { qoModelDraw(index); }) != 0, row.second) << "case " << index;
        }
    });
}

// A long strip is culled piece by piece: drawn from the first piece that may be in sight to the last, which keep their
// facing wherever they begin, or not at all. Under the pixel camera alone every piece is, and the picture is the whole
// strip's; a portal whose side cuts the picture shows whether the draw reached past the pieces in its pyramid, and its
// room keeps the pieces that lie in it.
TEST_F(ModelTest, ALongStripIsDrawnFromItsFirstPieceInSightToItsLast) {
    // A band across the picture, rows 30 to 34, of 128 triangles that face the camera: four pieces, 32 pixels each.
    ModelMesh band = {.passes = {Tint(kRed)}};
    std::vector<tools::ModelVertex> strip;
    // 65 columns of two vertices make 128 triangles. A piece is 32 of them, 16 columns of 2
    // pixels. The upper vertex comes first in each column, which turns the triangles towards the
    // camera.
    for (int column = 0; column <= 64; ++column) {
        strip.push_back({.position = {2.0f * column, 34.0f, -10.0f}, .normal = {0, 0, 1}});
        strip.push_back({.position = {2.0f * column, 30.0f, -10.0f}, .normal = {0, 0, 1}});
    }
    band.AddStrip(strip);
    LoadModel(kModel, {{.meshes = {band}}});
    // The same band without culling gives the picture that the culled one must equal.
    LoadModel(kModel + 1, {{.meshes = {band}, .flags = kGroupNeverCull}});
    const Picture whole = Draw(kModel + 1);
    ASSERT_EQ(whole.Bounds(kRed), (Area{0, 30, 128, 4}));
    EXPECT_EQ(Draw().pixels, whole.pixels);

    // Fills one plane of the set, in the first column: sign * (position - x) must not be negative.
    // With 1 that keeps what lies right of x, with -1 what lies left of it. The other planes stay
    // zero and cut nothing off.
    const auto sides = [](float x, float sign) {
        qoPlaneSet planes = {};
        planes.m[0][0] = sign;
        planes.m[3][0] = -sign * x;
        return planes;
    };
    const QO::Box room[] = {{{100, 0, -20}, {110, 64, 0}}};
    const std::pair<QO::CullPortal, Area> cases[] = {
        {{sides(40, -1.0f), {}}, {0, 30, 64, 4}},     // x at most 40: the first two pieces.
        {{sides(70, 1.0f), {}}, {64, 30, 64, 4}},     // At least 70: the last two, from an even triangle.
        {{sides(20, -1.0f), room}, {0, 30, 128, 4}},  // The first, and the last in the room: all between.
        {{sides(-1, -1.0f), {}}, {}},                 // Nothing.
        {{std::nullopt, room}, {96, 30, 32, 4}},      // The room's alone.
    };
    for (const auto& [portal, drawn] : cases) {
        SCOPED_TRACE(&portal - &cases[0].first);
        QO::SetCullPortal(&portal);
        const Picture picture = Draw();
        // The portal is taken back before the checks, so that it culls nothing drawn later.
        QO::SetCullPortal(nullptr);
        EXPECT_EQ(picture.Bounds(kRed), drawn);
        // The count equals the area, so no triangle inside it was dropped or turned away, even
        // where the draw begins in the middle of the strip.
        EXPECT_EQ(picture.Count(kRed), drawn.width * drawn.height);
    }
}

TEST_F(ModelTest, LayersChooseTheirListAndStates) {
    constexpr std::uint16_t kSorted = kLayerTranslucent | kLayerNoDepthWrite;
    const auto over = [](Pixel pixel, std::uint16_t flags, float z) {
        return ModelGroup{.meshes = {Quad(kSquare, Tint(pixel, flags), z)}};
    };
    // Builds the usual half transparent green layer in front of the red one and lets the case
    // change one thing. Without blending it covers what is behind it, so the colour tells whether
    // it was drawn and when.
    const auto with = [&](auto change) {
        ModelGroup group = over({0, 255, 0, 128}, kSorted, -5.0f);
        change(group, *group.meshes[0].passes[0]);
        return group;
    };
    const ModelGroup red = over(kRed, 0, -10.0f);
    // Sorted layers are drawn from far to near, so green at -5 covers blue at -8. Unsorted, it
    // comes before the sorted ones and is covered; late, it comes after them and wins even from
    // -9. Without a depth write, the red behind a green opaque layer is drawn over it. A sort
    // offset of -4 makes -5 count as -9, behind the blue. Alpha blending at 128 of 255 leaves 127
    // of red and 128 of green.
    const std::pair<std::vector<ModelGroup>, Pixel> cases[] = {
        {{over(kGreen, kSorted, -5.0f), over(kBlue, kSorted, -8.0f), red}, kGreen},
        {{over(kGreen, kSorted | kLayerUnsorted, -5.0f), over(kBlue, kSorted, -8.0f), red}, kBlue},
        {{over(kGreen, kSorted | kLayerUnsorted | kLayerLate, -9.0f), over(kBlue, kSorted, -8.0f)}, kGreen},
        {{over(kGreen, 0, -5.0f), red}, kGreen},
        {{over(kGreen, kLayerNoDepthWrite, -5.0f), red}, kRed},
        {{with([](ModelGroup& group, Material&) { group.sortOffset = -4.0f; }), over(kBlue, kSorted, -8.0f)}, kBlue},
        {{with([](ModelGroup&, Material& layer) { layer.blendCode = qoBlendAlpha; }), red}, {127, 128, 0}},
        {{with([](ModelGroup&, Material& layer) { layer.cullFace = CullFace::Front; }), red}, kRed},
        {{with([](ModelGroup&, Material& layer) {
              // The green's alpha is 128, which is not greater than 130, so the test drops all of
              // it.
              layer.alphaTest = AlphaTest::Greater;
              layer.alphaReference = 130;
          }),
          red},
         kRed},
        {{with([](ModelGroup&, Material& layer) { layer.flags |= qoStencilInside << kLayerStencilShift; }), red}, kRed},
        {{with([](ModelGroup&, Material& layer) {
              // The units push the green behind the red, but only beside a factor: in the last
              // case the same units with a factor of zero change nothing.
              layer.offsetFactor = 1.0f;
              layer.offsetUnits = 2e6f;
          }),
          red},
         kRed},
        {{with([](ModelGroup&, Material& layer) { layer.offsetUnits = 2e6f; }), red}, kGreen},
    };
    for (const auto& row : cases) {
        const std::uint32_t index = &row - cases;
        LoadModel(index, row.first);
        EXPECT_EQ(Draw(index).Bounds(row.second), kSquare) << "case " << index;
    }
}

TEST_F(ModelTest, LocalIndicesTakeTheBasesOfTheMomentOfTheDraw) {
    LoadTexture(kTexture + 1, 1, 1, {kRed});
    LoadTexture(kTexture + 11, 1, 1, {kGreen});
    LoadProgram(kOther, ProgramShowing("vec4(0.0, 0.0, gain, 1.0)", "uniform float gain;"));
    // Texture 1 and shader 1 are local indices. The first two rounds make them kTexture + 1 or
    // kTexture + 11 with kTinted + 1, which is kTextured. The third makes the shader kTextured +
    // 1, which is kOther and reads no texture. All three draws are queued in one frame, so each
    // has to keep the bases it met, not the last ones.
    Material material = Textured(1);
    material.shader = 1;
    LoadModel(kModel, {{.meshes = {Quad(kSquare, material)}}});
    const Picture picture = Render([] {
        for (const auto& [textureBase, shaderBase] :
             {std::pair{kTexture, kTinted}, {kTexture + 10, kTinted}, {0, kTextured}}) {
            qoTextureSetIndexBase(textureBase);
            qoShaderSetIndexBase(shaderBase);
            qoModelDraw(kModel);
            qoMatrixTranslate(20.0f, 0.0f, 0.0f);
        }
    });
    EXPECT_EQ(picture.Bounds(kRed).x, 8);
    EXPECT_EQ(picture.Bounds(kGreen).x, 28);
    EXPECT_EQ(picture.Bounds(kBlue).x, 48);
}

TEST_F(ModelTest, HoldsItsResourcesAndOutlivesItsReleaseForAQueuedDraw) {
    qoBufferInfo before;
    qoModelGetBufferInfo(&before);
    LoadTexture(kTexture, 1, 1, {kRed});
    LoadModel(kModel, {{.meshes = {SkinnedQuad(kSquare, Textured(kTexture))}, .flags = kGroupSkinned}}, kGpuBuffers);
    // This load adds a second hold, so of the two releases below the first answers 1, for the hold
    // that is left, and the second 0.
    EXPECT_EQ(qoModelLoad({}, kModel, kUseCallerIndex), 1) << "a loaded index needs no image";
    // From here on the model alone keeps its texture and its program.
    qoTextureReleaseBank(0);
    qoShaderReleaseBank(0);
    EXPECT_EQ(qoModelRelease(kModel), 1);

    const Picture picture = Render([] {
        // The order matters: the draw is queued, then the last hold on the model goes, then
        // another texture takes the same index. The picture must still show the old red one on the
        // stretched square.
        qoModelDrawEx(kModel, kStretch);
        EXPECT_EQ(qoModelRelease(kModel), 0);
        LoadTexture(kTexture, 1, 1, {kGreen});
    });
    EXPECT_EQ(picture.Bounds(kRed), kStretched);
    qoBufferInfo after;
    qoModelGetBufferInfo(&after);
    // The frame is over, so the queued draw no longer keeps the model's buffer and its room has
    // come back.
    EXPECT_EQ(after.free, before.free);
    // An index that holds nothing answers 1 too, so that answer does not show that a model is
    // there.
    EXPECT_EQ(qoModelRelease(kModel), 1);
}

TEST_F(ModelTest, AGroupsOwnMatrixReplacesTheCurrentOneUnlessItOnlySorts) {
    LoadModel(kModel, {{.meshes = {Quad(kSquare, Tint(kRed))}, .flags = kGroupOwnMatrix, .node = 2},
                       {.meshes = {Quad(kSquare, Tint(kGreen))}, .flags = kGroupOwnMatrix | kGroupSortAsOne, .node = 2},
                       {.meshes = {Quad({8, 30, 16, 16}, Tint(kBlue))}}});
    qoMatrixTranslate(60.0f, 0.0f, 0.0f);
    const Picture picture = Render([] { qoModelDrawEx(kModel, kStretch); });
    // Node 2 moves by 24 and replaces the translation of 60: 8 + 24 = 32. The group that takes its
    // matrix for sorting only stays with the current one, as the blue group does: 8 + 60 = 68.
    EXPECT_EQ(picture.Bounds(kRed).x, 32);
    EXPECT_EQ(picture.Bounds(kGreen).x, 68);
    EXPECT_EQ(picture.Bounds(kBlue).x, 68);

    // Two matrices do not reach node 2, so neither of the groups that name it is drawn, not even
    // the one that would only sort by it.
    const Picture tooFew = Render([] { qoModelDrawEx(kModel, std::span(kStretch).first(2)); });
    EXPECT_EQ(tooFew.Count(kBlack) + tooFew.Count(kBlue), 128 * 64);
}

TEST_F(ModelTest, SkinsPositionsAndNormalsInEveryLayoutThatCanBe) {
    LoadProgram(kOther, ProgramShowing("vec4(1.0, 0.0, normal.z, 1.0)"));
    qoMatrix nodes[] = {kStretch[0], kStretch[1], kStretch[2]};
    // Normals go by the inverse of the scale, so a z stretched to 2 turns 1 into 0.5, which shows
    // as 128.
    nodes[1].m[2][2] = nodes[2].m[2][2] = 2.0f;  // Halves the normal.
    for (int code = 0; code <= static_cast<int>(BaseLayout::AllHalf); ++code) {
        const auto base = static_cast<BaseLayout>(code);
        LoadModel(code, {{.meshes = {SkinnedQuad(kSquare, {.shader = kOther}, base)}, .flags = kGroupSkinned}});
        const Picture picture = Render([&] { qoModelDrawEx(code, nodes); });
        // The packed normals cannot be skinned, and a skinned group of such a layout is left out
        // altogether rather than drawn at rest.
        if (base == BaseLayout::PackedNormal || base == BaseLayout::PackedFrame) {
            EXPECT_EQ(picture.Count(kBlack), 128 * 64);
        } else {
            EXPECT_EQ(picture.Bounds(code == 0 ? kRed : Pixel{255, 0, 128}), kStretched) << "layout " << code;
        }
    }
    EXPECT_EQ(Draw(1).Bounds({255, 0, 255}), kSquare) << "the plain draw shows it at rest";
}

TEST_F(ModelTest, ReplayAndReuseDrawTheSameVerticesWithoutSkinningAgain) {
    ModelMesh onlyInPassOne = SkinnedQuad({8, 40, 16, 8}, Tint(kWhite, kLayerHidden));
    ModelMesh inBoth = SkinnedQuad(kSquare, Tint(kRed));
    onlyInPassOne.passes[1] = Tint(kBlue);
    inBoth.passes[1] = Tint(kGreen);
    LoadModel(kModel, {{.meshes = {onlyInPassOne, inBoth}, .flags = kGroupSkinned}});

    qoSkinCapture capture;
    const Picture picture = Render([&] {
        // The capture skins both meshes, also the one whose layer is hidden in pass 0, because the
        // replay in pass 1 shows it. The ring's free room is noted right after it: neither draw
        // below may take more.
        capture = qoModelDrawCapture(kModel, kStretch);
        const std::size_t ringFree = qoDrawVertexRingGetFree();
        qoMatrixTranslate(30.0f, 0.0f, 0.0f);
        // An empty palette draws the vertices that this frame has skinned already, at the current
        // matrix, 30 to the right.
        qoModelDrawEx(kModel, {});
        qoDrawEnd();
        qoDrawBegin();
        qoDrawSetPass(1);
        qoMatrixTranslate(30.0f, 0.0f, 0.0f);
        // The identity matrices would show the model at rest, so the stretched result proves that
        // the captured vertices are used. The matrix outlasts the end of the scene, and the two
        // moves add up: 12 + 60 = 72.
        qoModelDrawReplay(kModel, std::vector(3, qoMatrix::Identity()), capture);
        EXPECT_EQ(qoDrawVertexRingGetFree(), ringFree);
    });
    EXPECT_EQ(picture.Count(kRed), 2 * 26 * 16);
    EXPECT_EQ(picture.Bounds(kGreen), (Area{72, 8, 26, 16}));
    EXPECT_EQ(picture.Bounds(kBlue), (Area{72, 40, 26, 8}));

    // Neither a capture nor a palette outlives its frame.
    EXPECT_EQ(Render([&] { qoModelDrawReplay(kModel, {}, capture); }).Count(kBlack), 128 * 64);
}

TEST_F(ModelTest, MorphsTowardsTargetsOfTheSameMake) {
    const auto load = [](std::uint32_t index, Area area, BaseLayout base) {
        LoadModel(index, {{.meshes = {Quad({0, 50, 4, 4}, Tint(kBlue))}},
                          {.meshes = {SkinnedQuad(area, Tint(kRed), base)}, .flags = kGroupSkinned}});
    };
    load(0, kSquare, BaseLayout::Normal);
    load(1, {40, 8, 16, 16}, BaseLayout::Normal);
    load(2, {8, 8, 16, 32}, BaseLayout::Normal);
    load(3, kSquare, BaseLayout::Position);
    const std::uint32_t targets[] = {1, 2};
    // The first weight is the model's own, the others are the targets' in their order. The left
    // edge comes to 0.25 * 8 + 0.25 * 40 + 0.5 * 8 = 16, and the height to 0.25 * 16 + 0.25 * 16 +
    // 0.5 * 32 = 24.
    const float weights[] = {0.25f, 0.25f, 0.5f};

    const Picture morphed = Render([&] { qoModelDrawMorph(0, targets, weights); });
    EXPECT_EQ(morphed.Bounds(kRed), (Area{16, 8, 16, 24}));
    EXPECT_EQ(morphed.Count(kBlue), 0);
    // With a palette the morphed quad is skinned as well: 16 + 4 = 20, and 10 pixels wider. The
    // group without bones, which the plain morph leaves out, is drawn too, with its 4 * 4 blue
    // pixels.
    const Picture skinned = Render([&] { qoModelDrawMorphEx(0, kStretch, targets, weights); });
    EXPECT_EQ(skinned.Bounds(kRed), (Area{20, 8, 26, 24}));
    EXPECT_EQ(skinned.Count(kBlue), 16);
    // Model 3 has another vertex layout, and 99 is not loaded. Either way the skinned group is not
    // drawn at all, not even unmorphed.
    for (const std::uint32_t unfit : {3, 99}) {
        EXPECT_EQ(Render([&] { qoModelDrawMorph(0, {&unfit, 1}, weights); }).Count(kRed), 0);
    }
}

TEST_F(ModelTest, AnswersQuestionsAboutItsMaterials) {
    LoadModel(kModel, {{.meshes = {Quad({0, 58, 8, 6}, Textured(kTexture))}, .flags = kGroupNeverCull}});
    MaterialList* list = nullptr;
    ASSERT_EQ(qoModelGetMaterialList(kModel, &list), 1);
    Sphere sphere;
    EXPECT_EQ(list->GroupSphere(0, &sphere), 1);
    // The quad spans x 0 to 8 and y 0 to 6, so its middle is 4, 3, and the radius is half its
    // diagonal, the root of 16 + 9.
    EXPECT_EQ(std::tuple(sphere.x, sphere.y, sphere.z, sphere.radius), std::tuple(4.0f, 3.0f, -10.0f, 5.0f));
    EXPECT_EQ(list->GroupFlags(0), kGroupNeverCull);
    EXPECT_EQ(list->MeshVertexCount(0, 0), 4);
    EXPECT_EQ(list->LayerTexture(0, 0, 0, 0), static_cast<std::int32_t>(kTexture));
    // A pass without a layer on a mesh that exists is told apart from a group, mesh, pass or
    // texture that does not exist, which the answers below show.
    EXPECT_EQ(list->LayerShader(0, 0, 2), MaterialList::kNoLayer);
    for (const int answer : {list->GroupSphere(1, &sphere), list->MeshFlags(0, -1), list->LayerFlags(0, 0, 4),
                             list->LayerTexture(0, 0, 0, 1)}) {
        EXPECT_EQ(answer, MaterialList::kAbsent);
    }
    qoModelReleaseMaterialList(list);
    qoModelReleaseAll();
    // A failed request also clears the caller's pointer, which still held the list released above.
    EXPECT_EQ(qoModelGetMaterialList(kModel, &list), 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(ModelTest, ListsTheProgramsThatItsMaterialsNameWithEachBaseThatALocalIndexMayTake) {
    Material local = Textured(kTexture);
    local.shader = 1;
    LoadModel(kModel, {{.meshes = {Quad(kSquare, Tint(kRed)), Quad(kSquare, local)}}});
    LoadModel(kModel + 1, {{.meshes = {Quad(kSquare, Textured(kTexture)), Quad(kSquare, Tint(kGreen))}}});
    const std::uint32_t bases[] = {0x100, 0x10};
    // The local shader 1 may become 0x10 + 1 or 0x100 + 1, whichever base is set at the draw, so
    // both are listed. The list ascends whatever the order of the bases, and kTinted appears once
    // although both models name it.
    EXPECT_THAT(qoModelListPrograms(bases), testing::ElementsAre(0x11, 0x101, kTinted, kTextured));
    qoModelRelease(kModel);
    EXPECT_THAT(qoModelListPrograms(bases), testing::ElementsAre(kTinted, kTextured))
        << "a released model names nothing";
    qoModelReleaseAll();
}

TEST_F(ModelTest, LyingBlocksAreRefusedAndTakeNoRoom) {
    // A table of two and a small buffer make leaks visible: a refused load that kept its entry or
    // its bytes would make the good load at the end fail.
    ASSERT_EQ(qoModelCreateBuffer(0x4000, 2), 1);
    const common::Bytes good = tools::WriteModel({{{.meshes = {SkinnedQuad(kSquare, Textured(kTexture))},
                                                    .flags = kGroupSkinned | kGroupOwnMatrix,
                                                    .node = 1}}});
    const common::ByteReader reader(good);
    const auto head = reader.At(0).Read<BlockHead>();
    const std::size_t group = sizeof(head);
    // The offsets are read out of the good block, so that a lie hits its field even if the writer
    // arranges the records otherwise.
    const std::size_t mesh = reader.At(group).Read<GroupRecord>().meshOffset;
    const std::size_t layer = reader.At(mesh).Read<MeshRecord>().layerOffset[0];
    const std::size_t indices = sizeof(head) + head.descriptorSize;
    const std::size_t skin = indices + head.indexSize + head.vertexSize;
    const std::pair<std::size_t, std::uint16_t> lies[] = {
        {10, 200},         {12, 3},          {22, 0x8000},        {group + 40, 3},
        {group + 42, 100}, {group + 46, 1},  {mesh, 1},           {mesh + 4, 16},
        {mesh + 8, 16},    {mesh + 12, 5},   {mesh + 14, 0x1119}, {mesh + 14, 0x0111},
        {mesh + 18, 1},    {mesh + 32, 100}, {layer + 10, 17},    {layer + 18, 1},
        {layer + 44, 9},   {layer + 56, 4},  {layer + 60, 999},   {indices, 4},
        {skin + 32, 0},
    };
    // Each round changes 16 bits of an otherwise good block, so the refusal can come from that
    // field alone.
    for (const auto& [offset, value] : lies) {
        EXPECT_EQ(qoModelLoad(Patched(good, offset, value), kModel, kUseCallerIndex), kLoadBadIndex) << offset;
        EXPECT_STRNE(qoResourceGetRefusal(), "");
    }
    EXPECT_EQ(qoModelLoad(Patched<std::uint8_t>(good, 9, 1), kModel, kUseCallerIndex), kLoadFailed) << "version 2.1";
    // Every shorter length is tried, the empty one included: an empty image is accepted for a
    // loaded index, but this index is not loaded.
    for (std::size_t size = 0; size < good.size(); ++size) {
        ASSERT_LT(qoModelLoad(common::Bytes(good.begin(), good.begin() + size), kModel, kUseCallerIndex), 0) << size;
    }
    const ModelGroup large = {.meshes = std::vector(200, Quad(kSquare, Tint(kRed)))};
    EXPECT_EQ(qoModelLoad(tools::WriteModel({{large}}), kModel, kUseCallerIndex), kLoadFailed) << "out of memory";
    EXPECT_EQ(qoModelLoad(good, kModel, kUseCallerIndex), 1);
    EXPECT_EQ(qoModelLoad(good, kModel + 1, kUseCallerIndex), kLoadBadIndex) << "a table of two holds one";
}

/// One object with one textured primitive over kSquare: position, normal, colour, tangent and one UV set, and when
/// skinned the bones of SkinnedQuad.
common::Bytes PrimitiveBlock(bool isSkinned) {
    common::ByteWriter file;
    // These 32 words are 128 bytes. The 48 bytes of the material's name follow at 128, the strip
    // at 176 with its indices at 184, and the vertices' head at 192 with the first vertex at 200;
    // the offsets 176, 192 and 128 stand among the words.
    file.WriteBytes(Words({
        Word("3POQ"), 0,   0x00010001, 0x00020001, 0, 0, 0, Word(200.0f), 0, 0, 1, 0, 0, 0, 0, Word(200.0f), 176,
        192,          128, kOther,     0,          1, 0, 0, kTexture,     0, 0, 0, 0, 0, 0, 0,
    }));
    file.WriteFixedText("material", 48);
    file.WriteBytes(Words({4, 0, 0x00010000, 0x00030002, isSkinned ? 0x00C50004u : 0x00850004u, 0}));
    for (const tools::ModelVertex& vertex : SkinnedQuad(kSquare, {}).vertices) {
        file.Write(vertex.position);
        file.Write(vertex.normal);
        file.WriteBytes(Words({0xFF0000FF, 0, 0, 0, 0, 0}));
        if (isSkinned) {
            // The weight of the left edge lies on kFirstNodeAlias, so the skinned quad gets its
            // expected place only if the alias is read as node 1.
            file.Write(PrimitiveBones{{1, kFirstNodeAlias, 1, 2}, vertex.bones.weights});
        }
    }
    return file.Take();
}

TEST_F(ModelTest, DrawsAndSkinsTheOlderPrimitiveBlocks) {
    LoadTexture(kTexture, 1, 1, {kGreen});
    // White needs all three: the red of the vertex colour, which arrives as 0 to 255, the green of
    // the texture and a normal that faces the camera. A lost attribute would darken one channel.
    LoadProgram(kOther, ProgramShowing("vec4(colour.r / 255.0, texture(first, uv).g, normal.z, 1.0)",
                                       "layout(binding = 0) uniform sampler2D first;"));
    ASSERT_EQ(qoModelLoad(PrimitiveBlock(false), 0, kUseCallerIndex), 1) << qoResourceGetRefusal();
    ASSERT_EQ(qoModelLoad(PrimitiveBlock(true), 1, kUseCallerIndex), 1) << qoResourceGetRefusal();
    std::string material;
    qoDrawSetHook1(
        [](const void* block, void* seen) { *static_cast<std::string*>(seen) = static_cast<const char*>(block); },
        &material);
    EXPECT_EQ(Draw(0).Bounds(kWhite), kSquare);
    // The hook holds a pointer to a local string, so it is taken out as soon as the one draw that
    // it watches is over.
    qoDrawSetHook1(nullptr, nullptr);
    EXPECT_EQ(material, "material");
    EXPECT_EQ(Draw(1).Bounds(kWhite), kSquare);
    EXPECT_EQ(Render([] { qoModelDrawEx(1, kStretch); }).Bounds(kWhite), kStretched);
    MaterialList* list = nullptr;
    EXPECT_EQ(qoModelGetMaterialList(1, &list), 0);

    const common::Bytes good = PrimitiveBlock(true);
    // In turn: the version, two counts raised by their highest byte, an index of 4 where the last
    // vertex is 3, the byte that tells the vertex format, and a bone of the first vertex, which
    // lies 48 bytes into it.
    const std::pair<std::size_t, std::uint8_t> lies[] = {{8, 3},   {43, 0x7F}, {87, 0x7F},
                                                         {184, 4}, {194, 140}, {200 + 48, 3}};
    for (const auto& [offset, value] : lies) {
        EXPECT_LT(qoModelLoad(Patched(good, offset, value), 2, kUseCallerIndex), 0) << offset;
    }
    for (std::size_t size = 0; size < good.size(); ++size) {
        ASSERT_LT(qoModelLoad(common::Bytes(good.begin(), good.begin() + size), 2, kUseCallerIndex), 0) << size;
    }
}

TEST_F(ModelTest, WorkersLoadAndReleaseWhileFramesAreDrawn) {
    // Declared before the threads, which use it by reference: they are joined first when the test
    // leaves, also when the ASSERT in the loop ends it early.
    std::atomic<int> working = 2;
    const auto work = [&working](std::uint32_t number) {
        qoGLContext* context = qoGLContextCreateShared();
        const auto picture = tools::TextureWriter().Add(Plain(4, 4, kRed), {.index = kTexture + number}).Write();
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(qoTextureLoadBank(picture, 0, 0, number), 1);
            LoadModel(number, {{.meshes = {SkinnedQuad(kSquare, Textured(kTexture + number))}, .flags = kGroupSkinned}},
                      kGpuBuffers);
            // The texture's bank goes while the model is still loaded, so the model's own hold has
            // to keep the texture for the frames being drawn.
            qoTextureReleaseBank(number);
            // Leaves the model loaded for a moment, so that frames meet it present as well as
            // absent.
            qoSleep(1);
            EXPECT_EQ(qoModelRelease(number), 0);
        }
        qoGLContextDestroy(context);
        --working;
    };
    const std::jthread first(work, 1);
    const std::jthread second(work, 2);
    while (working > 0) {
        const Picture picture = Render([] {
            qoModelDrawEx(1, kStretch);
            qoModelDrawEx(2, kStretch);
        });
        // A frame may find no model, one or both, which lie on the same pixels. So it is either
        // entirely black or shows the whole stretched square; half a model or one without its
        // texture fits neither.
        ASSERT_TRUE(picture.Count(kBlack) == 128 * 64 || picture.Bounds(kRed) == kStretched);
    }
}

}  // namespace
}  // namespace test
