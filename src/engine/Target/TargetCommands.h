// The commands that choose the target being drawn, clear it and read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/Display/Viewport.h"
#include "engine/Draw/DrawCommand.h"
#include "engine/Target/TargetState.h"

namespace QO {

class BindTargetCommand final : public qoDrawCommand {
public:
    explicit BindTargetCommand(const System::TargetSet& targets) : m_targets(targets) {}
    void Execute() override;

private:
    System::TargetSet m_targets;
};

/// Finishes a render texture and returns to the window.
class FinishTargetCommand final : public qoDrawCommand {
public:
    void Execute() override;
};

class ClearCommand final : public qoDrawCommand {
public:
    ClearCommand(const System::ClearState& values, std::uint32_t flags) : m_values(values), m_uiFlags(flags) {}
    void Execute() override;

private:
    System::ClearState m_values;
    std::uint32_t m_uiFlags;  ///< qoClearFlag bits.
};

/// Copies a colour buffer texel for pixel into the viewport of the target being drawn. A frame that is not rasterised
/// copies nothing, as it draws nothing.
class CopyColourCommand final : public qoDrawCommand {
public:
    explicit CopyColourCommand(const ColourBuffer& source) : m_source(source) {}
    void Execute() override;

private:
    ColourBuffer m_source;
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
    void Execute() override;

private:
    std::array<Texture, kMaxTextures> m_textures = {};
    std::size_t m_uiCount = 0;
};

class ReadBackCommand final : public qoDrawCommand {
public:
    ReadBackCommand(void* destination, std::size_t size, std::uint32_t selector)
        : m_pDestination(destination), m_uiSize(size), m_uiSelector(selector) {}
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
