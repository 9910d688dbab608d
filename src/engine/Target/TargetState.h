// Which buffers are being drawn into. The draw thread changes it; any thread may ask.
#pragma once

#include <array>
#include <mutex>
#include <optional>

#include "engine/Target/TargetBuffer.h"
#include "platform/Gl/Gl.h"

namespace QO::System {

/// Buffers that are drawn into together.
struct TargetSet {
    static constexpr std::size_t kMaxColours = 4;

    std::array<ColourBuffer, kMaxColours> colours = {};
    std::size_t colourCount = 0;
    std::optional<DepthBuffer> depth;
    /// The first colour buffer bound alone, through a framebuffer of its own, without its target's depth and stencil.
    bool colourAlone = false;
};

class TargetState {
public:
    /// The calling thread's context's: the draw thread's, unless the thread has an `OwnTargetState`.
    static TargetState& Get();

    /// Binds the window's buffers, and remembers them for Restore.
    void SetDefault(const ColourBuffer& colour, const std::optional<DepthBuffer>& depth);
    void Restore();

    /// Binds a render texture's buffers, with the viewport and the scissor over the whole of them.
    void SetTargets(const TargetSet& targets);

    /// Makes what was drawn usable as a texture: resolves its samples and renews its mip levels.
    void EndTarget();

    std::optional<ColourBuffer> GetColourTarget(std::size_t slot) const;
    std::optional<DepthBuffer> GetDepthTarget() const;
    GLenum GetDepthFormat() const;  ///< 0 without a depth buffer.
    bool IsReversedDepth() const;
    std::size_t CountColourTargets() const;
    /// Whether the bound buffers keep the window's rows, from the top down (qoTargetWindowRows).
    bool IsInWindowRows() const;
    int GetHeight() const;  ///< Of the bound buffers.

    void RestoreColourMask() const;

private:
    void Bind() const;
    bool KeepsWindowRows() const;

    mutable std::recursive_mutex m_mutex;
    TargetSet m_current;
    TargetSet m_default;
};

/// While it lives, `TargetState::Get` on the calling thread answers a state of its own, for the GL context that the
/// thread has current meanwhile.
class OwnTargetState {
public:
    OwnTargetState();
    ~OwnTargetState();
    OwnTargetState(const OwnTargetState&) = delete;
    OwnTargetState& operator=(const OwnTargetState&) = delete;

private:
    TargetState m_state;
};

/// While it lives, draws go into the colour buffers of a set that several targets make up; then into the current
/// targets again. Each set goes through a framebuffer of its own, kept from draw to draw, so that the current target's
/// framebuffer holds its own buffers alone. Draw thread.
class JoinedFramebuffer {
public:
    explicit JoinedFramebuffer(const TargetSet* joined);  ///< Null: the current targets stay.
    ~JoinedFramebuffer();
    JoinedFramebuffer(const JoinedFramebuffer&) = delete;
    JoinedFramebuffer& operator=(const JoinedFramebuffer&) = delete;

private:
    bool m_bJoined = false;
};

/// Where a texture that joined sets may hold is deleted or goes to another target: the framebuffers kept for those
/// sets go, and their hold on it with them. From a thread with a context that shares the drawing threads' objects.
void ForgetJoinedFramebuffersOf(GLuint texture);

/// Copies the samples of a multisampled buffer into its texture. Leaves the framebuffer bindings changed.
void Resolve(const ColourBuffer& colour);

/// Copies a few texels of a colour target into the current one and back-fills them with black: a software driver
/// builds the programs of a copy between two formats the first time that it meets them, which takes longer than a
/// frame, so the draw thread does this once before its first frame. Leaves the default targets bound.
void PrepareTargetCopy();

}  // namespace QO::System
