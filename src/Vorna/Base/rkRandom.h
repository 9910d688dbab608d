// The race library's random numbers. Linked cabinets and recorded ghosts rely on this very sequence.
#pragma once

#include <cstdint>

namespace rk {

class CRandom {
public:
    constexpr explicit CRandom(std::uint32_t seed = 0) : m_state(seed) {}

    /// Advances and returns the whole state.
    constexpr std::uint32_t Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state;
    }

    /// 0 up to, but without, 1.
    constexpr float Uniform() { return static_cast<float>(Next() >> 8) * 0x1p-24f; }

private:
    std::uint32_t m_state;
};

/// A uniform number from the generator that the whole process shares. For looks only: it is never seeded again.
inline float Random() {
    static CRandom generator(1234);
    return generator.Uniform();
}

}  // namespace rk
