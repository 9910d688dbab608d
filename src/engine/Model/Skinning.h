// The jobs that deform vertices on the geometry thread. Each writes position parts, without bone blocks, to its result.
#pragma once

#include "engine/Draw/MatrixPalette.h"
#include "engine/Model/Model.h"
#include "engine/Model/VertexLayout.h"

namespace QO::Model {

/// Packed vectors cannot be skinned, and only float vectors can be morphed.
constexpr bool CanSkin(BaseLayout base, SkinLayout skin) {
    return skin == SkinLayout::FourBones && base != BaseLayout::PackedNormal && base != BaseLayout::PackedFrame;
}

constexpr bool CanMorph(BaseLayout base, SkinLayout skin) {
    return skin == SkinLayout::FourBones && base <= BaseLayout::Frame;
}

/// The vertices that a job works through.
struct VertexRun {
    BaseLayout layout = BaseLayout::Position;
    std::uint32_t count = 0;
    const std::uint8_t* source = nullptr;
    std::byte* result = nullptr;
};

/// Lives in frame memory. The targets' vertices are laid out as the source's.
struct MorphBlock {
    std::array<const std::uint8_t*, kMaxMorphTargets> targets{};
    std::array<float, kMaxMorphTargets + 1> weights{};  ///< The source's own comes first.
    std::uint32_t targetCount = 0;
};

/// Blends four nodes by their weights as stored. Directions use the normal matrices and are not normalised.
struct SkinJob {
    void Execute() const;

    VertexRun run;
    MatrixPalette palette;
};

struct MorphJob {
    void Execute() const;

    VertexRun run;
    const MorphBlock* morph;
};

/// Morphs and skins; the bones are the source's alone.
struct MorphSkinJob {
    void Execute() const;

    VertexRun run;
    MatrixPalette palette;
    const MorphBlock* morph;
};

/// A primitive's skin stream has a 16-byte row for each vector, the four node numbers as bytes at the end of the first,
/// and a last row of weights. The result has the vectors' rows, as the float layouts do.
struct PrimitiveSkinJob {
    static constexpr std::size_t kRowSize = 16;
    static constexpr std::size_t kNodesOffset = 12;

    void Execute() const;

    VertexRun run;
    MatrixPalette palette;
};

}  // namespace QO::Model
