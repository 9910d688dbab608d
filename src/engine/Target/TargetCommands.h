// The commands that choose the target being drawn, clear it and read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Display/Viewport.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Target/TargetState.h"

namespace QO {

class BindTargetCommand final : public qoDrawCommand {
public:
    /// `afterQueue`: first waits until what the thread has queued is drawn (see qoRenderTextureBeginKept).
    explicit BindTargetCommand(const System::TargetSet& targets, bool afterQueue = false)
        : m_targets(targets), m_bAfterQueue(afterQueue) {}
    std::uint32_t GetBufferUse() const override { return qoBindsRenderTexture; }
    void Execute() override;

private:
    System::TargetSet m_targets;
    bool m_bAfterQueue;
};

/// Finishes a render texture and returns to the window.
class FinishTargetCommand final : public qoDrawCommand {
public:
    std::uint32_t GetBufferUse() const override { return qoBindsScreen; }
    void Execute() override;
};

/// A clear of the screen's depth and stencil that nothing drawn after it in its frame tests or writes is left out, so
/// long as it would have cleared them whole; what it would have written is owed to the first draw that needs it.
class ClearCommand final : public qoDrawCommand {
public:
    ClearCommand(const System::ClearState& values, std::uint32_t flags) : m_values(values), m_uiFlags(flags) {}
    /// Clears the colour buffers of a set of joined targets instead, which have no depth or stencil.
    ClearCommand(const System::ClearState& values, const System::TargetSet& joined)
        : m_values(values), m_uiFlags(qoClearColor), m_pJoined(&joined) {}
    std::uint32_t GetBufferUse() const override;
    void Execute() override;

    /// By the frame's plan: the screen is bound when it runs, and whether anything after it needs its depth or stencil.
    void PlanOnScreen(bool needed) {
        m_bOnScreen = true;
        m_bNeeded = needed;
    }

private:
    GLbitfield ClearDepth(GLbitfield mask) const;

    System::ClearState m_values;
    std::uint32_t m_uiFlags;  ///< qoClearFlag bits.
    bool m_bOnScreen = false;
    bool m_bNeeded = true;
    const System::TargetSet* m_pJoined = nullptr;  ///< In the memory of the frame being recorded.
};

/// Clears the screen's depth and stencil as a clear that was left out would have, if one was, before the first draw of
/// a frame that uses them before clearing them.
class PayOwedClearCommand final : public qoDrawCommand {
public:
    std::uint32_t GetBufferUse() const override { return qoUsesNoDepth; }
    void Execute() override;
};

/// Plans the screen's depth and stencil clears of a frame recorded whole, whose first command runs with the screen
/// bound; answers the frame's first command, which may be one put before it. Recording thread.
qoDrawCommand* PlanScreenClears(qoDrawCommand* first);

/// Copies a colour buffer texel for pixel into the viewport of the target being drawn. A frame that is not rasterised
/// copies nothing, as it draws nothing. `version` tells what the buffer holds (see RenderTarget::GetVersion): a copy
/// to the window goes through a twin of the picture kept while it stays the same, which the software rasteriser copies
/// as plain memory.
class CopyColourCommand final : public qoDrawCommand {
public:
    CopyColourCommand(const ColourBuffer& source, std::uint64_t version) : m_source(source), m_uiVersion(version) {}
    std::uint32_t GetBufferUse() const override { return qoUsesNoDepth; }
    void Execute() override;

private:
    ColourBuffer m_source;
    std::uint64_t m_uiVersion;
};

/// Sets the textures that a render target took from released ones to what new ones hold, zero in every bit, before
/// anything that follows draws with them. Leaves the bindings and the state as it found them.
class ClearStorageCommand final : public qoDrawCommand {
public:
    struct Texture {
        GLuint name = 0;
        GLbitfield buffers = 0;  ///< What glClear clears of it: colour, or depth with or without stencil.
    };
    static constexpr std::size_t kMaxTextures = 7;

    void Add(const Texture& texture);
    bool IsEmpty() const { return m_uiCount == 0; }
    bool Holds(GLuint name) const;
    std::uint32_t GetBufferUse() const override { return qoUsesNoDepth; }  ///< Clears through a framebuffer of its own.
    void Execute() override;

private:
    std::array<Texture, kMaxTextures> m_textures = {};
    std::size_t m_uiCount = 0;
};

class ReadBackCommand final : public qoDrawCommand {
public:
    ReadBackCommand(void* destination, std::size_t size, std::uint32_t selector)
        : m_pDestination(destination), m_uiSize(size), m_uiSelector(selector) {}
    std::uint32_t GetBufferUse() const override { return m_uiSelector >= qoReadDepth ? qoUsesDepth : qoUsesNoDepth; }
    void Execute() override;

private:
    void ReadColour(const ColourBuffer& colour) const;
    void ReadDepth(const DepthBuffer& depth) const;
    void Read(const TargetBuffer& buffer, GLenum format) const;

    void* m_pDestination;
    std::size_t m_uiSize;
    std::uint32_t m_uiSelector;
};

}  // namespace QO
