// Off-screen targets whose buffers are afterwards drawn as ordinary textures, by their global indices. At most 256
// exist. Creating and releasing need a GL context on the calling thread.
#pragma once

#include <cstdint>

#include "engine/Target/TargetBuffer.h"

namespace QO::System {
struct TargetSet;
}

/// A format word is a colour format, a depth format, or one of each joined by `|`.
enum qoTargetFormat : std::uint32_t {
    qoTargetRgba8 = 1,
    qoTargetRgb8 = 2,
    qoTargetRgba16F = 3,
    qoTargetR32F = 4,
    qoTargetRg32F = 5,
    qoTargetRg16F = 6,
    qoTargetRgb = 7,
    qoTargetRgb5A1 = 8,
    qoTargetLuminance8 = 9,
    qoTargetLuminance16F = 10,
    qoTargetLuminance32F = 11,

    qoTargetDepth24Stencil8 = 1 << 16,
    qoTargetDepth24 = 2 << 16,
    qoTargetDepth32FStencil8 = 3 << 16,
    qoTargetDepth16 = 4 << 16,
    qoTargetDepth32 = 5 << 16,
    qoTargetDepth32F = 6 << 16,
};

enum qoTargetFlag : std::uint32_t {
    // At most one of these. A driver that offers fewer samples gives what it has.
    qoTargetSamples2 = 1,
    qoTargetSamples4 = 2,
    qoTargetSamples4Coverage8 = 4,
    qoTargetSamples8 = 5,
    qoTargetSamples8Coverage16 = 6,

    qoTargetMipmapped = 1 << 8,

    /// Blends take their source alpha from the program's second colour output (index 1), and the alpha blends as the
    /// colour does: the first output's alpha is then a value of the program's own that blends like the colour.
    qoTargetSecondSourceAlpha = 1 << 9,

    /// The colour buffers keep the window's byte order and its rows from the top down, so that the whole picture is
    /// copied onto the window as plain memory. Every draw into the target lands as it would elsewhere; only readers
    /// of its textures see it upside down, at 1 - v. Only for 8-bit RGBA colour without samples, mip levels or faces;
    /// a target that shares its depth buffer must keep the same rows.
    qoTargetWindowRows = 1 << 10,

    // With neither or both, exactly the floating-point depth formats are reversed: nearer is greater.
    qoTargetDepthNeverReversed = 1 << 15,
    qoTargetDepthAlwaysReversed = 2 << 15,
};

/// The colour buffer takes the index and the depth buffer stays private; a depth buffer alone takes the index.
bool qoRenderTextureCreate(std::uint32_t index, int width, int height, std::uint32_t formats, std::uint32_t flags);

/// The same with a depth in texels, which a flat target has no use for.
bool qoRenderTextureCreateEx(std::uint32_t index, int width, int height, int depth, std::uint32_t formats,
                             std::uint32_t flags);

/// A cube map, drawn one face at a time. Never multisampled.
bool qoRenderTextureCreateTextureTarget(std::uint32_t index, int width, int height, std::uint32_t formats,
                                        std::uint32_t flags);

/// Up to six colour buffers, of which the first four are drawn at once; more than one is never multisampled. When
/// another target's depth buffer has `depthIndex`, the two share it, and releasing either takes it from both.
bool qoRenderTextureCreateMultiple(int count, const std::uint32_t* indices, std::uint32_t depthIndex, int width,
                                   int height, std::uint32_t formats, std::uint32_t flags);

/// With one format word for each colour buffer; the first one's depth format counts.
bool qoRenderTextureCreateMultipleEx(int count, const std::uint32_t* indices, std::uint32_t depthIndex, int width,
                                     int height, const std::uint32_t* formats, std::uint32_t flags);

/// Targets created on this thread between the two are waited for once, at the end, instead of each as it is made: a
/// wait for the driver also waits for the frames queued before it, which a set of targets made in one step would pay
/// for over and over. The outermost end must come before the frame that draws into or reads any of them is presented:
/// only then may the draw thread's context use them. The two may nest.
void qoRenderTextureBeginCreating();
void qoRenderTextureEndCreating();

// In the calls below an index names the newest target that has it, for any of its buffers.

/// Frames that are already recorded still draw as they were meant to.
void qoRenderTextureRelease(std::uint32_t index);

/// Sends the draws that follow to the target and sets the viewport to the whole of it; false when there is none.
/// Other threads' begins wait for the end. Begins do not nest.
bool qoRenderTextureBegin(std::uint32_t index);

/// As qoRenderTextureBegin, for a picture that is drawn once and then read for long, as a car's paint: the draw thread
/// first waits until what it has queued is drawn. The software rasteriser sends on the scene being drawn and waits for
/// all the work queued before any draw that reads a texture that one of its scenes drew into, until that scene is
/// begun again; and it begins each scene in the first one whose work is done. With nothing queued, the target is drawn
/// in the first scene, which the scenes after it begin again at once: drawn while many scenes were in flight, it would
/// be kept in a later one that a race's pictures never reach, and the car's draws would wait in every picture. The wait
/// sleeps the draw thread until the raster threads have drawn all it sent, up to a few milliseconds, so this is for a
/// target drawn now and then, never for one drawn in every picture.
bool qoRenderTextureBeginKept(std::uint32_t index);

/// As qoRenderTextureBegin, but a target made with qoTargetSecondSourceAlpha blends and keeps the colour's alpha until
/// the end, as any other target does: for a picture that is shown through its alpha while nothing reads its own value.
bool qoRenderTextureBeginWithColourAlpha(std::uint32_t index);

/// As qoRenderTextureBeginWithColourAlpha, but the draws go to the target's first colour buffer alone, without its
/// depth and stencil, which they neither test nor change: a software rasteriser draws a plain rectangle at less cost
/// into a framebuffer without them. False when there is no such target, or its first buffer is multisampled, has mip
/// levels or is a cube's.
bool qoRenderTextureBeginColourAlone(std::uint32_t index);

/// For one draw inside a begin that also writes the colour buffers of these targets, as its program's outputs 1 and up:
/// the buffers to draw into together, in the memory of the frame being recorded. Null when nothing is begun, when the
/// begun target has a depth buffer, samples or more than one colour buffer, or when one of these is missing, has
/// samples or is of another size.
const QO::System::TargetSet* qoRenderTextureJoin(const std::uint32_t* indices, int count);

/// Faces 0 to 5 are +X, -X, +Y, -Y, +Z, -Z.
bool qoRenderTextureBeginCube(std::uint32_t index, int face);

/// Back to the window, with the viewport over the whole of it. Does nothing unless this thread began a target.
void qoRenderTextureEnd();

/// Copies the colour buffer that has the index into the viewport of what the draws go to, as the early list's draw of
/// an opaque texel-for-pixel picture of it would, but without a fragment program; that does not make it cheaper for
/// every rasteriser, and a software one may take longer for it than for the draw. Only the scissor applies to it, not
/// blending, the colour mask or the depth and stencil tests. False, copying nothing, when there is no such buffer, it
/// is multisampled, or its size is not the viewport's.
bool qoRenderTextureDrawCopy(std::uint32_t index);

/// Whether this thread has begun a target that it has not ended yet.
bool qoRenderTextureIsBegun();

/// These answer false when there is no such buffer. A pointer is good until the target is released.
bool qoRenderTextureGetColorTarget(const QO::ColourBuffer** out, std::uint32_t index);
bool qoRenderTextureGetDepthTarget(const QO::DepthBuffer** out, std::uint32_t index);
bool qoRenderTextureCopyColorDescription(QO::ColourBuffer* out, std::uint32_t index, int slot);
bool qoRenderTextureCopyDepthDescription(QO::DepthBuffer* out, std::uint32_t index);

/// Deletes the textures that released targets left for new ones of their shape, for a change of scene after which
/// those shapes are not asked for soon: it waits until the draw thread has finished every frame handed to it, and what
/// was released in the frame being recorded stays kept.
void qoRenderTextureDropKept();

/// For qoInit, and for qoTerm and qoTextureReleaseBuffer: stopping releases the targets that still exist.
void qoRenderTextureStart();
void qoRenderTextureStop();
