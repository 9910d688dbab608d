// The commands that set a frame's stage.
#pragma once

#include "engine/Display/Viewport.h"
#include "engine/Draw/Draw.h"
#include "engine/Draw/DrawCommand.h"

namespace QO::Draw {

/// Runs before a frame's first command: no blending, no stencil, no offset, and the ordinary depth test.
void ResetListState();

/// Applies the viewport and the scissor as they were when it was built.
class ViewportCommand final : public qoDrawCommand {
public:
    explicit ViewportCommand(const System::Viewport& viewport);
    std::uint32_t GetBufferUse() const override { return qoUsesNoDepth; }
    void Execute() override;

private:
    void SetDepthRange() const;

    System::Viewport m_viewport;
    bool m_bZeroToOneDepth;
};

class CallbackCommand final : public qoDrawCommand {
public:
    /// A call that draws nothing says so, or it may test and write depth and stencil.
    CallbackCommand(qoDrawFunction function, void* argument, bool draws = true)
        : m_pFunction(function), m_pArgument(argument), m_bDraws(draws) {}
    std::uint32_t GetBufferUse() const override { return m_bDraws ? qoUsesDepthAndStencil : qoUsesNoDepth; }
    void Execute() override { m_pFunction(m_pArgument); }
    void Skip() override { Execute(); }

private:
    qoDrawFunction m_pFunction;
    void* m_pArgument;
    bool m_bDraws;
};

}  // namespace QO::Draw
