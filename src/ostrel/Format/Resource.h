// The read-only tables of one movie, shared by every content that plays it.
#pragma once

#include <span>

#include "ostrel/Format/Definitions.h"
#include "ostrel/Script/Symbol.h"
#include "ostrel/Support/Debug.h"
#include "ostrel/Support/Ptr.h"

namespace ostrel {

/// A string where it stands in the movie's bytes, so valid as long as those are.
struct SymbolData {
    ui32 length = 0;
    const char* text = "";  ///< NUL-terminated.
};

struct ActionData {
    ui32 length = 0;
    const ui8* code = nullptr;
};

/// Built and checked by read_movie(): every index inside its tables and definitions is within range.
/// An indexed getter that is asked for something beyond its table reports that and gives an empty entry.
class Resource final : public RefCountingBase {
public:
    explicit Resource(const abstract::Alloc& alloc) : m_alloc(&alloc) {}

    const ChunkProperties& properties() const { return m_properties; }

    std::span<const SymbolData> get_symbols() const { return m_symbol_data; }
    ui32 get_symbol_count() const { return count_of(m_symbols); }
    const SymbolData& get_symbol(ui32 index) const { return at(m_symbol_data, index, "index < m_symbol_count"); }
    /// The interned string.
    const Symbol* get_symbol2(ui32 index) const {
        return verify(index < m_symbols.size(), "index < m_symbol_count") ? m_symbols[index] : m_empty_symbol;
    }
    std::span<const Symbol* const> get_symbols2() const { return m_symbols; }
    /// Null for kNoIndex.
    const Symbol* get_optional_symbol(ui32 index) const { return index != kNoIndex ? get_symbol2(index) : nullptr; }

    std::span<const Color> get_colors() const { return m_colors; }
    ui32 get_color_count() const { return count_of(m_colors); }
    const Color& get_color(ui32 index) const { return at(m_colors, index, "index < m_color_count"); }

    std::span<const Rectangle> get_rectangles() const { return m_rectangles; }
    ui32 get_rectangle_count() const { return count_of(m_rectangles); }
    const Rectangle& get_rectangle(ui32 index) const { return at(m_rectangles, index, "index < m_rectangle_count"); }

    std::span<const Matrix> get_matrices() const { return m_matrices; }
    ui32 get_matrix_count() const { return count_of(m_matrices); }
    const Matrix& get_matrix(ui32 index) const { return at(m_matrices, index, "index < m_matrix_count"); }

    std::span<const TranslateMatrix> get_trans_matrices() const { return m_trans_matrices; }
    const TranslateMatrix& get_trans_matrix(ui32 index) const {
        return at(m_trans_matrices, index, "index < m_trans_matrix_count");
    }

    std::span<const ActionData> get_actions() const { return m_actions; }
    ui32 get_action_count() const { return count_of(m_actions); }
    const ActionData& get_action(ui32 index) const { return at(m_actions, index, "index < m_action_count"); }

    std::span<const ImageResource> get_image_resources() const { return m_images; }
    ui32 get_image_count() const { return count_of(m_images); }
    const ImageResource& get_image_resource(ui32 index) const { return at(m_images, index, "index < m_image_count"); }

    std::span<const SoundResource> get_sound_resources() const { return m_sounds; }
    ui32 get_sound_count() const { return count_of(m_sounds); }
    const SoundResource& get_sound_resource(ui32 index) const { return at(m_sounds, index, "index < m_sound_count"); }

    std::span<const MovieResource> get_movie_resources() const { return m_movies; }
    ui32 get_movie_count() const { return count_of(m_movies); }
    const MovieResource& get_movie_resource(ui32 index) const { return at(m_movies, index, "index < m_movie_count"); }

    std::span<const TextResource> get_text_resources() const { return m_texts; }
    ui32 get_text_count() const { return count_of(m_texts); }
    const TextResource& get_text_resource(ui32 index) const { return at(m_texts, index, "index < m_text_count"); }

    std::span<const FontResource> get_font_resources() const { return m_fonts; }
    ui32 get_font_count() const { return count_of(m_fonts); }
    const FontResource& get_font_resource(ui32 index) const { return at(m_fonts, index, "index < m_font_count"); }

    /// The matrix that a reference other than kNoIndex names.
    Matrix load_matrix(ui32 reference) const;

    /// The id of the chunk that defines the character; ChunkId::Untested when none does.
    ChunkId get_definition_kind(ui32 character) const;
    /// Each gives null when the character is not of its kind.
    const ShapeDefinition* get_shape_definition(ui32 character) const;
    const ButtonDefinition* get_button_definition(ui32 character) const;
    const SpriteDefinition* get_sprite_definition(ui32 character) const;
    const StaticTextDefinition* get_static_text_definition(ui32 character) const;
    const DynamicTextDefinition* get_dynamic_text_definition(ui32 character) const;

    /// The first of that name, or null.
    const SpriteDefinition* find_sprite_definition(const Symbol* name) const;
    const SoundResource* find_sound_resource(const Symbol* name) const;
    const FontResource* find_font_resource(const Symbol* name) const;

private:
    friend class MovieReader;
    friend class MovieChecker;

    struct Character {
        ChunkId kind = ChunkId::Untested;
        ui32 index = 0;  ///< In that kind's table.
    };

    template <class T>
    static ui32 count_of(const Vector<T>& table) {
        return static_cast<ui32>(table.size());
    }

    template <class T>
    static const T& at(const Vector<T>& table, ui32 index, const char* expression,
                       SourcePlace where = SourcePlace::current()) {
        static constexpr T kEmpty{};
        return verify(index < table.size(), expression, where) ? table[index] : kEmpty;
    }

    template <class Definition>
    const Definition* find_definition(const Vector<Definition>& table, ui32 character) const;

    void destroy() override { dispose(*m_alloc, this); }

    const abstract::Alloc* m_alloc;
    ChunkProperties m_properties;
    const Symbol* m_empty_symbol = nullptr;
    Vector<SymbolData> m_symbol_data{m_alloc};
    Vector<const Symbol*> m_symbols{m_alloc};
    Vector<ui8> m_code{m_alloc};  ///< A copy: functions can outlive their content, and with it the movie's bytes.
    Vector<Color> m_colors{m_alloc};
    Vector<Rectangle> m_rectangles{m_alloc};
    Vector<Matrix> m_matrices{m_alloc};
    Vector<TranslateMatrix> m_trans_matrices{m_alloc};
    Vector<ActionData> m_actions{m_alloc};
    Vector<ImageResource> m_images{m_alloc};
    Vector<SoundResource> m_sounds{m_alloc};
    Vector<MovieResource> m_movies{m_alloc};
    Vector<TextResource> m_texts{m_alloc};
    Vector<FontResource> m_fonts{m_alloc};

    Vector<Character> m_characters{m_alloc};
    Vector<ShapeDefinition> m_shapes{m_alloc};
    Vector<ButtonDefinition> m_buttons{m_alloc};
    Vector<SpriteDefinition> m_sprites{m_alloc};
    Vector<StaticTextDefinition> m_static_texts{m_alloc};
    Vector<DynamicTextDefinition> m_dynamic_texts{m_alloc};
};

}  // namespace ostrel
