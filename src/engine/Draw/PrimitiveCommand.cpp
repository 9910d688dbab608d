/*
 * Carries out a queued draw on the draw thread and tells beforehand which buffers it uses. Execute
 * binds targets, program, texture and vertices, then puts the draw between Enter and Leave. Leave
 * returns to fixed defaults instead of what was set before, so each command may count on them and
 * must change no state that Leave does not put back.
 */
#include "engine/Draw/PrimitiveCommand.h"

#include <algorithm>
#include <span>

#include "engine/Camera/CullContext.h"
#include "engine/Display/DrawContext.h"
#include "engine/Display/Presets.h"
#include "engine/Draw/BumpAllocator.h"
#include "engine/Draw/DrawStates.h"
#include "engine/Program/Param.h"
#include "engine/Program/Program.h"
#include "engine/Target/TargetState.h"
#include "engine/Texture/TextureObject.h"

namespace QO {
namespace {

static_assert(sizeof(PrimitiveCommand) <= Draw::kFrameAlignment, "a draw is meant to take one unit of frame memory");

constexpr GLenum kFilters[] = {GL_LINEAR, GL_NEAREST, GL_NEAREST, GL_LINEAR};
constexpr int kWrapBits = 3;
constexpr int kFilterBits = 2;
constexpr int kAnisotropyBits = 4;

/// A draw that neither tests nor writes depth turns the test off rather than letting it always pass: the pixels are
/// the same, and a software rasteriser fills whole tiles of such a draw by its fastest path.
bool SkipsDepth(const RenderState& state) {
    return state.noDepthTest && state.noDepthWrite;
}

// Each condition here has its counterpart in Leave. A state added to one needs its reset in the
// other, or it leaks into the next command.
void Enter(const RenderState& state, System::StateCache& cache) {
    cache.SetDepthMask(!state.noDepthWrite);
    if (SkipsDepth(state)) {
        glDisable(GL_DEPTH_TEST);
    } else if (state.noDepthTest) {
        glDepthFunc(GL_ALWAYS);
    }
    cache.SetAlphaTest(state.alphaFunction, state.alphaReference);
    // Culling::Unchanged matches neither branch, so such a draw keeps the culling that it finds,
    // and Leave does not touch it either.
    if (state.culling == Culling::Off) {
        cache.SetCull(0, false);
    } else if (state.culling != Culling::Unchanged) {
        cache.SetCull(state.culling == Culling::Front ? GL_FRONT : GL_BACK, true);
    }
    System::SetBlend(state.blend);
    System::StencilBegin(state.stencil);
    System::PolygonOffsetOn(state.offsetFactor, state.offsetUnits, System::OffsetUnit::Step24Bit);
}

void Leave(const RenderState& state, System::StateCache& cache) {
    System::PolygonOffsetOff(state.offsetFactor, state.offsetUnits);
    System::StencilEnd(state.stencil);
    System::SetBlend(0);
    if (state.culling != Culling::Unchanged) {
        cache.SetCull(GL_BACK, true);
    }
    cache.DisableAlphaTest();
    if (SkipsDepth(state)) {
        System::RestoreDepthTest();
    } else if (state.noDepthTest) {
        System::RestoreDepthFunction();
    }
    cache.SetDepthMask(true);
}

}  // namespace

void RenderState::SetAlphaTest(bool notZero, bool one, std::uint32_t function, std::uint32_t reference) {
    if (function != qoAlphaNone) {
        // GL numbers its comparisons in a row from GL_NEVER, so a function of 4 gives GL_GREATER.
        alphaFunction = GL_NEVER + function;
        alphaReference = static_cast<float>(reference) * System::kAlphaReferenceScale;
    } else if (one) {
        alphaFunction = GL_EQUAL;
        alphaReference = 1.0f;
    } else if (notZero) {
        alphaFunction = GL_NOTEQUAL;
        alphaReference = 0.0f;
    }
}

void PrimitiveCommand::Queue(qoDrawList list, const qoVector3& centre, float bias) {
    // The depth is worked out now, under the calling thread's matrix, which may have changed by
    // the time the command executes. The other lists get the key 0.
    qoDrawAppendTo(list, this, list == qoDrawList::Sorted ? DrawItem(centre, bias).GetViewDepth() : 0.0f);
}

// A set of joined colour buffers has no depth buffer.
std::uint32_t PrimitiveCommand::GetBufferUse() const {
    if (joined != nullptr) {
        return qoUsesNoDepth;
    }
    const bool stencil = state.stencil >= qoStencilCountPassing && state.stencil <= qoStencilErase;
    // Testing or writing depth alone still needs the buffer; only a draw that does neither reports
    // no use of it.
    return (SkipsDepth(state) ? qoUsesNoDepth : qoUsesDepth) | (stencil ? qoUsesStencil : qoUsesNoDepth);
}

void PrimitiveCommand::Execute() {
    System::DrawContext& context = System::DrawContext::Get();
    const System::JoinedFramebuffer targets(joined);
    // Whatever is bound to unit 0 last is what the draw samples. A polygon binds its texture after
    // the program, so its own holds; for the other draws a texture that the program binds there
    // replaces theirs.
    if (isPolygon) {
        program->Apply(parameters);
        BindTexture();
    } else {
        BindTexture();
        program->Apply(parameters);
    }
    const std::size_t stride = System::GetBuiltInLayout(format).stride;
    const bool reachesPast = ReachesPastVertices();
    if (reachesPast) {
        context.vertexStream.BeginBuiltInCopied(format, vertices, vertexCount * stride);
    } else {
        context.vertexStream.BeginBuiltIn(format, vertices, vertexCount * stride);
    }
    Enter(state, context.stateCache);
    // The range promises GL that no index exceeds `vertexCount - 1`, 3 for four vertices, so a
    // draw that reaches past must take the plain call. Without vertices the range's end would be
    // -1.
    if (indices != nullptr && !reachesPast && vertexCount > 0) {
        // The driver need not search the indices for the vertices to take.
        glDrawRangeElements(mode, 0, vertexCount - 1, indexCount, GL_UNSIGNED_SHORT, indices);
    } else if (indices != nullptr) {
        glDrawElements(mode, indexCount, GL_UNSIGNED_SHORT, indices);
    } else {
        glDrawArrays(mode, 0, vertexCount);
    }
    Leave(state, context.stateCache);
    context.vertexStream.End();
}

// Vertices read where they lie are read at whatever index the draw names.
bool PrimitiveCommand::ReachesPastVertices() const {
    // Without indices the span is empty and the answer is false. With four vertices, index 3 is
    // within, 4 reaches past, and 0xFFFF is a restart.
    const std::span<const std::uint16_t> all(static_cast<const std::uint16_t*>(indices),
                                             indices != nullptr ? indexCount : 0);
    return std::ranges::any_of(all, [this](std::uint16_t index) {
        return index != qoRestartIndex && index >= static_cast<std::uint32_t>(vertexCount);
    });
}

void PrimitiveCommand::BindTexture() const {
    if (texture == nullptr) {
        return;
    }
    // The field holds 0 to 15 for an anisotropy of 1 to 16.
    const int anisotropy = static_cast<int>(BitField(sampler, qoSamplerAnisotropyShift, kAnisotropyBits)) + 1;
    texture->BindToUnit(0, {
                               .magFilter = kFilters[BitField(sampler, qoSamplerMagnifyShift, kFilterBits)],
                               .minFilter = kFilters[BitField(sampler, qoSamplerMinifyShift, kFilterBits)],
                               .maxAnisotropy = isPolygon ? anisotropy : 0,
                               .lodBias = lodBias,
                           });
    // The fields lie four bits apart, but the eight qoWrap values fit into three. A word of 0x210
    // repeats along S, mirrors along T and clamps along R.
    const auto wrap = [&](int shift) {
        return Shader::WrapToGl(static_cast<Shader::SamplerState::Wrap>(BitField(sampler, shift, kWrapBits)));
    };
    texture->SetWrap(wrap(qoSamplerWrapSShift), wrap(qoSamplerWrapTShift), wrap(qoSamplerWrapRShift));
}

}  // namespace QO
