// The live state of one animated model: a copy of an actor file's defaults, and the players that write over it.
#pragma once

#include <span>

#include "engine/Motion/MotionResource.h"

namespace Sys {

/// The clock of one motion.
class BaseMotion {
public:
    explicit BaseMotion(const MotionBlock& block) : m_block(block) {}
    virtual ~BaseMotion() = default;

    void Advance(float step);

    const MotionBlock& Block() const { return m_block; }
    float Time() const { return m_fTime; }
    void SetTime(float time) { m_fTime = time; }
    void SetLoop(bool loop) { m_bLoop = loop; }
    /// The last update passed an end. A motion that does not loop then stays there.
    bool IsFinished() const { return m_bFinished; }

private:
    const MotionBlock& m_block;
    float m_fTime = 0.0f;
    bool m_bLoop = true;
    bool m_bFinished = false;
};

class TransformMotion final : public BaseMotion {
public:
    using BaseMotion::BaseMotion;
    void Write(std::span<NodeState> nodes) const;
};

class MaterialMotion final : public BaseMotion {
public:
    using BaseMotion::BaseMotion;
    void Write(std::span<MaterialState> materials) const;
};

class MappingMotion final : public BaseMotion {
public:
    using BaseMotion::BaseMotion;
    void Write(std::span<MappingState> mappings) const;
};

class Actor;

}  // namespace Sys

/// Returns the bytes that an actor of the resource takes. Given that much memory, aligned to 16 bytes, it also builds
/// the actor at its start. The actor owns nothing: freeing the memory is all that it takes to be rid of it.
std::size_t createMotionResourceActor(const Sys::MotionResource* resource, void* memory);

namespace Sys {

/// Its states and players follow it in the same block of memory.
class Actor {
public:
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;
    virtual ~Actor() = default;

    /// Advances every motion by the step times its speed, and writes its values.
    void Update(float step);

    const MotionResource* Resource() const { return m_pResource; }
    std::span<NodeState> Nodes() const { return m_nodes; }
    std::span<MaterialState> Materials() const { return m_materials; }
    std::span<MappingState> Mappings() const { return m_mappings; }

    /// Null where the resource has no such motion.
    TransformMotion* TransformPlayer() const { return m_pTransformPlayer; }
    MaterialMotion* MaterialPlayer() const { return m_pMaterialPlayer; }
    MappingMotion* MappingPlayer() const { return m_pMappingPlayer; }

private:
    class BlockLayout;
    friend std::size_t(::createMotionResourceActor)(const Sys::MotionResource* resource, void* memory);

    Actor(const MotionResource* resource, BlockLayout& layout);
    void CopyDefaults();

    const MotionResource* m_pResource;
    std::span<NodeState> m_nodes;
    std::span<MaterialState> m_materials;
    std::span<MappingState> m_mappings;
    TransformMotion* m_pTransformPlayer;
    MaterialMotion* m_pMaterialPlayer;
    MappingMotion* m_pMappingPlayer;
};

}  // namespace Sys
