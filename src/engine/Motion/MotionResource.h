// The actor file (.ACT): a model's nodes, materials and texture mappings, and the keyframed motions that drive them.
//
// The records below are the file's layout, and are read in place once openMotionResource has checked the image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/Math/Types.h"

namespace Sys {

inline constexpr std::string_view kMotionResourceMagic = "RESOURCE:QO     ";

/// The head of the image. Offsets count from here; 0 means that the part is absent.
struct MotionResource {
    char magic[16] = {};  ///< Not checked.
    std::uint32_t reserved[4] = {};
    std::uint32_t nodeCount = 0;
    std::uint32_t materialCount = 0;
    std::uint32_t mappingCount = 0;
    std::uint32_t paletteCount = 0;
    std::uint32_t nodeOffset = 0;
    std::uint32_t materialOffset = 0;
    std::uint32_t mappingOffset = 0;
    std::uint32_t paletteOffset = 0;
    std::uint32_t transformMotionOffset = 0;
    std::uint32_t materialMotionOffset = 0;
    std::uint32_t mappingMotionOffset = 0;
    std::uint32_t reservedTail[5] = {};

    /// An absent table has no entries, whatever its count says.
    std::uint32_t NodesPresent() const { return nodeOffset != 0 ? nodeCount : 0; }
    std::uint32_t MaterialsPresent() const { return materialOffset != 0 ? materialCount : 0; }
    std::uint32_t MappingsPresent() const { return mappingOffset != 0 ? mappingCount : 0; }
};
static_assert(sizeof(MotionResource) == 96);

struct NodeState {
    qoVector3 translation;
    qoVector3 rotation;  ///< Radians.
    qoVector3 scale = {1, 1, 1};
};

struct MaterialState {
    std::array<float, 4> scalars = {};
    std::array<qoColor, 5> colors = {};  ///< Only r, g and b are set.
};

/// Programs get it as "gVSTexOffRep%d", with the number of the material's slot that refers to the mapping.
struct MappingState {
    std::array<float, 4> offsetRepeat = {0, 0, 1, 1};
};

struct MotionNode {
    std::uint32_t reserved = 0;
    std::int32_t parent = -1;  ///< Negative for a root.
    std::uint32_t reservedMiddle[2] = {};
    NodeState state;
};
static_assert(sizeof(MotionNode) == 52);

struct MotionMaterial {
    std::int32_t program = -1;  ///< A global index; -1 for none.
    std::array<float, 4> scalars = {};
    std::uint32_t reserved[3] = {};
    std::array<qoColor, 5> colors = {};
    std::array<std::int32_t, 8> mappings = {-1, -1, -1, -1, -1, -1, -1, -1};  ///< Negative for none.
};
static_assert(sizeof(MotionMaterial) == 144);

struct MotionMapping {
    std::uint32_t reserved[2] = {};
    MappingState state;
};
static_assert(sizeof(MotionMapping) == 24);

enum class Interpolation : std::uint32_t {
    // Keys of time and value.
    Step = 0,
    Linear = 1,
    // Keys of time, value and tangent. In the first two, a tangent leaves its key with the opposite sign.
    MirroredHermite = 2,
    Bezier = 3,
    Hermite = 4,
    // Keys of time, value, in tangent and out tangent. The first and the last evaluate alike.
    SplitSpline = 5,
    SplitBezier = 6,
    SplitHermite = 7,
};

/// 0 for an unknown kind, whose channel has no keys and samples as 0.
constexpr std::size_t floatsPerMotionKey(Interpolation kind) {
    constexpr std::size_t kFloats[] = {2, 2, 3, 3, 3, 4, 4, 4};
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kFloats) ? kFloats[index] : 0;
}

/// The properties that a channel can drive; those of a vector or a colour follow their first one.
namespace MotionProperty {
enum Transform : std::uint32_t { kTranslation = 0, kRotationDegrees = 3, kScale = 6, kTransformEnd = 9 };
enum Material : std::uint32_t {
    kScalar2 = 0,
    kScalar0 = 1,
    kColor0 = 2,
    kColor1 = 5,
    kColor2 = 8,
    kColor3 = 11,
    kScalar3 = 14,
    kColor4 = 16,
};
enum Mapping : std::uint32_t { kOffsetRepeat = 1 };
}  // namespace MotionProperty

/// Followed by its keys, in order of time.
struct MotionChannel {
    std::uint32_t property = 0;
    Interpolation kind = Interpolation::Step;
    std::uint32_t keyCount = 0;
};

/// The channels of one node, material or mapping. Followed by their offsets from the group.
struct MotionGroup {
    std::uint32_t target = 0;  ///< The group is not played when the actor has no such node, material or mapping.
    std::uint32_t channelCount = 0;

    const MotionChannel& Channel(std::size_t index) const;
};

/// One motion. Followed by the offsets of its groups from the block.
struct MotionBlock {
    std::uint32_t blockWord = 3;  ///< Not read.
    std::uint32_t groupCount = 0;
    float start = 0.0f;
    float end = 0.0f;
    float speed = 1.0f;  ///< Units of time for each unit of an update's step.

    const MotionGroup& Group(std::size_t index) const;
};

}  // namespace Sys

/// Checks the counts, offsets and tables of a loaded file, which must be aligned to 4 bytes and outlive its actors.
/// Null, after one error line with the name, when the file is damaged.
const Sys::MotionResource* openMotionResource(const void* image, std::size_t size, const char* name);

/// Null when the table is absent or the index lies beyond it.
const Sys::MotionNode* getMotionResourceNode(const Sys::MotionResource* resource, std::size_t index);
const Sys::MotionMaterial* getMotionResourceMaterial(const Sys::MotionResource* resource, std::size_t index);
const Sys::MotionMapping* getMotionResourceMapping(const Sys::MotionResource* resource, std::size_t index);
/// The paletteCount nodes whose matrices make up the model's palette, or null.
const std::uint32_t* getMotionResourcePalette(const Sys::MotionResource* resource);

/// Null when the motion is absent.
const Sys::MotionBlock* getMotionResourceTransformMotion(const Sys::MotionResource* resource);
const Sys::MotionBlock* getMotionResourceMaterialMotion(const Sys::MotionResource* resource);
const Sys::MotionBlock* getMotionResourceMappingMotion(const Sys::MotionResource* resource);

/// Before the first key and after the last, the value is that key's.
float sampleMotionChannel(const Sys::MotionChannel* channel, float time);
/// The same, with the search starting at the segment that the cursor remembers from the last call.
float sampleMotionChannelCached(const Sys::MotionChannel* channel, float time, std::uint32_t* cursor);
