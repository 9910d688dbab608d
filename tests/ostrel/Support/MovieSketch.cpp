/*
 * Gathers the tables of a movie in memory, then writes them out as one file. Methods that add to a
 * table return an index, which later calls put into their own records, so a character is defined
 * before it is placed. A placement is returned as bytes and enters the movie through the Timeline
 * given to sprite() or finish(). finish() comes last, as it defines the root sprite and then
 * writes what has been gathered.
 */
#include "tests/ostrel/Support/MovieSketch.h"

namespace ostrel::test {
namespace {

using common::Bytes;
using common::ByteWriter;

// Entries are only appended, so a returned index stays valid. Equal entries are not merged.
template <class T>
ui32 add(std::vector<T>& table, T entry) {
    table.push_back(std::move(entry));
    return static_cast<ui32>(table.size() - 1);
}

template <class Table>
ui32 count(const Table& table) {
    return static_cast<ui32>(table.size());
}

// The header gives the size in words: one for the entry count plus the entries, so three words of
// entries give 4. Entries have to fill whole words, since the division would drop a remainder and
// the header would fall short of the data.
void write_list(ByteWriter& out, ChunkId id, ui32 entry_count, const ByteWriter& entries) {
    out.Write(ChunkHeader{id, 1 + count(entries.View()) / kWordSize});
    out.Write(entry_count);
    out.WriteBytes(entries.View());
}

template <class List>
void write_table(ByteWriter& out, const std::vector<typename List::Entry>& table) {
    ByteWriter entries;
    entries.WriteArray(table);
    write_list(out, List::kId, count(table), entries);
}

// Each entry is preceded by its length without padding, which tells its content from the zeros
// that fill it up to padded_size().
template <class List, class Entry>
void write_padded(ByteWriter& out, const std::vector<Entry>& table) {
    ByteWriter entries;
    for (const Entry& entry : table) {
        entries.Write(count(entry));
        entries.WriteArray(entry);
        entries.WriteZeros(List::padded_size(entry.size()) - entry.size());
    }
    write_list(out, List::kId, count(table), entries);
}

}  // namespace

ui32 MovieSketch::action(std::string_view listing) {
    return add(m_actions, assemble(listing, m_symbols));
}

ui32 MovieSketch::color(Color value) {
    return add(m_colors, value);
}

ui32 MovieSketch::rectangle(Rectangle value) {
    return add(m_rectangles, value);
}

ui32 MovieSketch::matrix(Matrix value) {
    return add(m_matrices, value);
}

// The bit tells this index from one returned by matrix(), as both count from 0: the first
// translation returns the bit alone.
ui32 MovieSketch::translation(flt x, flt y) {
    return add(m_translations, {x, y}) | kTranslateMatrixBit;
}

// The counter for the kind and the shared list have to grow together, because finish() writes both
// into the same chunk. The parameter hides the count() helper here.
ui32 MovieSketch::define(ui32& count, Bytes definition) {
    ++count;
    return add(m_definitions, std::move(definition));
}

ui32 MovieSketch::picture(ui32 image_id, flt size) {
    const ChunkDefineShapeGraphic graphic{.quad = {{{0, 0}, {size, 0}, {size, size}, {0, size}}},
                                          .fill = image_id,
                                          .fill_type = ChunkDefineShapeGraphic::kImageFill};
    return define(m_counts.shapes,
                  chunk(ChunkDefineShape{.character = next_character(), .graphic_count = 1}, {chunk(graphic)}));
}

ui32 MovieSketch::text_field(std::string_view text, std::string_view variable) {
    return define(m_counts.dynamic_texts, chunk(ChunkDefineDynamicText{.character = next_character(),
                                                                       .text = symbol(text),
                                                                       .color = color({}),
                                                                       .box = rectangle({0, 0, 100, 20}),
                                                                       .variable = symbol(variable)}));
}

ui32 MovieSketch::button(ui32 up, ui32 over, ui32 down, const std::vector<std::pair<ui16, std::string>>& conditions) {
    Contents owned = {chunk(ChunkDefineButtonRecord{.character = up, .states = kButtonUp}),
                      chunk(ChunkDefineButtonRecord{.character = over, .states = kButtonOver}),
                      chunk(ChunkDefineButtonRecord{.character = down, .states = kButtonDown})};
    // Built before the actions are appended: record_count must cover just the three records, while
    // action_count is taken from the conditions.
    const ChunkDefineButton body{.character = next_character(),
                                 .hit_area = rectangle({0, 0, 10, 10}),
                                 .handles_mouse = !conditions.empty(),
                                 .slot_count = 1,
                                 .record_count = count(owned),
                                 .action_count = count(conditions)};
    for (const auto& [mask, listing] : conditions) {
        owned.push_back(chunk(ChunkDefineButtonAction{action(listing), mask}));
    }
    return define(m_counts.buttons, chunk(body, owned));
}

// Labels, frames and keyframes go into one list in this order, and the counts in the body tell how
// many of each there are. Frame contents are finished chunks, such as place() returns.
ui32 MovieSketch::sprite(const Timeline& timeline) {
    Contents owned;
    for (const auto& [name, frame] : timeline.labels) {
        owned.push_back(chunk(ChunkDefineSpriteLabel{symbol(name), frame}));
    }
    for (const Contents& contents : timeline.frames) {
        owned.push_back(chunk(ChunkDefineSpriteFrame{.content_count = count(contents)}, contents));
    }
    for (const auto& [frame, contents] : timeline.keyframes) {
        owned.push_back(chunk(ChunkDefineSpriteKeyframe{frame, count(contents)}, contents));
    }
    const ChunkDefineSprite body{.character = next_character(),
                                 .name = timeline.name.empty() ? kNoIndex : symbol(timeline.name),
                                 .label_count = count(timeline.labels),
                                 .frame_count = count(timeline.frames),
                                 .keyframe_count = count(timeline.keyframes),
                                 .slot_count = kSlotCount};
    return define(m_counts.sprites, chunk(body, owned));
}

// The character number doubles as the placement id, so placing one character twice gives equal
// ids; the other overload lets the caller choose.
Bytes MovieSketch::place(ui16 slot, ui32 character, std::string_view name, Placement placement) {
    return place({.character = character,
                  .placement_id = static_cast<si32>(character),
                  .name = name.empty() ? kNoIndex : symbol(name),
                  .slot = slot,
                  .placement = placement});
}

Bytes MovieSketch::place(ChunkFrameContentPlaceObject body, const std::vector<ClipAction>& clip_actions) {
    Contents owned;
    for (const ClipAction& clip_action : clip_actions) {
        owned.push_back(chunk(
            ChunkFrameContentPlaceObjectAction{action(clip_action.listing), clip_action.event, clip_action.key_code}));
    }
    // Replaces any count the caller set, so that it matches the actions that follow.
    body.action_count = count(owned);
    return chunk(body, owned);
}

Bytes MovieSketch::finish(const Timeline& root, flt frame_rate) {
    // Done before any table is written, because it can add symbols, actions and a definition. As
    // the last character defined, the root also has the largest number.
    const ui32 root_character = sprite(root);
    const ChunkProperties properties{.name = symbol("sketch"),
                                     .root_character = root_character,
                                     .largest_character = root_character,
                                     .frame_rate = frame_rate};
    // Names have to become symbols before the symbol list goes out, or their text would be missing
    // from the file.
    const FontResource font{.name = symbol("sans")};

    ByteWriter out;
    out.Write(FileHeader{});
    write_padded<ChunkSymbolList>(out, m_symbols.texts());
    write_padded<ChunkActionList>(out, m_actions);
    write_table<ChunkColorList>(out, m_colors);
    write_table<ChunkRectangleList>(out, m_rectangles);
    write_table<ChunkMatrixList>(out, m_matrices);
    write_table<ChunkTranslateMatrixList>(out, m_translations);
    write_table<ChunkSoundList>(out, m_sounds);
    write_table<ChunkFontList>(out, {font});
    out.WriteBytes(chunk(properties));
    out.WriteBytes(chunk(m_counts, m_definitions));
    out.Write(ChunkHeader{ChunkId::End});
    return out.Take();
}

}  // namespace ostrel::test
