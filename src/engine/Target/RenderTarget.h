// A render texture: a framebuffer with up to six colour buffers and a depth buffer, and the manager that keeps them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/Resource/Resource.h"
#include "engine/Target/TargetCommands.h"
#include "engine/Target/TargetState.h"

namespace QO {

namespace Texture {
class Object;
}

/// A target as it is asked for.
struct TargetDescription {
    struct Colour {
        std::uint32_t index = TargetBuffer::kPrivate;
        GLenum format = 0;
    };

    static constexpr std::size_t kMaxColours = 6;

    int width = 0;
    int height = 0;
    std::array<Colour, kMaxColours> colours = {};
    std::size_t colourCount = 0;
    std::uint32_t depthIndex = TargetBuffer::kPrivate;
    GLenum depthFormat = 0;  ///< 0: no depth buffer.
    std::uint32_t multisample = 0;
    bool mipmapped = false;
    bool secondSourceAlpha = false;
    bool windowRows = false;
    bool reversedDepth = false;
    bool isCube = false;
};

/// A released target gives its indices up at once, and its GL objects when no recorded frame needs them any more.
class RenderTarget final : public Resource::Object {
public:
    class Manager;

    std::size_t GetColourCount() const { return m_uiColourCount; }

    /// Null when there is no such buffer.
    const ColourBuffer* GetColourBuffer(std::size_t slot) const;
    const ColourBuffer* FindColourBuffer(std::uint32_t index) const;
    const DepthBuffer* GetDepthBuffer() const { return m_depth ? &*m_depth : nullptr; }

    bool HoldsIndex(std::uint32_t index) const;
    int GetWidth() const { return m_niWidth; }
    int GetHeight() const { return m_niHeight; }

    /// For the draws that follow, of a cube map only.
    void SelectFace(CubeFace face);

    /// The buffers to bind for drawing in the frame being recorded, which keeps them alive.
    System::TargetSet UseInFrame();
    /// Changes whenever the target is bound for drawing, and differs from every other target's: what a copy of its
    /// pictures made at one version is good for.
    std::uint64_t GetVersion() const { return m_uiVersion; }

private:
    RenderTarget() : Object(Resource::kNoIndex, 1) {}

    bool Create(const TargetDescription& description, const DepthBuffer* sharedDepth);
    bool AddColour(const TargetDescription& description);
    bool AddDepth(const TargetDescription& description);
    void AttachDepth() const;
    void ForgetDepth();
    void NoteDrawn();

    void Unregister() override;
    void Recycle() override;

    /// A buffer whose texture came from a released target is cleared in the frame being recorded; see UseInFrame.
    void NoteRecycled(const TargetBuffer& buffer, GLbitfield buffers);
    void ClearRecycled();
    void GiveStorage(const TargetBuffer& buffer, Texture::Object* texture);

    static constexpr std::size_t kMaxBuffers = TargetDescription::kMaxColours + 1;
    static_assert(ClearStorageCommand::kMaxTextures >= kMaxBuffers, "every buffer that a target takes is cleared");

    int m_niWidth = 0;
    int m_niHeight = 0;
    bool m_bCube = false;
    GLuint m_uiFramebuffer = 0;

    std::array<ColourBuffer, TargetDescription::kMaxColours> m_colours = {};
    std::array<Texture::Object*, TargetDescription::kMaxColours> m_colourTextures = {};  ///< Null for a private one.
    std::size_t m_uiColourCount = 0;

    std::optional<DepthBuffer> m_depth;  ///< Its own or another target's.
    DepthBuffer m_ownDepth;              ///< Has the GL names that this target must delete.
    Texture::Object* m_pDepthTexture = nullptr;

    ClearStorageCommand m_clearRecycled;        ///< Of the buffers that came from released targets.
    std::optional<std::uint64_t> m_clearFrame;  ///< The frame that clears them, until it has been handed over.
    std::array<std::uint32_t, kMaxBuffers> m_givenAway = {};  ///< Private textures that are another's now.
    std::size_t m_uiGivenCount = 0;
    bool m_bRegistered = false;  ///< Made whole; a failed one gives nothing away.
    /// Other targets' framebuffers still hold its depth, and a stencil drawn there reaches it: it is not given away.
    bool m_bDepthAttachedElsewhere = false;

    std::uint64_t m_uiLastDrawnFrame = 0;
    int m_niRecentDraws = 0;  ///< Frames that drew into it since it last rested.
    std::uint64_t m_uiVersion = 0;
};

/// Any thread with a GL context. Pointers to targets are good until those are released.
class RenderTarget::Manager {
public:
    static constexpr std::size_t kCapacity = 256;

    /// Readies the pool; no target can be created before.
    static void Start();

    /// Null when 256 targets exist, an index is taken, or GL refuses a format or the size. See RenderTexture.h for the
    /// format and flag words.
    static RenderTarget* Create(std::uint32_t index, int width, int height, std::uint32_t formats, std::uint32_t flags);
    static RenderTarget* CreateCube(std::uint32_t index, int width, int height, std::uint32_t formats,
                                    std::uint32_t flags);
    static RenderTarget* CreateMultiple(std::span<const std::uint32_t> indices, std::uint32_t depthIndex, int width,
                                        int height, const std::uint32_t* formats, std::uint32_t flags);

    /// The newest target that holds the index.
    static RenderTarget* Find(std::uint32_t index);

    static void Release(std::uint32_t index);
    static void ReleaseAll();

private:
    friend class RenderTarget;

    static RenderTarget* Add(const std::optional<TargetDescription>& description);
    static void Remove(RenderTarget* target);
    static void GiveBack(RenderTarget* target);
};

}  // namespace QO
