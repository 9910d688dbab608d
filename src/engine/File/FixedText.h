// Text in a buffer of fixed size, because no file request may allocate.
#pragma once

#include <array>
#include <string_view>

#include "engine/File/FileTypes.h"

namespace QO::File {

/// The capacity includes the terminator.
template <std::size_t Capacity>
class FixedText {
public:
    /// Appends what fits, and answers whether that was all.
    bool Append(std::string_view text) {
        const std::size_t copied = text.copy(&m_characters[m_size], Capacity - 1 - m_size);
        m_size += copied;
        return copied == text.size();
    }

    std::string_view View() const { return {m_characters.data(), m_size}; }
    const char* CString() const { return m_characters.data(); }

private:
    std::array<char, Capacity> m_characters{};
    std::size_t m_size = 0;
};

using PathText = FixedText<kPathCapacity>;

inline constexpr std::string_view kSeparators = "/\\";

}  // namespace QO::File
