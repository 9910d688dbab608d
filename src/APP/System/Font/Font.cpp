/*
 * Draws and measures text in bitmap fonts. One global context holds the current font, encoding,
 * position, colours and matrix; Initialize creates it and waits for the resident fonts, and
 * Finalize deletes it. Print, GetTextRect and LayOutGlyphs share LayOut, which walks the text as
 * big-endian UTF-16 and gives each glyph's place to a visitor. Fonts that are loading need Update
 * to be called until they are done. Without a context, settings are dropped and nothing is drawn.
 */
#include "APP/System/Font/Font.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

#include "APP/System/Font/FontInstance.h"
#include "APP/System/Version/VersionInfo.h"
#include "engine/Core/Text.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Matrix.h"

namespace Sys::Font {
namespace {

using QO::Font::Glyph;
using QO::Font::kUnitsPerPixel;
using State = FontInstance::State;

constexpr std::size_t kUnitSize = sizeof(char16_t);
constexpr char16_t kFullWidthSpace = u'\u3000';
constexpr float kTextDepth = 100.0f;
constexpr std::uint32_t kTextFlags =
    qoSpriteOwnProgram | qoSpriteMiddleList | qoSpriteNoDepthTest | qoSpriteNoDepthWrite;

struct Context {
    int charCode = kShiftJis;
    int font = kSystem;
    std::uint32_t drawMode = qoBlendAlpha;
    int x = 0;
    int y = 0;
    Painter painter;
    qoVector4 letter = {1, 1, 1, 1};  ///< Multiplies the ink.
    qoVector4 shadow;                 ///< Is added to it.
    qoMatrix transform = qoMatrix::Identity();
    std::array<FontInstance, kFontCount> instances;
    /// Whose pages PrimePages has drawn: the programs that the driver made for them stay made.
    std::array<bool, kFontCount> primed{};
    // ToUtf16 answers spans into this buffer, so a visitor must not lay out another text: that
    // would overwrite the one being walked.
    std::array<std::uint8_t, kMaxTextLength * kUnitSize> converted{};
};

/// Not a static owner: without Finalize the engine may be gone by the time of the exit handlers.
Context* g_pContext = nullptr;

// A setting made before Initialize is lost, not kept for later, and a new context starts from the
// defaults above.
template <class Value>
void Set(Value Context::*setting, const Value& value) {
    if (g_pContext != nullptr) {
        g_pContext->*setting = value;
    }
}

// The one place that checks the font number and the context; callers need only test for null.
FontInstance* FindInstance(int font) {
    return g_pContext != nullptr && font >= 0 && font < kFontCount ? &g_pContext->instances[font] : nullptr;
}

bool IsInState(int font, State state) {
    const FontInstance* const instance = FindInstance(font);
    return instance != nullptr && instance->GetState() == state;
}

const QO::BitmapFont* FindCurrentFont() {
    const FontInstance* const instance = g_pContext != nullptr ? FindInstance(g_pContext->font) : nullptr;
    return instance != nullptr ? instance->GetFont() : nullptr;
}

bool IsJapanese() {
    return VersionInfo::GetInstance().GetRegionCode() == VersionInfo::REGION_JP;
}

std::vector<int> ListResidentFonts() {
    std::vector<int> fonts = {kSystem, k16x16, k28x28, k20x20};
    for (int style = 0; style < kTeamStyleCount; ++style) {
        fonts.push_back(k30x30Team + style);
    }
    if (IsJapanese()) {
        // k8x10 is not loaded in this branch, which is why SetFont puts k20x20 in its place there.
        fonts.insert(fonts.end(), {k28x28Antique, k28x28Race});
        return fonts;
    }
    fonts.push_back(k8x10);
    if (VersionInfo::GetInstance().GetLocale() == VersionInfo::KIND_CN) {
        fonts.insert(fonts.end(), {k16x16Prefecture, k20x20Prefecture, k28x28Prefecture});
    }
    return fonts;
}

std::string_view UpToTerminator(const char* text) {
    if (text == nullptr || g_pContext == nullptr) {
        return {};
    }
    if (g_pContext->charCode != kUtf16BE) {
        return text;
    }
    std::size_t length = 0;
    // UTF-16 text must end in a whole zero unit. A single zero byte is no end: the letter A is 00
    // 41.
    while (text[length] != 0 || text[length + 1] != 0) {
        length += kUnitSize;
    }
    return {text, length};
}

common::ByteSpan ToUtf16(std::string_view text) {
    auto& buffer = g_pContext->converted;
    switch (g_pContext->charCode) {
    case kShiftJis:
        return {buffer.data(), SjisToUtf16(buffer, text)};
    case kUtf8:
        return {buffer.data(), qoUtf8ToUtf16BE(buffer.data(), buffer.size(), text.data(), text.size())};
    default:
        // Text in any other encoding is taken for big-endian UTF-16 and passed on without a copy,
        // so the span points into the caller's text.
        return common::AsBytes(text);
    }
}

/// Gives each glyph, with its top left corner from the pen's start, to `visit`. Answers the longest line's advance.
template <class Visitor>
float LayOut(const QO::BitmapFont& font, std::string_view text, Visitor visit) {
    const common::ByteSpan bytes = ToUtf16(text);
    const int cell = font.head->cellSize;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    char16_t previous = 0;
    // An odd byte at the end is ignored.
    for (std::size_t at = 0; at + kUnitSize <= bytes.size(); at += kUnitSize) {
        // The high byte comes first: 30 42 gives U+3042.
        const auto unit = static_cast<char16_t>(bytes[at] << CHAR_BIT | bytes[at + 1]);
        if (unit == 0) {
            break;
        }
        if (unit == u'\r' || unit == u'\n') {
            x = 0.0f;
            // CR, LF and the pair CR LF each make one line break: after a CR, the LF adds nothing.
            // Two LFs move down two cells.
            y += unit == u'\n' && previous == u'\r' ? 0 : cell;
        } else if (unit == u' ') {
            x += cell / 2;
        } else if (unit == kFullWidthSpace) {
            // In k8x10 this space is one pixel narrower than the cell.
            x += g_pContext->font == k8x10 ? cell - 1 : cell;
        } else if (const Glyph* glyph = qoBitmapFontFindGlyph(&font, QO::Font::KeyOf(unit))) {
            // Glyph metrics are stored in fractions of a pixel. bearingY counts upwards while y
            // grows downwards, hence the minus.
            visit(*glyph, x + glyph->bearingX / kUnitsPerPixel, y - glyph->bearingY / kUnitsPerPixel);
            x += glyph->advance / kUnitsPerPixel;
        } else {
            // A character that the font lacks leaves a gap of one cell.
            x += cell;
        }
        width = std::max(width, x);
        previous = unit;
    }
    return width;
}

}  // namespace

bool Initialize(const Painter& painter) {
    // A second call starts afresh: the old context goes, with its fonts and settings.
    Finalize();
    g_pContext = new Context;
    g_pContext->painter = painter;

    const std::vector<int> fonts = ListResidentFonts();
    std::ranges::for_each(fonts, Load);
    // The wait ends when no resident font is in the Loading state any more. That alone does not
    // say that each one has loaded; IsLoaded tells.
    while (std::ranges::any_of(fonts, IsLoading)) {
        Update();
        std::this_thread::yield();
    }
    return true;
}

void Finalize() {
    // The pointer is cleared before the context is destroyed, so whatever runs during the
    // destruction finds none. A repeated call deletes null, which does nothing.
    delete std::exchange(g_pContext, nullptr);
}

void Update() {
    if (g_pContext != nullptr) {
        std::ranges::for_each(g_pContext->instances, &FontInstance::update);
    }
}

bool Load(int font) {
    FontInstance* const instance = FindInstance(font);
    return instance != nullptr && instance->load(font);
}

bool Unload(int font) {
    FontInstance* const instance = FindInstance(font);
    return instance != nullptr && instance->unload();
}

bool IsLoading(int font) {
    return IsInState(font, State::Loading);
}

bool IsLoaded(int font) {
    return IsInState(font, State::Loaded);
}

void SetFont(int font) {
    Set(&Context::font, font == k8x10 && IsJapanese() ? k20x20 : font);
}

void SetCharCode(int code) {
    Set(&Context::charCode, code);
}

void SetDrawMode(std::uint32_t mode) {
    Set(&Context::drawMode, mode);
}

void SetColor(const qoColor& color) {
    if (g_pContext != nullptr) {
        g_pContext->letter = {color.r, color.g, color.b, color.a};
    }
}

void SetSecondColor(const qoColor& color) {
    if (g_pContext != nullptr) {
        g_pContext->shadow = {color.r, color.g, color.b, color.a};
    }
}

void SetMatrix(const qoMatrix& matrix) {
    Set(&Context::transform, matrix);
}

bool Shrinks(const qoMatrix& matrix) {
    // The texel steps of a screen pixel are the entries of the inverse of the matrix's turning part: those of the part
    // itself over its determinant. A hair over a texel is a texel still, as the programs count it.
    constexpr float kHair = 1.001f;
    const float a = matrix.m[0][0];
    const float b = matrix.m[0][1];
    const float c = matrix.m[1][0];
    const float d = matrix.m[1][1];
    // Halving gives 0.5 > 0.25, so it shrinks; doubling gives 2 > 4 and the identity 1 > 1.001, so
    // they do not. Stretching x by 2 and halving y gives 2 > 1: one shrinking direction is enough.
    // The determinant's sign is dropped because mirroring makes it negative.
    return std::max({std::abs(a), std::abs(b), std::abs(c), std::abs(d)}) > std::abs(a * d - b * c) * kHair;
}

// Print leaves this position as it is, so two calls in a row start at the same place.
void SetPos(int x, int y) {
    Set(&Context::x, x);
    Set(&Context::y, y);
}

// The cell is that of the current font, so SetFont comes first. While that font is not loaded, the
// cell size is 0 and every cell lies at the origin.
void SetPosCell(int column, int row) {
    SetPos(column * GetCellSize(), row * GetCellSize());
}

int GetCellSize() {
    const QO::BitmapFont* const font = FindCurrentFont();
    return font != nullptr ? font->head->cellSize : 0;
}

void Print(std::string_view text) {
    const QO::BitmapFont* const font = FindCurrentFont();
    // A font that was found implies a context, so g_pContext needs no test of its own.
    if (font == nullptr || g_pContext->painter.program == nullptr || g_pContext->painter.sendColors == nullptr) {
        return;
    }
    const Context& context = *g_pContext;
    qoSprite sprite = {.flags = context.drawMode | kTextFlags,
                       .program = context.painter.program(context.drawMode == qoBlendMultiply)};
    context.painter.sendColors(context.letter, context.shadow);

    const qoMatrixScope scope;
    qoMatrixSet(&context.transform);
    const bool shrinks = Shrinks(context.transform);
    // A shrunk glyph is filtered, which blends in the texels around it. The sprite therefore takes
    // in the margin on all four sides, on the screen and in the page alike, and the glyph itself
    // stays in place. With a margin of 1, a glyph 10 wide at texel 20 is drawn 12 wide from texel
    // 19, one unit further left.
    const auto margin = static_cast<float>(shrinks ? QO::Font::kGlyphMargin : 0);
    if (shrinks) {
        sprite.flags |= qoSpriteLinearFilter;
    }
    LayOut(*font, text, [&](const Glyph& glyph, float left, float top) {
        sprite.position = {context.x + left - margin, context.y + top - margin, kTextDepth};
        sprite.texture = glyph.texture;
        sprite.u = glyph.texelX - margin;
        sprite.v = glyph.texelY - margin;
        sprite.width = glyph.width + 2 * margin;
        sprite.height = glyph.height + 2 * margin;
        qoDrawSprite(&sprite);
    });
}

// Needs only a loaded font, no painter. The places include the position from SetPos but not the
// matrix, and the sizes are the glyph's own, without the margin that Print may add.
void LayOutGlyphs(const char* text, void (*visit)(const PlacedGlyph& glyph, void* user), void* user) {
    const QO::BitmapFont* const font = FindCurrentFont();
    if (font == nullptr) {
        return;
    }
    const Context& context = *g_pContext;
    LayOut(*font, UpToTerminator(text), [&](const Glyph& glyph, float left, float top) {
        visit({.page = glyph.texture,
               .u = static_cast<float>(glyph.texelX),
               .v = static_cast<float>(glyph.texelY),
               .width = static_cast<float>(glyph.width),
               .height = static_cast<float>(glyph.height),
               .x = context.x + left,
               .y = context.y + top},
              user);
    });
}

void PrimePages(void (*alsoDraw)(std::uint32_t page, void* user), void* user) {
    if (g_pContext == nullptr || g_pContext->painter.program == nullptr) {
        return;
    }
    Context& context = *g_pContext;
    qoSprite sprite = {.flags = qoBlendAlpha | kTextFlags, .program = context.painter.program(false)};
    std::vector<std::uint32_t> pages;
    for (int font = 0; font < kFontCount; ++font) {
        const FontInstance* const instance = FindInstance(font);
        const QO::BitmapFont* const loaded = instance != nullptr ? instance->GetFont() : nullptr;
        // A font that is not loaded is passed over without being marked, so a later call can still
        // prime it.
        if (loaded == nullptr || context.primed[font]) {
            continue;
        }
        context.primed[font] = true;
        for (const Glyph& glyph : loaded->glyphs) {
            // A page's glyphs mostly follow each other.
            if ((!pages.empty() && pages.back() == glyph.texture) ||
                std::ranges::find(pages, glyph.texture) != pages.end()) {
                continue;
            }
            pages.push_back(glyph.texture);
            sprite.position = {0.0f, 0.0f, kTextDepth};
            sprite.texture = glyph.texture;
            sprite.u = glyph.texelX;
            sprite.v = glyph.texelY;
            sprite.width = glyph.width;
            sprite.height = glyph.height;
            qoDrawSprite(&sprite);
            if (alsoDraw != nullptr) {
                alsoDraw(glyph.texture, user);
            }
        }
    }
}

TextRect GetTextRect(std::string_view text) {
    TextRect rect;
    if (const QO::BitmapFont* const font = FindCurrentFont()) {
        // The right edge is the longest line's advance, so blanks at its end count, while top and
        // bottom follow the glyphs alone. All are measured from the pen's start, without the
        // position from SetPos.
        rect.right = LayOut(*font, text, [&rect](const Glyph& glyph, float, float top) {
            rect.top = std::min(rect.top, top);
            rect.bottom = std::max(rect.bottom, top + glyph.height);
        });
    }
    return rect;
}

// A plain char pointer or a literal picks this overload, so its end is found according to the
// encoding. Turned into a string_view directly, UTF-16 text would stop at its first zero byte.
void Print(const char* text) {
    Print(UpToTerminator(text));
}

TextRect GetTextRect(const char* text) {
    return GetTextRect(UpToTerminator(text));
}

}  // namespace Sys::Font
