// The second pass over a movie: once all tables are known, every index into them is tested.
#pragma once

#include "ostrel/Format/Resource.h"

namespace ostrel {

// Tests the indexes that a movie's records hold against the sizes of the tables in its Resource.
// check_and_link() is the one way in, and read_movie() calls it only once MovieReader::read() has
// succeeded, since the tests compare with the tables as they stand. Each is_valid() overload
// covers one type of record, chosen by its argument, and the short ones rest on the helpers that
// test a single index.
class MovieChecker {
public:
    explicit MovieChecker(Resource& resource) : m_resource(resource) {}

    /// False when any index is out of range. Otherwise resolves the static texts' records into runs.
    bool check_and_link();

private:
    template <class T>
    bool all_valid(const Vector<T>& entries) const;

    // With three symbols, 0 to 2 pass and 3 fails; an empty table refuses every index.
    bool is_symbol(ui32 index) const { return index < m_resource.m_symbols.size(); }
    bool is_optional_symbol(ui32 index) const { return index == kNoIndex || is_symbol(index); }
    bool is_color(ui32 index) const { return index < m_resource.m_colors.size(); }
    bool is_rectangle(ui32 index) const { return index < m_resource.m_rectangles.size(); }
    bool is_action(ui32 index) const { return index < m_resource.m_actions.size(); }
    bool is_font(ui32 index) const { return index < m_resource.m_fonts.size(); }
    // Tests the range only. An id may pass although no chunk defined it, and its kind is then
    // still ChunkId::Untested.
    bool is_character(ui32 id) const { return id < m_resource.m_characters.size(); }
    // A reference picks one of two tables by kTranslateMatrixBit, as Resource::load_matrix() reads
    // it, so comparing it with one table's size would not do.
    bool is_optional_matrix(ui32 reference) const;

    bool is_valid(const ImageResource& image) const { return is_symbol(image.name); }
    bool is_valid(const SoundResource& sound) const { return is_symbol(sound.name); }
    bool is_valid(const TextResource& text) const { return is_symbol(text.text); }
    bool is_valid(const FontResource& font) const { return is_symbol(font.name); }
    bool is_valid(const Placement& placement) const;

    bool is_valid(const ShapeDefinition& shape) const;
    bool is_valid(const ChunkDefineShapeGraphic& graphic) const;
    bool is_valid(const ButtonDefinition& button) const;
    bool is_valid(const ChunkDefineButtonRecord& record) const;
    bool is_valid(const ChunkDefineButtonAction& action) const { return is_action(action.action); }
    bool is_valid(const StaticTextDefinition& text) const;
    bool is_valid(const ChunkDefineStaticTextRecord& record) const;
    bool is_valid(const DynamicTextDefinition& text) const;

    bool is_valid(const SpriteDefinition& sprite) const;
    bool is_valid(const ChunkDefineSpriteLabel& label) const { return is_symbol(label.name); }
    bool is_valid(const Frame& frame) const;
    bool is_valid(const Keyframe& keyframe) const;
    bool is_valid(const FrameContent& content) const;
    bool is_valid(const PlaceObject& place) const;
    bool is_valid(const ChunkFrameContentPlaceObjectAction& action) const { return is_action(action.action); }

    // Not owned, and not const, since linking writes the static texts' runs into it.
    Resource& m_resource;
};

}  // namespace ostrel
