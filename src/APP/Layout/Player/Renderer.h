// Draws the player's shapes as polygons and its texts' glyphs as the font printer lays them out, into the open draw
// list.
//
// A text takes its colour from its colour transform alone, and no mask applies to it. Masks do not nest. A shape that
// its colour transform makes transparent all over is not drawn where the alpha test would drop all of it anyway: a
// movie faded out but still shown costs no raster work.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Draw/Primitives.h"
#include "engine/Math/Types.h"
#include "ostrel/Platform.h"

namespace Sys::Flash {

class Instance;
struct TextCacheEntry;

/// As qoVertexColorUv has it.
struct BatchVertex {
    qoVector4 position;
    qoColor color;
    qoVector4 uv;
};

/// Draws the movie's pictures once each as its shapes draw them, a shape of plain colour and the pages of the fonts
/// that are loaded as texts draw them, where they show nothing: the driver then makes their programs while the movie
/// loads and not in the first frames that show it. Main thread, outside a draw bracket.
void PrimeMovie(const Instance& instance);

class Renderer final : public ostrel::abstract::Renderer {
public:
    /// Sets the camera to the viewport's pixels.
    void begin_frame();
    void end_frame();

    void set_content(ostrel::Content* content) override { m_pContent = content; }
    void draw_image(ostrel::ui32 image_id, const ostrel::Quad& quad, const ostrel::Matrix& matrix,
                    const ostrel::ColorTransform& transform, const ostrel::Rectangle& bounds, bool tiled,
                    ostrel::ImageSamples samples) override;
    void draw_rectangle(const char* parent_name, const ostrel::Color& color, const ostrel::Quad& quad,
                        const ostrel::Matrix& matrix, const ostrel::ColorTransform& transform,
                        const ostrel::Rectangle& bounds) override;
    void draw_static_text(std::span<const ostrel::TextRun> runs, const ostrel::Matrix& matrix,
                          const ostrel::ColorTransform& transform, const ostrel::Rectangle& bounds) override;
    void draw_dynamic_text(const char* name, const ostrel::FontResource& font, const char* text,
                           const ostrel::TextFormat& format, const ostrel::Matrix& matrix,
                           const ostrel::ColorTransform& transform) override;
    void begin_mask() override;
    void end_mask() override { --m_niMaskDepth; }
    void begin_masked() override { ++m_niMaskedDepth; }
    void end_masked() override { --m_niMaskedDepth; }
    /// A still sprite (see StillPictures) at rest draws from its kept picture, also while it fades as a whole.
    bool begin_children(const char* name, const void* sprite, const ostrel::Matrix& matrix,
                        const ostrel::ColorTransform& transform) override;
    void end_children() override;
    void set_blend_mode(ostrel::BlendMode mode) override;

private:
    bool IsMultiplying() const { return m_eBlendMode == ostrel::BlendMode::Multiply; }
    std::uint32_t GetBlend() const;
    std::uint32_t GetPolygonFlags() const;
    /// `samples`: what is known of the texels that the quad samples of `texture`, which has `rows` rows.
    void DrawQuad(const ostrel::Quad& quad, const ostrel::Matrix& matrix, std::uint32_t texture, const qoColor& color,
                  const qoColor& offset, ostrel::ImageSamples samples = ostrel::ImageSamples::Texels, int rows = 0);
    /// Draws the quads kept so far, if any. Called before anything else is drawn or the state changes.
    void Flush();
    void DrawRun(const ostrel::TextRun& run, const ostrel::Matrix& matrix, const ostrel::ColorTransform& transform);
    /// Of the current font, from the pen's start, with the text's matrix and colour.
    void PrintGlyphs(const char* text, const ostrel::Matrix& matrix, const ostrel::ColorTransform& transform);
    /// Queues a cached text into a batch, as a quad of its pixels at (x, y) moved by the matrix; false where it is
    /// to be drawn as a sprite of its own instead.
    bool JoinCachedText(const TextCacheEntry& entry, int x, int y, const ostrel::Matrix& matrix,
                        const ostrel::ColorTransform& transform);
    void DrawCachedText(const TextCacheEntry& entry, int x, int y) const;
    bool BeginFill(std::uint32_t texture);
    void EndFill();
    void DrawStill(std::uint32_t texture, const ostrel::ColorTransform& fade) const;

    ostrel::Content* m_pContent = nullptr;
    int m_niMaskDepth = 0;    ///< Above 0 while a mask itself is drawn,
    int m_niMaskedDepth = 0;  ///< and while what it covers is.
    ostrel::BlendMode m_eBlendMode = ostrel::BlendMode::Unset;
    int m_niChildDepth = 0;  ///< Sprites whose children are being drawn, nested.
    int m_niFillDepth = 0;   ///< Of the still sprite being drawn into its texture; 0 for none.
    std::uint32_t m_uiFillTexture = 0;
    /// The screen's viewport and scissor, in pixels, while a fill has the texture's.
    struct Stage {
        float width = 0.0f;
        float height = 0.0f;
        float minDepth = 0.0f;
        float maxDepth = 0.0f;
        std::array<float, 4> scissor{};
    };
    Stage m_screen;

    /// A piece's extent on the screen, in pixels.
    struct Extent {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
    };

    /// Which program draws a piece: the movie program, which takes the offset as a constant; the plain program alone,
    /// for a piece whose colour varies across it; or either, for a plain piece of one colour, which the movie program
    /// draws as it would over white, with no offset and with or without the alpha test.
    enum class Drawn { Movie, Plain, Either };

    /// Quads that share their program, texture, state and offset, placed on the screen already, so that they are drawn
    /// as one: each draw costs the software rasteriser far more than the few pixels of most quads do, and to the
    /// driver a change of program or texture costs more than the draw itself. A plain piece joins a picture's batch so.
    struct Batch {
        static constexpr int kMostVertices = 6 * 64;
        static constexpr int kMostExtents = 64;  ///< Beyond these, the last grows to cover the pieces after it.
        qoPolygon polygon;
        bool sendsOffset = false;  ///< The movie programs take the offset as a constant.
        bool eitherOnly = false;   ///< Every piece in it can be drawn by either program: a picture may still join it.
        bool multiplies = false;
        qoVector4 offset{};
        int count = 0;
        int extentCount = 0;
        std::array<BatchVertex, kMostVertices> vertices;
        std::array<Extent, kMostExtents> extents;  ///< Of the pieces drawn into it.

        void Cover(const Extent& extent);
        /// Some pixel might be drawn both by this batch and by a piece of `extent`.
        bool Overlaps(const Extent& extent) const;
    };

    /// A piece may join a batch opened before others, and so be drawn ahead of them, where it shares no pixel with what
    /// they draw: the draws of different pixels leave the same picture in any order. The batches are drawn in the order
    /// in which they were opened.
    static constexpr int kOpenBatches = 16;
    /// The batch that the next `vertices` of a piece of `extent` go into: a fitting one of the same state, or a new
    /// one.
    Batch& JoinBatch(const qoPolygon& polygon, Drawn drawn, const qoVector4& offset, int vertices,
                     const Extent& extent);
    using Batches = std::array<Batch, kOpenBatches>;
    /// Of the renderer that draws on this thread. A movie's batches are all drawn by the end of its frame, so the
    /// movies that draw one after another share one set; one whose frame begins inside another's first draws what that
    /// one has kept.
    static Batches& GetBatches();
    int m_niOpen = 0;              ///< Batches opened and not yet drawn.
    Renderer* m_pOuter = nullptr;  ///< Whose frame this one's began in.

    /// A vertical fade lying straight on the screen, whose batch is not drawn yet. A plain rectangle drawn over it
    /// afterwards, where nothing else has been drawn since, is cut out of the fade and drawn once in the colour of the
    /// two together, which blends each of its pixels once instead of twice: a panel over a darkened screen.
    struct OpenFade {
        static constexpr int kMostHoles = 24;
        static constexpr int kMostDrawn = 64;  ///< Pieces drawn since it; the last grows to cover any beyond.
        bool open = false;
        int batch = 0;
        int first = 0;  ///< Its vertices in the batch.
        int count = 0;
        Extent rect;
        float vTop = 0.0f;  ///< Of the picture, at the rectangle's top and bottom.
        float vBottom = 0.0f;
        int rows = 0;
        qoColor color{};
        int holeCount = 0;
        std::array<Extent, kMostHoles> holes;
        int drawnCount = 0;
        std::array<Extent, kMostDrawn> drawn;  ///< But for what lies inside a hole.
    };
    /// Keeps a fade just drawn as the open one, if it lies straight on the screen.
    void OpenFadeFrom(const Batch& batch, int first, const std::array<ostrel::Vertex, 4>& placed, int rows,
                      const qoColor& color);
    /// Draws a plain rectangle of `color` at `extent` together with the open fade under it, if it can.
    bool JoinFade(const Extent& extent, const qoColor& color);
    OpenFade m_fade;
};

}  // namespace Sys::Flash
