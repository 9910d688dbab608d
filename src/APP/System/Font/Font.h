// Prints text in screen pixels with the bitmap fonts. The settings hold until they are changed. Main thread only.
//
//     Font::SetFont(Font::k28x28);
//     Font::SetCharCode(Font::kUtf8);
//     Font::SetPos(100, 200);
//     Font::Print("READY");  // inside a draw list, as in a callback of an order packet
//
// Nothing shows before the shader banks are loaded, nor with a font that is not.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "APP/System/Font/FontTable.h"
#include "engine/Math/Types.h"

namespace Sys::Font {

enum CharCode : int { kShiftJis, kUtf8, kUtf16BE };

/// A text is cut to this many characters, unless it is given in UTF-16.
inline constexpr std::size_t kMaxTextLength = 511;

/// In pixels from the pen's start, with y downwards.
struct TextRect {
    float top = 0.0f;  ///< At most 0.
    float bottom = 0.0f;
    float left = 0.0f;   ///< Always 0.
    float right = 0.0f;  ///< The advance of the longest line.
};

/// The programs that draw the glyphs. They belong to the shader library, which stands above the fonts and makes one
/// (`Sys::Shader::GetFontPainter`).
struct Painter {
    /// The global index of the program for the ink as it is, or for ink that multiplies what lies below it.
    std::uint32_t (*program)(bool multiplies) = nullptr;
    /// Sends both programs the colours: the ink is multiplied by `letter`, and `shadow` is added to it.
    void (*sendColors)(const qoVector4& letter, const qoVector4& shadow) = nullptr;
};

/// Returns when the locale's fonts are loaded or have failed. Always true. Without both of the painter's functions
/// nothing is printed.
bool Initialize(const Painter& painter);
void Finalize();

/// Once a frame: carries the loads on.
void Update();

/// False unless the font is unloaded.
bool Load(int font);
/// False unless the font is loaded or loading.
bool Unload(int font);
bool IsLoading(int font);
bool IsLoaded(int font);

/// The Japanese edition prints k8x10 with k20x20.
void SetFont(int font);
void SetCharCode(int code);

/// Sprite flags, which begin with the qoBlend; qoBlendAlpha at first.
void SetDrawMode(std::uint32_t mode);

/// The ink is multiplied by the first colour; the second is then added.
void SetColor(const qoColor& color);
void SetSecondColor(const qoColor& color);

/// Applied as to any screen sprite, so it sees y negated. Under a matrix that shrinks them, glyphs are sampled linearly
/// and drawn with a blank texel around each, so that one narrower than a pixel still covers the pixels that its ink
/// falls on; the text programs read such a glyph at several points of each pixel.
void SetMatrix(const qoMatrix& matrix);

/// Whether a glyph drawn in this matrix steps more than a texel from one pixel to the next, along a row or a column of
/// the screen.
bool Shrinks(const qoMatrix& matrix);

/// Where the pen starts: the left end of the first base line.
void SetPos(int x, int y);
void SetPosCell(int column, int row);

/// Of the current font, in pixels: the line step, and the width of a full-width space. 0 while it is not loaded.
int GetCellSize();

/// Queues a glyph from each page of every loaded font as text draws it, with the ink as it is, into the draw bracket
/// that is open: inside one that shows nothing, the driver makes the text's programs before a text needs them. Each
/// such page is also given to `alsoDraw`, for a printer of its own to draw as it draws glyphs.
void PrimePages(void (*alsoDraw)(std::uint32_t page, void* user) = nullptr, void* user = nullptr);

/// A glyph as Print draws it: the quad of its texels, its top left corner at the place given.
struct PlacedGlyph {
    std::uint32_t page = 0;  ///< The texture's global index.
    float u = 0.0f;          ///< The texels' top left corner and size.
    float v = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float x = 0.0f;  ///< In the text's own pixels, y downwards, the pen's start included.
    float y = 0.0f;
};

/// Gives each glyph that Print would draw of the text, in the current font and from the pen's start, to `visit`, in
/// the order in which Print draws them: for a printer that draws several glyphs at once.
void LayOutGlyphs(const char* text, void (*visit)(const PlacedGlyph& glyph, void* user), void* user);

/// A text also ends at a zero character.
void Print(std::string_view text);
TextRect GetTextRect(std::string_view text);

/// The same for a text that ends only so, and may be null.
void Print(const char* text);
TextRect GetTextRect(const char* text);

/// Writes big-endian units, and a full-width space for a pair that code page 932 lacks. Answers the bytes written.
std::size_t SjisToUtf16(std::span<std::uint8_t> output, std::string_view input);

}  // namespace Sys::Font
