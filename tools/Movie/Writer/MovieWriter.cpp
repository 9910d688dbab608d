/*
 * Collects the parts of one movie in memory and writes them as a package and a texture file.
 * Characters are appended at once as chunks to m_definitions, while the colours, matrices,
 * rectangles, texts, symbols and byte code they use go into tables and are named by index. A
 * character must therefore exist before a shape's user, such as a button or a timeline, can name
 * its number. WriteMovie defines the root timeline last and only then writes the tables, which
 * precede the definitions in the output although they grow until the end. Write adds the tables
 * that link pictures and sounds to the game's textures and tones.
 */
#include "tools/Movie/Writer/MovieWriter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ranges>
#include <stdexcept>

#include "tools/Support/Output.h"
#include "tools/Texture/TextureWriter.h"
#include "tools/Xmd/XmdWriter.h"

namespace tools::movie {
namespace {

using namespace ostrel;
using common::ByteWriter;

// Counts and indices are 32 bits wide in the chunks, while size() is wider on 64-bit hosts.
template <class Table>
ui32 CountOf(const Table& table) {
    return static_cast<ui32>(table.size());
}

/// The index of an equal entry, which is added when there is none.
template <class T>
ui32 Share(std::vector<T>& table, const T& entry) {
    // When nothing is found the distance is the table's size, which is also the index that the new
    // entry gets.
    const auto index = static_cast<ui32>(std::ranges::find(table, entry) - table.begin());
    if (index == table.size()) {
        table.push_back(entry);
    }
    return index;
}

// The header's length is in words and covers the chunk and its tail but not the header. The
// division drops a remainder, so the tail must be made of whole words, or a reader that skips by
// this length would land in the wrong place.
template <class Chunk>
void WriteChunk(ByteWriter& out, const Chunk& chunk, common::ByteSpan tail = {}) {
    out.Write(ChunkHeader{Chunk::kId, static_cast<ui32>((sizeof(Chunk) + tail.size()) / kWordSize)});
    out.Write(chunk);
    out.WriteBytes(tail);
}

template <class T>
common::Bytes BytesOf(const std::vector<T>& table) {
    ByteWriter out;
    out.WriteArray(table);
    return out.Take();
}

// For entries of fixed size: the count is the chunk, and the entries follow as its tail.
template <class List>
void WriteList(ByteWriter& out, const std::vector<typename List::Entry>& table) {
    WriteChunk(out, List{CountOf(table)}, BytesOf(table));
}

// For entries of varying length, such as symbols and byte code. Each is preceded by its true
// length, without the padding, and filled up with zeros so that the next length starts where
// padded_size puts it.
template <class List, class Entry>
void WritePaddedList(ByteWriter& out, const std::vector<Entry>& table) {
    ByteWriter entries;
    for (const Entry& entry : table) {
        entries.Write(CountOf(entry));
        entries.WriteArray(entry);
        entries.WriteZeros(List::padded_size(entry.size()) - entry.size());
    }
    WriteChunk(out, List{CountOf(table)}, entries.View());
}

// The first corner starts the box. Starting from a zero rectangle instead would always include the
// origin: a shape from 10 to 20 would get bounds from 0 to 20. Without graphics the result is the
// zero rectangle.
Rectangle BoundsOf(const std::vector<Graphic>& graphics) {
    std::optional<Rectangle> bounds;
    for (const Graphic& graphic : graphics) {
        for (const Vertex& corner : graphic.quad) {
            const Rectangle old = bounds.value_or(Rectangle{corner.x, corner.y, corner.x, corner.y});
            bounds = {std::min(old.xmin, corner.x), std::min(old.ymin, corner.y), std::max(old.xmax, corner.x),
                      std::max(old.ymax, corner.y)};
        }
    }
    return bounds.value_or(Rectangle{});
}

/// A plain colour is drawn with the white texture, whose edges blend into a clear border.
Quad SampledInTheMiddle(Quad quad) {
    for (Vertex& corner : quad) {
        corner.u = corner.v = 0.5F;
    }
    return quad;
}

/// Whether every texel that a linear, edge-clamped filter can read anywhere inside the quad is opaque white, so that
/// each sample is exactly white. One texel more on every side allows for the rasteriser's rounding of coordinates.
bool SamplesOnlyOpaqueWhite(const tools::Image& image, const Quad& quad) {
    constexpr tools::Color kOpaqueWhite = {UINT8_MAX, UINT8_MAX, UINT8_MAX, UINT8_MAX};
    // Gives the first and last texel, both included, along one axis. With 8 texels, coordinates
    // from 0.25 to 0.5 give the texels floor(1.5) = 1 and floor(3.5) = 3, and so the range 0 to 5.
    const auto reach = [&](auto coordinate, int size) -> std::optional<std::pair<int, int>> {
        const auto coordinates = quad | std::views::transform(coordinate);
        // A NaN or an infinity has no texel, and the quad then counts as not white, which leads to
        // one of the other fills.
        if (!std::ranges::all_of(coordinates, [](float at) { return std::isfinite(at); })) {
            return std::nullopt;
        }
        const auto [low, high] = std::ranges::minmax(coordinates);
        // Texel i's centre is at (i + 0.5) / size; a sample reads the two texels around it. Clamping to the edge
        // makes every texel beyond the picture its edge texel, and the index is clamped before it becomes an integer,
        // which that of a coordinate far outside could not be.
        const auto texel = [&](float at) {
            return static_cast<int>(
                std::clamp(std::floor(at * static_cast<float>(size) - 0.5F), -1.0F, static_cast<float>(size)));
        };
        return std::pair(std::max(texel(low) - 1, 0), std::min(texel(high) + 2, size - 1));
    };
    // The smallest and largest coordinates of the four corners bound a turned or skewed quad too,
    // so more texels may be tested than are sampled, but not fewer.
    const auto columns = reach(&Vertex::u, image.Width());
    const auto rows = reach(&Vertex::v, image.Height());
    if (!columns || !rows) {
        return false;
    }
    for (int y = rows->first; y <= rows->second; ++y) {
        for (int x = columns->first; x <= columns->second; ++x) {
            if (image.Get(x, y) != kOpaqueWhite) {
                return false;
            }
        }
    }
    return true;
}

/// Whether the picture is the white ramp that the renderer may draw from its corners alone: every row uniform, and
/// row k of n at the opacity (n - 0.5 - k) / n, to the nearest 8-bit step.
bool IsVerticalFade(const tools::Image& image) {
    const int rows = image.Height();
    for (int y = 0; y < rows; ++y) {
        // Taken at the middle of the row. With 4 rows the opacities are 0.875, 0.625, 0.375 and
        // 0.125, and so the alphas 223, 159, 96 and 32.
        const double opacity = (rows - 0.5 - y) / rows;
        const tools::Color expected = {UINT8_MAX, UINT8_MAX, UINT8_MAX,
                                       static_cast<std::uint8_t>(std::lround(opacity * UINT8_MAX))};
        for (int x = 0; x < image.Width(); ++x) {
            if (image.Get(x, y) != expected) {
                return false;
            }
        }
    }
    // An empty picture gets through the loops without a mismatch and must not count as a fade.
    return rows > 0 && image.Width() > 0;
}

// White is tested first and depends on the quad: a picture with other colours elsewhere still
// qualifies if this quad stays within its white part. The fade is a property of the whole picture.
ui16 ImageFillOf(const tools::Image& image, const Quad& quad) {
    if (SamplesOnlyOpaqueWhite(image, quad)) {
        return ChunkDefineShapeGraphic::kOpaqueWhiteImageFill;
    }
    return IsVerticalFade(image) ? ChunkDefineShapeGraphic::kVerticalFadeImageFill
                                 : ChunkDefineShapeGraphic::kImageFill;
}

bool IsKeyEvent(ClipEvent event) {
    return event == ClipEvent::KeyDown || event == ClipEvent::KeyUp || event == ClipEvent::KeyPressed;
}

// Relies on the order of ClipEvent: whatever does not come before MouseMove is a mouse event,
// except Data and the key events. A value added to the enumeration after MouseMove counts as a
// mouse event until it is excluded here.
bool IsMouseEvent(ClipEvent event) {
    return event >= ClipEvent::MouseMove && event != ClipEvent::Data && !IsKeyEvent(event);
}

}  // namespace

// The corners run around the box from (xmin, ymin) by way of (xmax, ymin), and each takes the
// texture's corner of the same name. Swapped texture edges therefore mirror the picture.
Quad QuadOf(const Rectangle& box, const Rectangle& texture) {
    return {{{box.xmin, box.ymin, texture.xmin, texture.ymin},
             {box.xmax, box.ymin, texture.xmax, texture.ymin},
             {box.xmax, box.ymax, texture.xmax, texture.ymax},
             {box.xmin, box.ymax, texture.xmin, texture.ymax}}};
}

// The extensions are appended, not substituted, so a dot in the name survives: "menu.v2" becomes
// "menu.v2.ZQD" and "menu.v2.qot".
void MovieFiles::Save(const std::filesystem::path& path) const {
    WriteOutput(path.string() + ".ZQD", package);
    WriteOutput(path.string() + ".qot", textures);
}

MovieWriter::MovieWriter(const std::string& name, float frameRate) {
    m_properties.name = m_symbols.Intern(name);
    m_properties.frame_rate = frameRate;
}

// Returns the index by which a shape's fill names the picture. The limit matters beyond this
// movie: Write gives each movie number a block of kTexturesPerMovie textures, and one picture more
// would take a number from the next block.
ui32 MovieWriter::AddImage(const std::string& name, Image image) {
    if (m_images.size() == kTexturesPerMovie) {
        throw std::invalid_argument("the movie has too many pictures");
    }
    m_images.push_back({name, std::move(image)});
    return CountOf(m_images) - 1;
}

// Names are not checked for duplicates when pictures are added; the first picture of that name is
// found.
std::optional<ui32> MovieWriter::FindImage(const std::string& name) const {
    const auto found = std::ranges::find(m_images, name, &NamedImage::name);
    return found != m_images.end() ? std::optional(static_cast<ui32>(found - m_images.begin())) : std::nullopt;
}

// Adds to two tables that must stay parallel: entry n of m_sounds has the id n, and entry n of
// m_soundTable says which tone it plays. The bank fills the upper 16 bits, so bank 2 and tone 5
// give 0x20005.
ui32 MovieWriter::AddSound(const std::string& name, ui16 bank, ui16 tone) {
    constexpr int kBankShift = 16;
    m_sounds.push_back({CountOf(m_sounds), m_symbols.Intern(name)});
    m_soundTable.push_back(ui32{bank} << kBankShift | tone);
    return m_sounds.back().id;
}

// Counts the character under its kind and numbers it. The numbers are shared by all kinds, so a
// shape and a button never have the same one.
Character MovieWriter::NewCharacter(ui32& kindCount) {
    ++kindCount;
    return m_characterCount++;
}

// Compiling also adds the script's names to m_symbols. Scripts that give equal byte code share one
// entry, and a mistake in the script is thrown on to the caller.
ui32 MovieWriter::Action(const Script& script) {
    return Share(m_actions, CompileScript(script, m_symbols));
}

// The tint's multipliers and offsets go into the same colour table as the fills and text colours,
// so equal values share an index whatever they are used for.
Placement MovieWriter::PlacementOf(const Pose& pose) {
    return {Share(m_matrices, pose.matrix), Share(m_colors, pose.tint.multipliers), Share(m_colors, pose.tint.offsets)};
}

// Chunks land in the order of the calls. A chunk that announces a count must be followed directly
// by that many chunks of its parts, so nothing else may be defined in between.
template <class Chunk>
void MovieWriter::Define(const Chunk& chunk) {
    WriteChunk(m_definitions, chunk);
}

// Tests every texel that a linear filter can read between the given coordinates, including the
// neighbours at the edges. With 8 texels, 0.25 to 0.5 covers texels floor(1.5) = 1 to floor(3.5) +
// 1 = 4.
bool IsClearBetween(const Image& image, float u0, float v0, float u1, float v1) {
    const auto first = [](float at, int size) { return std::max(static_cast<int>(std::floor(at * size - 0.5F)), 0); };
    const auto last = [](float at, int size) {
        return std::min(static_cast<int>(std::floor(at * size - 0.5F)) + 1, size - 1);
    };
    for (int y = first(v0, image.Height()); y <= last(v1, image.Height()); ++y) {
        for (int x = first(u0, image.Width()); x <= last(u1, image.Width()); ++x) {
            if (image.Get(x, y).a != 0) {
                return false;
            }
        }
    }
    return true;
}

// Cuts clear margins off a picture before it is drawn, and returns the smaller box with the
// matching part of the texture. There is no result if the whole part is clear, as there is nothing
// to draw then.
std::optional<std::pair<Rectangle, Rectangle>> ShownPart(const Image& image, const Rectangle& box,
                                                         const Rectangle& texture) {
    if (IsClearBetween(image, texture.xmin, texture.ymin, texture.xmax, texture.ymax)) {
        return std::nullopt;
    }
    if (box.xmin >= box.xmax || box.ymin >= box.ymax || texture.xmin >= texture.xmax || texture.ymin >= texture.ymax) {
        return std::pair(box, texture);
    }
    const auto width = static_cast<float>(image.Width());
    const auto height = static_cast<float>(image.Height());
    // In texels: the part's edges move to whole texels, as far as what lies beyond them stays clear.
    float left = texture.xmin * width;
    float right = texture.xmax * width;
    float top = texture.ymin * height;
    float bottom = texture.ymax * height;
    // The test includes the texel just inside the new edge, so one clear texel stays beside the
    // visible ones and the filter still blends into nothing. In a picture 8 texels wide with only
    // columns 3 and 4 visible, the left edge stops at 2 and the right one at 6.
    for (float at = std::ceil(left);
         at < right && IsClearBetween(image, texture.xmin, texture.ymin, at / width, texture.ymax); ++at) {
        left = at;
    }
    for (float at = std::floor(right);
         at > left && IsClearBetween(image, at / width, texture.ymin, texture.xmax, texture.ymax); --at) {
        right = at;
    }
    // The rows are judged only between the columns that are left, so this has to come after the
    // left and right edges are settled.
    for (float at = std::ceil(top);
         at < bottom && IsClearBetween(image, left / width, texture.ymin, right / width, at / height); ++at) {
        top = at;
    }
    for (float at = std::floor(bottom);
         at > top && IsClearBetween(image, left / width, at / height, right / width, texture.ymax); --at) {
        bottom = at;
    }
    // Pixels per texel, which is 1 exactly where the picture is drawn one texel to a pixel.
    const float across = (box.xmax - box.xmin) / ((texture.xmax - texture.xmin) * width);
    const float down = (box.ymax - box.ymin) / ((texture.ymax - texture.ymin) * height);
    // Maps a texel back to the box. If 8 texels cover a box from 0 to 80, across is 10, and edges
    // at texels 2 and 6 become 20 and 60.
    const auto x = [&](float texel) { return box.xmin + (texel - texture.xmin * width) * across; };
    const auto y = [&](float texel) { return box.ymin + (texel - texture.ymin * height) * down; };
    // An edge that has not moved keeps its given coordinate exactly. Multiplying by the size and
    // dividing again could change its last bits; the box's edges below are kept for the same
    // reason.
    const auto u = [&](float texel, float whole, float edge) { return texel == whole ? edge : texel / width; };
    const auto v = [&](float texel, float whole, float edge) { return texel == whole ? edge : texel / height; };
    return std::pair(
        Rectangle{left == texture.xmin * width ? box.xmin : x(left), top == texture.ymin * height ? box.ymin : y(top),
                  right == texture.xmax * width ? box.xmax : x(right),
                  bottom == texture.ymax * height ? box.ymax : y(bottom)},
        Rectangle{u(left, texture.xmin * width, texture.xmin), v(top, texture.ymin * height, texture.ymin),
                  u(right, texture.xmax * width, texture.xmax), v(bottom, texture.ymax * height, texture.ymax)});
}

// Pictures should be added before the shapes that use them, because the fill is chosen here from
// the picture's texels.
Character MovieWriter::Shape(const std::vector<Graphic>& graphics, std::optional<Rectangle> bounds) {
    const Character character = NewCharacter(m_counts.shapes);
    // Given bounds may have their edges swapped and are put in order; without any, the box is the
    // one around all corners.
    const Rectangle box = bounds ? Rectangle{std::min(bounds->xmin, bounds->xmax), std::min(bounds->ymin, bounds->ymax),
                                             std::max(bounds->xmin, bounds->xmax), std::max(bounds->ymin, bounds->ymax)}
                                 : BoundsOf(graphics);
    Define(ChunkDefineShape{
        .character = character, .bounds = Share(m_rectangles, box), .graphic_count = CountOf(graphics)});
    for (const Graphic& graphic : graphics) {
        if (const auto* color = std::get_if<ostrel::Color>(&graphic.fill)) {
            // The second value is the index of a colour here, but that of a picture in the other
            // branch.
            Define(ChunkDefineShapeGraphic{SampledInTheMiddle(graphic.quad), Share(m_colors, *color)});
        } else {
            const ui32 image = std::get<ui32>(graphic.fill);
            // An index that no added picture has yet cannot be examined and gets the general image
            // fill.
            Define(ChunkDefineShapeGraphic{graphic.quad, image,
                                           image < m_images.size() ? ImageFillOf(m_images[image].image, graphic.quad)
                                                                   : ChunkDefineShapeGraphic::kImageFill});
        }
    }
    return character;
}

// The box is an estimate, not a measurement: the text stands on the line y = 0, is as high as its
// size, and is half its size wide for each byte. "Hello" at size 20 gets a box 50 wide, from y =
// -20 to 0.
Character MovieWriter::StaticText(const std::string& text, float size, ostrel::Color color) {
    const Character character = NewCharacter(m_counts.static_texts);
    const Rectangle bounds{0, -size, size * static_cast<float>(text.size()) / 2, 0};
    Define(ChunkDefineStaticText{.character = character, .bounds = Share(m_rectangles, bounds), .record_count = 1});
    // The record names the text that is added on the next line, so its index must be taken before
    // the table grows.
    Define(ChunkDefineStaticTextRecord{.text = CountOf(m_texts), .size = size, .color = Share(m_colors, color)});
    m_texts.push_back({.text = m_symbols.Intern(text)});
    return character;
}

// The box starts at the origin and is exactly one text size high.
Character MovieWriter::DynamicText(const TextField& field) {
    const Character character = NewCharacter(m_counts.dynamic_texts);
    Define(ChunkDefineDynamicText{.character = character,
                                  .text = m_symbols.Intern(field.text),
                                  .color = Share(m_colors, field.color),
                                  .box = Share(m_rectangles, {0, 0, field.width, field.size}),
                                  .variable = m_symbols.Intern(field.variable),
                                  .alignment = field.alignment,
                                  .size = field.size});
    return character;
}

// The faces are characters that must be defined already. Each is shown in one state, so a
// character used for two states simply gets two records.
Character MovieWriter::Button(const ButtonFaces& faces) {
    const std::pair<Character, ButtonState> records[] = {
        {faces.up, kButtonUp}, {faces.over, kButtonOver}, {faces.down, kButtonDown}};
    const Character character = NewCharacter(m_counts.buttons);
    Define(ChunkDefineButton{.character = character,
                             .name = m_symbols.Intern(""),
                             .hit_area = Share(m_rectangles, faces.area),
                             .handles_mouse = !faces.actions.empty(),
                             .slot_count = 1,
                             .record_count = std::size(records),
                             .action_count = CountOf(faces.actions)});
    for (const auto& [face, state] : records) {
        Define(ChunkDefineButtonRecord{.character = face, .states = state});
    }
    for (const auto& [condition, script] : faces.actions) {
        Define(ChunkDefineButtonAction{Action(script), condition});
    }
    return character;
}

// Writes the sprite's chunk, its labels, the frames with their steps, and last the keyframes.
// Labels and keyframes are collected beforehand because their counts stand in the first chunk.
Character MovieWriter::Sprite(const Timeline& timeline, const std::string& libraryName) {
    const std::vector<Timeline::Frame>& frames = timeline.Frames();
    std::vector<ChunkDefineSpriteLabel> labels;
    std::vector<ui32> keyframes;
    for (ui32 frame = 0; frame < frames.size(); ++frame) {
        for (const std::string& label : frames[frame].labels) {
            labels.push_back({m_symbols.Intern(label), frame});
        }
        if (frames[frame].isKeyframe) {
            keyframes.push_back(frame);
        }
    }

    const Character character = NewCharacter(m_counts.sprites);
    Define(ChunkDefineSprite{.character = character,
                             .name = libraryName.empty() ? kNoIndex : m_symbols.Intern(libraryName),
                             .label_count = CountOf(labels),
                             .frame_count = CountOf(frames),
                             .keyframe_count = CountOf(keyframes),
                             .slot_count = timeline.SlotCount()});
    for (const ChunkDefineSpriteLabel& label : labels) {
        Define(label);
    }
    for (ui32 frame = 0; frame < frames.size(); ++frame) {
        // The count is that of the steps, not of the chunks that follow: a placing with events
        // writes further chunks, which its own action_count covers.
        Define(ChunkDefineSpriteFrame{frame, CountOf(frames[frame].steps)});
        for (const Timeline::Step& step : frames[frame].steps) {
            std::visit([this](const auto& content) { DefineStep(content); }, step);
        }
    }
    // A frame's steps are only changes to what is already there. A keyframe instead repeats the
    // whole stage as placings, which describes the frame without the ones before it.
    for (const ui32 frame : keyframes) {
        const std::vector<Timeline::Placing> stage = timeline.StageAt(frame);
        Define(ChunkDefineSpriteKeyframe{frame, CountOf(stage)});
        for (const Timeline::Placing& placing : stage) {
            DefineStep(placing);
        }
    }
    return character;
}

// Used for a frame's steps and for a keyframe's stage alike, so an instance's scripts may be
// compiled several times; Action keeps equal byte code once.
void MovieWriter::DefineStep(const Timeline::Placing& placing) {
    const Instance& instance = placing.instance;
    ChunkFrameContentPlaceObject chunk{.character = instance.character,
                                       .placement_id = placing.id,
                                       .name = instance.name.empty() ? kNoIndex : m_symbols.Intern(instance.name),
                                       .blend_mode = instance.blend,
                                       .slot = placing.slot,
                                       .clip_slot = instance.masksUpTo,
                                       .placement = PlacementOf(instance.pose),
                                       .action_count = CountOf(instance.events)};
    // The flags belong to the chunk that goes out before the actions, which is why the events are
    // gone through twice. An event that is neither kind, such as Data, sets no flag.
    for (const auto& [event, script] : instance.events) {
        chunk.has_mouse_events |= IsMouseEvent(event);
        chunk.has_key_events |= IsKeyEvent(event);
    }
    Define(chunk);
    for (const auto& [event, script] : instance.events) {
        Define(ChunkFrameContentPlaceObjectAction{Action(script), event});
    }
}

void MovieWriter::DefineStep(const Timeline::Moving& moving) {
    Define(ChunkFrameContentMoveObject{PlacementOf(moving.pose), moving.slot});
}

void MovieWriter::DefineStep(const Timeline::Removing& removing) {
    Define(ChunkFrameContentRemoveObject{.slot = removing.slot});
}

void MovieWriter::DefineStep(const Timeline::Running& running) {
    Define(ChunkFrameContentDoAction{Action(running.script), running.once});
}

// This step is already in the form of its chunk and refers to no table that would have to be
// filled.
void MovieWriter::DefineStep(const ChunkFrameContentSound& sound) {
    Define(sound);
}

// Must come after everything else is defined, because the root is appended to m_definitions like
// any sprite.
common::Bytes MovieWriter::WriteMovie(const Timeline& root) {
    m_properties.root_character = Sprite(root);
    // Numbers only rise and the root has just taken the last one, so it is the largest.
    m_properties.largest_character = m_properties.root_character;
    const FontResource font{.name = m_symbols.Intern("system")};
    std::vector<ImageResource> images;
    for (const NamedImage& image : m_images) {
        // The names have to be interned before the symbol list is written below, or their indices
        // would point past its end.
        images.push_back({CountOf(images), m_symbols.Intern(image.name)});
    }

    ByteWriter out;
    out.Write(FileHeader{});
    WritePaddedList<ChunkSymbolList>(out, m_symbols.Texts());
    WritePaddedList<ChunkActionList>(out, m_actions);
    WriteList<ChunkColorList>(out, m_colors);
    WriteList<ChunkMatrixList>(out, m_matrices);
    WriteList<ChunkRectangleList>(out, m_rectangles);
    WriteList<ChunkImageList>(out, images);
    WriteList<ChunkSoundList>(out, m_sounds);
    WriteList<ChunkTextList>(out, m_texts);
    WriteList<ChunkFontList>(out, {font});
    WriteChunk(out, ChunkContentCount{});
    WriteChunk(out, m_properties);
    WriteChunk(out, m_counts);
    // Copied in behind the tables that its chunks refer to by index.
    out.WriteBytes(m_definitions.View());
    out.Write(ChunkHeader{ChunkEnd::kId});
    return out.Take();
}

// Movies that are used together need different numbers, since the number selects the block of
// textures. Picture n of the movie gets the texture firstTexture + n.
MovieFiles MovieWriter::Write(const Timeline& root, ui32 movieNumber) {
    const ui32 firstTexture = kFirstMovieTexture + movieNumber * kTexturesPerMovie;
    TextureWriter textures;
    std::vector<ui32> imageTable;
    for (const NamedImage& image : m_images) {
        // The table's size before the addition is the picture's index, so the table stays parallel
        // to m_images.
        imageTable.push_back(firstTexture + CountOf(imageTable));
        textures.Add(image.image, {.index = imageTable.back()});
    }
    if (m_images.empty()) {
        // The loader wants a texture file all the same.
        textures.Add(Image(1, 1), {.index = firstTexture});
    }

    Tools::XmdWriter package;
    // The movie goes into the package and is also returned by itself. The package holds the movie,
    // then the picture table as 1 and the sound table as 2.
    const common::Bytes movie = WriteMovie(root);
    package.Add(movie);
    package.Add(BytesOf(imageTable), 1);
    package.Add(BytesOf(m_soundTable), 2);
    return {package.Build(), textures.Write(), movie};
}

}  // namespace tools::movie
