// Random picks in a closed range of integers. Each generator has its own state and serves one thread at a time.
#pragma once

#include <cstdint>
#include <memory>

namespace Sys::Utility {

/// Create it, draw with Next, and let it go out of scope. A range with no more than one value gives its lower bound.
class Random {
public:
    /// Seeded with the nanoseconds since the program was loaded.
    static Random Create(int lower, int upper);
    /// Equal seeds give equal sequences, on every cabinet.
    static Random CreateSeeded(int lower, int upper, std::uint32_t seed);

    Random(Random&&) noexcept;
    Random& operator=(Random&&) noexcept;
    ~Random();

    int Next();

private:
    struct Generator;

    Random(int lower, int upper, std::uint32_t seed);

    int m_niLower;
    int m_niUpper;
    std::unique_ptr<Generator> m_pGenerator;
};

}  // namespace Sys::Utility
