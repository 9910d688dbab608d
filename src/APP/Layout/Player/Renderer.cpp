#include "APP/Layout/Player/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "APP/Layout/Player/Document.h"
#include "APP/Layout/Player/StillPictures.h"
#include "APP/Layout/Player/TextRules.h"
#include "APP/Layout/Player/Work.h"
#include "APP/Shader/Shader.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Resource/Resource.h"
#include "engine/Target/RenderTexture.h"
#include "engine/qo.h"
#include "ostrel/Content.h"
#include "ostrel/Format/Resource.h"

namespace Sys::Flash {
namespace {

using ostrel::BlendMode;

constexpr qoColor kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

constexpr std::uint32_t kFlatPolygon =
    qoPolygonCullNone | qoPolygonNoDepthWrite | qoPolygonNoDepthTest | qoPolygonMiddleList;
/// Against a reference of 0, so that what is transparent in a mask masks nothing in.
constexpr std::uint32_t kVisibleOnly = qoAlphaGreater << qoPolygonAlphaFunctionShift;
constexpr std::uint32_t kIntoMask = qoStencilCountPassing << qoPolygonStencilShift;
constexpr std::uint32_t kThroughMask = qoStencilInsideAnyDepth << qoPolygonStencilShift;

/// Linear. The plain clamp would let some drivers fade a picture's edges into the border colour.
constexpr std::uint32_t kSampler = qoWrapClampToEdge << qoSamplerWrapSShift | qoWrapClampToEdge << qoSamplerWrapTShift;

/// The plain program samples nothing, so its draws name no texture and leave the one bound as it is: to the driver a
/// change of texture costs more than a draw of a few quads does, and the movie's plain and textured pieces take turns.
constexpr std::uint32_t kNoTexture = QO::Resource::kNoIndex;

/// In a vertex's z, of no account to a movie lying flat on the screen with no depth test: the movie program draws the
/// piece as it would over a white texel, the vertex colour alone, as the plain program does.
constexpr float kPlainPiece = 1.0f;

constexpr int kQuadVertices = 6;             ///< Two triangles.
constexpr std::uint32_t kNearestFilter = 1;  ///< In a sampler word's filter fields.
constexpr std::uint32_t kNearest = kNearestFilter << qoSamplerMagnifyShift | kNearestFilter << qoSamplerMinifyShift;

using Vertex = BatchVertex;

/// The renderer whose frame this thread is drawing.
thread_local Renderer* t_pDrawing = nullptr;

/// The player's 1.0 is 256, which comes out a little above one.
qoColor ToColor(const ostrel::Color& color) {
    constexpr float kFull = 255.0f;
    return {color.red / kFull, color.green / kFull, color.blue / kFull, color.alpha / kFull};
}

/// A colour transform that only makes what it covers more transparent, and leaves something of it.
bool IsFade(const ostrel::ColorTransform& transform) {
    constexpr ostrel::si16 kOne = ostrel::ColorTransform::kOne;
    const ostrel::Color& multipliers = transform.multipliers;
    return transform.offsets == ostrel::Color{} && multipliers.red == kOne && multipliers.green == kOne &&
           multipliers.blue == kOne && multipliers.alpha > 0 && multipliers.alpha < kOne;
}

qoVector4 ToVector(const qoColor& color) {
    return {color.r, color.g, color.b, color.a};
}

/// A script can put a text anywhere, so its place is kept to where sums of such cannot overflow.
int ToPixel(float value) {
    constexpr int kFar = 1 << 24;
    return std::clamp(ostrel::truncate_to_int(value), -kFar, kFar);
}

/// Only front faces meet the stencil, so a quad that comes out mirrored is wound the other way.
bool IsMirrored(const ostrel::Quad& quad, const ostrel::Matrix& matrix) {
    const float area =
        (quad[2].x - quad[0].x) * (quad[3].y - quad[1].y) - (quad[2].y - quad[0].y) * (quad[3].x - quad[1].x);
    return area * (matrix.a * matrix.d - matrix.b * matrix.c) < 0.0f;
}

/// The vertical fade's opacity at v, as a linear filter reads it from a picture of `rows` rows: a straight ramp
/// between the first row's centre and the last's, and each edge row's own beyond them.
float FadeOpacity(float v, int rows) {
    const float n = static_cast<float>(rows);
    return (n - 0.5f - std::clamp(v * n - 0.5f, 0.0f, n - 1.0f)) / n;
}

/// A quad of the vertical fade cut along the two rows' centres where its ramp bends, as triangles whose corners carry
/// the opacity; inside each piece the opacity is linear, as the corners' colours are interpolated. Each of the quad's
/// two triangles is cut on its own, in its own winding, and a point where a cut meets an edge is worked out from that
/// edge's two ends in one order only, so that pieces which meet share their corners exactly: no pixel along a cut is
/// blended twice or left out.
class FadePieces {
public:
    static constexpr int kMostVertices = 2 * 3 * 3 * 3;  ///< Two triangles, of three pieces of three triangles at most.

    FadePieces(const std::array<ostrel::Vertex, 4>& strip, int rows, const qoColor& color)
        : m_niRows(rows), m_color(color) {
        const float n = static_cast<float>(rows);
        m_cuts = {0.5f / n, (n - 0.5f) / n};
        // As a strip draws them: (0, 1, 2), then (2, 1, 3).
        AddTriangle({&strip[0], &strip[1], &strip[2]});
        AddTriangle({&strip[2], &strip[1], &strip[3]});
    }

    std::span<const Vertex> Vertices() const { return {m_vertices.data(), static_cast<std::size_t>(m_niCount)}; }

private:
    struct Point {
        float x, y, v;
        int firstBand, lastBand;  ///< Of the three, below, along and above the ramp, those that it lies in.
    };

    Point Corner(const ostrel::Vertex& corner) const {
        const float v = corner.v;
        const int first = v <= m_cuts[0] ? 0 : v <= m_cuts[1] ? 1 : 2;
        const int last = v < m_cuts[0] ? 0 : v < m_cuts[1] ? 1 : 2;
        return {corner.x, corner.y, v, first, last};
    }

    void AddTriangle(const std::array<const ostrel::Vertex*, 3>& corners) {
        // One that samples a single row is not cut; on a row's centre it would lie in both of the bands that meet
        // there, and be blended twice.
        if (corners[0]->v == corners[1]->v && corners[1]->v == corners[2]->v) {
            for (const ostrel::Vertex* corner : corners) {
                Add(Corner(*corner));
            }
            return;
        }
        std::array<Point, 3 + 3 * 2> boundary;
        int count = 0;
        for (int side = 0; side < 3; ++side) {
            const ostrel::Vertex& from = *corners[side];
            const ostrel::Vertex& to = *corners[(side + 1) % 3];
            boundary[count++] = Corner(from);
            // The cuts that the side crosses, in the order met going along it.
            const bool rising = to.v > from.v;
            for (int each = 0; each < 2; ++each) {
                const int cut = rising ? each : 1 - each;
                const float level = m_cuts[cut];
                if (std::min(from.v, to.v) < level && level < std::max(from.v, to.v)) {
                    boundary[count++] = Crossing(from, to, cut);
                }
            }
        }
        // A triangle between two parallel cuts keeps at most five corners: one of its own and two on each cut.
        constexpr int kMostCorners = 5;
        for (int band = 0; band < 3; ++band) {
            std::array<const Point*, kMostCorners> piece;
            int corners = 0;
            for (int each = 0; each < count; ++each) {
                if (boundary[each].firstBand <= band && band <= boundary[each].lastBand && corners < kMostCorners) {
                    piece[corners++] = &boundary[each];
                }
            }
            for (int each = 1; each + 1 < corners; ++each) {
                Add(*piece[0]);
                Add(*piece[each]);
                Add(*piece[each + 1]);
            }
        }
    }

    /// From the side's two ends taken in the order of the picture's rows, whichever way the triangle goes round it.
    /// A side that crosses a cut has two ends at different rows.
    Point Crossing(const ostrel::Vertex& a, const ostrel::Vertex& b, int cut) const {
        const ostrel::Vertex& low = a.v < b.v ? a : b;
        const ostrel::Vertex& high = a.v < b.v ? b : a;
        const float level = m_cuts[cut];
        const float share = (level - low.v) / (high.v - low.v);
        return {low.x + (high.x - low.x) * share, low.y + (high.y - low.y) * share, level, cut, cut + 1};
    }

    void Add(const Point& point) {
        if (m_niCount == kMostVertices) {
            return;
        }
        qoColor color = m_color;
        color.a *= FadeOpacity(point.v, m_niRows);
        m_vertices[m_niCount++] = {{point.x, point.y, 0.0f, 0.0f}, color, {}};
    }

    int m_niRows;
    qoColor m_color;
    std::array<float, 2> m_cuts{};
    std::array<Vertex, kMostVertices> m_vertices{};
    int m_niCount = 0;
};

/// Sets the font printer up for one text object, and puts it back.
class TextScope {
public:
    TextScope(std::uint32_t blend, const ostrel::Matrix& matrix, const ostrel::ColorTransform& transform) {
        // Screen sprites see y upwards.
        qoMatrix placement = qoMatrix::Identity();
        placement.SetRow(0, qoVector3{matrix.a, matrix.c, 0.0f});
        placement.SetRow(1, qoVector3{matrix.b, matrix.d, 0.0f});
        placement.SetRow(3, qoVector3{matrix.tx, -matrix.ty, 0.0f});
        qoMatrixSet(&placement);

        const qoColor color = ToColor(transform.multipliers);
        const qoColor offset = ToColor(transform.offsets);
        Font::SetDrawMode(blend);
        Font::SetCharCode(Font::kUtf8);
        Font::SetMatrix(placement);
        Font::SetColor(color);
        Font::SetSecondColor(offset);
        Shader::SendSwfFont({ToVector(color), ToVector(offset)});
    }

    ~TextScope() {
        Font::SetDrawMode(qoBlendAlpha);
        Font::SetColor(kWhite);
        Font::SetSecondColor({});
        Font::SetFont(Font::kSystem);
        Font::SetMatrix(qoMatrix::Identity());
    }

private:
    qoMatrixScope m_matrixScope;
};

/// A key that begins "_sr_" has its text end where the key would; one with "_sc_" has it centred on the key.
int GetStaticTextX(float keyX, const char* key, const char* text) {
    const int x = ToPixel(keyX);
    const auto width = [](const char* characters) { return Font::GetTextRect(characters).right; };
    if (std::string_view(key).starts_with("_sr_")) {
        return ToPixel(static_cast<float>(ToPixel(static_cast<float>(x) + width(key))) - width(text));
    }
    if (std::string_view(key).starts_with("_sc_")) {
        return x - ToPixel((width(text) - width(key)) / 2.0f);
    }
    return x;
}

/// A is drawn before B along one axis: no pixel lies on both sides. Where the two meet on a line of pixel centres,
/// the pixels on it are taken as shared.
bool Before(float end, float start) {
    return end < start || (end == start && end - std::floor(end) != 0.5f);
}

/// Two pieces of these extents share no pixel.
template <class Extent>
bool Apart(const Extent& a, const Extent& b) {
    return Before(a.right, b.left) || Before(b.right, a.left) || Before(a.bottom, b.top) || Before(b.bottom, a.top);
}

template <class Extent>
bool Inside(const Extent& inner, const Extent& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

/// The corners, placed on the screen, make a rectangle with the screen's axes whose picture is not turned: its u
/// follows x alone and its v y alone.
bool IsStraight(const std::array<ostrel::Vertex, 4>& corners) {
    const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [top, bottom] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    if (left == right || top == bottom) {
        return false;
    }
    int seen = 0;
    for (const ostrel::Vertex& corner : corners) {
        if ((corner.x != left && corner.x != right) || (corner.y != top && corner.y != bottom)) {
            return false;
        }
        seen |= 1 << ((corner.x == right ? 1 : 0) + (corner.y == bottom ? 2 : 0));
    }
    const auto same = [&](auto along, auto value) {
        for (const ostrel::Vertex& a : corners) {
            for (const ostrel::Vertex& b : corners) {
                if (along(a) == along(b) && value(a) != value(b)) {
                    return false;
                }
            }
        }
        return true;
    };
    return seen == 0xF &&
           same([](const ostrel::Vertex& c) { return c.x; }, [](const ostrel::Vertex& c) { return c.u; }) &&
           same([](const ostrel::Vertex& c) { return c.y; }, [](const ostrel::Vertex& c) { return c.v; });
}

/// The matrix only moves what it places, to within the rounding of turns that undo each other: a dial's numbers are
/// turned round its face and back upright, which leaves a scale a few parts in ten million short of one. Within a
/// millionth, a text a hundred pixels long lands a ten-thousandth of a pixel from where a move puts it, so such a text
/// is drawn as one that is only moved.
bool IsMove(const ostrel::Matrix& matrix) {
    constexpr float kRounding = 1.0e-6f;
    return std::abs(matrix.a - 1.0f) <= kRounding && std::abs(matrix.d - 1.0f) <= kRounding &&
           std::abs(matrix.b) <= kRounding && std::abs(matrix.c) <= kRounding;
}

/// A printed sprite lands up to about a twentieth of a pixel from where its matrix puts it on a screen 1360 pixels
/// wide, the more the farther from its top left corner: where one of its edges, and so a border between its texels,
/// lies within an eighth of a pixel (enough for a screen twice as wide) of a pixel's centre, the sprite's own rounding
/// decides which texel that pixel shows, and a quad of ours at the same place may show the next one along a whole row
/// or column.
bool NearPixelCentre(float edge) {
    constexpr float kNearCentre = 1.0f / 8.0f;
    return std::abs(edge - std::floor(edge) - 0.5f) < kNearCentre;
}

/// In place, by `less`: for the few values of a fixed array.
template <class Value, class Less>
void SortFew(std::span<Value> values, Less less) {
    for (size_t each = 1; each < values.size(); ++each) {
        for (size_t at = each; at > 0 && less(values[at], values[at - 1]); --at) {
            std::swap(values[at], values[at - 1]);
        }
    }
}

qoColor Clamped(const qoColor& color) {
    return {std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f), std::clamp(color.b, 0.0f, 1.0f),
            std::clamp(color.a, 0.0f, 1.0f)};
}

}  // namespace

void PrimeMovie(const Instance& instance) {
    if (!qoDrawPrimeBegin()) {
        return;
    }
    const std::array<Vertex, 4> vertices = {{
        {{0.0f, 0.0f, 0.0f, 0.0f}, kWhite, {0.0f, 0.0f, 0.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f, 0.0f}, kWhite, {1.0f, 0.0f, 0.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f, 0.0f}, kWhite, {0.0f, 1.0f, 0.0f, 0.0f}},
        {{1.0f, 1.0f, 0.0f, 0.0f}, kWhite, {1.0f, 1.0f, 0.0f, 0.0f}},
    }};
    const qoMatrixScope scope;
    const qoMatrix identity = qoMatrix::Identity();
    qoMatrixSet(&identity);
    qoPolygon polygon;
    polygon.vertexType = qoVertexColorUv;
    // Outside a mask a plain piece is not alpha tested.
    polygon.flags = qoBlendAlpha | kFlatPolygon;
    polygon.sampler = kSampler;
    polygon.program = qoPlainProgram;
    polygon.texture = kNoTexture;
    qoDrawPolygon(&polygon, vertices.data(), vertices.size());
    // As a panel over a fade is drawn with it.
    polygon.flags = qoBlendPremultiplied | kFlatPolygon;
    qoDrawPolygon(&polygon, vertices.data(), vertices.size());
    polygon.flags = qoBlendAlpha | kFlatPolygon | kVisibleOnly;
    // A program's variant depends on the texture's format, on whether its sides are powers of two and on its levels,
    // so every picture is drawn rather than one of each size.
    polygon.program = Shader::GetGlobalIdx(Shader::kSwfSprite);
    for (const std::uint32_t texture : instance.getImageTable()) {
        if (qoTextureGetSize(texture, nullptr, nullptr) == 0) {
            continue;
        }
        polygon.texture = texture;
        Shader::SendSwfSwfSprite({});
        qoDrawPolygon(&polygon, vertices.data(), vertices.size());
    }
    // And a glyph of each page as a movie prints it.
    struct GlyphPrimer {
        qoPolygon glyph;
        std::span<const Vertex> corners;
    } primer{polygon, vertices};
    primer.glyph.flags = qoBlendAlpha | kFlatPolygon;
    primer.glyph.sampler = kSampler | kNearest;
    Font::PrimePages(
        [](std::uint32_t page, void* user) {
            GlyphPrimer& primer = *static_cast<GlyphPrimer*>(user);
            primer.glyph.texture = page;
            Shader::SendSwfSwfSprite({});
            qoDrawPolygon(&primer.glyph, primer.corners.data(), primer.corners.size());
        },
        &primer);
    qoDrawPrimeEnd();
}

void Renderer::begin_frame() {
    constexpr float kDepthRange = 1000.0f;
    constexpr qoVector3 kEye = {0.0f, 0.0f, 10.0f};
    constexpr qoVector3 kOrigin = {};
    constexpr qoVector3 kUp = {0.0f, 1.0f, 0.0f};

    end_frame();
    m_pContent = nullptr;
    m_eBlendMode = BlendMode::Unset;
    Renderer* const outer = std::exchange(t_pDrawing, this);
    if (outer != nullptr && outer != this) {
        outer->Flush();
        m_pOuter = outer;
    }

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    qoDrawGetViewport(&x, &y, &width, &height, nullptr, nullptr);
    qoCameraSetOrtho(x, x + width, y + height, y, -kDepthRange, kDepthRange);
    qoCameraLookAt(&kEye, &kOrigin, &kUp);
}

void Renderer::end_frame() {
    Flush();
    m_niMaskDepth = 0;
    m_niMaskedDepth = 0;
    if (t_pDrawing == this) {
        t_pDrawing = std::exchange(m_pOuter, nullptr);
    }
}

Renderer::Batches& Renderer::GetBatches() {
    thread_local std::unique_ptr<Batches> batches;
    if (batches == nullptr) {
        batches = std::make_unique<Batches>();
    }
    return *batches;
}

/// A clear is not ordered among the draws of a list, so the list is closed around it.
void Renderer::begin_mask() {
    Flush();
    qoDrawEnd();
    qoDrawClear(qoClearStencil);
    qoDrawBegin();
    ++m_niMaskDepth;
}

bool Renderer::begin_children(const char* name, const void* sprite, const ostrel::Matrix& matrix,
                              const ostrel::ColorTransform& transform) {
    ++m_niChildDepth;
    // A picture is kept only of a sprite at rest and whole on the screen itself, not inside a mask, a render texture or
    // another still sprite; and it is taken only while the sprite is not faded. A kept picture also stands for the
    // sprite while it fades in or out as a whole.
    const bool plain = transform == ostrel::ColorTransform{};
    if (m_niFillDepth != 0 || m_niMaskDepth > 0 || m_niMaskedDepth > 0 || !StillPictures::IsStill(name) ||
        (!plain && !IsFade(transform)) || qoRenderTextureIsBegun()) {
        return true;
    }
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    qoDrawGetViewport(&x, &y, &width, &height, nullptr, nullptr);
    const Instance* const instance = Instance::of(m_pContent);
    const char* const movie = instance != nullptr ? instance->getName() : nullptr;
    if (x != 0.0f || y != 0.0f || movie == nullptr) {
        return true;
    }
    const StillPictures::Answer answer = StillPictures::Get().Take(
        {.movie = movie, .sprite = sprite, .matrix = matrix, .width = ToPixel(width), .height = ToPixel(height)},
        plain);
    if (answer.use == StillPictures::Use::Copy) {
        Flush();
        DrawStill(answer.texture, transform);
        return false;
    }
    if (answer.use == StillPictures::Use::Fill && !BeginFill(answer.texture)) {
        StillPictures::Get().Forget(answer.texture);
    }
    return true;
}

void Renderer::end_children() {
    if (m_niFillDepth != 0 && m_niFillDepth == m_niChildDepth) {
        Flush();
        EndFill();
        DrawStill(m_uiFillTexture, {});
    }
    --m_niChildDepth;
}

/// A target is begun outside any list, so the list is closed around the fill, as around a mask's clear.
bool Renderer::BeginFill(std::uint32_t texture) {
    Flush();
    qoDrawGetViewport(nullptr, nullptr, &m_screen.width, &m_screen.height, &m_screen.minDepth, &m_screen.maxDepth);
    qoDrawGetScissor(&m_screen.scissor[0], &m_screen.scissor[1], &m_screen.scissor[2], &m_screen.scissor[3]);
    qoDrawEnd();
    const bool begun = qoRenderTextureBegin(texture);
    if (begun) {
        // The picture covers the texture, so what the texture held before needs no clear.
        qoDrawSetViewport(0.0f, 0.0f, m_screen.width, m_screen.height, m_screen.minDepth, m_screen.maxDepth);
        m_niFillDepth = m_niChildDepth;
        m_uiFillTexture = texture;
    }
    qoDrawBegin();
    return begun;
}

void Renderer::EndFill() {
    // The pieces' blend writes each one's own alpha, so the texture would keep the last piece's rather than the
    // picture's, which is whole for a backdrop and by which its kept picture is blended while it fades as a whole. A
    // scaling blend by 1 makes the alpha 1 and leaves every colour as it is.
    float width = 0.0f;
    float height = 0.0f;
    qoDrawGetViewport(nullptr, nullptr, &width, &height, nullptr, nullptr);
    const std::array<Vertex, 4> vertices = {{
        {{0.0f, 0.0f, 0.0f, 0.0f}, kWhite, {}},
        {{width, 0.0f, 0.0f, 0.0f}, kWhite, {}},
        {{0.0f, height, 0.0f, 0.0f}, kWhite, {}},
        {{width, height, 0.0f, 0.0f}, kWhite, {}},
    }};
    qoPolygon polygon;
    polygon.vertexType = qoVertexColorUv;
    polygon.flags = qoBlendScale | kFlatPolygon;
    polygon.program = qoPlainProgram;
    polygon.texture = kNoTexture;
    polygon.sampler = kSampler;
    {
        const qoMatrixScope scope;
        const qoMatrix identity = qoMatrix::Identity();
        qoMatrixSet(&identity);
        qoDrawPolygon(&polygon, vertices.data(), vertices.size());
    }
    qoDrawEnd();
    qoRenderTextureEnd();
    qoDrawSetViewport(0.0f, 0.0f, m_screen.width, m_screen.height, m_screen.minDepth, m_screen.maxDepth);
    qoDrawSetScissor(m_screen.scissor[0], m_screen.scissor[1], m_screen.scissor[2], m_screen.scissor[3]);
    qoDrawBegin();
    m_niFillDepth = 0;
}

/// Over the whole viewport, texel for pixel; a render texture's first row is its bottom one. Opaque unless faded.
void Renderer::DrawStill(std::uint32_t texture, const ostrel::ColorTransform& fade) const {
    const bool opaque = fade == ostrel::ColorTransform{};
    if (opaque && qoRenderTextureDrawCopy(texture)) {
        return;
    }
    float width = 0.0f;
    float height = 0.0f;
    qoDrawGetViewport(nullptr, nullptr, &width, &height, nullptr, nullptr);
    const qoColor color = opaque ? kWhite : ToColor(fade.multipliers);
    const std::array<Vertex, 4> vertices = {{
        {{0.0f, 0.0f, 0.0f, 0.0f}, color, {0.0f, 1.0f, 0.0f, 0.0f}},
        {{width, 0.0f, 0.0f, 0.0f}, color, {1.0f, 1.0f, 0.0f, 0.0f}},
        {{0.0f, height, 0.0f, 0.0f}, color, {0.0f, 0.0f, 0.0f, 0.0f}},
        {{width, height, 0.0f, 0.0f}, color, {1.0f, 0.0f, 0.0f, 0.0f}},
    }};
    qoPolygon polygon;
    polygon.vertexType = qoVertexColorUv;
    // Faded, it is blended where its children would have been, in the order of the movie's own draws.
    polygon.flags = opaque ? qoBlendNone | kFlatPolygon : GetPolygonFlags();
    polygon.program = Shader::GetGlobalIdx(Shader::kSwfSprite);
    polygon.texture = texture;
    polygon.sampler = kSampler | kNearest;

    const qoMatrixScope scope;
    const qoMatrix identity = qoMatrix::Identity();
    qoMatrixSet(&identity);
    Shader::SendSwfSwfSprite({});
    qoDrawPolygon(&polygon, vertices.data(), vertices.size());
}

void Renderer::set_blend_mode(BlendMode mode) {
    Flush();
    if (mode > BlendMode::Hardlight) {
        Printf(kLogInfo, "Sys::Flash::Renderer::set_blend_mode() Warning invalid blend mode %d.\n",
               static_cast<int>(mode));
        mode = BlendMode::Unset;
    }
    m_eBlendMode = mode;
}

std::uint32_t Renderer::GetBlend() const {
    switch (m_eBlendMode) {
    case BlendMode::Multiply:
        return qoBlendMultiply;
    case BlendMode::Add:
        return qoBlendAdd;
    case BlendMode::Subtract:
        return qoBlendSubtract;
    default:
        return qoBlendAlpha;
    }
}

std::uint32_t Renderer::GetPolygonFlags() const {
    if (m_niMaskDepth > 0) {
        return GetBlend() | kFlatPolygon | kVisibleOnly | kIntoMask;
    }
    return GetBlend() | kFlatPolygon | (m_niMaskedDepth > 0 ? kThroughMask : kVisibleOnly);
}

void Renderer::draw_rectangle(const char*, const ostrel::Color& color, const ostrel::Quad& quad,
                              const ostrel::Matrix& matrix, const ostrel::ColorTransform&, const ostrel::Rectangle&) {
    DrawQuad(quad, matrix, Util::kWhiteTexture, ToColor(color), {});
}

void Renderer::draw_image(ostrel::ui32 image_id, const ostrel::Quad& quad, const ostrel::Matrix& matrix,
                          const ostrel::ColorTransform& transform, const ostrel::Rectangle&, bool,
                          ostrel::ImageSamples samples) {
    const Instance* const instance = Instance::of(m_pContent);
    const auto textures = instance != nullptr ? instance->getImageTable() : std::span<std::uint32_t>();
    int rows = 0;
    const bool exists = image_id < textures.size() && qoTextureGetSize(textures[image_id], nullptr, &rows) != 0;
    // The mark speaks of the movie's own picture, not of one that the game has put in its place.
    const bool own = exists && instance->isOwnImage(image_id);
    DrawQuad(quad, matrix, exists ? textures[image_id] : Util::kWhiteTexture, ToColor(transform.multipliers),
             ToColor(transform.offsets), own ? samples : ostrel::ImageSamples::Texels, rows);
}

void Renderer::DrawQuad(const ostrel::Quad& quad, const ostrel::Matrix& matrix, std::uint32_t texture,
                        const qoColor& color, const qoColor& offset, ostrel::ImageSamples samples, int rows) {
    using ostrel::ImageSamples;
    // The movie program's alpha is the texel's times the sum of these two, the plain program's the colour's own (its
    // offset is 0). Where that is nowhere above 0, the alpha test drops every fragment, so no pixel, no target alpha
    // and no mask's stencil count would change. Through a mask there is no alpha test, and the blend writes alpha.
    const bool alphaTested = m_niMaskedDepth == 0 || m_niMaskDepth > 0;
    if (alphaTested && color.a + offset.a <= 0.0f) {
        return;
    }
    std::array<size_t, 4> strip = {2, 1, 3, 0};
    if (IsMirrored(quad, matrix)) {
        std::swap(strip[1], strip[2]);
    }
    std::array<ostrel::Vertex, strip.size()> corners;
    std::ranges::transform(strip, corners.begin(), [&](size_t corner) { return quad[corner]; });

    // Over the white texture, or where every sample of the picture is opaque white, and with no offset, the movie
    // program draws the vertex colour, which the plain program does without sampling; the multiplying blend needs the
    // movie program's own white for what is transparent. The vertical fade's samples are white at an opacity that is
    // linear in v between its bends, which the plain program's interpolated colours give as well.
    const bool untinted = offset == qoColor{} && !IsMultiplying();
    const bool fade = samples == ImageSamples::VerticalFade && untinted && rows > 1;
    const bool plain = fade || ((texture == Util::kWhiteTexture || samples == ImageSamples::OpaqueWhite) && untinted);
    qoPolygon polygon;
    polygon.kind = qoTriangles;
    polygon.vertexType = qoVertexColorUv;
    polygon.flags = GetPolygonFlags();
    // Plain, its alpha is the colour's, above 0 as the test above leaves it, or the fade's share of that, above 0 in
    // every row: the alpha test would drop only a pixel whose alpha the target rounds to 0, whose colour the blend
    // leaves as it is. Its alpha becomes 0 there instead, which nothing reads: not the screen's, and a kept picture's
    // is made whole when it is filled. The test costs the rasteriser something in every pixel.
    if (plain && m_niMaskDepth == 0 && m_niMaskedDepth == 0) {
        polygon.flags &= ~kVisibleOnly;
    }
    polygon.program =
        plain ? qoPlainProgram : Shader::GetGlobalIdx(IsMultiplying() ? Shader::kSwfSpriteMul : Shader::kSwfSprite);
    polygon.texture = plain ? kNoTexture : texture;
    polygon.sampler = kSampler;
    // Placed on the screen here, so that quads under different matrices share a draw.
    const auto place = [&](float x, float y) {
        return qoVector4{matrix.a * x + matrix.c * y + matrix.tx, matrix.b * x + matrix.d * y + matrix.ty, 0.0f, 0.0f};
    };
    Extent extent;
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        const qoVector4 at = place(corners[corner].x, corners[corner].y);
        extent.left = corner == 0 ? at.x : std::min(extent.left, at.x);
        extent.top = corner == 0 ? at.y : std::min(extent.top, at.y);
        extent.right = corner == 0 ? at.x : std::max(extent.right, at.x);
        extent.bottom = corner == 0 ? at.y : std::max(extent.bottom, at.y);
    }
    // Only on the screen itself, whose alpha nothing reads, and in the plain blend.
    const bool joinable = m_niMaskDepth == 0 && m_niMaskedDepth == 0 && m_niFillDepth == 0 &&
                          GetBlend() == qoBlendAlpha && !qoRenderTextureIsBegun();
    std::array<ostrel::Vertex, corners.size()> placed = corners;
    for (ostrel::Vertex& corner : placed) {
        const qoVector4 at = place(corner.x, corner.y);
        corner.x = at.x;
        corner.y = at.y;
    }
    const bool straight = joinable && IsStraight(placed);
    if (straight && plain && !fade && JoinFade(extent, color)) {
        return;
    }
    // A quad is two triangles, a fade at most kMostVertices of FadePieces.
    const Drawn drawn = fade ? Drawn::Plain : plain ? Drawn::Either : Drawn::Movie;
    Batch& batch = JoinBatch(polygon, drawn, plain ? qoVector4{} : ToVector(offset), FadePieces::kMostVertices, extent);
    const int first = batch.count;
    const auto add = [&](const Vertex& vertex) {
        Vertex& placed = batch.vertices[static_cast<size_t>(batch.count++)];
        placed = vertex;
        placed.position = place(vertex.position.x, vertex.position.y);
        placed.position.z = vertex.position.z;
    };
    if (fade) {
        const FadePieces pieces(corners, rows, color);
        std::ranges::for_each(pieces.Vertices(), add);
        if (straight) {
            OpenFadeFrom(batch, first, placed, rows, color);
        }
        return;
    }
    const float z = plain ? kPlainPiece : 0.0f;
    std::array<Vertex, corners.size()> vertices;
    std::ranges::transform(corners, vertices.begin(), [&](const ostrel::Vertex& corner) {
        return Vertex{{corner.x, corner.y, z, 0.0f}, color, {corner.u, corner.v, 0.0f, 0.0f}};
    });
    // The strip's two triangles, each in the winding that the strip gives it: (0, 1, 2), then (2, 1, 3).
    for (const size_t corner : {0, 1, 2, 2, 1, 3}) {
        add(vertices[corner]);
    }
}

void Renderer::OpenFadeFrom(const Batch& batch, int first, const std::array<ostrel::Vertex, 4>& placed, int rows,
                            const qoColor& color) {
    OpenFade& fade = m_fade;
    fade = {};
    const auto [top, bottom] = std::ranges::minmax(placed, {}, &ostrel::Vertex::y);
    fade.open = true;
    fade.batch = static_cast<int>(&batch - GetBatches().data());
    fade.first = first;
    fade.count = batch.count - first;
    fade.rect = {std::ranges::min(placed, {}, &ostrel::Vertex::x).x, top.y,
                 std::ranges::max(placed, {}, &ostrel::Vertex::x).x, bottom.y};
    fade.vTop = top.v;
    fade.vBottom = bottom.v;
    fade.rows = rows;
    fade.color = color;
}

// The fade's opacity is linear in y between the rows where its ramp bends, so each band between them is drawn as a
// rectangle whose corners carry it, the fade's own outside the holes and the two colours together inside them. The
// fade blends its colour F at opacity f, the rectangle over it its colour P at opacity p; together they leave
// P p + F f (1 - p) + D (1 - f) (1 - p) of what D was there, which the premultiplied blend gives in one step, within
// the rounding of one blend instead of two.
bool Renderer::JoinFade(const Extent& extent, const qoColor& color) {
    OpenFade& fade = m_fade;
    const auto apart = [&](const Extent& drawn) { return Apart(drawn, extent); };
    if (!fade.open || fade.holeCount == OpenFade::kMostHoles || !Inside(extent, fade.rect) ||
        !std::ranges::all_of(std::span(fade.drawn).first(static_cast<size_t>(fade.drawnCount)), apart) ||
        !std::ranges::all_of(std::span(fade.holes).first(static_cast<size_t>(fade.holeCount)), apart)) {
        return false;
    }
    const float height = fade.rect.bottom - fade.rect.top;
    const auto vAt = [&](float y) { return fade.vTop + (y - fade.rect.top) / height * (fade.vBottom - fade.vTop); };
    const qoColor tint = Clamped(fade.color);
    const auto fadeAt = [&](float y) {
        qoColor at = fade.color;
        at.a *= FadeOpacity(vAt(y), fade.rows);
        return at;
    };
    const qoColor over = Clamped(color);
    const auto togetherAt = [&](float y) {
        const float f = std::clamp(fadeAt(y).a, 0.0f, 1.0f) * (1.0f - over.a);
        return qoColor{over.r * over.a + tint.r * f, over.g * over.a + tint.g * f, over.b * over.a + tint.b * f,
                       over.a + f};
    };
    // The rows where the ramp bends, on the screen.
    std::array<float, 2> bends{};
    int bendCount = 0;
    const float n = static_cast<float>(fade.rows);
    for (const float cut : {0.5f / n, (n - 0.5f) / n}) {
        if (fade.vTop != fade.vBottom) {
            const float y = fade.rect.top + (cut - fade.vTop) / (fade.vBottom - fade.vTop) * height;
            if (y > fade.rect.top && y < fade.rect.bottom) {
                bends[static_cast<size_t>(bendCount++)] = y;
            }
        }
    }
    SortFew(std::span(bends).first(static_cast<size_t>(bendCount)), std::less<>());
    // Each band of a rectangle, as two triangles in the colours that `colourAt` gives its rows.
    const auto addBands = [&](const Extent& piece, auto colourAt, auto add) {
        float from = piece.top;
        for (int each = 0; each <= bendCount; ++each) {
            const float to =
                each < bendCount ? std::clamp(bends[static_cast<size_t>(each)], piece.top, piece.bottom) : piece.bottom;
            if (to > from) {
                const qoColor upper = colourAt(from);
                const qoColor lower = colourAt(to);
                const auto corner = [&](float x, float y, const qoColor& c) { add(Vertex{{x, y, 0.0f, 0.0f}, c, {}}); };
                corner(piece.left, from, upper);
                corner(piece.left, to, lower);
                corner(piece.right, to, lower);
                corner(piece.left, from, upper);
                corner(piece.right, to, lower);
                corner(piece.right, from, upper);
                from = to;
            }
        }
    };

    // The fade without its holes, the new one among them: slabs between the holes' tops and bottoms, and in each the
    // runs of columns that no hole covers.
    std::array<Extent, OpenFade::kMostHoles> holes = fade.holes;
    holes[static_cast<size_t>(fade.holeCount)] = extent;
    const std::span<const Extent> cut = std::span(holes).first(static_cast<size_t>(fade.holeCount + 1));
    std::array<float, 2 * OpenFade::kMostHoles + 2> levels{};
    size_t levelCount = 0;
    levels[levelCount++] = fade.rect.top;
    levels[levelCount++] = fade.rect.bottom;
    for (const Extent& hole : cut) {
        levels[levelCount++] = hole.top;
        levels[levelCount++] = hole.bottom;
    }
    SortFew(std::span(levels).first(levelCount), std::less<>());
    std::array<Vertex, Batch::kMostVertices> rebuilt;
    size_t rebuiltCount = 0;
    bool fits = true;
    const auto keep = [&](const Vertex& vertex) {
        if (rebuiltCount == rebuilt.size()) {
            fits = false;
            return;
        }
        rebuilt[rebuiltCount++] = vertex;
    };
    for (size_t level = 0; level + 1 < levelCount; ++level) {
        const float top = levels[level];
        const float bottom = levels[level + 1];
        if (bottom <= top) {
            continue;
        }
        std::array<const Extent*, OpenFade::kMostHoles> across{};
        size_t acrossCount = 0;
        for (const Extent& hole : cut) {
            if (hole.top <= top && hole.bottom >= bottom) {
                across[acrossCount++] = &hole;
            }
        }
        SortFew(std::span(across).first(acrossCount),
                [](const Extent* a, const Extent* b) { return a->left < b->left; });
        float x = fade.rect.left;
        for (const Extent* hole : std::span(across).first(acrossCount)) {
            if (hole->left > x) {
                addBands(Extent{x, top, hole->left, bottom}, fadeAt, keep);
            }
            x = std::max(x, hole->right);
        }
        if (x < fade.rect.right) {
            addBands(Extent{x, top, fade.rect.right, bottom}, fadeAt, keep);
        }
    }
    Batch& batch = GetBatches()[static_cast<size_t>(fade.batch)];
    const int after = batch.count - fade.first - fade.count;
    const int rebuiltVertices = static_cast<int>(rebuiltCount);
    if (!fits || fade.first + rebuiltVertices + after > Batch::kMostVertices) {
        return false;
    }
    // The pieces after the fade in its batch keep their order behind it.
    const auto tail = batch.vertices.begin() + fade.first + fade.count;
    if (rebuiltVertices > fade.count) {
        std::copy_backward(tail, tail + after, tail + after + (rebuiltVertices - fade.count));
    } else {
        std::copy(tail, tail + after, tail - (fade.count - rebuiltVertices));
    }
    std::copy(rebuilt.begin(), rebuilt.begin() + rebuiltVertices, batch.vertices.begin() + fade.first);
    batch.count += rebuiltVertices - fade.count;
    fade.count = rebuiltVertices;
    fade.holes[static_cast<size_t>(fade.holeCount++)] = extent;

    qoPolygon polygon;
    polygon.kind = qoTriangles;
    polygon.vertexType = qoVertexColorUv;
    // Its alpha is the rectangle's, above 0, and the fade's share of what it leaves.
    polygon.flags = qoBlendPremultiplied | kFlatPolygon;
    polygon.program = qoPlainProgram;
    polygon.texture = kNoTexture;
    polygon.sampler = kSampler;
    constexpr int kMostBands = 3;
    Batch& together = JoinBatch(polygon, Drawn::Plain, {}, kMostBands * kQuadVertices, extent);
    addBands(extent, togetherAt,
             [&](const Vertex& vertex) { together.vertices[static_cast<size_t>(together.count++)] = vertex; });
    return true;
}

void Renderer::Batch::Cover(const Extent& extent) {
    if (extentCount < kMostExtents) {
        extents[static_cast<size_t>(extentCount++)] = extent;
        return;
    }
    Extent& last = extents.back();
    last = {std::min(last.left, extent.left), std::min(last.top, extent.top), std::max(last.right, extent.right),
            std::max(last.bottom, extent.bottom)};
}

bool Renderer::Batch::Overlaps(const Extent& extent) const {
    // A pixel whose centre lies on the edge of both, or a sample of it inside each, counts as shared: a pixel apart is
    // apart for certain.
    constexpr float kMargin = 1.0f;
    return std::ranges::any_of(std::span(extents).first(static_cast<size_t>(extentCount)), [&](const Extent& drawn) {
        return drawn.left < extent.right + kMargin && extent.left < drawn.right + kMargin &&
               drawn.top < extent.bottom + kMargin && extent.top < drawn.bottom + kMargin;
    });
}

Renderer::Batch& Renderer::JoinBatch(const qoPolygon& polygon, Drawn drawn, const qoVector4& offset, int vertices,
                                     const Extent& extent) {
    // A piece inside a hole shares no pixel with what lies apart from the hole. Beyond the last place, the one that
    // grows least covers it too.
    const auto inHole = [&](const Extent& hole) { return Inside(extent, hole); };
    if (m_fade.open &&
        !std::ranges::any_of(std::span(m_fade.holes).first(static_cast<size_t>(m_fade.holeCount)), inHole)) {
        if (m_fade.drawnCount < OpenFade::kMostDrawn) {
            m_fade.drawn[static_cast<size_t>(m_fade.drawnCount++)] = extent;
        } else {
            const auto both = [&](const Extent& drawn) {
                return Extent{std::min(drawn.left, extent.left), std::min(drawn.top, extent.top),
                              std::max(drawn.right, extent.right), std::max(drawn.bottom, extent.bottom)};
            };
            const auto growth = [&](const Extent& drawn) {
                const Extent grown = both(drawn);
                return (grown.right - grown.left) * (grown.bottom - grown.top) -
                       (drawn.right - drawn.left) * (drawn.bottom - drawn.top);
            };
            Extent& least = *std::ranges::min_element(m_fade.drawn, {}, growth);
            least = both(least);
        }
    }
    const bool sendsOffset = drawn == Drawn::Movie;
    const auto shares = [&](const Batch& batch) {
        return batch.polygon.program == polygon.program && batch.polygon.texture == polygon.texture &&
               batch.polygon.flags == polygon.flags && batch.polygon.sampler == polygon.sampler &&
               batch.sendsOffset == sendsOffset && batch.multiplies == IsMultiplying() && batch.offset == offset;
    };
    // A plain piece of one colour in a picture's batch of no offset, or a picture in a batch of such pieces alone; the
    // alpha test changes no colour that such a piece draws. The movie program for the multiplying blend needs a
    // picture's own white.
    const auto mixes = [&](const Batch& batch) {
        const bool plainInMovie = drawn == Drawn::Either && batch.sendsOffset;
        const bool movieInPlain = sendsOffset && batch.eitherOnly && offset == qoVector4{};
        return (plainInMovie || movieInPlain) && !batch.multiplies && !IsMultiplying() && batch.offset == qoVector4{} &&
               (batch.polygon.flags | kVisibleOnly) == (polygon.flags | kVisibleOnly);
    };
    // The latest batch of the same state, unless a later one draws where the piece does.
    for (int index = m_niOpen - 1; index >= 0; --index) {
        Batch& batch = GetBatches()[static_cast<size_t>(index)];
        if (shares(batch) || mixes(batch)) {
            if (batch.count + vertices > Batch::kMostVertices) {
                break;
            }
            if (sendsOffset && !batch.sendsOffset) {
                // Its plain pieces are drawn by the picture's program, over its texture.
                batch.polygon = polygon;
                batch.sendsOffset = true;
            }
            batch.eitherOnly = batch.eitherOnly && drawn == Drawn::Either;
            batch.Cover(extent);
            return batch;
        }
        if (batch.Overlaps(extent)) {
            break;
        }
    }
    if (m_niOpen == kOpenBatches) {
        Flush();
    }
    Batch& batch = GetBatches()[static_cast<size_t>(m_niOpen++)];
    batch.polygon = polygon;
    batch.sendsOffset = sendsOffset;
    batch.eitherOnly = drawn == Drawn::Either;
    batch.multiplies = IsMultiplying();
    batch.offset = offset;
    batch.count = 0;
    batch.extentCount = 0;
    batch.Cover(extent);
    return batch;
}

void Renderer::Flush() {
    m_fade.open = false;
    const qoMatrixScope scope;
    const qoMatrix identity = qoMatrix::Identity();
    for (Batch& batch : std::span(GetBatches()).first(static_cast<size_t>(m_niOpen))) {
        if (batch.sendsOffset) {
            (batch.multiplies ? Shader::SendSwfSwfSpriteMul : Shader::SendSwfSwfSprite)({batch.offset});
        }
        qoMatrixSet(&identity);
        qoDrawPolygon(&batch.polygon, batch.vertices.data(), batch.count);
    }
    m_niOpen = 0;
}

void Renderer::draw_dynamic_text(const char* name, const ostrel::FontResource&, const char* text,
                                 const ostrel::TextFormat& format, const ostrel::Matrix& matrix,
                                 const ostrel::ColorTransform& transform) {
    // A text with markup has its words copied out; one without is shown as it stands.
    const char* const whole = text != nullptr ? text : "";
    const std::string_view words = StripMarkup(whole);
    std::array<char, kMostStrippedBytes + 1> stripped;
    const char* key = whole;
    if (words.data() != whole || words.size() != std::char_traits<char>::length(whole)) {
        const std::size_t bytes = std::min(words.size(), kMostStrippedBytes);
        words.copy(stripped.data(), bytes);
        stripped[bytes] = '\0';
        key = stripped.data();
    }
    const char* const shown = ResolveText(key);

    const TextScope scope(GetBlend(), matrix, transform);
    Font::SetFont(GetDynamicTextFont(name, format.size, Instance::of(m_pContent)));
    float x = 0.0f;
    if (format.alignment == ostrel::kAlignRight) {
        x = format.box_width - Font::GetTextRect(shown).right;
    } else if (format.alignment == ostrel::kAlignCentre) {
        x = (format.box_width - Font::GetTextRect(shown).right) / 2.0f;
    }
    Font::SetPos(ToPixel(x), GetBaseLine(format.size));
    PrintGlyphs(shown, matrix, transform);
}

void Renderer::draw_static_text(std::span<const ostrel::TextRun> runs, const ostrel::Matrix& matrix,
                                const ostrel::ColorTransform& transform, const ostrel::Rectangle&) {
    const TextScope scope(GetBlend(), matrix, transform);
    for (const ostrel::TextRun& run : runs) {
        DrawRun(run, matrix, transform);
    }
}

void Renderer::DrawRun(const ostrel::TextRun& run, const ostrel::Matrix& matrix,
                       const ostrel::ColorTransform& transform) {
    Instance* const instance = Instance::of(m_pContent);
    const char* const key = m_pContent->get_symbol(run.text->text).text;
    const int font = GetStaticTextFont(key, ToPixel(run.size), instance);
    const TextCacheEntry* const entry =
        instance != nullptr ? instance->getContent().useText(run.text->text, font) : nullptr;

    Font::SetFont(font);
    const char* const text = ResolveText(key);
    const int x = GetStaticTextX(run.x, key, text);
    const int drop = font == Font::k28x28 || font == Font::k28x28Race ? 3 : 1;
    // A string is cached in one font only: where the movie shows it in another, it is printed.
    if (entry != nullptr && entry->printed && entry->font == font) {
        const int y = ToPixel(run.y) + ToPixel(entry->top) + drop;
        if (!JoinCachedText(*entry, x, y, matrix, transform)) {
            Flush();
            DrawCachedText(*entry, x, y);
        }
    } else {
        Font::SetPos(x, ToPixel(run.y) + drop);
        PrintGlyphs(text, matrix, transform);
    }
}

// A glyph is drawn as a quad of the movie's own, so that the glyphs of a page in a row, of one text or of several,
// share a draw. The movie program with the letter colour at the corners and the second colour as its offset gives the
// text program's ink: its alpha is the texel's times their alphas' sum, which the corners' alpha keeps to at most 1.
// As a printed glyph, it reads the nearest texel, is not alpha tested and no mask applies to it.
void Renderer::PrintGlyphs(const char* text, const ostrel::Matrix& matrix, const ostrel::ColorTransform& transform) {
    // Scaled or turned, a glyph's pixels fall between its texels, and under such matrices as movies are made with (half
    // or one and a half the size, a shear of one) many pixel centres lie on a border between two: there the printer's
    // own rounding decides which texel is the nearest, and a quad of ours would pick the other along whole rows and
    // columns of the letters. Such a text is printed as it always was.
    // Only moved, a glyph whose edges fall near pixels' centres would be another glyph of ours than the printer's.
    struct Placing {
        const ostrel::Matrix& matrix;
        bool nearCentre = false;
    } placing{matrix};
    if (IsMove(matrix)) {
        Font::LayOutGlyphs(
            text,
            [](const Font::PlacedGlyph& glyph, void* user) {
                Placing& placing = *static_cast<Placing*>(user);
                placing.nearCentre = placing.nearCentre || NearPixelCentre(glyph.x + placing.matrix.tx) ||
                                     NearPixelCentre(glyph.y + placing.matrix.ty);
            },
            &placing);
    }
    if (!IsMove(matrix) || placing.nearCentre) {
        Flush();
        Font::Print(text);
        return;
    }
    const qoColor letter = ToColor(transform.multipliers);
    const qoColor second = ToColor(transform.offsets);
    struct Printing {
        Renderer& renderer;
        const ostrel::Matrix& matrix;
        qoPolygon polygon;
        qoVector4 offset;
        qoColor tint;
    } printing{*this, matrix, {}, ToVector(second), letter};
    printing.tint.a = std::min(letter.a + second.a, 1.0f) - second.a;
    printing.polygon.kind = qoTriangles;
    printing.polygon.vertexType = qoVertexColorUv;
    printing.polygon.flags = GetBlend() | kFlatPolygon;
    printing.polygon.program = Shader::GetGlobalIdx(IsMultiplying() ? Shader::kSwfSpriteMul : Shader::kSwfSprite);
    printing.polygon.sampler = kSampler | kNearest;
    Font::LayOutGlyphs(
        text,
        [](const Font::PlacedGlyph& glyph, void* user) {
            Printing& printing = *static_cast<Printing*>(user);
            int columns = 0;
            int rows = 0;
            if (qoTextureGetSize(glyph.page, &columns, &rows) == 0 || columns <= 0 || rows <= 0) {
                return;
            }
            Renderer& renderer = printing.renderer;
            printing.polygon.texture = glyph.page;
            const ostrel::Matrix& m = printing.matrix;
            const float right = glyph.x + glyph.width;
            const float bottom = glyph.y + glyph.height;
            Batch& batch = renderer.JoinBatch(printing.polygon, Drawn::Movie, printing.offset, kQuadVertices,
                                              {glyph.x + m.tx, glyph.y + m.ty, right + m.tx, bottom + m.ty});
            const auto corner = [&](float x, float y, float u, float v) {
                Vertex& placed = batch.vertices[static_cast<size_t>(batch.count++)];
                placed = {{x + m.tx, y + m.ty, 0.0f, 0.0f},
                          printing.tint,
                          {u / static_cast<float>(columns), v / static_cast<float>(rows), 0.0f, 0.0f}};
            };
            const float uRight = glyph.u + glyph.width;
            const float vBottom = glyph.v + glyph.height;
            // As a sprite's quad: top left, bottom left, bottom right, top right, in two triangles.
            corner(glyph.x, glyph.y, glyph.u, glyph.v);
            corner(glyph.x, bottom, glyph.u, vBottom);
            corner(right, bottom, uRight, vBottom);
            corner(glyph.x, glyph.y, glyph.u, glyph.v);
            corner(right, bottom, uRight, vBottom);
            corner(right, glyph.y, uRight, glyph.v);
        },
        &printing);
}

// The movie program draws the text program's ink as PrintGlyphs gives it, and the cached text's texels fall on the
// pixels as the sprite's do, nearest texel for pixel, wherever neither an edge nor a texel's border lies near a pixel's
// centre. Under a matrix that does more than move it, or near a centre, the sprite is drawn.
bool Renderer::JoinCachedText(const TextCacheEntry& entry, int x, int y, const ostrel::Matrix& matrix,
                              const ostrel::ColorTransform& transform) {
    int columns = 0;
    int rows = 0;
    if (!IsMove(matrix) || qoTextureGetSize(GetCacheTextureIndex(), &columns, &rows) == 0 || columns <= 0 ||
        rows <= 0) {
        return false;
    }
    const float left = static_cast<float>(x) + matrix.tx;
    const float top = static_cast<float>(y) + matrix.ty;
    if (NearPixelCentre(left) || NearPixelCentre(top)) {
        return false;
    }
    const qoColor letter = ToColor(transform.multipliers);
    const qoColor second = ToColor(transform.offsets);
    qoColor tint = letter;
    tint.a = std::min(letter.a + second.a, 1.0f) - second.a;
    qoPolygon polygon;
    polygon.kind = qoTriangles;
    polygon.vertexType = qoVertexColorUv;
    polygon.flags = GetBlend() | kFlatPolygon;
    polygon.program = Shader::GetGlobalIdx(IsMultiplying() ? Shader::kSwfSpriteMul : Shader::kSwfSprite);
    polygon.texture = GetCacheTextureIndex();
    polygon.sampler = kSampler | kNearest;
    const float right = left + static_cast<float>(entry.width);
    const float bottom = top + static_cast<float>(entry.height);
    Batch& batch = JoinBatch(polygon, Drawn::Movie, ToVector(second), kQuadVertices, {left, top, right, bottom});
    // The texture's rows count from the bottom, so the text's top row is the rectangle's last.
    const float uLeft = static_cast<float>(entry.u) / static_cast<float>(columns);
    const float uRight = static_cast<float>(entry.u + entry.width) / static_cast<float>(columns);
    const float vTop = static_cast<float>(entry.v + entry.height) / static_cast<float>(rows);
    const float vBottom = static_cast<float>(entry.v) / static_cast<float>(rows);
    const auto corner = [&](float cornerX, float cornerY, float u, float v) {
        batch.vertices[static_cast<size_t>(batch.count++)] = {{cornerX, cornerY, 0.0f, 0.0f}, tint, {u, v, 0.0f, 0.0f}};
    };
    corner(left, top, uLeft, vTop);
    corner(left, bottom, uLeft, vBottom);
    corner(right, bottom, uRight, vBottom);
    corner(left, top, uLeft, vTop);
    corner(right, bottom, uRight, vBottom);
    corner(right, top, uRight, vTop);
    return true;
}

/// Upside down, as a render texture is, from what is therefore its bottom left corner.
void Renderer::DrawCachedText(const TextCacheEntry& entry, int x, int y) const {
    constexpr float kDepth = 100.0f;

    qoSprite sprite;
    sprite.position = {static_cast<float>(x), static_cast<float>(y), kDepth};
    sprite.u = static_cast<float>(entry.u);
    sprite.v = static_cast<float>(entry.v);
    sprite.width = static_cast<float>(entry.width);
    sprite.height = static_cast<float>(entry.height);
    sprite.scaleY = -1.0f;
    sprite.pivot = qoPivotBottomLeft;
    sprite.flags = GetBlend() | qoSpriteNoDepthWrite | qoSpriteNoDepthTest | qoSpriteMiddleList | qoSpriteOwnProgram;
    // Shrunk, it is read as a shrunk printed glyph is, within the blank texel around it in the cache.
    if (Font::Shrinks(qoMatrixCurrent())) {
        sprite.flags |= qoSpriteLinearFilter;
    }
    sprite.texture = GetCacheTextureIndex();
    sprite.program = Shader::GetGlobalIdx(IsMultiplying() ? Shader::kFontMul : Shader::kFont);
    qoDrawSprite(&sprite);
}

}  // namespace Sys::Flash
