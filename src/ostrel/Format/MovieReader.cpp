/*
 * Turns a movie's bytes into a Resource in stages: read_movie() tests the header, MovieReader
 * fills the tables, MovieChecker tests the indexes, and a failure at any stage gives null. m_file
 * steps from chunk to chunk while m_body reads inside the current one; sub-chunks follow their
 * parent in m_file and are not part of its body. Errors are not returned step by step: require()
 * fails m_file, the loops watch it, and read() gives the verdict. The properties and the counts
 * must come before the first definition, because define() tests against both.
 */
#include "ostrel/Format/MovieReader.h"

#include <algorithm>
#include <array>
#include <optional>

#include "common/ByteReader.h"
#include "ostrel/Context.h"
#include "ostrel/Format/MovieChecker.h"

namespace ostrel {
namespace {

/// The area of the quad's corners, as [xmin, xmax) x [ymin, ymax).
struct Span {
    flt xmin, ymin, xmax, ymax;
};

Span span_of(const Quad& quad) {
    // Starts from a corner rather than from zero, which would stretch the span of a quad that lies
    // away from the origin.
    Span span{quad[0].x, quad[0].y, quad[0].x, quad[0].y};
    for (const Vertex& corner : quad) {
        span = {std::min(span.xmin, corner.x), std::min(span.ymin, corner.y), std::max(span.xmax, corner.x),
                std::max(span.ymax, corner.y)};
    }
    return span;
}

bool overlap(const Span& a, const Span& b) {
    // The comparisons are strict, so spans that only touch do not overlap: for 0 to 10 beside 10
    // to 20, 10 < 10 is false. Neighbouring cells of a stretched picture therefore count as
    // disjoint.
    return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

/// Fills that a renderer can draw without the image's texels.
bool is_plain(ui16 fill_type) {
    return fill_type == ChunkDefineShapeGraphic::kSolidFill ||
           fill_type == ChunkDefineShapeGraphic::kOpaqueWhiteImageFill ||
           fill_type == ChunkDefineShapeGraphic::kVerticalFadeImageFill;
}

/// What is wrong with the header, or null.
const char* find_header_fault(common::ByteReader& file) {
    const auto header = file.Read<FileHeader>();
    // The read is tested before the magic, so data too short for a header gets the same message as
    // data of another format.
    if (!file.IsOk() || header.magic != FileHeader::kMagic) {
        return "Data is not zq format!\n";
    }
    if (header.byte_order_mark < FileHeader::kLeastByteOrderMark) {
        return "Data endian missmatch!\n";
    }
    // The unit bits hold a power of two: a value of 2 means units of 1 << 2 = 4 bytes.
    if (1U << (header.format & FileHeader::kUnitMask) != kWordSize) {
        return "Chunk format missmatch error.\n";
    }
    if ((header.format & FileHeader::kNumberFormatMask) != 0) {
        return "Float/fixed Number format missmatch!\n";
    }
    return nullptr;
}

}  // namespace

// Where no two of a shape's graphics cover the same point, the order in which they are drawn changes no pixel, so
// those of one kind of fill are put together, each kind where its first one stood: a renderer then draws the cells
// of a stretched picture, whose corners read the image and whose middle is plain, in two draws rather than in one
// for each run of cells. Shapes of many graphics keep their order, so that loading stays quick.
void group_disjoint_graphics(Vector<ChunkDefineShapeGraphic>& graphics) {
    // Also the size of the two arrays below. At 64 graphics the overlap test compares at most 64 *
    // 63 / 2 = 2016 pairs.
    constexpr std::size_t kMostGrouped = 64;
    // Two graphics of one kind already stand together, so grouping can gain something only from
    // three on.
    if (graphics.size() < 3 || graphics.size() > kMostGrouped) {
        return;
    }
    std::array<Span, kMostGrouped> spans;
    for (std::size_t each = 0; each < graphics.size(); ++each) {
        spans[each] = span_of(graphics[each].quad);
        // Looking back at the earlier spans alone meets each pair once. A single overlap leaves
        // the whole shape in its order.
        for (std::size_t other = 0; other < each; ++other) {
            if (overlap(spans[each], spans[other])) {
                return;
            }
        }
    }
    // All plain fills are one kind, whatever their fill; others must agree in both type and fill.
    // A plain and an image-reading graphic never match, whichever comes first.
    const auto same_kind = [](const ChunkDefineShapeGraphic& a, const ChunkDefineShapeGraphic& b) {
        return is_plain(a.fill_type) ? is_plain(b.fill_type) : a.fill_type == b.fill_type && a.fill == b.fill;
    };
    // For each graphic, the index of the first of its kind. Image, plain, image, plain gives 0, 1,
    // 0, 1, and the graphics are then put in the order 0, 2, 1, 3.
    std::array<std::size_t, kMostGrouped> kind;
    for (std::size_t each = 0; each < graphics.size(); ++each) {
        kind[each] = each;
        for (std::size_t other = 0; other < each; ++other) {
            if (same_kind(graphics[each], graphics[other])) {
                kind[each] = kind[other];
                break;
            }
        }
    }
    Vector<ChunkDefineShapeGraphic> grouped(graphics.get_allocator());
    grouped.reserve(graphics.size());
    for (std::size_t first = 0; first < graphics.size(); ++first) {
        if (kind[first] != first) {
            continue;  // Drawn with the first of its kind.
        }
        // No graphic before `first` can be of this kind, and going upwards keeps those of one kind
        // in their order.
        for (std::size_t each = first; each < graphics.size(); ++each) {
            if (kind[each] == first) {
                grouped.push_back(graphics[each]);
            }
        }
    }
    graphics = std::move(grouped);
}

/// Fills a Resource chunk by chunk. Whatever does not fit fails the file's reader, which ends every loop.
class MovieReader {
public:
    MovieReader(Context& context, Resource& resource, common::ByteReader file)
        : m_context(context), m_resource(resource), m_file(file) {}

    bool read() {
        // Set before any chunk is read, since Resource::get_symbol2() falls back on it for an
        // index beyond the table.
        m_resource.m_empty_symbol = m_context.get_symbol("");
        while (!m_file.IsAtEnd() && next_chunk() != ChunkEnd::kId) {
            read_top_level_chunk();
        }
        // The characters are sized only by the properties and m_counts is set only by the counts,
        // so a movie without either chunk is refused even when every read succeeded.
        return m_file.IsOk() && !m_resource.m_characters.empty() && m_counts.has_value();
    }

private:
    // Does not leave the calling method: the code after it still runs, so whatever relies on the
    // condition must test m_file.IsOk() first.
    void require(bool holds) {
        if (!holds) {
            m_file.Fail();
        }
    }

    // Replaces m_id and m_body, so a parent's record must be taken before its first sub-chunk is
    // entered. m_file is already past the body, and what is left unread there is skipped.
    ChunkId next_chunk() {
        const auto header = m_file.Read<ChunkHeader>();
        m_id = header.id;
        m_body = common::ByteReader(m_file.ReadBytes(size_type{header.words} * kWordSize));
        return m_id;
    }

    /// The next record of the current chunk's body.
    template <class T>
    T take() {
        const T record = m_body.Read<T>();
        // m_body is replaced at the next chunk, so its failure is passed on to m_file, where the
        // loops and read() see it. Bytes left over after the record are no error.
        require(m_body.IsOk());
        return record;
    }

    template <class Chunk>
    Vector<Chunk> read_sub_chunks(ui32 count) {
        // Nothing is reserved from the count, which comes from the file: the vector grows only as
        // chunks are read. Their ids are not tested, as the parent decides their type.
        Vector<Chunk> chunks(&m_context);
        for (; count > 0 && m_file.IsOk(); --count) {
            next_chunk();
            chunks.push_back(take<Chunk>());
        }
        return chunks;
    }

    void read_top_level_chunk() {
        switch (m_id) {
        case ChunkId::SymbolList:
            return read_symbols();
        case ChunkId::ActionList:
            return read_actions();
        case ChunkId::ColorList:
            return read_list<ChunkColorList>(m_resource.m_colors);
        case ChunkId::MatrixList:
            return read_list<ChunkMatrixList>(m_resource.m_matrices);
        case ChunkId::TranslateMatrixList:
            return read_list<ChunkTranslateMatrixList>(m_resource.m_trans_matrices);
        case ChunkId::RectangleList:
            return read_list<ChunkRectangleList>(m_resource.m_rectangles);
        case ChunkId::ImageList:
            return read_list<ChunkImageList>(m_resource.m_images, kMaxShortListSize);
        case ChunkId::SoundList:
            return read_list<ChunkSoundList>(m_resource.m_sounds, kMaxShortListSize);
        case ChunkId::MovieList:
            return read_list<ChunkMovieList>(m_resource.m_movies);
        case ChunkId::TextList:
            return read_list<ChunkTextList>(m_resource.m_texts);
        case ChunkId::FontList:
            return read_list<ChunkFontList>(m_resource.m_fonts);
        case ChunkId::ContentCount:
            // Another count is reported, but the reading goes on.
            verify(take<ChunkContentCount>().count == 1, "content_count == 1");
            return;
        case ChunkId::Properties:
            return read_properties();
        case ChunkId::DefineCounts:
            return read_counts();
        case ChunkId::DefineShape:
            return define(m_resource.m_shapes, &ChunkDefineCounts::shapes, read_shape());
        case ChunkId::DefineButton:
            return define(m_resource.m_buttons, &ChunkDefineCounts::buttons, read_button());
        case ChunkId::DefineSprite:
            return define(m_resource.m_sprites, &ChunkDefineCounts::sprites, read_sprite());
        case ChunkId::DefineStaticText:
            return define(m_resource.m_static_texts, &ChunkDefineCounts::static_texts, read_static_text());
        case ChunkId::DefineDynamicText:
            return define(m_resource.m_dynamic_texts, &ChunkDefineCounts::dynamic_texts,
                          DynamicTextDefinition{take<ChunkDefineDynamicText>()});
        default:
            // An unknown chunk at the top level fails the movie, whereas read_frame_content()
            // turns one inside a frame into a StrayChunk.
            return m_file.Fail();
        }
    }

    template <class List>
    void read_list(Vector<typename List::Entry>& table, ui32 limit = std::numeric_limits<ui32>::max()) {
        const ui32 count = take<List>().count;
        // Bounds the resize below by the bytes that are there. Dividing avoids a product that
        // could overflow: with 20 bytes left and entries of 8, 20 / 8 = 2, so a count of 3 is
        // refused.
        require(count <= limit && count <= m_body.Remaining() / sizeof(typename List::Entry));
        // After a failure the table is emptied, so the loop has nothing to fill.
        table.resize(m_file.IsOk() ? count : 0);
        for (auto& entry : table) {
            entry = take<typename List::Entry>();
        }
    }

    void read_symbols() {
        m_resource.m_symbol_data.clear();
        m_resource.m_symbols.clear();
        for (ui32 count = take<ChunkSymbolList>().count; count > 0 && m_file.IsOk(); --count) {
            const auto length = take<ui32>();
            const std::string_view padded = common::AsText(m_body.ReadBytes(ChunkSymbolList::padded_size(length)));
            // IsOk() comes first, so that the text is looked at only after a successful read. The
            // NUL is required because SymbolData promises a terminated string.
            require(m_body.IsOk() && padded[length] == '\0');
            if (m_file.IsOk()) {
                // Both tables grow together, so that one index names the same symbol in each. This
                // one points into the movie's bytes.
                m_resource.m_symbol_data.push_back({length, padded.data()});
                m_resource.m_symbols.push_back(m_context.symbols().intern(padded.substr(0, length)));
            }
        }
    }

    void read_actions() {
        ui32 count = take<ChunkActionList>().count;
        require(count <= kMaxShortListSize);
        const common::ByteSpan entries = m_body.ReadBytes(m_body.Remaining());
        m_resource.m_code.assign(entries.begin(), entries.end());
        m_resource.m_actions.clear();

        // Reads on from the copy, so that the code pointers taken below point into m_code, which
        // the Resource owns. m_code must not change afterwards, or they would dangle.
        m_body = common::ByteReader(m_resource.m_code);
        for (; count > 0 && m_file.IsOk(); --count) {
            const auto length = take<ui32>();
            m_resource.m_actions.push_back({length, m_body.ReadBytes(ChunkActionList::padded_size(length)).data()});
            // The entry is already stored when this fails, but read() then gives false and the
            // Resource is dropped.
            require(m_body.IsOk());
        }
    }

    void read_properties() {
        const auto properties = take<ChunkProperties>();
        // The resize below gives at least one character, so a second properties chunk fails here
        // and cannot resize a table in use.
        require(m_resource.m_characters.empty());
        // The largest id allowed is 65534, which gives a table of 65535 entries, for the ids from
        // 0 on.
        require(properties.largest_character < std::numeric_limits<ui16>::max());
        require(properties.frame_rate >= 0 && properties.frame_rate <= kMaxFrameRate);
        if (m_file.IsOk()) {
            m_resource.m_properties = properties;
            m_resource.m_characters.resize(properties.largest_character + 1);
        }
    }

    void read_counts() {
        require(!m_counts.has_value());
        const auto counts = take<ChunkDefineCounts>();
        const ui32 largest =
            std::max({counts.shapes, counts.buttons, counts.sprites, counts.static_texts, counts.dynamic_texts});
        // Each definition takes at least a chunk header, so a count for which the rest of the file
        // has no room is false. The largest is tested, not the sum.
        require(largest <= m_file.Remaining() / sizeof(ChunkHeader));
        m_counts = counts;
    }

    template <class Definition>
    void define(Vector<Definition>& table, ui32 ChunkDefineCounts::*announced, Definition definition) {
        const ui32 character = definition.chunk.character;
        // m_counts is tested before it is read, so a definition that comes before the counts
        // fails, as does one more than was announced for its kind.
        require(character < m_resource.m_characters.size() && m_counts && table.size() < (*m_counts).*announced);
        if (m_file.IsOk()) {
            // The size before the push is the index that the definition gets: the third shape gets
            // 2. If a character is defined twice, the later definition is the one found.
            m_resource.m_characters[character] = {decltype(Definition::chunk)::kId, static_cast<ui32>(table.size())};
            table.push_back(std::move(definition));
        }
    }

    ShapeDefinition read_shape() {
        const auto chunk = take<ChunkDefineShape>();
        ShapeDefinition shape{chunk, read_sub_chunks<ChunkDefineShapeGraphic>(chunk.graphic_count)};
        group_disjoint_graphics(shape.graphics);
        return shape;
    }

    ButtonDefinition read_button() {
        const auto chunk = take<ChunkDefineButton>();
        // Braces evaluate their items from left to right, so the records are read before the
        // actions, as they stand in the file. Arguments in parentheses would not promise that
        // order.
        return {chunk, read_sub_chunks<ChunkDefineButtonRecord>(chunk.record_count),
                read_sub_chunks<ChunkDefineButtonAction>(chunk.action_count)};
    }

    StaticTextDefinition read_static_text() {
        const auto chunk = take<ChunkDefineStaticText>();
        // The runs stay empty until MovieChecker::check_and_link() resolves the records.
        return {chunk, read_sub_chunks<ChunkDefineStaticTextRecord>(chunk.record_count), Vector<TextRun>(&m_context)};
    }

    SpriteDefinition read_sprite() {
        const auto chunk = take<ChunkDefineSprite>();
        // Labels, frames and keyframes follow one another in the file, so these three reads must
        // keep their order.
        SpriteDefinition sprite{chunk, read_sub_chunks<ChunkDefineSpriteLabel>(chunk.label_count),
                                Vector<Frame>(&m_context), Vector<Keyframe>(&m_context)};
        while (sprite.frames.size() < chunk.frame_count && m_file.IsOk()) {
            sprite.frames.push_back(read_frame());
        }
        while (sprite.keyframes.size() < chunk.keyframe_count && m_file.IsOk()) {
            sprite.keyframes.push_back(read_keyframe());
        }
        return sprite;
    }

    Frame read_frame() {
        require(next_chunk() == ChunkId::Frame);
        Frame frame{Vector<FrameContent>(&m_context)};
        // Counts down instead of comparing sizes, because an ignored chunk uses up the count
        // without leaving a content: five chunks, two of them ignored, give three contents.
        for (ui32 count = take<ChunkDefineSpriteFrame>().content_count; count > 0 && m_file.IsOk(); --count) {
            if (next_chunk() != ChunkId::IgnoredA && m_id != ChunkId::IgnoredB) {
                frame.contents.push_back(read_frame_content());
            }
        }
        return frame;
    }

    Keyframe read_keyframe() {
        next_chunk();
        Keyframe keyframe{take<ChunkDefineSpriteKeyframe>(), Vector<FrameContent>(&m_context)};
        while (keyframe.contents.size() < keyframe.chunk.content_count && m_file.IsOk()) {
            const bool is_place = verify(next_chunk() == ChunkId::PlaceObject, "(538 == -1)");
            // Any other chunk still leaves an entry, so the size of the contents keeps step with
            // the count and the loop ends.
            keyframe.contents.push_back(is_place ? read_frame_content() : StrayChunk{});
        }
        return keyframe;
    }

    // Works on the chunk that the caller has entered with next_chunk().
    FrameContent read_frame_content() {
        switch (m_id) {
        case ChunkId::PlaceObject: {
            const auto chunk = take<ChunkFrameContentPlaceObject>();
            return PlaceObject{chunk, read_sub_chunks<ChunkFrameContentPlaceObjectAction>(chunk.action_count)};
        }
        case ChunkId::Sound: {
            const auto chunk = take<ChunkFrameContentSound>();
            // The sub-chunks are stepped over and not kept; otherwise the next one would be taken
            // for the frame's next content.
            for (ui32 count = chunk.sub_chunk_count; count > 0 && m_file.IsOk(); --count) {
                next_chunk();
            }
            return chunk;
        }
        case ChunkId::RemoveObject:
            return take<ChunkFrameContentRemoveObject>();
        case ChunkId::DoAction:
            return take<ChunkFrameContentDoAction>();
        case ChunkId::MoveObject:
            return take<ChunkFrameContentMoveObject>();
        default:
            return StrayChunk{};
        }
    }

    Context& m_context;
    Resource& m_resource;
    // Its failure is the error state of the whole read.
    common::ByteReader m_file;
    ChunkId m_id = ChunkId::Untested;  ///< Of the current chunk.
    common::ByteReader m_body;
    // Empty until the counts chunk is read, which may happen only once.
    std::optional<ChunkDefineCounts> m_counts;
};

// The Resource's symbol texts point into `bytes`, which the caller must keep for as long as those
// are used; the actions' code is copied.
Ptr<Resource> read_movie(Context& context, std::span<const ui8> bytes) {
    common::ByteReader file(bytes);
    // Takes the reader by reference, so that after a good header it stands at the first chunk,
    // where MovieReader goes on with its own copy.
    if (const char* fault = find_header_fault(file)) {
        debug_write(fault);
        debug_write("zqデータではありません。\n");
        return nullptr;
    }
    const Ptr<Resource> resource = try_create<Resource>(context, context);
    if (!resource) {
        debug_write("ContentResourceのAllocateに失敗しました。\n");
        return nullptr;
    }
    // The checker runs only on a movie that was read to its end without failure.
    const bool sound = MovieReader(context, *resource, file).read() && MovieChecker(*resource).check_and_link();
    return sound ? resource : nullptr;
}

}  // namespace ostrel
