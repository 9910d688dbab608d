/*
 * Collects a sprite's frames as ordered steps through chained calls that act on the last frame.
 * The builders that change the stage pass through Append, which keeps the order of the calls.
 * StageAt derives the display list by replaying the steps from frame 0, since no finished stage is
 * stored.
 */
#include "tools/Movie/Writer/Timeline.h"

#include <stdexcept>

namespace tools::movie {

Timeline& Timeline::NextFrame() {
    m_frames.emplace_back();
    return *this;
}

Timeline& Timeline::Label(const std::string& name) {
    m_frames.back().labels.push_back(name);
    return *this;
}

Timeline& Timeline::Keyframe() {
    m_frames.back().isKeyframe = true;
    return *this;
}

Timeline& Timeline::Place(Slot slot, Instance instance) {
    if (slot >= ostrel::kDepthOffset) {
        throw std::invalid_argument("a sprite holds too many objects");
    }
    // One past the highest slot used so far; removing never lowers it. After Place(5, ...) the
    // next Add takes slot 6.
    m_slotCount = std::max<Slot>(m_slotCount, slot + 1);
    return Append(Placing{slot, ++m_niPlacings, std::move(instance)});
}

Timeline& Timeline::Play(std::uint32_t soundId, std::uint16_t loopCount) {
    return Append(ostrel::ChunkFrameContentSound{.sound_id = soundId, .loop_count = loopCount});
}

Timeline& Timeline::Append(Step step) {
    m_frames.back().steps.push_back(std::move(step));
    return *this;
}

std::vector<Timeline::Placing> Timeline::StageAt(size_t frame) const {
    std::map<Slot, Placing> slots;
    for (size_t played = 0; played <= frame; ++played) {
        for (const Step& step : m_frames[played].steps) {
            if (const auto* placing = std::get_if<Placing>(&step)) {
                slots.insert_or_assign(placing->slot, *placing);
            } else if (const auto* moving = std::get_if<Moving>(&step)) {
                // at() throws on an empty slot, so a move needs a placing that still stands.
                slots.at(moving->slot).instance.pose = moving->pose;
            } else if (const auto* removing = std::get_if<Removing>(&step)) {
                slots.erase(removing->slot);
            }
        }
    }
    std::vector<Placing> stage;
    for (auto& [slot, placing] : slots) {
        stage.push_back(std::move(placing));
    }
    return stage;
}

}  // namespace tools::movie
