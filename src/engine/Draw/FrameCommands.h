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
    void Execute() override;

private:
    void SetDepthRange() const;

    System::Viewport m_viewport;
    bool m_bZeroToOneDepth;
};

class CallbackCommand final : public qoDrawCommand {
public:
    CallbackCommand(qoDrawFunction function, void* argument) : m_pFunction(function), m_pArgument(argument) {}
    void Execute() override { m_pFunction(m_pArgument); }
    void Skip() override { Execute(); }

private:
    qoDrawFunction m_pFunction;
    void* m_pArgument;
};

}  // namespace QO::Draw
