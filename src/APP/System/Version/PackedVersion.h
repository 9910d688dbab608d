// A version as the maker's network service and the arcade network carry it.
#pragma once

#include <cstdint>

namespace Sys::Vantu {

/// The minor number in the upper 16 bits, the patch number in the lower 16.
class PackedVersion {
public:
    constexpr explicit PackedVersion(std::uint32_t value = 0) : m_uiValue(value) {}
    constexpr PackedVersion(std::uint32_t upper, std::uint32_t lower)
        : m_uiValue(upper << kHalfBits | (lower & kHalfMask)) {}

    constexpr std::uint32_t GetValue() const { return m_uiValue; }
    constexpr std::uint32_t GetUpper() const { return m_uiValue >> kHalfBits; }
    constexpr std::uint32_t GetLower() const { return m_uiValue & kHalfMask; }

private:
    static constexpr int kHalfBits = 16;
    static constexpr std::uint32_t kHalfMask = 0xFFFF;

    std::uint32_t m_uiValue;
};

}  // namespace Sys::Vantu
