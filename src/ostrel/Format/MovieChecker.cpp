/*
 * Decides whether the indices in a loaded movie can be followed, and then resolves the static
 * texts' records into direct pointers. The check walks down from the movie's lists through
 * overloads of is_valid, with all_valid taking each list to the overload for its entry type, until
 * it reaches plain range tests against the resource's tables. The first bad index ends the walk
 * with false. Linking comes strictly second, because it indexes those tables without testing
 * again.
 */
#include "ostrel/Format/MovieChecker.h"

#include <algorithm>

namespace ostrel {

// An empty list counts as valid.
template <class T>
bool MovieChecker::all_valid(const Vector<T>& entries) const {
    return std::ranges::all_of(entries, [this](const T& entry) { return is_valid(entry); });
}

// On failure no text has gained any runs. Call it once per resource, since a second successful
// call would append every run again.
bool MovieChecker::check_and_link() {
    Resource& movie = m_resource;
    const bool valid = is_symbol(movie.m_properties.name) &&
                       movie.get_sprite_definition(movie.m_properties.root_character) != nullptr &&
                       all_valid(movie.m_images) && all_valid(movie.m_sounds) && all_valid(movie.m_texts) &&
                       all_valid(movie.m_fonts) && all_valid(movie.m_shapes) && all_valid(movie.m_buttons) &&
                       all_valid(movie.m_sprites) && all_valid(movie.m_static_texts) &&
                       all_valid(movie.m_dynamic_texts);
    if (!valid) {
        return false;
    }
    for (StaticTextDefinition& text : movie.m_static_texts) {
        for (const ChunkDefineStaticTextRecord& record : text.records) {
            // The runs point into the movie's own vectors, so the texts, fonts and colours must
            // not grow or move after this.
            text.runs.push_back({&movie.m_texts[record.text], &movie.m_fonts[record.font],
                                 &movie.m_colors[record.color], record.size, record.x, record.y});
        }
    }
    return true;
}

// With the top bit set the rest indexes the translations: 0x80000003 needs at least four of them.
// kNoIndex has that bit too, so it is tested by itself before the bit is masked off.
bool MovieChecker::is_optional_matrix(ui32 reference) const {
    if ((reference & kTranslateMatrixBit) == 0) {
        return reference < m_resource.m_matrices.size();
    }
    return reference == kNoIndex || (reference & ~kTranslateMatrixBit) < m_resource.m_trans_matrices.size();
}

bool MovieChecker::is_valid(const Placement& placement) const {
    return is_optional_matrix(placement.matrix) &&
           (placement.multipliers == kNoIndex || is_color(placement.multipliers)) &&
           (placement.offsets == kNoIndex || is_color(placement.offsets));
}

bool MovieChecker::is_valid(const ShapeDefinition& shape) const {
    // A lone graphic makes the bounds unused, so only then may their index be out of range; a
    // shape without graphics still needs them.
    return (shape.graphics.size() == 1 || is_rectangle(shape.chunk.bounds)) && all_valid(shape.graphics);
}

bool MovieChecker::is_valid(const ChunkDefineShapeGraphic& graphic) const {
    // Other fills hold an image id, which is not a position in a list and so has no range to test.
    return graphic.fill_type != ChunkDefineShapeGraphic::kSolidFill || is_color(graphic.fill);
}

bool MovieChecker::is_valid(const ButtonDefinition& button) const {
    return is_optional_symbol(button.chunk.name) && button.chunk.slot_count <= kDepthOffset &&
           (button.chunk.hit_area == kNoIndex || is_rectangle(button.chunk.hit_area)) && all_valid(button.records) &&
           all_valid(button.actions);
}

bool MovieChecker::is_valid(const ChunkDefineButtonRecord& record) const {
    return is_character(record.character) && is_valid(record.placement);
}

bool MovieChecker::is_valid(const StaticTextDefinition& text) const {
    return is_optional_matrix(text.chunk.matrix) && is_rectangle(text.chunk.bounds) && all_valid(text.records);
}

bool MovieChecker::is_valid(const ChunkDefineStaticTextRecord& record) const {
    return record.text < m_resource.m_texts.size() && is_font(record.font) && is_color(record.color);
}

bool MovieChecker::is_valid(const DynamicTextDefinition& text) const {
    const ChunkDefineDynamicText& chunk = text.chunk;
    // An unbound field refers to the empty symbol rather than to kNoIndex, so the variable is held
    // to the strict test.
    return is_symbol(chunk.text) && is_font(chunk.font) && is_color(chunk.color) && is_rectangle(chunk.box) &&
           is_symbol(chunk.variable);
}

bool MovieChecker::is_valid(const SpriteDefinition& sprite) const {
    return is_optional_symbol(sprite.chunk.name) && sprite.chunk.slot_count <= kDepthOffset &&
           all_valid(sprite.labels) && all_valid(sprite.frames) && all_valid(sprite.keyframes);
}

bool MovieChecker::is_valid(const Frame& frame) const {
    return all_valid(frame.contents);
}

bool MovieChecker::is_valid(const Keyframe& keyframe) const {
    return all_valid(keyframe.contents);
}

bool MovieChecker::is_valid(const FrameContent& content) const {
    if (const auto* place = std::get_if<PlaceObject>(&content)) {
        return is_valid(*place);
    }
    if (const auto* move = std::get_if<ChunkFrameContentMoveObject>(&content)) {
        return is_valid(move->placement);
    }
    // Removals, sounds and stray chunks end up here with a null script and pass.
    const auto* script = std::get_if<ChunkFrameContentDoAction>(&content);
    return script == nullptr || is_action(script->action);
}

bool MovieChecker::is_valid(const PlaceObject& place) const {
    // A move names neither a character nor an instance.
    const bool creates = place.chunk.mode == PlaceMode::Place || place.chunk.mode == PlaceMode::Replace;
    // The placement and the actions are checked in every mode, a move's included.
    return (!creates || (is_character(place.chunk.character) && is_optional_symbol(place.chunk.name))) &&
           is_valid(place.chunk.placement) && all_valid(place.actions);
}

}  // namespace ostrel
