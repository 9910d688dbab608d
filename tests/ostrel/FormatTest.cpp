/*
 * Checks how the player reads movie files and, separately, how shape graphics are grouped by fill.
 * One movie is written by hand as rows of 32-bit words, the other comes from MovieSketch; both end
 * as bytes for TestPlayer::add(), which returns null for a movie it refuses. The hand-written one
 * is played as it is, then with a single word replaced, then cut short at each length, and both
 * are played with random bytes put in. The damage table reaches into the rows by number, so the
 * rows and the Row enum must change together.
 */
#include <gmock/gmock.h>

#include <random>

#include "ostrel/Display/DynamicText.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Format/Definitions.h"
#include "tests/ostrel/Support/TestPlayer.h"

namespace ostrel::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Words = std::vector<ui32>;

constexpr ui32 kNone = 0xFFFFFFFF;
constexpr char kRefused[] = "Contentのセットアップに失敗しました。\n";

// The float's bit pattern, so that it can stand in a row of integers: f(1) is 0x3F800000.
constexpr ui32 f(flt value) {
    return std::bit_cast<ui32>(value);
}

/// Two 16-bit fields.
constexpr ui32 halves(ui32 low, ui32 high) {
    // The first field takes the low bits: halves(255, 16) is 0x001000FF.
    return low | high << 16;
}

/// Up to four characters.
constexpr ui32 letters(std::string_view text) {
    ui32 word = 0;
    for (size_t index = 0; index < text.size(); ++index) {
        // The first character goes to the lowest byte: "Hi" gives 0x6948. Bytes left at 0 end a
        // short text; "demo" fills its word, so its row carries a word of 0 after it. A fifth
        // character would shift by 32, which is undefined.
        word |= static_cast<ui32>(text[index]) << (8 * index);
    }
    return word;
}

// Indices of rows in hand_written_movie(). An enumerator without a number follows the one before
// it, so kSolid is 16 and kField 20; a row added or removed there shifts the indices after it. In
// the rows below the header the second word counts the words that follow it, as in {0xF00B, 1, 1},
// so a row that grows needs a new count.
enum Row {
    kHeader,
    kSymbols,
    kColors = 3,
    kActions = 7,
    kProperties = 13,
    kCounts,
    kShape,
    kSolid,
    kStaticRecord = 19,
    kField,
    kButtonRecord = 22,
    kClipFrame = 25,
    kRoot = 27,
    kPlaceClip = 30,
    kScript = 36
};

/// Written word by word, without the player's layout declarations: one row for the header and one for each chunk.
std::vector<Words> hand_written_movie() {
    // clang-format off
    return {
        {letters("ZQB"), 0, 0x10000000, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        // Symbols: "", "demo", "Hi", "f", "on".
        {0xF001, 12, 5, 0, 0, 4, letters("demo"), 0, 2, letters("Hi"), 1, letters("f"), 2, letters("on")},
        {0xF00B, 1, 1},
        {0xF002, 5, 2, halves(255, 16), halves(1, 255), halves(512, 256), halves(256, 128)},
        {0xF003, 7, 1, f(2), f(0), f(0), f(3), f(4), f(5)},
        {0xF103, 5, 2, f(0), f(0), f(100), f(200)},
        {0xF004, 5, 1, f(1), f(2), f(31), f(12)},
        // Actions: Push "on", Trace, End (8 bytes); Push "Hi", Trace, Stop, End (9 bytes).
        {0xF005, 8, 2, 8, 0x00000396, 0x00260004, 9, 0x00000396, 0x07260002, 0},
        {0xF007, 5, 1, 7, 1, 0, 0},
        {0xF008, 3, 1, 3, 4},
        {0xF009, 6, 1, 0, 0, 0, 0, 0},
        {0xF00A, 11, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0},
        {0xA, 11, 2, 0, 1, 0, 0, 0, 0, 3, 0, 0, 0},
        {0xF00C, 12, 1, 0, 0, 5, 0, 6, 0, f(60), f(0), f(0), f(1360), f(768)},
        {0xF00D, 5, 1, 1, 2, 1, 1},
        // Character 0: a shape with a solid quad and a picture.
        {0xF022, 4, 0, 0, 0, 2},
        {0, 18, 0, 0, 0, 0, f(8), 0, 0, 0, f(8), f(8), 0, 0, 0, f(8), 0, 0, 0, 0},
        {0, 18, 0, 0, 0, 0, f(8), 0, 0, 0, f(8), f(8), 0, 0, 0, f(8), 0, 0, 7, 65},
        // 1: a static text. 2: a text field. 3: a button that shows the text and acts on a press.
        {0xB, 5, 1, 0, 0x80000001, 0, 1},
        {0, 6, 1, 0, f(16), f(1), f(2), 0},
        {0x25, 16, 2, 0, 1, 1, 0, 0, 0, 0, halves(2, 77), halves(5, 6), halves(0, 9), f(28.9F), f(1), f(2), f(3), f(4)},
        {0x7, 7, 3, 0, 0, 0, halves(1, 1), 1, 1},
        {0, 6, 1, kNone, kNone, kNone, 0, 14},
        {0, 2, 0, 128},
        // 4: a clip that holds the shape.
        {0x27, 7, 4, 0, kNone, 0, 1, 0, 1},
        {0x1, 2, 0, 1},
        {0x4, 12, 0, 1, 0, kNone, 1, 0, 0, kNone, kNone, kNone, 0, 0},
        // 5: the root, with a label and two frames.
        {0x27, 7, 5, 0, kNone, 1, 2, 0, 4},
        {0, 2, 4, 1},
        {0x1, 2, 0, 6},
        {0x4, 12, 4, 1, 0, kNone, halves(1, 8), 1, 0, 0, 1, kNone, 0, 1},
        {0, 2, 0, 0},
        {0x4, 12, 2, 2, 0, 3, 1, 2, 0, kNone, kNone, kNone, 0, 0},
        {0x4, 12, 3, 3, 0, kNone, 1, 3, 0, kNone, kNone, kNone, 0, 0},
        {0xF, 6, 3, 0, 2, 0, 0, 1}, {0x99, 0},
        {0xC, 2, 1, 0},
        {0x42, 1, 0},
        {0x1, 2, 1, 2},
        {0x5, 2, 0, 1},
        {0xF104, 4, 0x80000001, kNone, kNone, 2},
        {0xFF00, 0},
    };
    // clang-format on
}

common::Bytes to_bytes(const std::vector<Words>& rows) {
    common::ByteWriter out;
    for (const Words& row : rows) {
        out.WriteArray(row);
    }
    return out.Take();
}

TEST(Format, PlaysAHandWrittenMovie) {
    TestPlayer player;
    Content* content = player.add(to_bytes(hand_written_movie()));
    ASSERT_NE(content, nullptr);
    EXPECT_STREQ(content->get_name(), "demo");
    EXPECT_EQ(content->get_properties_float(2), 1360);

    EXPECT_EQ(player.update(), "on Hi");
    EXPECT_THAT(player.sounds.calls, ElementsAre("play 3 x2"));
    // The colour 255,16,1,255 passes through the factors 512,256,256,128 over 256: red would be
    // 510 and stops at 256, and alpha becomes 127. The text's own 1,2 is moved by the translation
    // 100,200.
    EXPECT_THAT(player.render(), ElementsAre("blend 8", "rectangle 256,16,1,127 at 4,5 by 2,0,0,3",
                                             "image 7 at 4,5 by 2,0,0,3 times 512,256,256,128 plus 0,0,0,0", "blend 0",
                                             "field f=demo at 1,2", "text Hi at 101,202"));

    const DisplayObjectRef root = content->get_root_object();
    EXPECT_STREQ(root.find_child("f").get_font_name(), "f");
    const TextFormat& format = content->get_root_object()->get_instance_at_depth(-16381)->as<DynamicText>()->format();
    // The colour packs 255, 16 and 1 as 0xFF1001, the box from 1,2 to 31,12 measures 30 by 10, and
    // the size 28.9 loses its fraction.
    EXPECT_EQ(std::tuple(format.color, format.box_width, format.box_height, format.size, format.alignment),
              std::tuple(0xFF1001U, 30, 10, 28, 2));
    EXPECT_EQ(std::tuple(format.option, format.flag_b, format.flag_a, format.setting, format.layout[3]),
              std::tuple(77, 5, 6, 9, 4));

    player.context().mouse_move(20, 10);
    player.context().mouse_down();
    // The press comes before the jump to the label, so the button still runs its action: that is
    // the "on" that update() returns.
    EXPECT_TRUE(root.goto_label("on"));
    EXPECT_EQ(player.update(), "on");
    EXPECT_THAT(player.render(), ElementsAre("field f=demo at 101,202", "text Hi at 101,202"));

    player.context().remove_content(content);
    EXPECT_THAT(player.loader.calls, ElementsAre("+image 7 demo", "+sound 3 on", "-image 7 demo", "-sound 3 on"));
    EXPECT_EQ(player.output.take(), "");
}

TEST(Format, RefusesDamage) {
    struct Damage {
        const char* what;
        Row row;
        size_t word;
        ui32 value;
        // Left empty, only the closing line is expected; the header checks print a reason and a
        // second line before it.
        std::string message = "";
    };
    // Some values wrap in 32-bit arithmetic: a length of 0x40000005 words is 20 bytes modulo 2^32,
    // the same as the true 5 words, and 0xFFFFFFFE bytes rounded up to whole words becomes 0.
    // Others are one past the end: the list has two colours, so index 2 is refused, and 0x80000002
    // follows the last translation, 0x80000001. Changing word 7 of the symbols puts a nonzero byte
    // where "demo" ends.
    const Damage damages[] = {
        {"magic", kHeader, 0, letters("ZQC"), "Data is not zq format!\n"},
        {"byte order", kHeader, 2, 0x10, "Data endian missmatch!\n"},
        {"unit", kHeader, 4, 3, "Chunk format missmatch error.\n"},
        {"numbers", kHeader, 4, 0x102, "Float/fixed Number format missmatch!\n"},
        {"unknown chunk", kColors, 0, 0x1234},
        {"chunk length", kColors, 1, 0x40000005},
        {"list count", kColors, 2, 3},
        {"symbol length", kSymbols, 5, kNone},
        {"symbol without its zero", kSymbols, 7, 1},
        {"action length", kActions, 3, 0xFFFFFFFE},
        {"root is a shape", kProperties, 5, 0},
        {"largest id too small", kProperties, 7, 4},
        {"largest id wraps", kProperties, 7, 0xFFFF},
        {"endless rate", kProperties, 9, f(kInfinity)},
        {"rate is no number", kProperties, 9, f(kNaN)},
        {"too few announced", kCounts, 4, 1},
        {"too many announced", kCounts, 2, kNone},
        {"graphic count", kShape, 5, kNone},
        {"fill colour", kSolid, 18, 2},
        {"text index", kStaticRecord, 2, 2},
        {"font index", kField, 5, 2},
        {"button child", kButtonRecord, 2, 7},
        {"frame id", kClipFrame, 0, 2},
        {"frame count", kRoot, 6, kNone},
        {"translation", kPlaceClip, 9, 0x80000002},
        {"action index", kScript, 2, 2},
    };
    TestPlayer player;
    for (const Damage& damage : damages) {
        std::vector<Words> rows = hand_written_movie();
        rows[damage.row][damage.word] = damage.value;
        EXPECT_EQ(player.add(to_bytes(rows)), nullptr) << damage.what;
        EXPECT_EQ(player.output.take(),
                  (damage.message.empty() ? "" : damage.message + "zqデータではありません。\n") + kRefused)
            << damage.what;
    }
    EXPECT_TRUE(player.loader.calls.empty());
}

TEST(Format, RefusesEveryTruncationButTheLossOfTheEndChunk) {
    const common::Bytes whole = to_bytes(hand_written_movie());
    TestPlayer player;
    for (size_t size = 0; size < whole.size(); ++size) {
        const bool accepted = player.add({whole.begin(), whole.begin() + size}) != nullptr;
        // The end chunk is a bare header, so a cut of exactly its size leaves whole chunks and is
        // accepted; other cuts aren't.
        EXPECT_EQ(accepted, size == whole.size() - sizeof(ChunkHeader)) << size;
    }
}

// Gives the mutations much to upset: frames that jump and retarget, a clip that clones and removes
// itself, an accessor property, class registration, a loop and commands to the game. The last
// frame jumps back and plays on, so the movie doesn't come to rest there.
common::Bytes scripted_movie() {
    MovieSketch movie;
    const auto once = [&](const char* listing) { return chunk(ChunkFrameContentDoAction{movie.action(listing), 1}); };
    const ui32 field = movie.text_field("t", "v");
    const ui32 clip =
        movie.sprite({.frames = {{movie.place(0, field, "f"), once("SetTarget:.. GotoFrame:2 SetTarget:")},
                                 {movie.script("$this 'c' 3 CloneSprite 'c' 13 'd' SetProperty $this RemoveSprite")}},
                      .name = "K"});
    // 0x1FF sets the nine lowest condition bits, so this one action answers to over, press,
    // release and the rest.
    const ui32 button = movie.button(clip, movie.picture(1), field, {{0x1FF, "'u' 'a' GetURL2:0 NextFrame"}});
    const auto script = movie.script(
        "function2:K(r2,n):0x1D5 { 0 r3 undefined CallMethod r1 'v' 2 1 2 InitArray SetMember r1 With { 'x' $v "
        "DefineLocal } } "
        "$K $Object Extends $K 'K' 2 $Object .registerClass() 'o' 1 1 'K' NewObject SetVariable "
        "null $K 'v' 3 $o .addProperty() $o .v 'p' StringAdd Trace 0 StoreRegister:1 @top r1 Increment StoreRegister:1 "
        "3 Less2 If:top "
        "'' $a GetURL2:0 GetURL:FSCommand:a,b");
    return movie.finish(
        {.frames = {{script, movie.place(1, button, "b")},
                    {movie.place(2, clip, "a")},
                    {movie.place({.character = clip, .slot = 3}, {{ClipEvent::Unload, "$this 'z' 1 CloneSprite"}})},
                    {movie.script("GotoFrame:1 Play")}},
         .keyframes = {{2, {movie.place(2, clip, "a")}}}});
}

// The player aborts on a leak, and the sanitizers see to the rest.
TEST(Format, MutatedMoviesAreRefusedOrPlaySafely) {
    // The fixed seed makes each run produce the same movies, so a failure can be repeated.
    std::mt19937 random(1);
    int played = 0;
    for (const common::Bytes& original : {to_bytes(hand_written_movie()), scripted_movie()}) {
        for (int round = 0; round < 1500; ++round) {
            common::Bytes movie = original;
            for (int count = 1 + round % 4; count > 0; --count) {
                // Even rounds change one or three bytes to values below 8, small enough to pass
                // for an id or a count; odd rounds change two or four bytes to any value.
                movie[random() % movie.size()] = static_cast<ui8>(random() % (round % 2 == 0 ? 8 : 256));
            }
            TestPlayer player;
            // A mutated jump can loop without end, so the work a script may do is limited.
            player.context().work_per_entry = 1 << 16;
            played += player.add(movie) != nullptr;
            for (int frame = 0; frame < 8; ++frame) {
                // The two remainders differ, so the eight frames pair the pointer inside and
                // outside with both pressing and releasing.
                player.context().mouse_move(5, frame % 3 == 0 ? 50 : 5);
                frame % 2 == 0 ? player.context().mouse_up() : player.context().mouse_down();
                player.context().key_down();
                player.update();
                player.render();
            }
            player.context().reset_contents();
        }
    }
    // Guards the test itself: of 3000 movies more than 500 must be accepted, or little playing
    // would have been tried.
    EXPECT_GT(played, 500);
}

/// A graphic over [x, x + width) x [y, y + height), with the fill's image (or colour) and kind; `unused` keeps its
/// place in the list, to follow it.
ChunkDefineShapeGraphic cell(flt x, flt y, flt width, flt height, ui32 fill, ui16 type, ui16 place) {
    const flt right = x + width;
    const flt bottom = y + height;
    return {.quad = {{{x, y, 0, 0}, {right, y, 1, 0}, {x, bottom, 0, 1}, {right, bottom, 1, 1}}},
            .fill = fill,
            .fill_type = type,
            .unused = place};
}

TEST(ShapeGraphics, ThoseThatCoverNoPointTwiceAreGroupedByFillAndOthersKeepTheirOrder) {
    static constexpr abstract::Alloc kHeap{std::malloc, std::free};
    constexpr ui16 kImage = ChunkDefineShapeGraphic::kImageFill;
    constexpr ui16 kWhite = ChunkDefineShapeGraphic::kOpaqueWhiteImageFill;
    constexpr ui16 kFade = ChunkDefineShapeGraphic::kVerticalFadeImageFill;
    constexpr ui16 kSolid = ChunkDefineShapeGraphic::kSolidFill;
    struct Case {
        const char* what;
        std::vector<ChunkDefineShapeGraphic> graphics;
        std::vector<ui16> drawn;  ///< The places, in the order after grouping.
    };
    // A stretched picture of three by three cells: corners of the image, the rest opaque white.
    std::vector<ChunkDefineShapeGraphic> stretched;
    for (ui16 place = 0; place < 9; ++place) {
        // Places run row by row, so the even ones apart from the centre, 4, are the corners 0, 2,
        // 6 and 8.
        const bool corner = place % 2 == 0 && place != 4;
        stretched.push_back(cell(static_cast<flt>(place % 3) * 10, static_cast<flt>(place / 3) * 10, 10, 10, 7,
                                 corner ? kImage : kWhite, place));
    }
    std::vector<ChunkDefineShapeGraphic> overlapping = stretched;
    // Moved from 20,20 to 15,15, the last cell covers part of 4, 5 and 7, and that is enough to
    // keep the whole list as it was.
    overlapping[8] = cell(15, 15, 10, 10, 7, kImage, 8);
    // Groups follow the first graphic of each fill, and inside a group the order stays: fills 1,
    // 2, 3, 1, 4, 2 give the places 0 3, 1 5, 2, 4. Image 7 counts as two fills, once plain and
    // once opaque white. Cells that share only an edge or a corner don't overlap.
    const std::vector<Case> cases = {
        {"a stretched picture", stretched, {0, 2, 6, 8, 1, 3, 4, 5, 7}},
        {"one cell over another", overlapping, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"two images, a solid and a fade side by side",
         {cell(0, 0, 5, 5, 1, kImage, 0), cell(5, 0, 5, 5, 2, kImage, 1), cell(10, 0, 5, 5, 3, kSolid, 2),
          cell(15, 0, 5, 5, 1, kImage, 3), cell(20, 0, 5, 5, 4, kFade, 4), cell(25, 0, 5, 5, 2, kImage, 5)},
         {0, 3, 1, 5, 2, 4}},
        {"two that touch at a corner only",
         {cell(0, 0, 5, 5, 1, kImage, 0), cell(5, 5, 5, 5, 0, kSolid, 1), cell(10, 10, 5, 5, 1, kImage, 2)},
         {0, 2, 1}},
    };
    for (const Case& each : cases) {
        Vector<ChunkDefineShapeGraphic> graphics(each.graphics.begin(), each.graphics.end(),
                                                 Allocator<ChunkDefineShapeGraphic>(&kHeap));
        group_disjoint_graphics(graphics);
        std::vector<ui16> drawn;
        for (const ChunkDefineShapeGraphic& graphic : graphics) {
            drawn.push_back(graphic.unused);
        }
        EXPECT_EQ(drawn, each.drawn) << each.what;
    }
}

}  // namespace
}  // namespace ostrel::test
