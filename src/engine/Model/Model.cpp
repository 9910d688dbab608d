/*
 * Offers plain functions over the one model manager, with models named by index. The draws look
 * their model up and draw it under the manager's mutex, and do nothing when it is not loaded;
 * morph draws find their targets under the same lock. Draws with node matrices but no morph share
 * one helper and differ in skin mode and capture. The other functions pass their work to the
 * manager without taking the mutex here, and several turn its answers into status numbers.
 */
#include "engine/Model/Model.h"

#include <algorithm>

#include "engine/Draw/Draw.h"
#include "engine/Memory/Memory.h"
#include "engine/Model/ModelManager.h"

using namespace QO::Model;

namespace {

/// Calls `draw(model)` under the model mutex, when the index is loaded.
template <typename Draw>
void WithModel(std::uint32_t index, Draw draw) {
    Manager& manager = Manager::Get();
    // Held until `draw` returns, so lookup and drawing are one step to other threads that take
    // this mutex.
    const std::scoped_lock guard(manager.modelMutex);
    if (Object* model = manager.models.FindForFrame(index)) {
        draw(*model);
    }
}

/// Calls `draw(model, morph)` when the model and all targets are loaded and there is a weight for each.
template <typename Draw>
void WithMorph(std::uint32_t index, std::span<const std::uint32_t> targetIndices, std::span<const float> weights,
               Draw draw) {
    const std::size_t count = targetIndices.size();
    // The model's own weight comes on top of the targets': 2 targets need at least 3 weights, and
    // of a longer list only the first 3 are passed on.
    if (count > kMaxMorphTargets || weights.size() <= count) {
        return;
    }
    WithModel(index, [&](Object& model) {
        // The Morph holds a span into this array, so it is good only during the call to `draw`.
        std::array<Object*, kMaxMorphTargets> targets{};
        for (std::size_t i = 0; i < count; ++i) {
            targets[i] = Manager::Get().models.FindForFrame(targetIndices[i]);
            // One missing target drops the whole draw, not just its share.
            if (targets[i] == nullptr) {
                return;
            }
        }
        draw(model, Morph{std::span(targets).first(count), weights.first(count + 1)});
    });
}

// When the index is not loaded, the capture comes back as it went in; for qoModelDrawCapture that
// is one with a null result.
qoSkinCapture DrawWithMatrices(std::uint32_t index, std::span<const qoMatrix> nodes, SkinMode mode,
                               qoSkinCapture capture) {
    WithModel(index, [&](Object& model) { model.DrawWithMatrices(nodes, qoDrawGetPass(), mode, capture); });
    return capture;
}

}  // namespace

int qoModelCreateBuffer(std::size_t size, std::size_t count) {
    return Manager::Get().CreateBuffer(size, count);
}

int qoModelReleaseBuffer() {
    Manager::Get().ReleaseBuffer();
    return 1;
}

int qoModelGetBufferInfo(qoBufferInfo* info) {
    if (info == nullptr) {
        return 0;
    }
    *info = Manager::Get().dataHeap.Query();
    return 1;
}

void qoModelSetLoadPacing(std::uint32_t pause, std::uint32_t chunkSize) {
    Manager::Get().uploadPause = pause;
    Manager::Get().uploadChunkSize = QO::Resource::RoundChunkSize(chunkSize);
}

int qoModelLoad(common::ByteSpan image, std::uint32_t index, std::uint32_t flags) {
    QO::Resource::ClearRefusal();
    const qoResult result = Manager::Get().Load(image, index, flags);
    if (result == QO::kOk) {
        return 1;
    }
    // Every failure other than kOutOfMemory ends as kLoadBadIndex.
    return result == QO::kOutOfMemory ? kLoadFailed : kLoadBadIndex;
}

int qoModelRelease(std::uint32_t index) {
    Object* model = Manager::Get().models.Find(index);
    return model != nullptr ? model->Release() : 1;
}

void qoModelReleaseAll() {
    Manager::Get().ReleaseAll();
}

int qoModelGetMaterialList(std::uint32_t index, MaterialList** list) {
    const Object* model = Manager::Get().models.Find(index);
    const BlockTables* tables = model != nullptr ? model->GetData() : nullptr;
    // No model, no tables or no memory: each stores null in `*list` and answers 0.
    void* memory = tables != nullptr ? qoMemoryAlloc(qoMemoryKind::Main, 0, sizeof(MaterialList)) : nullptr;
    *list = memory != nullptr ? new (memory) MaterialList(*tables) : nullptr;
    return *list != nullptr;
}

// Frees without a destructor call, which is enough while MaterialList holds nothing but a
// reference.
void qoModelReleaseMaterialList(MaterialList* list) {
    qoMemoryFree(list);
}

int qoModelGetSphere(std::uint32_t index, Sphere* sphere) {
    // As a draw finds it, so that a release on another thread meanwhile leaves it for the frame; a draw of the same
    // index that follows finds it again without the lock.
    const Object* model = Manager::Get().models.FindForFrame(index);
    const BlockTables* tables = model != nullptr ? model->GetData() : nullptr;
    if (tables == nullptr) {
        return 0;
    }
    *sphere = tables->head.sphere;
    return 1;
}

std::vector<std::uint32_t> qoModelListPrograms(std::span<const std::uint32_t> bases) {
    std::vector<std::uint32_t> programs;
    Manager::Get().ForEachProgram(bases, [&programs](std::uint32_t program) { programs.push_back(program); });
    // unique only finds duplicates that are neighbours, hence the sort: 7, 3, 7 becomes 3, 7, 7
    // and is cut to 3, 7.
    std::ranges::sort(programs);
    programs.erase(std::ranges::unique(programs).begin(), programs.end());
    return programs;
}

void qoModelDraw(std::uint32_t index) {
    WithModel(index, [](Object& model) { model.Draw(qoDrawGetPass()); });
}

void qoModelDrawEx(std::uint32_t index, std::span<const qoMatrix> nodes) {
    DrawWithMatrices(index, nodes, SkinMode::Fresh, {});
}

qoSkinCapture qoModelDrawCapture(std::uint32_t index, std::span<const qoMatrix> nodes) {
    return DrawWithMatrices(index, nodes, SkinMode::Capture, {});
}

// The helper takes the capture by value, so the caller's stays as it was and can serve further
// replays in its frame.
void qoModelDrawReplay(std::uint32_t index, std::span<const qoMatrix> nodes, const qoSkinCapture& capture) {
    DrawWithMatrices(index, nodes, SkinMode::Replay, capture);
}

void qoModelDrawMorph(std::uint32_t index, std::span<const std::uint32_t> targets, std::span<const float> weights) {
    WithMorph(index, targets, weights,
              [](Object& model, const Morph& morph) { model.DrawMorph(morph, qoDrawGetPass()); });
}

void qoModelDrawMorphEx(std::uint32_t index, std::span<const qoMatrix> nodes, std::span<const std::uint32_t> targets,
                        std::span<const float> weights) {
    WithMorph(index, targets, weights, [nodes](Object& model, const Morph& morph) {
        model.DrawMorphWithMatrices(nodes, morph, qoDrawGetPass());
    });
}
