/*
 * Draws from a Mersenne Twister that each Random owns and maps its 32-bit values onto the closed
 * range by remainder.
 */
#include "APP/System/Data/Random.h"

#include <chrono>
#include <random>

namespace Sys::Utility {
namespace {

const std::chrono::system_clock::time_point g_startTime = std::chrono::system_clock::now();

}  // namespace

struct Random::Generator : std::mt19937 {
    using std::mt19937::mt19937;
};

Random Random::Create(int lower, int upper) {
    const std::chrono::nanoseconds elapsed = std::chrono::system_clock::now() - g_startTime;
    return Random(lower, upper, static_cast<std::uint32_t>(elapsed.count()));
}

Random Random::CreateSeeded(int lower, int upper, std::uint32_t seed) {
    return Random(lower, upper, seed);
}

Random::Random(int lower, int upper, std::uint32_t seed)
    : m_niLower(lower), m_niUpper(upper), m_pGenerator(std::make_unique<Generator>(seed)) {}

// Defaulted here, where Generator is complete, as unique_ptr needs that to delete it. A moved-from
// object has no generator left, so it must not draw.
Random::Random(Random&&) noexcept = default;
Random& Random::operator=(Random&&) noexcept = default;
Random::~Random() = default;

int Random::Next() {
    if (m_niLower >= m_niUpper) {
        return m_niLower;
    }
    // A plain remainder, slightly biased: linked cabinets must draw the same values from a shared seed.
    const std::int64_t valueCount = std::int64_t{m_niUpper} - m_niLower + 1;
    // With 5 to 7 the count is 3, and a draw of 10 gives 5 + 10 % 3 = 6. In 64 bits even the full
    // int range, 2^32 values, does not overflow.
    return static_cast<int>(m_niLower + static_cast<std::int64_t>((*m_pGenerator)()) % valueCount);
}

}  // namespace Sys::Utility
