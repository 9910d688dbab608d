/*
 * Builds an actor inside one block of memory and plays motions over its states. The same
 * constructor runs for measuring and for building, with a BlockLayout that hands out either null
 * or real places, so both passes arrive at the same size. An update moves the clock of each player
 * that exists, then samples its channels into the states that its groups target. The resource must
 * outlive the actor, whose players keep references to the motion blocks in it.
 */
#include "engine/Motion/Actor.h"

#include <cmath>
#include <memory>

#include "engine/Memory/Align.h"

namespace Sys {

namespace {

using namespace MotionProperty;

constexpr std::size_t kPartAlignment = 16;
constexpr float kPi = 3.1415927f;
constexpr float kHalfTurnDegrees = 180.0f;

constexpr float qoVector3::*kAxes[] = {&qoVector3::x, &qoVector3::y, &qoVector3::z};
constexpr float qoColor::*kColorComponents[] = {&qoColor::r, &qoColor::g, &qoColor::b};
constexpr std::uint32_t kColorProperties[] = {kColor0, kColor1, kColor2, kColor3, kColor4};

void SetProperty(NodeState& node, std::uint32_t property, float value) {
    if (property < kRotationDegrees) {
        node.translation.*kAxes[property - kTranslation] = value;
    } else if (property < kScale) {
        // Channels hold degrees and states hold radians: 90 becomes about 1.5708.
        node.rotation.*kAxes[property - kRotationDegrees] = value * kPi / kHalfTurnDegrees;
    } else if (property < kTransformEnd) {
        node.scale.*kAxes[property - kScale] = value;
    }
}

void SetProperty(MaterialState& material, std::uint32_t property, float value) {
    if (property == kScalar0) {
        material.scalars[0] = value;
    } else if (property == kScalar2) {
        material.scalars[2] = value;
    } else if (property == kScalar3) {
        material.scalars[3] = value;
    }
    for (std::size_t color = 0; color < std::size(kColorProperties); ++color) {
        // The subtraction is unsigned, so a property below the colour's first one wraps round and
        // fails the same test as one beyond its last: 2 below gives 4294967294.
        if (const std::uint32_t component = property - kColorProperties[color];
            component < std::size(kColorComponents)) {
            material.colors[color].*kColorComponents[component] = value;
        }
    }
}

void SetProperty(MappingState& mapping, std::uint32_t property, float value) {
    if (const std::uint32_t index = property - kOffsetRepeat; index < mapping.offsetRepeat.size()) {
        mapping.offsetRepeat[index] = value;
    }
}

template <class State>
void WriteChannels(const BaseMotion& motion, std::span<State> states) {
    const MotionBlock& block = motion.Block();
    for (std::size_t groupIndex = 0; groupIndex < block.groupCount; ++groupIndex) {
        const MotionGroup& group = block.Group(groupIndex);
        // A group may target an index that the actor has no state for; it is passed over.
        if (group.target >= states.size()) {
            continue;
        }
        for (std::size_t channelIndex = 0; channelIndex < group.channelCount; ++channelIndex) {
            const MotionChannel& channel = group.Channel(channelIndex);
            // Sampling without a cursor searches the keys from the first one each time. If two
            // channels drive the same property of a target, the later one wins.
            SetProperty(states[group.target], channel.property, sampleMotionChannel(&channel, motion.Time()));
        }
    }
}

/// What is left of an overshoot after whole laps: more than 0 and at most one lap. A motion of no length stays put.
float WithinOneLap(float overshoot, float lap) {
    if (lap <= 0.0f) {
        return 0.0f;
    }
    // An exact multiple gives a full lap instead of 0. With a lap of 10, an overshoot of 15 leaves
    // 5, while 20 leaves 10 and puts a forward loop exactly on its end.
    const float rest = std::fmod(overshoot, lap);
    return rest > 0.0f ? rest : lap;
}

template <class Player, class State>
void Play(Player* player, float step, std::span<State> states) {
    // Where the resource has no such motion, the states are left as they are.
    if (player != nullptr) {
        player->Advance(step);
        player->Write(states);
    }
}

}  // namespace

void BaseMotion::Advance(float step) {
    // A motion that stopped at an end is not moved again until looping is turned on. SetTime does
    // not restart it, because the flag stays set. In a loop the flag lasts only until the next
    // call.
    if (!m_bFinished || m_bLoop) {
        m_bFinished = false;
        m_fTime += step * m_block.speed;
    }
    const float start = m_block.start;
    const float end = m_block.end;
    if (m_fTime > end) {
        m_bFinished = true;
        m_fTime = m_bLoop ? start + WithinOneLap(m_fTime - end, end - start) : end;
    } else if (m_fTime < start) {
        // A negative speed leads here: between 0 and 10, a time of -3 loops to 7.
        m_bFinished = true;
        m_fTime = m_bLoop ? end - WithinOneLap(start - m_fTime, end - start) : start;
    }
}

void TransformMotion::Write(std::span<NodeState> nodes) const {
    WriteChannels(*this, nodes);
}

void MaterialMotion::Write(std::span<MaterialState> materials) const {
    WriteChannels(*this, materials);
}

void MappingMotion::Write(std::span<MappingState> mappings) const {
    WriteChannels(*this, mappings);
}

/// Places the parts of an actor one behind the other. Without memory it builds nothing and only adds up their sizes.
class Actor::BlockLayout {
public:
    explicit BlockLayout(void* memory) : m_pMemory(static_cast<std::byte*>(memory)) { Reserve(sizeof(Actor)); }

    std::size_t Size() const { return m_size; }

    template <class State>
    std::span<State> AddStates(std::size_t count) {
        auto* states = static_cast<State*>(Reserve(count * sizeof(State)));
        if (states == nullptr) {
            return {};
        }
        // The states get their values later, from CopyDefaults.
        std::uninitialized_default_construct_n(states, count);
        return {states, count};
    }

    template <class Player>
    Player* AddPlayer(const MotionBlock* block) {
        // A missing motion takes no room, in either pass.
        void* place = block != nullptr ? Reserve(sizeof(Player)) : nullptr;
        return place != nullptr ? new (place) Player(*block) : nullptr;
    }

private:
    void* Reserve(std::size_t size) {
        void* place = m_pMemory != nullptr ? m_pMemory + m_size : nullptr;
        // The size grows without memory as well, which is how measuring gets its total. A part of
        // 20 bytes takes 32, so the next one starts on a multiple of 16 again.
        m_size += QO::AlignUp(size, kPartAlignment);
        return place;
    }

    std::byte* const m_pMemory;
    std::size_t m_size = 0;
};

// Members are initialised in the order in which the class declares them, and each takes the next
// place in the block: states first, then players. Reordering the declarations moves the parts.
// CopyDefaults needs the finished spans; they are empty when measuring, so it copies nothing then.
Actor::Actor(const MotionResource* resource, BlockLayout& layout)
    : m_pResource(resource),
      m_nodes(layout.AddStates<NodeState>(resource->NodesPresent())),
      m_materials(layout.AddStates<MaterialState>(resource->MaterialsPresent())),
      m_mappings(layout.AddStates<MappingState>(resource->MappingsPresent())),
      m_pTransformPlayer(layout.AddPlayer<TransformMotion>(getMotionResourceTransformMotion(resource))),
      m_pMaterialPlayer(layout.AddPlayer<MaterialMotion>(getMotionResourceMaterialMotion(resource))),
      m_pMappingPlayer(layout.AddPlayer<MappingMotion>(getMotionResourceMappingMotion(resource))) {
    CopyDefaults();
}

void Actor::CopyDefaults() {
    for (std::size_t index = 0; index < m_nodes.size(); ++index) {
        // The lookup returns null beyond the table and is not tested here, so a span must not be
        // longer than its table.
        m_nodes[index] = getMotionResourceNode(m_pResource, index)->state;
    }
    for (std::size_t index = 0; index < m_materials.size(); ++index) {
        const MotionMaterial& material = *getMotionResourceMaterial(m_pResource, index);
        m_materials[index] = {material.scalars, material.colors};
    }
    for (std::size_t index = 0; index < m_mappings.size(); ++index) {
        m_mappings[index] = getMotionResourceMapping(m_pResource, index)->state;
    }
}

void Actor::Update(float step) {
    Play(m_pTransformPlayer, step, m_nodes);
    Play(m_pMaterialPlayer, step, m_materials);
    Play(m_pMappingPlayer, step, m_mappings);
}

}  // namespace Sys

std::size_t createMotionResourceActor(const Sys::MotionResource* resource, void* memory) {
    Sys::Actor::BlockLayout layout(memory);
    if (memory != nullptr) {
        new (memory) Sys::Actor(resource, layout);
    } else {
        // A temporary actor with empty spans and null players; constructing it is what runs up the
        // layout's size.
        const Sys::Actor measured(resource, layout);
    }
    return layout.Size();
}
