// Immediate drawing: lines, sprites, strips, particles and polygons, each call one command, placed by the calling
// thread's current matrix. Calls belong between qoDrawBegin and qoDrawEnd and copy what they need. One that names a
// texture or a program that is not loaded, or whose vertices do not fit into the vertex ring, draws nothing.
//
// Screen draws are in the viewport's pixels, from its top left corner. Their z is a distance from the camera, and must
// lie between its near and far planes.
#pragma once

#include <cstdint>

#include "engine/Draw/DrawStates.h"
#include "engine/Draw/VertexRing.h"
#include "engine/Math/Types.h"

// Lines.

struct qoLinePoint {
    qoVector3 position;
    float unused = 0.0f;
    qoColor color;
};

/// Line flags start with the colour's qoBlend. Blended lines go to the sorted list with the key 0, others to the early.
constexpr int qoLineAlphaBlendShift = 4;
constexpr int qoLineStencilShift = 8;

/// One connected strip. On the screen it lies wholly at the depth of its first point.
void qoDrawLines(const qoLinePoint* points, int count, std::uint32_t flags);
void qoDrawLines2D(const qoLinePoint* points, int count, std::uint32_t flags);

// Sprites, strips and particles.

/// The point of the quad that lies at its position.
enum qoPivot : std::uint32_t {
    qoPivotTopLeft,
    qoPivotLeft,
    qoPivotBottomLeft,
    qoPivotTop,
    qoPivotCenter,
    qoPivotBottom,
    qoPivotTopRight,
    qoPivotRight,
    qoPivotBottomRight,
};

/// Sprite flags start with the colour's qoBlend. Unblended draws go to the early list, blended ones to the sorted list
/// unless a flag names another.
constexpr std::uint32_t qoSpriteUseColor = 1u << 5;  ///< Otherwise white.
constexpr std::uint32_t qoSpriteLinearFilter = 1u << 6;
constexpr std::uint32_t qoSpriteAlphaNotZero = 1u << 7;  ///< The two alpha tests do not apply to particles.
constexpr std::uint32_t qoSpriteAlphaOne = 1u << 8;
constexpr std::uint32_t qoSpriteNoDepthWrite = 1u << 9;
constexpr std::uint32_t qoSpriteNoDepthTest = 1u << 10;
constexpr std::uint32_t qoSpriteMiddleList = 1u << 11;
constexpr std::uint32_t qoSpriteRepeatS = 1u << 12;
constexpr std::uint32_t qoSpriteRepeatT = 1u << 13;
constexpr std::uint32_t qoSpriteOwnProgram = 1u << 14;  ///< Sprites only.
/// A blended sprite kept in the early list, in its place among the opaque draws: a pass over the whole screen that adds
/// to what the draw before it put there. Sprites only.
constexpr std::uint32_t qoSpriteEarlyList = 1u << 15;
/// A sprite whose own program puts its corners over the whole target, whatever its matrix, as a picture's pass does:
/// it is drawn as one triangle that covers the target, twice the quad's size across and down, its corners' values
/// carried on as far. The rasteriser bins one triangle where it bins two, and no tile along the quad's diagonal is
/// shaded in part twice; at each pixel the values are the quad's. Sprites only.
constexpr std::uint32_t qoSpriteWholeTarget = 1u << 16;
constexpr std::uint32_t qoParticleLateList = 1u << 11;  ///< Particles read this bit in their own way.
constexpr std::uint32_t qoParticleMiddleList = 1u << 15;
constexpr std::uint32_t qoParticleCornerColors = 1u << 16;  ///< Otherwise the caller's are overwritten with white.
constexpr int qoSpriteAlphaBlendShift = 17;
constexpr int qoSpriteStencilShift = 24;
constexpr int qoSpriteAlphaFunctionShift = 27;  ///< Sprites only.

/// How many render textures a sprite's program may draw into beside the target begun.
constexpr int qoSpriteMoreTargets = 3;
constexpr std::uint32_t qoSpriteNoTarget = 0xFFFFFFFF;

struct qoSprite {
    qoVector3 position;
    float u = 0.0f;  ///< The source's top left corner, in texels.
    float v = 0.0f;
    float width = 0.0f;  ///< Of the source in texels, and of the quad before it is scaled.
    float height = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    qoAngle rotation = 0;
    std::uint32_t pivot = qoPivotTopLeft;
    qoColor color = {1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t flags = 0;
    std::uint32_t texture = 0xFFFFFFFF;
    std::uint32_t program = 0xFFFFFFFF;  ///< Is given "textureSize", "color" and, on the screen, "transform".
    std::uint32_t alphaReference = 0;    ///< 0 to 255.
    /// Render textures of the begun target's size that the program's outputs 1 and up draw into, so that one pass can
    /// fill several; qoSpriteNoTarget ends the list. Without a begun target of one colour buffer and no depth, or when
    /// one of them is missing, the sprite draws into the begun target alone.
    std::uint32_t moreTargets[qoSpriteMoreTargets] = {qoSpriteNoTarget, qoSpriteNoTarget, qoSpriteNoTarget};
};

void qoDrawSprite(const qoSprite* sprite);
void qoDrawSprite3D(const qoSprite* sprite);

struct qoSpriteVertex {
    qoVector3 position;
    float unused = 0.0f;
    qoColor color;
    float u = 0.0f;  ///< In texels.
    float v = 0.0f;
    float padding[2] = {};
};

/// One triangle strip.
void qoDrawSpritePolygon2D(const qoSpriteVertex* vertices, int count, std::uint32_t texture, std::uint32_t flags);
void qoDrawSpritePolygon3D(const qoSpriteVertex* vertices, int count, std::uint32_t texture, std::uint32_t flags);

struct qoParticle {
    qoVector3 position;        ///< In the world: the current matrix plays no part.
    float depthOffset = 0.0f;  ///< Biases the sort key, and is added to the clip depth.
    float left = 0.0f;         ///< The source, in texels.
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    qoAngle rotationX = 0;  ///< A particle that faces the camera turns about Z only.
    qoAngle rotationY = 0;
    qoAngle rotationZ = 0;
    std::uint32_t pivot = qoPivotCenter;
    qoColor color = {1.0f, 1.0f, 1.0f, 1.0f};
    qoColor cornerColors[4];  ///< Top right, top left, bottom left, bottom right.
    std::uint32_t flags = 0;  ///< Joined with the call's.
};

/// A particle's size is its scale times `width` and `height`.
void qoDrawParticles(qoParticle* particles, int count, std::uint32_t texture, float width, float height,
                     std::uint32_t flags);
void qoDrawParticlesOriented(qoParticle* particles, int count, std::uint32_t texture, float width, float height,
                             std::uint32_t flags);

// Polygons: the caller chooses the program and sets its parameters beforehand.

/// Points take their size from the program, in pixels, and are dropped where their centre lies outside the view.
enum qoPrimitiveKind : std::uint32_t { qoTriangleStrip, qoTriangles, qoQuads, qoPoints };

/// Every attribute lies in a slot of four floats.
enum qoVertexType : std::uint32_t {
    qoVertexNormalColorUv,  ///< Position, then these.
    qoVertexNormalUv,
    qoVertexColorUv,
    qoVertexUv,
    qoVertexTwoColorsUv,  ///< All four floats of each slot reach the program.
};

/// Polygon flags start with the colour's qoBlend, and choose the list as a sprite's do.
constexpr std::uint32_t qoPolygonCullFront = 1u << 4;  ///< Back faces are culled unless one of these two is set.
constexpr std::uint32_t qoPolygonCullNone = 1u << 5;
constexpr std::uint32_t qoPolygonAlphaNotZero = 1u << 6;
constexpr std::uint32_t qoPolygonAlphaOne = 1u << 7;
constexpr std::uint32_t qoPolygonNoDepthWrite = 1u << 8;
constexpr std::uint32_t qoPolygonNoDepthTest = 1u << 9;
constexpr std::uint32_t qoPolygonLateList = 1u << 10;
constexpr std::uint32_t qoPolygonMiddleList = 1u << 11;  ///< Wins over the late list.
constexpr int qoPolygonAlphaBlendShift = 12;
constexpr std::uint32_t qoPolygonVerticesInPlace = 1u << 16;  ///< They come from qoDrawPolygonAllocVertices.
constexpr std::uint32_t qoPolygonIndicesInPlace = 1u << 17;   ///< They lie at the record's index address.
constexpr std::uint32_t qoPolygonOwnCenter = 1u << 18;
constexpr int qoPolygonStencilShift = 19;
constexpr int qoPolygonAlphaFunctionShift = 22;
/// A blended polygon kept in the early list, in its place among the opaque draws, as qoSpriteEarlyList keeps a sprite.
constexpr std::uint32_t qoPolygonEarlyList = 1u << 25;

enum qoWrap : std::uint32_t {
    qoWrapRepeat,
    qoWrapMirroredRepeat,
    qoWrapClamp,
    qoWrapClampToEdge,
    qoWrapMirrorClamp,
    qoWrapMirrorClampToEdge,
    qoWrapClampToBorder,
    qoWrapMirrorClampToBorder,
};

/// A polygon's sampler word, in fields of four bits. Filters are 0 or 3 for linear and 1 or 2 for nearest; only the
/// texture's first level is sampled. The anisotropy is stored less one.
constexpr int qoSamplerWrapSShift = 0;
constexpr int qoSamplerWrapTShift = 4;
constexpr int qoSamplerWrapRShift = 8;
constexpr int qoSamplerMagnifyShift = 12;
constexpr int qoSamplerMinifyShift = 16;
constexpr int qoSamplerAnisotropyShift = 24;

/// Ends a strip and starts the next.
constexpr std::uint16_t qoRestartIndex = 0xFFFF;

struct qoPolygon {
    std::uint32_t kind = qoTriangleStrip;
    std::uint32_t vertexType = qoVertexNormalColorUv;
    std::uint32_t flags = 0;
    std::uint32_t program = 0;
    std::uint32_t texture = 0;
    std::uint32_t sampler = 0;
    float sortBias = 0.0f;
    float lodBias = 0.0f;
    std::uint32_t stride = 0;  ///< Bytes between the caller's vertices; 0 when they are packed.
    const qoDrawVertexAddress* indexAddress = nullptr;
    const qoVector4* center = nullptr;  ///< Sorts the draw; otherwise the mean of the vertices does.
    std::uint32_t alphaReference = 0;   ///< 0 to 255.
    float offsetFactor = 0.0f;          ///< The polygon offset: by slope, and in steps of the depth buffer.
    float depthOffset = 0.0f;
    /// As a sprite's: the render textures that the program's outputs 1 and up draw into as well.
    std::uint32_t moreTargets[qoSpriteMoreTargets] = {qoSpriteNoTarget, qoSpriteNoTarget, qoSpriteNoTarget};
};

/// The engine's program for untextured world geometry: it draws the vertex colour alone, so a polygon that needs no
/// texture draws with it at a fraction of what sampling costs a software rasteriser. It reads the position and colour.
constexpr std::uint32_t qoPlainProgram = 0xFFFFFFF1;

void qoDrawPolygon(const qoPolygon* polygon, const void* vertices, int vertexCount);
void qoDrawPolygonIndexed(const qoPolygon* polygon, const void* vertices, int vertexCount, const std::uint16_t* indices,
                          int indexCount);

/// Room in the vertex ring for data that is then drawn in place; null when there is none. The address may be null.
void* qoDrawPolygonAllocVertices(qoDrawVertexAddress* address, std::uint32_t vertexType, int count);
std::uint16_t* qoDrawPolygonAllocIndices(qoDrawVertexAddress* address, int count);
