// The frames of a sprite, as they are given to MovieWriter.
#pragma once

#include <optional>
#include <variant>

#include "ostrel/Format/Chunks.h"
#include "tools/Movie/Script/ScriptCompiler.h"

namespace tools::movie {

/// A definition of a movie: a shape, a text, a button or a sprite.
using Character = std::uint32_t;
/// A place in a display list; higher ones are drawn later.
using Slot = std::uint16_t;

struct Pose {
    ostrel::Matrix matrix;
    ostrel::ColorTransform tint;
};

inline Pose At(float x, float y) {
    return {.matrix = {.tx = x, .ty = y}};
}

struct Instance {
    Character character = 0;
    Pose pose;
    std::string name;
    ostrel::BlendMode blend = ostrel::BlendMode::Unset;  ///< For sprites and buttons.
    Slot masksUpTo = 0;                                  ///< Makes it the mask of the slots above it.
    std::vector<std::pair<ostrel::ClipEvent, Script>> events;
};

/// Each call adds to the last frame; there is always one.
class Timeline {
public:
    struct Placing {
        Slot slot;
        int id;
        Instance instance;
    };
    struct Moving {
        Slot slot;
        Pose pose;
    };
    struct Removing {
        Slot slot;
    };
    struct Running {
        Script script;
        bool once;
    };
    using Step = std::variant<Placing, Moving, Removing, Running, ostrel::ChunkFrameContentSound>;

    struct Frame {
        std::vector<Step> steps;
        std::vector<std::string> labels;
        bool isKeyframe = false;
    };

    Timeline& NextFrame();
    Timeline& Label(const std::string& name);
    /// Lets jumps start from this frame instead of the first.
    Timeline& Keyframe();

    Timeline& Place(Slot slot, Instance instance);
    /// Above everything placed so far.
    Timeline& Add(Instance instance) { return Place(m_slotCount, std::move(instance)); }
    Timeline& Move(Slot slot, const Pose& pose) { return Append(Moving{slot, pose}); }
    Timeline& Remove(Slot slot) { return Append(Removing{slot}); }
    Timeline& Run(Script script, bool once = false) { return Append(Running{std::move(script), once}); }
    Timeline& Play(std::uint32_t soundId, std::uint16_t loopCount = 0);

    const std::vector<Frame>& Frames() const { return m_frames; }
    Slot SlotCount() const { return m_slotCount; }
    /// What stands on the stage once that frame (from 0) has been played.
    std::vector<Placing> StageAt(size_t frame) const;

private:
    Timeline& Append(Step step);

    std::vector<Frame> m_frames{1};
    Slot m_slotCount = 0;
    int m_niPlacings = 0;
};

}  // namespace tools::movie
