// The state key by which the early list puts a model's opaque draws together.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Model/MeshPacket.h"

namespace {

using QO::Model::Binding;
using QO::Model::LayerRecord;
using QO::Model::MeshDrawPacket;

/// Stands for a program: the key reads only its address.
QO::Shader::Program* ProgramAt(std::uintptr_t address) {
    return reinterpret_cast<QO::Shader::Program*>(address);
}

// The buffers, mesh and snapshot are null, so GetStateKey has just the layer, the bindings and the
// program's address to work from; a key that came to need one of the others would find nothing
// behind it here.
std::uint64_t KeyOf(const LayerRecord& layer, std::span<const Binding> bindings, QO::Shader::Program* program) {
    const MeshDrawPacket packet({.buffers = nullptr,
                                 .mesh = nullptr,
                                 .layer = &layer,
                                 .bindings = bindings,
                                 .program = program,
                                 .snapshot = nullptr,
                                 .textureIndexBase = 0});
    return packet.GetStateKey();
}

// Zero is the key of a draw that must stay where it was queued. A row passes when its key is zero
// exactly where keepsPlace is true, so both a lost place and a needless one are caught.
TEST(MeshDrawKey, ALayerWhoseOrderShowsKeepsItsPlace) {
    const Binding bindings[] = {{.record = {.textureIndex = 7}}};
    struct Row {
        const char* what;
        std::function<void(LayerRecord&)> change;
        bool keepsPlace;
    };
    const Row rows[] = {
        {"plain", [](LayerRecord&) {}, false},
        {"alpha tested", [](LayerRecord& layer) { layer.alphaTest = QO::Model::AlphaTest::Greater; }, false},
        {"blended", [](LayerRecord& layer) { layer.blendCode = 2; }, true},
        {"no depth write", [](LayerRecord& layer) { layer.flags = QO::Model::kLayerNoDepthWrite; }, true},
        {"stencil", [](LayerRecord& layer) { layer.flags = 1 << QO::Model::kLayerStencilShift; }, true},
        {"polygon offset",
         [](LayerRecord& layer) {
             // Both halves are set, since the row after this one expects a factor without units to
             // count as no offset at all.
             layer.offsetFactor = -1.0f;
             layer.offsetUnits = -1.0f;
         },
         true},
        {"half an offset, which sets none", [](LayerRecord& layer) { layer.offsetFactor = -1.0f; }, false},
        {"culls as the draw before it", [](LayerRecord& layer) { layer.cullFace = QO::Model::CullFace::Unchanged; },
         true},
    };
    for (const Row& row : rows) {
        LayerRecord layer;
        // Set before the row's change, so that the last row can put Unchanged in its place. The
        // other rows thus name a face of their own and do not lean on the draw before them.
        layer.cullFace = QO::Model::CullFace::Back;
        row.change(layer);
        EXPECT_EQ(KeyOf(layer, bindings, ProgramAt(0x1000)) == 0, row.keepsPlace) << row.what;
    }
}

// Each variant differs from the first key's input in one value, so an equal key would mean that
// this value had been left out of it.
TEST(MeshDrawKey, DrawsShareAKeyOnlyWithTheSameProgramTexturesAndStates) {
    const LayerRecord layer = {.cullFace = QO::Model::CullFace::Back};
    const Binding bindings[] = {{.record = {.textureIndex = 7}}};
    const std::uint64_t key = KeyOf(layer, bindings, ProgramAt(0x1000));
    EXPECT_EQ(KeyOf(layer, bindings, ProgramAt(0x1000)), key);
    EXPECT_NE(KeyOf(layer, bindings, ProgramAt(0x2000)), key) << "another program";
    const Binding otherTexture[] = {{.record = {.textureIndex = 8}}};
    EXPECT_NE(KeyOf(layer, otherTexture, ProgramAt(0x1000)), key) << "another texture";
    const Binding otherWrap[] = {{.record = {.textureIndex = 7, .wrapS = QO::Model::Wrap::ClampToEdge}}};
    EXPECT_NE(KeyOf(layer, otherWrap, ProgramAt(0x1000)), key) << "another wrap";
    LayerRecord culled;
    culled.cullFace = QO::Model::CullFace::Front;
    EXPECT_NE(KeyOf(culled, bindings, ProgramAt(0x1000)), key) << "another face culled";
}

}  // namespace
