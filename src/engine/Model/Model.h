// Models by global index: loading, drawing and releasing them.
//
// Any thread may do each; callers serialise the loads and releases of one index. A model may be released at any time:
// draws that are already queued keep it. Load a model's textures and programs first, so that it can hold on to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/ByteReader.h"
#include "engine/Math/Types.h"
#include "engine/Model/MaterialList.h"
#include "engine/Resource/Resource.h"

namespace QO::Model {

enum LoadFlags : std::uint32_t {
    kUseCallerIndex = 0x01,  ///< Without it an index container's own index is used.
    kInPlace = 0x04,         ///< Vertices and indices stay in the image, which must outlive the last frame drawn.
    kPaced = 0x20,           ///< Fill the GL buffers in pieces with pauses.
    kGpuBuffers = 0x40,      ///< Keep indices and vertices in GL buffers; the loading thread needs a GL context.
    kGpuSkinBuffer = 0x80,   ///< With kGpuBuffers: the skin section too.
};

inline constexpr std::size_t kMaxMorphTargets = 8;

}  // namespace QO::Model

/// The skinned vertices of one draw, for further draws of that model in the same frame.
struct qoSkinCapture {
    const std::byte* result = nullptr;  ///< Null when nothing was skinned.
    const void* model = nullptr;
    std::uint64_t frame = 0;
};

/// `size` bytes for the models' tables and skin data, room for `count` models. 1, or 0 when memory is short.
int qoModelCreateBuffer(std::size_t size, std::size_t count);
/// Forgets what is still loaded; the draw thread must have stopped. Answers 1.
int qoModelReleaseBuffer();
/// 0 for a null pointer, else 1.
int qoModelGetBufferInfo(qoBufferInfo* info);

/// For paced loads: the pause in microseconds (0: yield) and the bytes of a piece, rounded down to 16 (0: all at once).
void qoModelSetLoadPacing(std::uint32_t pause, std::uint32_t chunkSize);

/// 1 when loaded, or when the index was loaded already and has gained a reference. -1 when memory is short or the
/// encoding is unknown, -3 when the image is malformed or the index cannot be registered. The image may be longer than
/// the model.
int qoModelLoad(common::ByteSpan image, std::uint32_t index, std::uint32_t flags);
/// The references that remain, or 1 when no model has the index.
int qoModelRelease(std::uint32_t index);
/// Whatever their reference counts.
void qoModelReleaseAll();

/// 1 with a list for qoModelReleaseMaterialList, or 0 with null. The list must go before its model does.
int qoModelGetMaterialList(std::uint32_t index, QO::Model::MaterialList** list);
void qoModelReleaseMaterialList(QO::Model::MaterialList* list);

/// 1 with the sphere around every group of the model in its own space, as qoModelDraw culls by it, or 0 where the
/// index is not loaded or the model did not come from a model block.
int qoModelGetSphere(std::uint32_t index, QO::Model::Sphere* sphere);

/// The global indices of the programs that the loaded models' materials name, in order and each once, as draws look
/// them up while the index base is one of `bases`: a block model's index below QO::Shader::kFirstGlobalIndex once with
/// each base added, any other as it stands.
std::vector<std::uint32_t> qoModelListPrograms(std::span<const std::uint32_t> bases);

// The draws use the thread's current matrix, draw pass and texture index base. An index that is not loaded draws
// nothing.

/// Every group rigidly, ignoring node matrices.
void qoModelDraw(std::uint32_t index);

/// With node matrices, by node number from 0. With none, the matrices and skinned vertices of the model's last draw in
/// this draw list are used again. With too few, the groups that need them are left out.
void qoModelDrawEx(std::uint32_t index, std::span<const qoMatrix> nodes);

/// As qoModelDrawEx, but culling nothing: the first keeps the skinned vertices, the second draws them again.
qoSkinCapture qoModelDrawCapture(std::uint32_t index, std::span<const qoMatrix> nodes);
void qoModelDrawReplay(std::uint32_t index, std::span<const qoMatrix> nodes, const qoSkinCapture& capture);

/// Blend the skinned groups with those of up to 8 other models of the same structure. The first weight is the model's
/// own, then one follows for each target. The first call draws no other group; the second also skins.
void qoModelDrawMorph(std::uint32_t index, std::span<const std::uint32_t> targets, std::span<const float> weights);
void qoModelDrawMorphEx(std::uint32_t index, std::span<const qoMatrix> nodes, std::span<const std::uint32_t> targets,
                        std::span<const float> weights);
