/*
 * Turns the screen effects asked for during a frame into sprites queued on the post scenes. The
 * setters only store an effect and its values; Draw queues the passes, then moves the requests
 * into the `last` fields and clears them. GetOutputScene reads those fields, so it answers for the
 * latest Draw and not for requests made since. Each queued pass holds its own copy of the values,
 * so a later request does not change it.
 */
#include "APP/Game/Scene/Post/PostEffectCE.h"

#include <algorithm>
#include <utility>

#include "APP/Game/Scene/Post/PostPass.h"
#include "engine/Input/Input.h"
#include "engine/Math/Scalar.h"

namespace {

using namespace Game;
using namespace Sys::Shader;

/// These scenes have depth buffers that nothing clears.
constexpr std::uint32_t kIgnoreDepth = qoSpriteNoDepthTest | qoSpriteNoDepthWrite;

// Per tuned draw: a held button takes a blur from 0 to the limit in 4 / 0.02 = 200 of them.
constexpr float kTuningStep = 0.02f;
constexpr float kTuningLimit = 4.0f;

// `reduced` is the pass's source, so it gives the sprite's size, and nothing is queued while it
// has no picture. The sprite's own texture is the race's depth.
void QueueDepthPass(int destination, int reduced, int render, const qoVector4& focus) {
    const PostPass pass = {reduced, destination, kPostDepthBlend, kIgnoreDepth, kRaceDepthTexture};
    pass.Queue(SendPostDepthBlend, {.centerPos = focus,
                                    .depth = kRaceDepthTexture,
                                    .reduced = GetSceneTexture(reduced),
                                    .render = GetSceneTexture(render),
                                    .sourceSize = GetSceneSize(destination)});
}

}  // namespace

// The latest request before a Draw replaces the others. A zero `frameMax` becomes 1, since the
// strength is a quotient: 0.5 over 0 counts as 0.5.
void PostEffectCE::Request(Effect effect, float frame, float frameMax) {
    m_eRequest = effect;
    m_param.frame = frame;
    m_param.frameMax = frameMax != 0.0f ? frameMax : 1.0f;
}

void PostEffectCE::SetColor(const qoVector4& color, float frame, float frameMax) {
    Request(Effect::Color, frame, frameMax);
    m_param.color = color;
}

void PostEffectCE::SetRolling(float degrees, float frame, float frameMax) {
    Request(Effect::Rolling, frame, frameMax);
    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoMatrixRotateZ(qoAngleFromDegrees(degrees));
    m_param.rotation = qoMatrixCurrent();
}

void PostEffectCE::SetDepthBlend(const qoVector4& focus) {
    m_bDepthRequest = true;
    m_focus = focus;
}

void PostEffectCE::Draw() {
    // Goes by the previous Draw, so in the first frame of a depth blend an effect still reads the
    // final picture.
    const int source = m_bLastDepthRequest ? kSceneDepthBlend : kSceneFinal;
    m_bActive = DrawEffect(source) || m_eRequest == Effect::Keep;
    if (m_bDepthRequest && GetSceneTexture(source) != kNoSceneTexture) {
        m_bActive = true;
        DrawDepthBlend();
    }
    // Cleared only now, as DrawEffect and the test above still read the requests.
    m_eLastRequest = std::exchange(m_eRequest, Effect::None);
    m_bLastDepthRequest = std::exchange(m_bDepthRequest, false);
}

int PostEffectCE::GetOutputScene() const {
    if (!m_bActive) {
        return kSceneFinal;
    }
    if (m_eLastRequest == Effect::Keep) {
        return kSceneAura;
    }
    return m_eLastRequest == Effect::None ? kSceneDepthBlend : kSceneScreenEffect;
}

bool PostEffectCE::DrawEffect(int source) const {
    struct Row {
        Effect effect;
        Program program;
        void (*send)(const PostTimedParam&);
    };
    static constexpr Row kRows[] = {
        {Effect::Color, kPostColor, SendPostColor},
        {Effect::GrayScale, kPostGrayScalePE, SendPostGrayScalePE},
        {Effect::Sepia, kPostSepia, SendPostSepia},
        {Effect::Nega, kPostNega, SendPostNega},
        {Effect::RadiationBlur, kPostRadiationBlur, SendPostRadiationBlur},
        {Effect::Rolling, kPostRolling, SendPostRolling},
    };
    // None and Keep have no row, so the search ends at std::end and nothing is queued.
    const Row* const row = std::ranges::find(kRows, m_eRequest, &Row::effect);
    return row != std::end(kRows) &&
           PostPass{source, kSceneScreenEffect, row->program, kIgnoreDepth}.Queue(row->send, m_param);
}

void PostEffectCE::DrawDepthBlend() {
    // Comes before the passes, which copy the m_focus that tuning changes.
    if (std::exchange(m_bTuningRequested, false)) {
        TuneByPad();
    }
    QueueDepthPass(kSceneDepthSmallest, kSceneFinal, kSceneDepthSmallest, m_focus);
    // Each pass reads the scene before its own, so the order must rise.
    for (int scene = kSceneDepthSmallest + 1; scene <= kSceneDepthLargest; ++scene) {
        QueueDepthPass(scene, scene - 1, scene, m_focus);
    }
    QueueDepthPass(kSceneDepthBlend, kSceneDepthLargest, kSceneFinal, m_focus);
}

// The tuned blurs are kept between requests and replace the requested ones; the depth in focus
// stays as requested.
void PostEffectCE::TuneByPad() {
    qoInputPadState pad;
    qoInputGetState(QO::Input::kFirstPadSlot, &pad);
    const auto step = [&](float& value, std::uint32_t button, float change) {
        if ((pad.held & button) != 0) {
            value = std::clamp(value + change, 0.0f, kTuningLimit);
        }
    };
    step(m_fTunedRim, QO::Input::kPadUp, kTuningStep);
    step(m_fTunedRim, QO::Input::kPadDown, -kTuningStep);
    step(m_fTunedCentre, QO::Input::kPadLeft, -kTuningStep);
    step(m_fTunedCentre, QO::Input::kPadRight, kTuningStep);
    m_focus = {m_focus.x, 1.0f, m_fTunedCentre, m_fTunedRim};
}
