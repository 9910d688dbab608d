/*
 * Finds entries in a Resource's tables by matrix reference, character id or name. The getters for
 * one kind of definition share find_definition(), which goes through m_characters to the kind's
 * own table. Names are compared as interned pointers, not as text, in a scan from the table's
 * start.
 */
#include "ostrel/Format/Resource.h"

#include <algorithm>

namespace ostrel {
namespace {

// The pointer leads into the table itself, so it holds only while the table is not changed.
template <class T, class Predicate>
const T* find_first(const Vector<T>& table, Predicate matches) {
    const auto entry = std::ranges::find_if(table, matches);
    return entry != table.end() ? &*entry : nullptr;
}

}  // namespace

Matrix Resource::load_matrix(ui32 reference) const {
    if ((reference & kTranslateMatrixBit) == 0) {
        return get_matrix(reference);
    }
    // With the bit taken off, the rest is the index: the bit together with 3 names entry 3 of the
    // translations.
    const TranslateMatrix& translation = get_trans_matrix(reference & ~kTranslateMatrixBit);
    // The members not named here keep Matrix's own defaults.
    return {.tx = translation.tx, .ty = translation.ty};
}

ChunkId Resource::get_definition_kind(ui32 character) const {
    // An id beyond the table and an id that no chunk defined give the same answer.
    return character < m_characters.size() ? m_characters[character].kind : ChunkId::Untested;
}

template <class Definition>
const Definition* Resource::find_definition(const Vector<Definition>& table, ui32 character) const {
    // The kind is compared first, so m_characters is indexed below only for an id that is in
    // range, and the index is used only in the table it was made for.
    const bool matches = get_definition_kind(character) == decltype(Definition::chunk)::kId;
    return matches ? &table[m_characters[character].index] : nullptr;
}

const ShapeDefinition* Resource::get_shape_definition(ui32 character) const {
    return find_definition(m_shapes, character);
}

const ButtonDefinition* Resource::get_button_definition(ui32 character) const {
    return find_definition(m_buttons, character);
}

const SpriteDefinition* Resource::get_sprite_definition(ui32 character) const {
    return find_definition(m_sprites, character);
}

const StaticTextDefinition* Resource::get_static_text_definition(ui32 character) const {
    return find_definition(m_static_texts, character);
}

const DynamicTextDefinition* Resource::get_dynamic_text_definition(ui32 character) const {
    return find_definition(m_dynamic_texts, character);
}

const SpriteDefinition* Resource::find_sprite_definition(const Symbol* name) const {
    return find_first(m_sprites, [&](const SpriteDefinition& sprite) {
        // An unnamed sprite is passed over before the lookup, which would report kNoIndex as out
        // of range and give m_empty_symbol, so that a search for that symbol would match it.
        return sprite.chunk.name != kNoIndex && get_symbol2(sprite.chunk.name) == name;
    });
}

const SoundResource* Resource::find_sound_resource(const Symbol* name) const {
    // Needs no test for kNoIndex: MovieChecker requires every sound to have a name within the
    // symbols, and every font likewise.
    return find_first(m_sounds, [&](const SoundResource& sound) { return get_symbol2(sound.name) == name; });
}

const FontResource* Resource::find_font_resource(const Symbol* name) const {
    return find_first(m_fonts, [&](const FontResource& font) { return get_symbol2(font.name) == name; });
}

}  // namespace ostrel
