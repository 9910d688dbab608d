#include "engine/Draw/PrimitiveCommand.h"

#include <algorithm>
#include <cstring>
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

void Enter(const RenderState& state, System::StateCache& cache) {
    cache.SetDepthMask(!state.noDepthWrite);
    if (SkipsDepth(state)) {
        glDisable(GL_DEPTH_TEST);
    } else if (state.noDepthTest) {
        glDepthFunc(GL_ALWAYS);
    }
    cache.SetAlphaTest(state.alphaFunction, state.alphaReference);
    if (state.culling == Culling::Off) {
        cache.SetCull(0, false);
    } else if (state.culling != Culling::Unchanged) {
        cache.SetCull(state.culling == Culling::Front ? GL_FRONT : GL_BACK, true);
    }
    System::SetBlend(state.blend);
    System::StencilBegin(state.stencil);
    System::PolygonOffsetOn(state.offsetFactor, state.offsetUnits, System::OffsetUnit::Step24Bit);
}

/// Of a mode whose primitives stand each on its own vertices, how many those are; 0 for any other mode.
int VerticesPerPrimitive(GLenum mode) {
    switch (mode) {
    case GL_POINTS:
        return 1;
    case GL_LINES:
        return 2;
    case GL_TRIANGLES:
        return 3;
    case GL_QUADS:
        return 4;
    default:
        return 0;
    }
}

bool HaveSameStates(const RenderState& a, const RenderState& b) {
    return a.blend == b.blend && a.stencil == b.stencil && a.culling == b.culling && a.noDepthWrite == b.noDepthWrite &&
           a.noDepthTest == b.noDepthTest && a.alphaFunction == b.alphaFunction &&
           a.alphaReference == b.alphaReference && a.offsetFactor == b.offsetFactor && a.offsetUnits == b.offsetUnits;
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
    qoDrawAppendTo(list, this, list == qoDrawList::Sorted ? DrawItem(centre, bias).GetViewDepth() : 0.0f);
}

// A set of joined colour buffers has no depth buffer.
std::uint32_t PrimitiveCommand::GetBufferUse() const {
    if (joined != nullptr) {
        return qoUsesNoDepth;
    }
    const bool stencil = state.stencil >= qoStencilCountPassing && state.stencil <= qoStencilErase;
    return (SkipsDepth(state) ? qoUsesNoDepth : qoUsesDepth) | (stencil ? qoUsesStencil : qoUsesNoDepth);
}

void PrimitiveCommand::Execute() {
    if (m_bDrawnBefore) {
        return;
    }
    System::DrawContext& context = System::DrawContext::Get();
    const System::JoinedFramebuffer targets(joined);
    if (isPolygon) {
        program->Apply(parameters);
        BindTexture();
    } else {
        BindTexture();
        program->Apply(parameters);
    }
    const std::size_t stride = System::GetBuiltInLayout(format).stride;
    if (DrawJoined(context.vertexStream.GetJoinRoom(), stride)) {
        return;
    }
    const bool reachesPast = ReachesPastVertices();
    if (reachesPast) {
        context.vertexStream.BeginBuiltInCopied(format, vertices, vertexCount * stride);
    } else {
        context.vertexStream.BeginBuiltIn(format, vertices, vertexCount * stride);
    }
    Enter(state, context.stateCache);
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

bool PrimitiveCommand::CanJoin(const PrimitiveCommand& next) const {
    const bool joinsKind = mode == GL_TRIANGLE_STRIP || VerticesPerPrimitive(mode) != 0;
    if (!joinsKind || next.mode != mode || next.format != format || indices != nullptr || next.indices != nullptr ||
        joined != nullptr || next.joined != nullptr || next.program != program || next.texture != texture ||
        next.sampler != sampler || next.lodBias != lodBias || next.isPolygon != isPolygon ||
        !HaveSameStates(next.state, state) || program == nullptr) {
        return false;
    }
    return next.parameters == parameters || (parameters != nullptr && next.parameters != nullptr &&
                                             std::memcmp(next.parameters, parameters, program->GetParamSize()) == 0);
}

// Each command draws the whole primitives of its own vertices, as it would alone: a strip's end goes with a restart,
// and vertices left over after the last whole primitive are left out.
bool PrimitiveCommand::DrawJoined(std::span<std::byte> room, std::size_t stride) {
    const bool isStrip = mode == GL_TRIANGLE_STRIP;
    const int perPrimitive = isStrip ? 1 : VerticesPerPrimitive(mode);
    const auto drawnVertices = [perPrimitive](const PrimitiveCommand& command) {
        return perPrimitive != 0 ? command.vertexCount / perPrimitive * perPrimitive : 0;
    };
    std::size_t vertexTotal = drawnVertices(*this);
    std::size_t indexTotal = isStrip ? vertexTotal : 0;
    int followers = 0;
    const PrimitiveCommand* last = this;
    for (qoDrawCommand* next = GetNext(); next != nullptr && stride != 0; next = next->GetNext()) {
        const auto* command = dynamic_cast<const PrimitiveCommand*>(next);
        if (command == nullptr || !CanJoin(*command)) {
            break;
        }
        const std::size_t vertices = vertexTotal + drawnVertices(*command);
        const std::size_t indexCount = isStrip ? indexTotal + 1 + drawnVertices(*command) : 0;
        if (vertices >= qoRestartIndex || vertices * stride + indexCount * sizeof(std::uint16_t) > room.size()) {
            break;
        }
        vertexTotal = vertices;
        indexTotal = indexCount;
        last = command;
        ++followers;
    }
    if (followers == 0) {
        return false;
    }

    std::byte* vertexOut = room.data();
    auto* const firstIndex = reinterpret_cast<std::uint16_t*>(room.data() + vertexTotal * stride);
    std::uint16_t* indexOut = firstIndex;
    std::uint16_t vertexNumber = 0;
    for (PrimitiveCommand* command = this;; command = static_cast<PrimitiveCommand*>(command->GetNext())) {
        const int count = drawnVertices(*command);
        if (count != 0) {
            vertexOut = std::copy_n(static_cast<const std::byte*>(command->vertices), count * stride, vertexOut);
        }
        if (isStrip) {
            if (command != this) {
                *indexOut++ = qoRestartIndex;
            }
            for (int each = 0; each < count; ++each) {
                *indexOut++ = vertexNumber++;
            }
        }
        if (command != this) {
            command->m_bDrawnBefore = true;
        }
        if (command == last) {
            break;
        }
    }

    System::DrawContext& context = System::DrawContext::Get();
    context.vertexStream.BeginBuiltIn(format, room.data(), vertexTotal * stride);
    Enter(state, context.stateCache);
    if (isStrip && vertexTotal > 0) {
        glDrawRangeElements(mode, 0, vertexTotal - 1, indexTotal, GL_UNSIGNED_SHORT, firstIndex);
    } else if (!isStrip) {
        glDrawArrays(mode, 0, static_cast<GLsizei>(vertexTotal));
    }
    Leave(state, context.stateCache);
    context.vertexStream.End();
    return true;
}

// Vertices read where they lie are read at whatever index the draw names.
bool PrimitiveCommand::ReachesPastVertices() const {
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
    const int anisotropy = static_cast<int>(BitField(sampler, qoSamplerAnisotropyShift, kAnisotropyBits)) + 1;
    texture->BindToUnit(0, {
                               .magFilter = kFilters[BitField(sampler, qoSamplerMagnifyShift, kFilterBits)],
                               .minFilter = kFilters[BitField(sampler, qoSamplerMinifyShift, kFilterBits)],
                               .maxAnisotropy = isPolygon ? anisotropy : 0,
                               .lodBias = lodBias,
                           });
    const auto wrap = [&](int shift) {
        return Shader::WrapToGl(static_cast<Shader::SamplerState::Wrap>(BitField(sampler, shift, kWrapBits)));
    };
    texture->SetWrap(wrap(qoSamplerWrapSShift), wrap(qoSamplerWrapTShift), wrap(qoSamplerWrapRShift));
}

}  // namespace QO
