#include "engine/Target/TargetState.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <span>

#include "engine/Camera/CameraState.h"
#include "engine/Display/DriverLock.h"
#include "engine/Display/DriverScenes.h"
#include "engine/Display/GLContext.h"
#include "engine/Display/GLExtensions.h"
#include "engine/Display/StateCache.h"
#include "engine/Texture/GLFormat.h"
#include "engine/Texture/UnitBindings.h"

namespace QO::System {
namespace {

constexpr GLenum kAttachments[TargetSet::kMaxColours] = {GL_COLOR_ATTACHMENT0_EXT, GL_COLOR_ATTACHMENT1_EXT,
                                                         GL_COLOR_ATTACHMENT2_EXT, GL_COLOR_ATTACHMENT3_EXT};

void BindColour(const ColourBuffer& colour) {
    if (colour.multisample != 0) {
        glEnable(GL_MULTISAMPLE);
        GLExtensions::Get().driver.HintFastMultisampling();
    } else {
        glDisable(GL_MULTISAMPLE);
    }
    if (colour.cubeFace != CubeFace::NoCube) {
        const GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(colour.cubeFace) -
                            static_cast<GLenum>(CubeFace::PositiveX);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, face, colour.texture, 0);
    }
}

GLuint KeptFramebufferOf(const TargetSet& joined);

/// Under the -1 to 1 convention only half of the depth buffer's range is used; programs that read depth rely on it.
void SetWholeDepthRange(bool reversed) {
    const double farValue = reversed ? 0.0 : 1.0;
    const double nearValue = Camera::IsDepthZeroToOne() ? 1.0 - farValue : 0.5;
    GLExtensions::Get().driver.SetDepthRange(nearValue, farValue);
}

/// A cube's levels are renewed once, after its last face.
void RenewMipLevels(std::span<const ColourBuffer> colours) {
    const CubeFace face = colours.front().cubeFace;
    if (face != CubeFace::NoCube && face != CubeFace::NegativeZ) {
        return;
    }
    const GLenum target = face == CubeFace::NoCube ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP;
    StateCache::SetCubeMapEnabled(target == GL_TEXTURE_CUBE_MAP);
    for (const ColourBuffer& colour : colours) {
        if (colour.index != TargetBuffer::kPrivate) {
            glBindTexture(target, colour.texture);
            Texture::UnitBindings::Forget();
            glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
            glGenerateMipmapEXT(target);
        }
    }
}

}  // namespace

namespace {

thread_local TargetState* t_pOwnState = nullptr;

}  // namespace

TargetState& TargetState::Get() {
    if (t_pOwnState != nullptr) {
        return *t_pOwnState;
    }
    static TargetState instance;
    return instance;
}

OwnTargetState::OwnTargetState() {
    t_pOwnState = &m_state;
}

OwnTargetState::~OwnTargetState() {
    t_pOwnState = nullptr;
}

void TargetState::SetDefault(const ColourBuffer& colour, const std::optional<DepthBuffer>& depth) {
    const std::lock_guard lock(m_mutex);
    m_default = {.colours = {colour}, .colourCount = 1, .depth = depth};
    Restore();
}

void TargetState::Restore() {
    const std::lock_guard lock(m_mutex);
    m_current = m_default;
    Bind();
}

void TargetState::SetTargets(const TargetSet& targets) {
    const std::lock_guard lock(m_mutex);
    m_current = targets;
    Bind();
    if (m_current.colourCount > 1) {
        glDrawBuffers(m_current.colourCount, kAttachments);
    }
}

void TargetState::EndTarget() {
    // A resolve and the mip levels read what was just drawn, which this driver waits for inside the call; it waits
    // better with the driver lock given back, and without this state's mutex held across the lock's wait.
    if (DriverLock::IsHeld()) {
        bool reads = false;
        {
            const std::lock_guard lock(m_mutex);
            reads = m_current.colourCount > 0 &&
                    (m_current.colours.front().multisample != 0 || m_current.colours.front().mipmapped);
        }
        if (reads) {
            qoGLWaitForQueue();
        }
    }
    const std::lock_guard lock(m_mutex);
    if (m_current.colourCount > 0) {
        const ColourBuffer& first = m_current.colours.front();
        if (first.multisample != 0) {
            Resolve(first);
        }
        if (m_current.colourCount > 1) {
            glDrawBuffers(1, kAttachments);
        }
        if (first.mipmapped) {
            RenewMipLevels(std::span(m_current.colours).first(m_current.colourCount));
        }
    }
    Texture::UnitBindings::NoteDrawingEnds();
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
}

namespace {

/// The framebuffer of a set of joined buffers, kept with them attached from one draw to the next: attaching a texture
/// where none was makes the driver allocate, and a post pass draws its joined set every picture. A set's framebuffer
/// goes with the first of its targets that goes, or to make room for another set. A colour buffer bound alone has one
/// of these too, as a set of one.
struct KeptJoin {
    std::array<GLuint, TargetSet::kMaxColours> textures = {};
    std::size_t count = 0;
    GLuint framebuffer = 0;
    std::uint64_t lastUse = 0;  ///< 0 for an empty entry.
};

constexpr std::size_t kKeptJoins = 8;  ///< More sets than a picture draws.

std::mutex g_keptJoinsMutex;
std::array<KeptJoin, kKeptJoins> g_keptJoins = {};
std::uint64_t g_joinUses = 0;

bool Holds(const KeptJoin& kept, const TargetSet& joined) {
    if (kept.framebuffer == 0 || kept.count != joined.colourCount) {
        return false;
    }
    for (std::size_t slot = 0; slot < kept.count; ++slot) {
        if (kept.textures[slot] != joined.colours[slot].texture) {
            return false;
        }
    }
    return true;
}

void Drop(KeptJoin& kept) {
    glDeleteFramebuffersEXT(1, &kept.framebuffer);
    kept = {};
}

GLuint KeptFramebufferOf(const TargetSet& joined) {
    const std::lock_guard lock(g_keptJoinsMutex);
    KeptJoin* oldest = &g_keptJoins.front();
    for (KeptJoin& kept : g_keptJoins) {
        if (Holds(kept, joined)) {
            kept.lastUse = ++g_joinUses;
            return kept.framebuffer;
        }
        if (kept.lastUse < oldest->lastUse) {
            oldest = &kept;
        }
    }
    if (oldest->framebuffer != 0) {
        Drop(*oldest);
    }
    glGenFramebuffersEXT(1, &oldest->framebuffer);
    for (std::size_t slot = 0; slot < joined.colourCount; ++slot) {
        oldest->textures[slot] = joined.colours[slot].texture;
    }
    oldest->count = joined.colourCount;
    oldest->lastUse = ++g_joinUses;
    return oldest->framebuffer;
}

}  // namespace

JoinedFramebuffer::JoinedFramebuffer(const TargetSet* joined) : m_bJoined(joined != nullptr) {
    if (joined == nullptr) {
        return;
    }
    // Each joined texture is noted as drawn into, as its own target's begin would note it: the end of the current
    // target fences them too, and a scene of such a texture that draws nothing of its own need not be begun. Each is
    // attached again, which changes nothing where it already is, and attaches what a name that GL gave out again
    // names now.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, KeptFramebufferOf(*joined));
    for (std::size_t slot = 0; slot < joined->colourCount; ++slot) {
        Texture::UnitBindings::NoteDrawnInto(joined->colours[slot].texture);
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, kAttachments[slot], GL_TEXTURE_2D, joined->colours[slot].texture,
                                  0);
    }
    glDrawBuffers(static_cast<GLsizei>(joined->colourCount), kAttachments);
}

JoinedFramebuffer::~JoinedFramebuffer() {
    if (!m_bJoined) {
        return;
    }
    // Draw buffers belong to a framebuffer, so the current one's come back with it.
    const std::optional<ColourBuffer> current = TargetState::Get().GetColourTarget(0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, current ? current->framebuffer : 0);
}

void ForgetJoinedFramebuffersOf(GLuint texture) {
    if (texture == 0) {
        return;
    }
    const std::lock_guard lock(g_keptJoinsMutex);
    for (KeptJoin& kept : g_keptJoins) {
        if (kept.framebuffer != 0 && std::ranges::find(kept.textures, texture) != kept.textures.end()) {
            Drop(kept);
        }
    }
}

std::optional<ColourBuffer> TargetState::GetColourTarget(std::size_t slot) const {
    const std::lock_guard lock(m_mutex);
    return slot < m_current.colourCount ? std::optional(m_current.colours[slot]) : std::nullopt;
}

std::optional<DepthBuffer> TargetState::GetDepthTarget() const {
    const std::lock_guard lock(m_mutex);
    return m_current.depth;
}

GLenum TargetState::GetDepthFormat() const {
    const std::lock_guard lock(m_mutex);
    return m_current.depth ? m_current.depth->format : 0;
}

bool TargetState::IsReversedDepth() const {
    const std::lock_guard lock(m_mutex);
    return m_current.depth && m_current.depth->reversed;
}

std::size_t TargetState::CountColourTargets() const {
    const std::lock_guard lock(m_mutex);
    return m_current.colourCount;
}

void TargetState::RestoreColourMask() const {
    const GLboolean on = CountColourTargets() > 0 ? GL_TRUE : GL_FALSE;
    glColorMask(on, on, on, on);
}

void TargetState::Bind() const {
    TargetBuffer surface;
    if (m_current.colourCount > 0) {
        surface = m_current.colours.front();
    } else if (m_current.depth) {
        surface = *m_current.depth;
    }
    Texture::UnitBindings::NoteDrawingEnds();
    System::DriverScenes::NoteTargetChange();
    if (m_current.colourAlone && m_current.colourCount == 1) {
        // Attached again each time, as a joined set is.
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, KeptFramebufferOf(m_current));
        glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, surface.texture, 0);
    } else {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, surface.framebuffer);
    }
    for (std::size_t slot = 0; slot < m_current.colourCount; ++slot) {
        Texture::UnitBindings::NoteDrawnInto(m_current.colours[slot].texture);
    }
    if (m_current.depth) {
        Texture::UnitBindings::NoteDrawnInto(m_current.depth->texture);
    }

    if (m_current.depth) {
        glDepthFunc(m_current.depth->reversed ? GL_GEQUAL : GL_LEQUAL);
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (m_current.colourCount > 0) {
        BindColour(m_current.colours.front());
    }
    SetWholeDepthRange(IsReversedDepth());
    GLExtensions::Get().driver.PutTopRowFirst(KeepsWindowRows());
    glViewport(0, 0, surface.width, surface.height);
    glScissor(0, 0, surface.width, surface.height);
}

bool TargetState::KeepsWindowRows() const {
    return m_current.colourCount > 0 && m_current.colours.front().windowRows;
}

int TargetState::GetHeight() const {
    const std::lock_guard lock(m_mutex);
    if (m_current.colourCount > 0) {
        return m_current.colours.front().height;
    }
    return m_current.depth ? m_current.depth->height : 0;
}

bool TargetState::IsInWindowRows() const {
    const std::lock_guard lock(m_mutex);
    return KeepsWindowRows();
}

void PrepareTargetCopy() {
    constexpr int kSide = 24;  ///< Texels a side: not a power of two, as no screen is, which the driver tells apart.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    qoTextureStorageCreate2D(texture, GL_TEXTURE_2D, GL_RGBA8, kSide, kSide);
    glBindTexture(GL_TEXTURE_2D, 0);
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferTexture2DEXT(GL_READ_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    TargetState& targets = TargetState::Get();
    targets.Restore();
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebufferEXT(0, 0, kSide, kSide, 0, 0, kSide, kSide, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glScissor(0, 0, kSide, kSide);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    glDeleteFramebuffersEXT(1, &framebuffer);
    glDeleteTextures(1, &texture);
    targets.Restore();
}

void Resolve(const ColourBuffer& colour) {
    // A blit obeys the scissor, and the last one set may cover only a part of what was drawn.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, colour.framebuffer);
    glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, colour.resolveFramebuffer);
    glBlitFramebufferEXT(0, 0, colour.width, colour.height, 0, 0, colour.width, colour.height, GL_COLOR_BUFFER_BIT,
                         GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
}

}  // namespace QO::System
