// Strings chunks together into a movie, for tests that need a particular timeline. It checks nothing.
#pragma once

#include "common/ByteWriter.h"
#include "ostrel/Format/Chunks.h"
#include "tests/ostrel/Support/Assembler.h"

namespace ostrel::test {

/// One chunk with its header, followed by the sub-chunks that it owns.
template <class Chunk>
common::Bytes chunk(const Chunk& body, const std::vector<common::Bytes>& owned = {}) {
    common::ByteWriter out;
    out.Write(ChunkHeader{Chunk::kId, sizeof(Chunk) / kWordSize});
    out.Write(body);
    for (const common::Bytes& sub_chunk : owned) {
        out.WriteBytes(sub_chunk);
    }
    return out.Take();
}

/// Definitions return their character id; frame contents return their bytes.
class MovieSketch {
public:
    using Contents = std::vector<common::Bytes>;

    struct ClipAction {
        ClipEvent event;
        std::string listing;
        ui16 key_code = 0;
    };

    struct Timeline {
        std::vector<Contents> frames;
        std::vector<std::pair<ui32, Contents>> keyframes;  ///< With their frames, from 0.
        std::vector<std::pair<std::string, ui32>> labels;  ///< With their frames, from 0.
        std::string name;                                  ///< For attachMovie and registerClass.
    };

    static constexpr ui16 kSlotCount = 8;

    ui32 symbol(std::string_view text) { return m_symbols(text); }
    ui32 action(std::string_view listing);
    ui32 color(Color value);
    ui32 rectangle(Rectangle value);
    ui32 matrix(Matrix value);
    ui32 translation(flt x, flt y);
    void add_sound(ui32 id, std::string_view name) { m_sounds.push_back({id, symbol(name)}); }

    /// A square from (0, 0) to (size, size) that shows a picture.
    ui32 picture(ui32 image_id, flt size = 10);
    /// A field whose box is 100 by 20, in the font "sans".
    ui32 text_field(std::string_view text, std::string_view variable = "");
    /// A button of 10 by 10 that shows one character for each state.
    ui32 button(ui32 up, ui32 over, ui32 down, const std::vector<std::pair<ui16, std::string>>& conditions = {});
    ui32 sprite(const Timeline& timeline);
    /// The id that the next definition will get.
    ui32 next_character() const { return static_cast<ui32>(m_definitions.size()); }

    common::Bytes script(std::string_view listing) { return chunk(ChunkFrameContentDoAction{action(listing)}); }
    /// The placement id is the character's id.
    common::Bytes place(ui16 slot, ui32 character, std::string_view name = "", Placement placement = {});
    common::Bytes place(ChunkFrameContentPlaceObject body, const std::vector<ClipAction>& clip_actions = {});

    /// The whole file, named "sketch".
    common::Bytes finish(const Timeline& root, flt frame_rate = 60);

private:
    ui32 define(ui32& count, common::Bytes definition);

    SymbolList m_symbols;
    std::vector<common::Bytes> m_actions;
    std::vector<Color> m_colors;
    std::vector<Rectangle> m_rectangles;
    std::vector<Matrix> m_matrices;
    std::vector<TranslateMatrix> m_translations;
    std::vector<SoundResource> m_sounds;
    ChunkDefineCounts m_counts;
    Contents m_definitions;
};

}  // namespace ostrel::test
