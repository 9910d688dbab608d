// The time step of the race, shared by every timer and integrator of the library.
#pragma once

namespace rk {

inline constexpr float kFramePeriod = 1.0f / 60.0f;  ///< s.

struct SFrameClock {
    float fBase = kFramePeriod;            ///< Unscaled length of a frame, s.
    float fScale = 1.0f;                   ///< Below 1 is slow motion.
    float fStep = kFramePeriod;            ///< Base times scale, s.
    float fInverse = 1.0f / kFramePeriod;  ///< Steps in a second.
};

namespace detail {
inline SFrameClock g_frameClock;
}

inline const SFrameClock& FrameClock() {
    return detail::g_frameClock;
}

/// Also returns the scale to 1.
inline void SetFrameTime(float seconds) {
    detail::g_frameClock = {seconds, 1.0f, seconds, 1.0f / seconds};
}

inline void SetTimeScale(float scale) {
    const float base = FrameClock().fBase;
    detail::g_frameClock = {base, scale, scale * base, 1.0f / (scale * base)};
}

}  // namespace rk
