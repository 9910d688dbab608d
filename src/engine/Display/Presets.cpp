#include "engine/Display/Presets.h"

#include <iterator>
#include <optional>
#include <utility>

#include "engine/Draw/DrawStates.h"
#include "engine/Target/TargetState.h"

namespace QO::System {
namespace {

struct BlendFunction {
    GLenum source;
    GLenum equation;
    GLenum destination;
};

struct BlendPreset {
    constexpr BlendPreset(BlendFunction both) : colour(both), alpha(both) {}
    constexpr BlendPreset(BlendFunction forColour, BlendFunction forAlpha) : colour(forColour), alpha(forAlpha) {}

    BlendFunction colour;
    BlendFunction alpha;
};

/// In the order of qoBlend.
constexpr BlendPreset kBlendPresets[] = {
    BlendFunction{GL_ONE, GL_FUNC_ADD, GL_ZERO},
    BlendFunction{GL_SRC_ALPHA, GL_FUNC_ADD, GL_ONE_MINUS_SRC_ALPHA},
    BlendFunction{GL_SRC_ALPHA, GL_FUNC_ADD, GL_ONE},
    BlendFunction{GL_SRC_ALPHA, GL_FUNC_REVERSE_SUBTRACT, GL_ONE},
    BlendFunction{GL_ZERO, GL_FUNC_ADD, GL_SRC_ALPHA},
    BlendFunction{GL_SRC_ALPHA, GL_FUNC_REVERSE_SUBTRACT, GL_SRC_ALPHA},
    BlendFunction{GL_DST_ALPHA, GL_FUNC_ADD, GL_ONE_MINUS_DST_ALPHA},
    BlendFunction{GL_DST_ALPHA, GL_FUNC_ADD, GL_ONE},
    BlendFunction{GL_DST_ALPHA, GL_FUNC_REVERSE_SUBTRACT, GL_ONE},
    {{GL_DST_ALPHA, GL_FUNC_ADD, GL_ZERO}, {GL_ZERO, GL_FUNC_ADD, GL_ONE}},
    {{GL_DST_COLOR, GL_FUNC_ADD, GL_ZERO}, {GL_ZERO, GL_FUNC_ADD, GL_ZERO}},
    BlendFunction{GL_ONE, GL_FUNC_ADD, GL_ONE_MINUS_SRC_ALPHA},
    BlendFunction{GL_ONE, GL_FUNC_ADD, GL_ONE},
    BlendFunction{GL_DST_COLOR, GL_FUNC_ADD, GL_ONE},
};

/// A nibble that names no preset replaces the target's value.
const BlendPreset& PresetOfNibble(std::uint32_t nibble) {
    nibble &= 0xF;
    return kBlendPresets[nibble < std::size(kBlendPresets) ? nibble : qoBlendNone];
}

struct StencilOperations {
    GLenum depthFail = GL_KEEP;
    GLenum depthPass = GL_KEEP;
};

/// What a preset changes. Back faces always pass the stencil test, and only qoStencilCountFailing gives them work.
struct StencilPreset {
    GLenum function = GL_ALWAYS;
    GLint reference = 0;
    StencilOperations front = {};
    StencilOperations back = {};
    bool writesColour = true;
    bool ignoresDepth = false;
};

/// In the order of qoStencil, from 1.
constexpr StencilPreset kStencilPresets[] = {
    {.front = {.depthPass = GL_INCR_WRAP}, .writesColour = false},
    {.front = {.depthFail = GL_DECR_WRAP}, .back = {.depthFail = GL_INCR_WRAP}, .writesColour = false},
    {.reference = 1, .front = {.depthPass = GL_REPLACE}},
    {.function = GL_NOTEQUAL, .ignoresDepth = true},
    {.function = GL_NOTEQUAL},
    {.front = {.depthPass = GL_ZERO}},
};

/// Where qoStencilCountFailing leaves the back faces, so that a later qoStencilCountPassing counts them down.
constexpr StencilOperations kBackAfterCounting = {.depthPass = GL_DECR_WRAP};

constexpr GLuint kAllStencilBits = ~0u;

const StencilPreset* FindStencilPreset(std::uint32_t preset) {
    const std::uint32_t row = preset - qoStencilCountPassing;
    return row < std::size(kStencilPresets) ? &kStencilPresets[row] : nullptr;
}

void SetOperations(GLenum face, StencilOperations operations) {
    glStencilOpSeparate(face, GL_KEEP, operations.depthFail, operations.depthPass);
}

/// Steps of the depth buffer for one unit.
float OffsetScale(GLenum depthFormat, OffsetUnit unit) {
    const bool wholeRange = unit == OffsetUnit::WholeRange;
    switch (depthFormat) {
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH24_STENCIL8:
        return wholeRange ? 16777215.0f : 1.0f;
    case GL_DEPTH_COMPONENT16:
        return wholeRange ? 65535.0f : 0.0039061906f;
    default:
        return wholeRange ? 4294967296.0f : 152585.5625f;
    }
}

}  // namespace

// GL_STENCIL_TEST_TWO_SIDE_EXT stays off: with it on, some drivers ignore what glStencilOpSeparate sets for back faces.
void StencilBegin(std::uint32_t preset) {
    const StencilPreset* state = FindStencilPreset(preset);
    if (state == nullptr) {
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilFuncSeparate(GL_FRONT, state->function, state->reference, kAllStencilBits);
    SetOperations(GL_FRONT, state->front);
    if (preset == qoStencilCountFailing) {
        SetOperations(GL_BACK, state->back);
    }
    if (!state->writesColour) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    }
    if (state->ignoresDepth) {
        glDepthFunc(GL_ALWAYS);
    }
}

void StencilEnd(std::uint32_t preset) {
    const StencilPreset* state = FindStencilPreset(preset);
    if (state == nullptr) {
        return;
    }
    glDisable(GL_STENCIL_TEST);
    glStencilFuncSeparate(GL_FRONT, GL_ALWAYS, 0, kAllStencilBits);
    SetOperations(GL_FRONT, {});
    if (preset == qoStencilCountFailing) {
        SetOperations(GL_BACK, kBackAfterCounting);
    }
    if (!state->writesColour) {
        TargetState::Get().RestoreColourMask();
    }
    if (state->ignoresDepth) {
        RestoreDepthFunction();
    }
}

namespace {

/// For a target whose alpha carries a value of the program's own: the colour's source alpha is the second output's,
/// and the target's alpha stands for none, as a target without alpha reads it.
GLenum SecondSourceFactor(GLenum factor) {
    switch (factor) {
    case GL_SRC_ALPHA:
        return GL_SRC1_ALPHA;
    case GL_ONE_MINUS_SRC_ALPHA:
        return GL_ONE_MINUS_SRC1_ALPHA;
    case GL_DST_ALPHA:
        return GL_ONE;
    case GL_ONE_MINUS_DST_ALPHA:
        return GL_ZERO;
    default:
        return factor;
    }
}

/// Whether this thread's context holds factors of a second source: this driver refuses a draw into several colour
/// buffers while it does, even with blending off.
thread_local bool t_bSecondSourceFactors = false;

}  // namespace

bool BlendsBySecondSource() {
    const std::optional<ColourBuffer> target = TargetState::Get().GetColourTarget(0);
    return target && target->secondSourceAlpha;
}

void SetBlend(std::uint32_t code) {
    if (code == 0) {
        glDisable(GL_BLEND);
        if (std::exchange(t_bSecondSourceFactors, false)) {
            glBlendFunc(GL_ONE, GL_ZERO);
        }
        return;
    }
    const BlendFunction& colour = PresetOfNibble(code).colour;
    glEnable(GL_BLEND);
    t_bSecondSourceFactors = BlendsBySecondSource();
    if (t_bSecondSourceFactors) {
        // The alpha blends as the colour does, as a target of the value alone would.
        glBlendEquation(colour.equation);
        glBlendFunc(SecondSourceFactor(colour.source), SecondSourceFactor(colour.destination));
        return;
    }
    const BlendFunction& alpha = PresetOfNibble(code >> 4).alpha;
    glBlendEquationSeparate(colour.equation, alpha.equation);
    glBlendFuncSeparate(colour.source, colour.destination, alpha.source, alpha.destination);
}

void PolygonOffsetOn(float factor, float units, OffsetUnit unit) {
    if (factor == 0.0f && units == 0.0f) {
        return;
    }
    const TargetState& targets = TargetState::Get();
    const float steps = units * OffsetScale(targets.GetDepthFormat(), unit);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(factor, targets.IsReversedDepth() ? -steps : steps);
}

void PolygonOffsetOff(float factor, float units) {
    if (factor != 0.0f || units != 0.0f) {
        glPolygonOffset(0.0f, 0.0f);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void RestoreDepthFunction() {
    glDepthFunc(TargetState::Get().IsReversedDepth() ? GL_GEQUAL : GL_LEQUAL);
}

void RestoreDepthTest() {
    if (TargetState::Get().GetDepthFormat() != 0) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

}  // namespace QO::System
