// What every loaded model can do, whichever encoding it came from. The game uses Model.h.
#pragma once

#include <functional>
#include <memory_resource>

#include "engine/Camera/CullContext.h"
#include "engine/Core/Result.h"
#include "engine/Draw/MatrixPalette.h"
#include "engine/Model/Model.h"

namespace QO::Model {

struct BlockTables;
class Object;

struct LoadSettings {
    std::uint32_t flags = 0;
    std::uint32_t pause = 0;      ///< Microseconds between the pieces of an upload.
    std::uint32_t chunkSize = 0;  ///< 0 uploads in one piece.
};

/// At most kMaxMorphTargets targets, and one weight more.
struct Morph {
    std::span<Object* const> targets;
    std::span<const float> weights;
};

enum class SkinMode { Fresh, Capture, Replay };

/// Draws keep state in the model, so they run under the manager's mutex.
class Object : public Resource::Object {
public:
    /// The tables and the skin data come from `dataHeap`. After a failure the object is only fit to be destroyed.
    qoResult Load(common::ByteSpan image, const LoadSettings& settings, std::pmr::memory_resource& dataHeap);

    /// Releases the model whatever its reference count.
    void Unload() { Retire(); }

    /// References the global textures and programs that exist now; releasing the model lets go of them.
    virtual void HoldResources() {}

    virtual void Draw(std::uint32_t pass) = 0;
    virtual void DrawWithMatrices(std::span<const qoMatrix> nodes, std::uint32_t pass, SkinMode mode,
                                  qoSkinCapture& capture) = 0;
    virtual void DrawMorph(const Morph&, std::uint32_t) {}
    virtual void DrawMorphWithMatrices(std::span<const qoMatrix>, const Morph&, std::uint32_t) {}

    /// Calls `take` with the global index of each program that its materials name, as a draw looks it up while the
    /// index base is one of `bases`, once for each material and base.
    using TakeProgram = std::function<void(std::uint32_t)>;
    virtual void ForEachProgram(std::span<const std::uint32_t> bases, const TakeProgram& take) const = 0;

    /// Null unless the model came from a model block.
    virtual const BlockTables* GetData() const { return nullptr; }

    /// The manager's list of loaded models.
    Object* previous = nullptr;
    Object* next = nullptr;

protected:
    explicit Object(std::uint32_t index) : Resource::Object(index) {}

private:
    /// False for a malformed image; throws std::bad_alloc when a heap is exhausted.
    virtual bool CopyIn(common::ByteSpan image, const LoadSettings& settings, std::pmr::memory_resource& dataHeap) = 0;

    virtual void ReleaseResources() {}

    void Unregister() final;
    void Recycle() final;
};

/// The palette of the nodes `first` to `last`; nothing when the caller has too few matrices.
std::optional<MatrixPalette> BuildPalette(std::span<const qoMatrix> nodes, std::uint16_t first, std::uint16_t last);

bool IsCulled(DrawItem& item, const Sphere& sphere);

/// While it lives, the current matrix and the draw item are those with which one group's meshes are queued.
class GroupScope {
public:
    struct Settings {
        std::uint16_t flags;  ///< GroupFlag.
        std::uint16_t node;
        Sphere sphere;
        float sortOffset;
    };

    GroupScope(DrawItem& item, const Settings& group, const std::optional<MatrixPalette>& palette);
    ~GroupScope() { RestoreMatrix(); }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

    /// False for a group that is hidden, out of sight, or in need of a node matrix that there is not.
    bool IsVisible() const { return m_bVisible; }

private:
    void RestoreMatrix();

    DrawItem& m_item;
    std::optional<qoMatrix> m_modelMatrix;  ///< Kept while the group's own matrix is current.
    bool m_bVisible = false;
};

}  // namespace QO::Model
