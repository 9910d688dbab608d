// Sprites, sprite strips and particles, which share their flags.
#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "engine/Camera/CameraState.h"
#include "engine/Display/Presets.h"
#include "engine/Display/VertexStream.h"
#include "engine/Draw/BuiltInPrograms.h"
#include "engine/Draw/PrimitiveCommand.h"
#include "engine/Math/Math.h"
#include "engine/Target/RenderTexture.h"
#include "engine/Texture/TexturePool.h"

namespace QO::Draw {
namespace {

// Turns sprites, vertex strips and particles into primitive commands and files them in the frame's
// draw lists. The public functions at the end choose the space or the way particles face, and pass
// the work to QueueSprite, QueueStrip or QueueParticles. Each command gets its matrix and draw
// values first, then its state from the flags, then room in the vertex ring, and is queued last,
// because the choice of list reads the blend state. Sprites compute their matrix apart from the
// current one, while strips and particles change the current matrix inside a qoMatrixScope. A
// command that finds no room for its vertices is left unqueued.
static_assert(sizeof(qoSpriteVertex) == 48, "strip vertices are drawn as they are");

constexpr qoColor kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr int kQuadCorners = 4;
constexpr int kTriangleCorners = 3;
constexpr std::uint32_t kNearestFilter = 1;

enum class Space { World, Screen };

// Pivot 0, {0.5, -0.5}, puts the centre half a width to the right of the position and half a
// height below it, so the position is the quad's top left corner.
struct Offset {
    float x;
    float y;
};

/// In the order of qoPivot: where the quad's centre lies from its position, in units of its size, with y upwards.
constexpr Offset kPivots[] = {
    {0.5f, -0.5f}, {0.5f, 0.0f},   {0.5f, 0.5f},  {0.0f, -0.5f}, {0.0f, 0.0f},
    {0.0f, 0.5f},  {-0.5f, -0.5f}, {-0.5f, 0.0f}, {-0.5f, 0.5f},
};

// The position is a corner of the unit quad, from -0.5 to 0.5, which the matrix sizes. The texture
// coordinates are in the same units as the sprite's width and height, and the texture's size
// travels beside them in DrawValues.
struct SpriteCorner {
    float x;
    float y;
    float u;
    float v;
};

struct ParticleCorner {
    SpriteCorner corner;
    qoColor color;
};

/// Sizes the unit quad, hangs it from its pivot, turns it about that, and moves the pivot to the position.
qoMatrix PlaceQuad(float width, float height, std::uint32_t pivot, qoAngle angle, const qoVector3& position) {
    const float sine = qoMathSin(angle);
    const float cosine = qoMathCos(angle);
    const qoVector3 across = {width * cosine, width * sine, 0.0f};
    const qoVector3 up = {-height * sine, height * cosine, 0.0f};
    qoMatrix matrix = qoMatrix::Identity();
    matrix.SetRow(0, across);
    matrix.SetRow(1, up);
    // Points are row vectors, so the translation is row 3. A quad of 32 by 16 at (100, 50) with
    // pivot 0 and no rotation has its centre at (116, 42), and its corner (-0.5, 0.5) lands on
    // (100, 50) again.
    matrix.SetRow(3, position + across * kPivots[pivot].x + up * kPivots[pivot].y);
    return matrix;
}

/// PlaceQuad(...) * base. The quad's first two rows lie in its plane and its third is the z axis, so the terms that are
/// multiplied by 0 are left out; the sums of the others are the same.
qoMatrix PlaceQuadOn(const qoMatrix& base, float width, float height, std::uint32_t pivot, qoAngle angle,
                     const qoVector3& position) {
    const float sine = qoMathSin(angle);
    const float cosine = qoMathCos(angle);
    const qoVector3 across = {width * cosine, width * sine, 0.0f};
    const qoVector3 up = {-height * sine, height * cosine, 0.0f};
    // The pivot is not checked here: QueueSprite refuses one outside the table before it asks for
    // the matrix.
    const qoVector3 origin = position + across * kPivots[pivot].x + up * kPivots[pivot].y;
    qoMatrix product;
    for (int column = 0; column < 4; ++column) {
        const float x = base.m[0][column];
        const float y = base.m[1][column];
        const float z = base.m[2][column];
        product.m[0][column] = x * across.x + y * across.y;
        product.m[1][column] = x * up.x + y * up.y;
        product.m[2][column] = z;
        // Only this row adds the base's translation, since the origin is a point with a w of 1 and
        // the other three rows are directions with a w of 0.
        product.m[3][column] = x * origin.x + y * origin.y + z * origin.z + base.m[3][column];
    }
    return product;
}

// A null texture gets an empty size. That happens for a sprite with its own program and an empty
// fixed slot.
qoVector4 SizeOf(const Texture::Object* texture) {
    if (texture == nullptr) {
        return {};
    }
    const Texture::Description& description = texture->GetDescription();
    return {static_cast<float>(description.width), static_cast<float>(description.height)};
}

// Without any of these flags a texture is filtered to the nearest texel and clamped on both axes.
// The linear flag changes magnifying and minifying together, while each axis repeats on its own
// flag.
std::uint32_t SamplerOf(std::uint32_t flags) {
    const std::uint32_t filter = (flags & qoSpriteLinearFilter) != 0 ? 0 : kNearestFilter;
    const auto wrap = [=](std::uint32_t repeat) { return (flags & repeat) != 0 ? qoWrapRepeat : qoWrapClampToEdge; };
    return wrap(qoSpriteRepeatS) << qoSamplerWrapSShift | wrap(qoSpriteRepeatT) << qoSamplerWrapTShift |
           filter << qoSamplerMagnifyShift | filter << qoSamplerMinifyShift;
}

/// Gives the command all that the three families read from their flags in the same way.
void SetFlagState(PrimitiveCommand& command, Texture::Object* texture, std::uint32_t flags) {
    command.texture = texture;
    command.sampler = SamplerOf(flags);
    // The first blend field sits in the lowest bits of the flags, the second at its shift. The
    // combined code is what SpriteList and ParticleList compare with 0, so this has to run before
    // either of them.
    command.state.blend =
        System::BlendCode(BitField(flags, 0, kBlendBits), BitField(flags, qoSpriteAlphaBlendShift, kBlendBits));
    command.state.stencil = BitField(flags, qoSpriteStencilShift, kStencilBits);
    command.state.noDepthWrite = (flags & qoSpriteNoDepthWrite) != 0;
    command.state.noDepthTest = (flags & qoSpriteNoDepthTest) != 0;
}

/// Room for the command's vertices in the ring; null when there is none.
template <class Vertex>
Vertex* AllocVertices(PrimitiveCommand& command, System::BuiltInFormat format, GLenum mode, int count) {
    // The fields below are set even when the ring is full, so the caller must test the result and
    // leave such a command unqueued. Otherwise it must write all of count vertices, in the layout
    // that the format names.
    auto* vertices = static_cast<Vertex*>(qoDrawVertexAlloc(count * sizeof(Vertex)));
    command.vertices = vertices;
    command.vertexCount = count;
    command.format = format;
    command.mode = mode;
    return vertices;
}

/// Sprites and strips are seen from both sides, and may test their alpha.
void SetSpriteState(RenderState& state, std::uint32_t flags, std::uint32_t alphaFunction, std::uint32_t reference) {
    state.culling = Culling::Off;
    state.SetAlphaTest((flags & qoSpriteAlphaNotZero) != 0, (flags & qoSpriteAlphaOne) != 0, alphaFunction, reference);
}

// A blend code of 0 goes to the early list whatever the middle flag says; the flag only takes
// other quads out of the sorted list.
qoDrawList SpriteList(const RenderState& state, std::uint32_t flags) {
    if (state.blend == 0) {
        return qoDrawList::Early;
    }
    return (flags & qoSpriteMiddleList) != 0 ? qoDrawList::Middle : qoDrawList::Sorted;
}

// The late flag wins over the middle one, and a blend code of 0 over both. The flags are those of
// the call and the particle together, so one batch may spread over several lists.
qoDrawList ParticleList(const RenderState& state, std::uint32_t flags) {
    if (state.blend == 0) {
        return qoDrawList::Early;
    }
    if ((flags & qoParticleLateList) != 0) {
        return qoDrawList::Late;
    }
    return (flags & qoParticleMiddleList) != 0 ? qoDrawList::Middle : qoDrawList::Sorted;
}

/// The sort key of a quad: the depth in the camera's view of the point that the matrix takes the origin to.
float ViewDepthOfOrigin(const qoMatrix& matrix) {
    // Row 3 is what (0, 0, 0, 1) times the matrix gives. For a placed quad that is its centre,
    // which differs from the sprite's position unless the pivot is the middle one.
    const qoVector4 centre = {matrix.m[3][0], matrix.m[3][1], matrix.m[3][2], matrix.m[3][3]};
    return (centre * Camera::GetView()).z;
}

qoMatrix SpriteMatrix(const qoSprite& sprite, Space space) {
    const auto place = [&](const qoVector3& position) {
        return PlaceQuadOn(qoMatrixCurrent(), sprite.width * sprite.scaleX, sprite.height * sprite.scaleY, sprite.pivot,
                           sprite.rotation, position);
    };
    if (space == Space::World) {
        return place(sprite.position);
    }
    // The quad's y runs upwards, so the current matrix sees a screen sprite's y negated.
    qoMatrix projection = Camera::GetPixelProjection();
    // Undoes the negated y: with an identity current matrix, a y of 20 goes in as -20 and comes
    // out as 20 * m[1][1], as if neither sign had changed. The quad's top, at a greater y, so ends
    // up at a smaller pixel y.
    projection.m[1][1] = -projection.m[1][1];
    return place({sprite.position.x, -sprite.position.y, -sprite.position.z}) * projection;
}

void QueueSprite(const qoSprite& sprite, Space space) {
    const std::uint32_t flags = sprite.flags;
    const bool ownProgram = (flags & qoSpriteOwnProgram) != 0;
    Texture::Object* texture = Texture::FindForFrame(sprite.texture);
    // A program that binds its own textures may be given an empty fixed slot.
    const bool mayLackTexture = ownProgram && Resource::IsFixedIndex(sprite.texture);
    // The pivot has to be checked before SpriteMatrix, which indexes the nine entries of kPivots
    // with it; 0 to 8 are valid.
    if ((texture == nullptr && !mayLackTexture) || sprite.pivot >= std::size(kPivots)) {
        return;
    }

    const qoMatrix matrix = SpriteMatrix(sprite, space);
    // The transform is a pointer to the local matrix, so these values must not be kept beyond this
    // function.
    const DrawValues values = {
        .textureSize = SizeOf(texture),
        .color = (flags & qoSpriteUseColor) != 0 ? sprite.color : kWhite,
        .transform = space == Space::Screen ? &matrix : nullptr,
    };
    const BuiltIn builtIn = space == Space::Screen ? BuiltIn::ScreenSprite : BuiltIn::WorldSprite;
    PrimitiveCommand* command = ownProgram ? NewOwnProgramCommand(sprite.program, values, &matrix)
                                           : NewBuiltInCommand(builtIn, values, &matrix);
    if (command == nullptr) {
        return;
    }
    SetFlagState(*command, texture, flags);
    SetSpriteState(command->state, flags, BitField(flags, qoSpriteAlphaFunctionShift, kAlphaFunctionBits),
                   sprite.alphaReference);
    // The whole-target flag counts only together with the sprite's own program; with a built-in
    // one the sprite stays a quad.
    const bool whole = (flags & qoSpriteWholeTarget) != 0 && ownProgram;
    auto* corners = AllocVertices<SpriteCorner>(*command, System::kFormatSprite, whole ? GL_TRIANGLES : GL_QUADS,
                                                whole ? kTriangleCorners : kQuadCorners);
    if (corners == nullptr) {
        return;
    }
    // The scale is left out on purpose of the texture's share: with a u of 16 and a width of 32
    // the right edge reads 48, and a scaleX of 2 stretches those same 32 units over twice the
    // width.
    const float right = sprite.u + sprite.width;
    const float bottom = sprite.v + sprite.height;
    if (whole) {
        // The quad's top left, its bottom left and top right moved as far again: the quad is the triangle's corner.
        corners[0] = {-0.5f, 0.5f, sprite.u, sprite.v};
        corners[1] = {-0.5f, -1.5f, sprite.u, bottom + sprite.height};
        // The long side runs from (-0.5, -1.5) to (1.5, 0.5) and passes through the quad's bottom
        // right, (0.5, -0.5). With a u of 0 and a width of 64 this corner has 128, so u is still
        // 64 at x = 0.5, as on the quad.
        corners[2] = {1.5f, 0.5f, right + sprite.width, sprite.v};
    } else {
        corners[0] = {-0.5f, 0.5f, sprite.u, sprite.v};
        corners[1] = {-0.5f, -0.5f, sprite.u, bottom};
        corners[2] = {0.5f, -0.5f, right, bottom};
        corners[3] = {0.5f, 0.5f, right, sprite.v};
    }
    // The targets count up to the first qoSpriteNoTarget, or to the array's end when there is
    // none. If the first entry is already that mark, nothing is joined.
    const auto more = std::ranges::find(sprite.moreTargets, qoSpriteNoTarget);
    if (more != std::begin(sprite.moreTargets)) {
        command->joined = qoRenderTextureJoin(sprite.moreTargets,
                                              static_cast<int>(std::distance(std::begin(sprite.moreTargets), more)));
    }
    // The early flag overrules the blend state, for sprites only: strips do not look at it. The
    // depth is worked out for the sorted list alone, and the other lists get 0.
    const qoDrawList list = (flags & qoSpriteEarlyList) != 0 ? qoDrawList::Early : SpriteList(command->state, flags);
    qoDrawAppendTo(list, command, list == qoDrawList::Sorted ? ViewDepthOfOrigin(matrix) : 0.0f);
}

void QueueStrip(const qoSpriteVertex* source, int count, std::uint32_t textureIndex, std::uint32_t flags, Space space) {
    Texture::Object* texture = Texture::FindForFrame(textureIndex);
    if (texture == nullptr || count <= 0) {
        return;
    }
    const qoMatrixScope scope;
    DrawValues values = {.textureSize = SizeOf(texture)};
    if (space == Space::Screen) {
        const qoMatrix projection = Camera::GetPixelProjection();
        // As for a screen sprite, z is negated ahead of the projection. The y is left alone,
        // because a strip brings its own corners and has no upward quad to turn over.
        qoMatrixScale(1.0f, 1.0f, -1.0f);
        qoMatrixMultiply(&projection);
        values.transform = &qoMatrixCurrent();
    }
    PrimitiveCommand* command =
        NewBuiltInCommand(space == Space::Screen ? BuiltIn::ScreenStrip : BuiltIn::WorldStrip, values);
    if (command == nullptr) {
        return;
    }
    SetFlagState(*command, texture, flags);
    SetSpriteState(command->state, flags, qoAlphaNone, 0);
    auto* vertices = AllocVertices<qoSpriteVertex>(*command, System::kFormatSpriteStrip, GL_TRIANGLE_STRIP, count);
    if (vertices == nullptr) {
        return;
    }
    qoVector3 sum;
    for (int i = 0; i < count; ++i) {
        // The white goes into the copy, so the caller's vertices stay as they were.
        vertices[i] = source[i];
        if ((flags & qoSpriteUseColor) == 0) {
            vertices[i].color = kWhite;
        }
        sum = sum + source[i].position;
    }
    // A strip is queued as one piece at the mean of its vertices: x values of 0, 0, 10 and 10 give
    // 5. The count is above 0 here, so the division is defined.
    command->Queue(SpriteList(command->state, flags), sum * (1.0f / static_cast<float>(count)));
}

/// What the particles of one call have in common.
struct ParticleBatch {
    Texture::Object* texture;
    float width;
    float height;
    // Joined with each particle's own flags by OR, so a particle can add a flag but not clear one
    // of the call's.
    std::uint32_t flags;
    const qoMatrix* facing;  ///< The camera's axes; null when each particle has its own rotation.
};

/// The camera's axes in world space, as rows.
qoMatrix CameraAxes() {
    qoMatrix view = Camera::GetView();
    // Without its translation the view is a pure rotation, whose transpose is its inverse and so
    // leads from camera to world. A translation left in would end up in the last column.
    view.SetRow(3, {});
    const qoMatrixScope scope;
    qoMatrixSet(&view);
    qoMatrixTranspose();
    return qoMatrixCurrent();
}

/// Changes the current matrix. False when the vertex ring is full.
bool QueueParticle(qoParticle& particle, const ParticleBatch& batch) {
    const std::uint32_t flags = batch.flags | particle.flags;
    if ((flags & qoParticleCornerColors) == 0) {
        // This writes to the caller's particle, whose corner colours stay white after the call.
        std::ranges::fill(particle.cornerColors, kWhite);
    }
    // Starting from the identity keeps the caller's current matrix out of it, unlike for sprites
    // and strips. The later factors go in front, so a corner is first placed by the quad, then
    // turned, then moved to the position.
    qoMatrixIdentity();
    qoMatrixTranslate(particle.position.x, particle.position.y, particle.position.z);
    if (batch.facing != nullptr) {
        qoMatrixPreMultiply(batch.facing);
    } else {
        qoMatrixRotateY(particle.rotationY);
        qoMatrixRotateX(particle.rotationX);
    }
    // The position is left empty because the translation is already in the current matrix. The
    // pivot's offset therefore lies in the quad's turned plane.
    const qoMatrix quad = PlaceQuad(batch.width * particle.scaleX, batch.height * particle.scaleY, particle.pivot,
                                    particle.rotationZ, {});
    qoMatrixPreMultiply(&quad);

    const float offset = particle.depthOffset;
    // With corner colours the particle's own color is passed on as well, even if qoSpriteUseColor
    // is not set.
    const DrawValues values = {
        .textureSize = SizeOf(batch.texture),
        .color = (flags & (qoSpriteUseColor | qoParticleCornerColors)) != 0 ? particle.color : kWhite,
        .zOffset = {offset, offset, offset, offset},
    };
    PrimitiveCommand* command = NewBuiltInCommand(BuiltIn::Particle, values);
    // Losing one command costs only this particle, so the batch goes on; a full ring, below, ends
    // it.
    if (command == nullptr) {
        return true;
    }
    SetFlagState(*command, batch.texture, flags);
    auto* corners = AllocVertices<ParticleCorner>(*command, System::kFormatParticle, GL_QUADS, kQuadCorners);
    if (corners == nullptr) {
        return false;
    }
    // The corners run anticlockwise from the top right, and cornerColors follows that order,
    // whereas a sprite's corners begin at the top left.
    corners[0] = {{0.5f, 0.5f, particle.right, particle.top}, particle.cornerColors[0]};
    corners[1] = {{-0.5f, 0.5f, particle.left, particle.top}, particle.cornerColors[1]};
    corners[2] = {{-0.5f, -0.5f, particle.left, particle.bottom}, particle.cornerColors[2]};
    corners[3] = {{0.5f, -0.5f, particle.right, particle.bottom}, particle.cornerColors[3]};
    // A quad that faces the camera has its position's depth all over; a turned one sorts by that depth too.
    qoMatrixIdentity();
    command->Queue(ParticleList(command->state, flags), particle.position, offset);
    return true;
}

void QueueParticles(qoParticle* particles, int count, const ParticleBatch& batch) {
    if (batch.texture == nullptr || count <= 0) {
        return;
    }
    // One scope serves the whole loop, since QueueParticle leaves the current matrix changed and
    // starts each time from the identity.
    const qoMatrixScope scope;
    for (qoParticle& particle : std::span(particles, count)) {
        // A particle with a pivot outside the table is skipped and the next one tried. Only a full
        // vertex ring stops the loop.
        if (particle.pivot < std::size(kPivots) && !QueueParticle(particle, batch)) {
            return;
        }
    }
}

}  // namespace
}  // namespace QO::Draw

using namespace QO::Draw;

// The sprite is dereferenced at once, so it must not be null. Its position goes through the
// current matrix and then the pixel projection.
void qoDrawSprite(const qoSprite* sprite) {
    QueueSprite(*sprite, Space::Screen);
}

void qoDrawSprite3D(const qoSprite* sprite) {
    QueueSprite(*sprite, Space::World);
}

void qoDrawSpritePolygon2D(const qoSpriteVertex* vertices, int count, std::uint32_t texture, std::uint32_t flags) {
    QueueStrip(vertices, count, texture, flags, Space::Screen);
}

void qoDrawSpritePolygon3D(const qoSpriteVertex* vertices, int count, std::uint32_t texture, std::uint32_t flags) {
    QueueStrip(vertices, count, texture, flags, Space::World);
}

// The particles take the camera's axes and ignore their rotationX and rotationY, but rotationZ
// still turns them in their plane. The batch only points to the axes, which live here until the
// whole batch is queued.
void qoDrawParticles(qoParticle* particles, int count, std::uint32_t texture, float width, float height,
                     std::uint32_t flags) {
    const qoMatrix facing = CameraAxes();
    QueueParticles(particles, count, {QO::Texture::FindForFrame(texture), width, height, flags, &facing});
}

// The null axes make each particle turn by its own rotationY and rotationX as well as rotationZ.
void qoDrawParticlesOriented(qoParticle* particles, int count, std::uint32_t texture, float width, float height,
                             std::uint32_t flags) {
    QueueParticles(particles, count, {QO::Texture::FindForFrame(texture), width, height, flags, nullptr});
}
