/*
 * Scales the source's forces by a weight derived from how many frames have passed since the
 * enabled state was last the opposite. Centre and kick fade to zero, stiffness and viscosity to
 * neutral values.
 */
#include "Vorna/Car/rkFfbFader.h"

#include <cmath>

#include "Vorna/Base/rkCurves.h"

namespace rk {
namespace {

constexpr float kFadePerFrame = 0.01f;
constexpr float kNeutralStiffness = 0.3f;
constexpr float kNeutralViscosity = 0.5f;

}  // namespace

void CFfbFader::Step(const SFfbInfo& source) {
    ++m_nFrame;
    if (m_bEnabled) {
        m_nLastEnabledFrame = m_nFrame;
    } else {
        m_nLastDisabledFrame = m_nFrame;
    }
    if (m_nFrame % 2 != 0) {
        // A kick in the skipped frame must not be lost.
        const float kick = std::abs(m_fPreviousKick) > std::abs(source.fKick) ? m_fPreviousKick : source.fKick;
        // If the force is enabled before the first frame, the count is 1 - (-50) = 51 and the
        // weight starts at 0.51.
        const float weight = Clamp01(m_bEnabled ? (m_nFrame - m_nLastDisabledFrame) * kFadePerFrame
                                                : 1.0f - (m_nFrame - m_nLastEnabledFrame) * kFadePerFrame);
        m_output.fCentre = ClampSigned(source.fCentre * weight, 1.0f);
        m_output.fStiffness = Clamp01(Lerp(kNeutralStiffness, source.fStiffness, weight));
        m_output.fViscosity = Clamp01(Lerp(kNeutralViscosity, source.fViscosity, weight));
        m_output.fKick = ClampSigned(kick * weight, 1.0f);
    }
    m_fPreviousKick = source.fKick;
}

}  // namespace rk
