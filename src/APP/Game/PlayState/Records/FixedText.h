// A text field of a play-state record.
#pragma once

#include <array>
#include <string_view>

#include "common/Text.h"

namespace Mode {

/// Holds at most `Size` - 1 bytes of UTF-8; a longer text is cut at a character boundary.
template <size_t Size>
class FixedText {
public:
    FixedText() = default;
    FixedText(std::string_view text) { common::CopyUtf8(m_bytes, text); }
    FixedText(const std::string& text) : FixedText(std::string_view(text)) {}
    FixedText(const char* text) : FixedText(std::string_view(text != nullptr ? text : "")) {}

    const char* c_str() const { return m_bytes.data(); }
    std::string_view View() const { return m_bytes.data(); }
    bool IsEmpty() const { return m_bytes[0] == '\0'; }

    bool operator==(const FixedText&) const = default;

private:
    std::array<char, Size> m_bytes{};
};

using DriverName = FixedText<16>;  ///< Five full-width characters.
using RegionName = FixedText<10>;  ///< Three.
using ShopName = FixedText<40>;
using DateText = FixedText<17>;  ///< As "2013.09.06 21:30".

}  // namespace Mode
