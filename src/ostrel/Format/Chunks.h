// The layout of a movie file, shared by the player's reader and the content tool's writer.
//
// A file is a FileHeader and a flat sequence of chunks, each a ChunkHeader and a body whose size is a multiple of 4.
// The structs here are the bodies, byte for byte, little-endian. Some chunks own the sub-chunks that follow them
// directly; those have the same header and are not counted in their owner's length. A body may be longer than its
// struct. ChunkProperties and ChunkDefineCounts come before the first definition.
#pragma once

#include <bit>

#include "ostrel/Support/Geometry.h"

namespace ostrel {

static_assert(std::endian::native == std::endian::little, "the structs below mirror little-endian bytes");

inline constexpr ui32 kWordSize = 4;
/// "None", in the index fields that allow it.
inline constexpr ui32 kNoIndex = 0xFFFFFFFF;
/// In a matrix reference: the other bits index the translation list instead of the matrix list.
inline constexpr ui32 kTranslateMatrixBit = 0x80000000;
/// A timeline object's depth is its slot minus this, so a display list has at most this many slots.
inline constexpr si32 kDepthOffset = 16383;
/// The longest action, image or sound list.
inline constexpr ui32 kMaxShortListSize = 0xFFFF;

struct FileHeader {
    static constexpr ui32 kMagic = 0x0042515A;  ///< "ZQB" and a zero byte.
    static constexpr ui32 kLeastByteOrderMark = 0x10000000;
    static constexpr ui32 kUnitMask = 0x000F;          ///< Of `format`: the chunk unit as a power of two.
    static constexpr ui32 kNumberFormatMask = 0xFF00;  ///< Of `format`: 0 for floats.

    ui32 magic = kMagic;
    ui32 unused_a = 0;
    ui32 byte_order_mark = kLeastByteOrderMark;
    ui32 unused_b = 0;
    ui32 format = std::countr_zero(kWordSize);
    ui32 unused_c[11] = {};
};

enum class ChunkId : ui32 {
    // At the top level.
    SymbolList = 0xF001,
    ColorList = 0xF002,
    MatrixList = 0xF003,
    TranslateMatrixList = 0xF103,
    RectangleList = 0xF004,
    ActionList = 0xF005,
    ImageList = 0xF007,
    SoundList = 0xF008,
    MovieList = 0xF009,
    TextList = 0xF00A,
    FontList = 0xA,
    ContentCount = 0xF00B,
    Properties = 0xF00C,
    DefineCounts = 0xF00D,
    DefineShape = 0xF022,
    DefineButton = 0x7,
    DefineStaticText = 0xB,
    DefineDynamicText = 0x25,
    DefineSprite = 0x27,
    End = 0xFF00,

    // Inside a sprite.
    Frame = 0x1,
    PlaceObject = 0x4,
    RemoveObject = 0x5,
    DoAction = 0xC,
    Sound = 0xF,
    MoveObject = 0xF104,
    IgnoredA = 0x42,
    IgnoredB = 0x4E,

    /// What to write for the sub-chunks that are known by their place alone; the reader does not look at it.
    Untested = 0,
};

struct ChunkHeader {
    ChunkId id = ChunkId::Untested;
    ui32 words = 0;  ///< The body's length in 4-byte words.
};

/// Ends the file. It has no body.
struct ChunkEnd {
    static constexpr ChunkId kId = ChunkId::End;
};

// Lists.

struct ImageResource {
    ui32 id = 0;    ///< The number by which shapes and the renderer name the picture.
    ui32 name = 0;  ///< Symbol index.
    ui32 unused[2] = {};
};

struct SoundResource {
    ui32 id = 0;    ///< The number that the sound player is given.
    ui32 name = 0;  ///< Symbol index.
};

struct MovieResource {
    ui32 unused[5] = {};
};

struct TextResource {
    ui32 unused_a[2] = {};
    ui32 text = 0;  ///< Symbol index.
    ui32 unused_b[2] = {};
};

struct FontResource {
    ui32 unused_a = 0;
    ui32 name = 0;  ///< Symbol index.
    ui32 unused_b[3] = {};
};

/// A count, followed in the same body by that many entries.
template <ChunkId Id, class T>
struct ListChunk {
    static constexpr ChunkId kId = Id;
    using Entry = T;

    ui32 count = 0;
};

using ChunkColorList = ListChunk<ChunkId::ColorList, Color>;
using ChunkMatrixList = ListChunk<ChunkId::MatrixList, Matrix>;
using ChunkTranslateMatrixList = ListChunk<ChunkId::TranslateMatrixList, TranslateMatrix>;
using ChunkRectangleList = ListChunk<ChunkId::RectangleList, Rectangle>;
using ChunkImageList = ListChunk<ChunkId::ImageList, ImageResource>;
using ChunkSoundList = ListChunk<ChunkId::SoundList, SoundResource>;
using ChunkMovieList = ListChunk<ChunkId::MovieList, MovieResource>;
using ChunkTextList = ListChunk<ChunkId::TextList, TextResource>;
using ChunkFontList = ListChunk<ChunkId::FontList, FontResource>;

/// Each entry is a 32-bit length, the characters, and one to four zero bytes.
struct ChunkSymbolList {
    static constexpr ChunkId kId = ChunkId::SymbolList;
    static constexpr size_type padded_size(size_type length) { return (length / kWordSize + 1) * kWordSize; }

    ui32 count = 0;
};

/// Each entry is a 32-bit length, the byte code, and up to three zero bytes.
struct ChunkActionList {
    static constexpr ChunkId kId = ChunkId::ActionList;
    static constexpr size_type padded_size(size_type length) {
        return (length + kWordSize - 1) / kWordSize * kWordSize;
    }

    ui32 count = 0;
};

// The movie as a whole.

struct ChunkContentCount {
    static constexpr ChunkId kId = ChunkId::ContentCount;

    ui32 count = 1;
};

struct ChunkProperties {
    static constexpr ChunkId kId = ChunkId::Properties;

    ui32 name = 0;  ///< Symbol index.
    ui32 unused_a[2] = {};
    ui32 root_character = 0;
    ui32 unused_b = 0;
    ui32 largest_character = 0;  ///< Below 0xFFFF.
    ui32 unused_c = 0;
    flt frame_rate = 0;          ///< Frames a second.
    std::array<flt, 4> extra{};  ///< For the embedder.
};

struct ChunkDefineCounts {
    static constexpr ChunkId kId = ChunkId::DefineCounts;

    ui32 shapes = 0;
    ui32 buttons = 0;
    ui32 sprites = 0;
    ui32 static_texts = 0;
    ui32 dynamic_texts = 0;
};

// Shapes.

/// Followed by its graphics.
struct ChunkDefineShape {
    static constexpr ChunkId kId = ChunkId::DefineShape;

    ui32 character = 0;
    ui32 unused = 0;
    ui32 bounds = 0;  ///< Rectangle index; not used when there is exactly one graphic.
    ui32 graphic_count = 0;
};

struct ChunkDefineShapeGraphic {
    static constexpr ChunkId kId = ChunkId::Untested;
    static constexpr ui16 kSolidFill = 0;
    static constexpr ui16 kTiledImageFill = 64;  ///< The renderer is told of this one.
    static constexpr ui16 kImageFill = 65;       ///< Like any other value.
    /// An image fill whose every filtered sample is opaque white, as the movie compiler found from the texels: the
    /// renderer may draw it as the plain colour of its transform. A player that does not know it draws the image.
    /// It lies above the low byte, where files from other writers may keep image fills of kinds of their own.
    static constexpr ui16 kOpaqueWhiteImageFill = 0x141;
    /// An image fill whose picture is white and fades from opaque at the top to clear at the bottom: of its n rows,
    /// row k has the opacity (n - 0.5 - k) / n, to the nearest 8-bit step, so that a linear filter's samples fall on
    /// one straight ramp from the first row's centre to the last's. The renderer may draw it as the colour of its
    /// transform with that opacity worked out at the corners. A player that does not know it draws the image.
    static constexpr ui16 kVerticalFadeImageFill = 0x142;

    Quad quad{};
    ui32 fill = 0;  ///< Colour index for a solid fill, else image id.
    ui16 fill_type = kSolidFill;
    ui16 unused = 0;
};

// Buttons.

/// Bits of ChunkDefineButtonRecord::states.
enum ButtonState : ui16 {
    kButtonDown = 2,
    kButtonOver = 4,
    kButtonUp = 8,
};

/// Bits of ChunkDefineButtonAction::conditions.
enum ButtonCondition : ui16 {
    kOnRollOver = 2,
    kOnReleaseOutside = 4,
    kOnDragOver = 1 | 8,
    kOnDragOut = 16 | 64,
    kOnRelease = 32,
    kOnPress = 128,
    kOnRollOut = 256,
    kOnKeyPress = 512,
};

/// Followed by its records, then by its condition actions.
struct ChunkDefineButton {
    static constexpr ChunkId kId = ChunkId::DefineButton;

    ui32 character = 0;
    ui32 unused = 0;
    ui32 name = 0;             ///< Symbol index.
    ui32 hit_area = kNoIndex;  ///< Rectangle index, or none.
    ui8 handles_mouse = 0;
    ui8 handles_keys = 0;
    ui16 slot_count = 0;
    ui32 record_count = 0;
    ui32 action_count = 0;
};

/// Where an object stands and how it is tinted. Each field may be none, which leaves that part as it is.
struct Placement {
    ui32 matrix = kNoIndex;       ///< Matrix reference.
    ui32 multipliers = kNoIndex;  ///< Colour index.
    ui32 offsets = kNoIndex;      ///< Colour index.
};

struct ChunkDefineButtonRecord {
    static constexpr ChunkId kId = ChunkId::Untested;

    ui32 character = 0;
    Placement placement;
    ui16 slot = 0;
    BlendMode blend_mode = BlendMode::Unset;
    ui16 states = 0;  ///< ButtonState bits.
    ui16 unused = 0;
};

struct ChunkDefineButtonAction {
    static constexpr ChunkId kId = ChunkId::Untested;

    ui32 action = 0;      ///< Action index.
    ui16 conditions = 0;  ///< ButtonCondition bits.
    ui16 key_code = 0;    ///< For kOnKeyPress.
};

// Texts.

/// Followed by its records.
struct ChunkDefineStaticText {
    static constexpr ChunkId kId = ChunkId::DefineStaticText;

    ui32 character = 0;
    ui32 unused = 0;
    ui32 matrix = kNoIndex;  ///< Matrix reference, applied inside the object's own matrix; none is the identity.
    ui32 bounds = 0;         ///< Rectangle index.
    ui32 record_count = 0;
};

struct ChunkDefineStaticTextRecord {
    static constexpr ChunkId kId = ChunkId::Untested;

    ui32 text = 0;  ///< Text index.
    ui32 font = 0;  ///< Font index.
    flt size = 0;
    flt x = 0;
    flt y = 0;
    ui32 color = 0;  ///< Colour index.
};

/// Any other value aligns left.
enum TextAlignment : ui8 {
    kAlignLeft = 0,
    kAlignRight = 1,
    kAlignCentre = 2,
};

struct ChunkDefineDynamicText {
    static constexpr ChunkId kId = ChunkId::DefineDynamicText;

    ui32 character = 0;
    ui32 unused_a = 0;
    ui32 text = 0;      ///< Symbol index of the initial text.
    ui32 font = 0;      ///< Font index.
    ui32 color = 0;     ///< Colour index.
    ui32 box = 0;       ///< Rectangle index.
    ui32 variable = 0;  ///< Symbol index of the bound variable's name; the empty symbol for none.
    ui32 unused_b = 0;
    ui16 alignment = kAlignLeft;
    ui16 option = 0;
    ui8 flag_b = 0;
    ui8 unused_c = 0;
    ui8 flag_a = 0;
    ui8 unused_d = 0;
    ui16 unused_e = 0;
    ui8 setting = 0;
    ui8 unused_f = 0;
    flt size = 0;
    std::array<flt, 4> layout{};
};

// Sprites.

/// Followed by its labels, then by its frames, then by its keyframes.
struct ChunkDefineSprite {
    static constexpr ChunkId kId = ChunkId::DefineSprite;

    ui32 character = 0;
    ui32 unused_a = 0;
    ui32 name = kNoIndex;  ///< Symbol index of the name under which scripts attach it, or none.
    ui32 label_count = 0;
    ui32 frame_count = 0;
    ui32 keyframe_count = 0;
    ui16 slot_count = 0;
    ui16 unused_b = 0;
};

struct ChunkDefineSpriteLabel {
    static constexpr ChunkId kId = ChunkId::Untested;

    ui32 name = 0;   ///< Symbol index.
    ui32 frame = 0;  ///< From 0.
};

/// Followed by its contents; a content's own sub-chunks are not counted here.
struct ChunkDefineSpriteFrame {
    static constexpr ChunkId kId = ChunkId::Frame;

    ui32 frame = 0;  ///< Not read.
    ui32 content_count = 0;
};

/// Followed by the place objects that build the whole display list of its frame.
struct ChunkDefineSpriteKeyframe {
    static constexpr ChunkId kId = ChunkId::Untested;

    ui32 frame = 0;  ///< From 0; keyframes stand in rising order.
    ui32 content_count = 0;
};

enum class PlaceMode : ui16 {
    Place = 1,
    Move = 2,
    Replace = 3,
};

/// Followed by its clip actions.
struct ChunkFrameContentPlaceObject {
    static constexpr ChunkId kId = ChunkId::PlaceObject;

    ui32 character = 0;
    si32 placement_id = 0;  ///< A later place on the same slot with the same id keeps the object.
    ui32 unused_a = 0;
    ui32 name = kNoIndex;  ///< Symbol index of the instance name, or none.
    PlaceMode mode = PlaceMode::Place;
    BlendMode blend_mode = BlendMode::Unset;
    ui16 slot = 0;
    ui16 clip_slot = 0;  ///< The last slot that this object masks; 0 when it is not a mask.
    ui16 unused_b = 0;
    ui8 has_mouse_events = 0;
    ui8 has_key_events = 0;
    Placement placement;
    ui32 unused_c = 0;
    ui32 action_count = 0;
};

/// What clip actions and handlers respond to. The handler of event n is named by the built-in symbol onLoad + n.
enum class ClipEvent : ui16 {
    Load,
    Unload,
    EnterFrame,
    MouseMove,
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
    Data,
    Press,
    Release,
    ReleaseOutside,
    RollOut,
    RollOver,
    DragOut,
    DragOver,
    KeyPressed,  ///< Has no handler.
};

struct ChunkFrameContentPlaceObjectAction {
    static constexpr ChunkId kId = ChunkId::Untested;
    static constexpr ui16 kEventMask = 31;  ///< The bits of `event` that count.

    ui32 action = 0;  ///< Action index.
    ClipEvent event = ClipEvent::Load;
    ui16 key_code = 0;  ///< For ClipEvent::KeyPressed.
};

struct ChunkFrameContentRemoveObject {
    static constexpr ChunkId kId = ChunkId::RemoveObject;

    ui32 unused_a = 0;
    ui16 slot = 0;
    ui16 unused_b = 0;
};

struct ChunkFrameContentDoAction {
    static constexpr ChunkId kId = ChunkId::DoAction;

    ui32 action = 0;  ///< Action index.
    ui8 once = 0;     ///< Runs at once, and only the first time that a content meets it.
    ui8 unused[3] = {};
};

/// Followed by sub-chunks that the player skips.
struct ChunkFrameContentSound {
    static constexpr ChunkId kId = ChunkId::Sound;

    ui32 sound_id = 0;
    ui32 unused_a = 0;
    ui16 loop_count = 0;
    ui8 stop = 0;
    ui8 unused_b = 0;
    ui32 unused_c[2] = {};
    ui32 sub_chunk_count = 0;
};

struct ChunkFrameContentMoveObject {
    static constexpr ChunkId kId = ChunkId::MoveObject;

    Placement placement;
    ui16 slot = 0;
    ui16 unused = 0;
};

static_assert(sizeof(FileHeader) == 64 && sizeof(ChunkHeader) == 8);
static_assert(sizeof(Color) == 8 && sizeof(Matrix) == 24 && sizeof(TranslateMatrix) == 8 && sizeof(Rectangle) == 16);
static_assert(sizeof(ImageResource) == 16 && sizeof(SoundResource) == 8 && sizeof(MovieResource) == 20);
static_assert(sizeof(TextResource) == 20 && sizeof(FontResource) == 20);
static_assert(sizeof(ChunkProperties) == 48 && sizeof(ChunkDefineCounts) == 20);
static_assert(sizeof(ChunkDefineShape) == 16 && sizeof(ChunkDefineShapeGraphic) == 72);
static_assert(sizeof(ChunkDefineButton) == 28 && sizeof(ChunkDefineButtonRecord) == 24);
static_assert(sizeof(ChunkDefineButtonAction) == 8 && sizeof(ChunkFrameContentPlaceObjectAction) == 8);
static_assert(sizeof(ChunkDefineStaticText) == 20 && sizeof(ChunkDefineStaticTextRecord) == 24);
static_assert(sizeof(ChunkDefineDynamicText) == 64 && sizeof(ChunkDefineSprite) == 28);
static_assert(sizeof(ChunkFrameContentPlaceObject) == 48 && sizeof(ChunkFrameContentRemoveObject) == 8);
static_assert(sizeof(ChunkFrameContentDoAction) == 8 && sizeof(ChunkFrameContentSound) == 24);
static_assert(sizeof(ChunkFrameContentMoveObject) == 16);

}  // namespace ostrel
