// Builds actor files (.ACT) from plain descriptions.
#pragma once

#include <optional>
#include <vector>

#include "common/ByteReader.h"
#include "engine/Motion/MotionResource.h"

namespace tools {

struct ChannelDescription {
    std::uint32_t property = 0;  ///< One of Sys::MotionProperty.
    Sys::Interpolation kind = Sys::Interpolation::Linear;
    std::vector<float> keys;  ///< Key after key, each of floatsPerMotionKey(kind) floats.
};

struct GroupDescription {
    std::uint32_t target = 0;  ///< The number of a node, a material or a mapping.
    std::vector<ChannelDescription> channels;
};

struct MotionDescription {
    float start = 0.0f;
    float end = 0.0f;
    float speed = 1.0f;
    std::vector<GroupDescription> groups;
};

struct ActorDescription {
    std::vector<Sys::MotionNode> nodes;  ///< Parents before their children.
    std::vector<Sys::MotionMaterial> materials;
    std::vector<Sys::MotionMapping> mappings;
    std::vector<std::uint32_t> palette;
    std::optional<MotionDescription> transformMotion;
    std::optional<MotionDescription> materialMotion;
    std::optional<MotionDescription> mappingMotion;
};

common::Bytes buildMotionBlock(const MotionDescription& motion);
common::Bytes buildMotionResource(const ActorDescription& actor);

}  // namespace tools
