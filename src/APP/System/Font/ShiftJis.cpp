/*
 * Converts Shift-JIS text to big-endian UTF-16, one character at a time. Single bytes are widened
 * directly, and two-byte characters go through iconv. Each character yields exactly one two-byte
 * unit, so the output size alone bounds the loop.
 */
#include <iconv.h>

#include <algorithm>
#include <array>

#include "APP/System/Font/Font.h"

namespace Sys::Font {
namespace {

using Unit = std::array<std::uint8_t, 2>;

constexpr Unit kFullWidthSpace = {0x30, 0x00};

constexpr bool IsLeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

Unit ConvertPair(std::string_view pair) {
    // Opened once, at the first pair, and then kept. Naming the byte order keeps iconv from
    // putting a byte order mark into the two bytes of room. The pair 82 A0 gives 30 42.
    static const iconv_t converter = iconv_open("UTF-16BE", "CP932");
    Unit unit = kFullWidthSpace;
    if (converter != reinterpret_cast<iconv_t>(-1)) {
        // A pair that is refused leaves the output alone.
        char* input = const_cast<char*>(pair.data());
        char* output = reinterpret_cast<char*>(unit.data());
        std::size_t inputLeft = pair.size();
        std::size_t outputLeft = unit.size();
        iconv(converter, &input, &inputLeft, &output, &outputLeft);
    }
    return unit;
}

}  // namespace

std::size_t SjisToUtf16(std::span<std::uint8_t> output, std::string_view input) {
    // Rounded down to whole units: 7 bytes of output have room for 3 units, or 6 bytes.
    const std::size_t limit = std::min(output.size() / sizeof(Unit), kMaxTextLength) * sizeof(Unit);
    input = input.substr(0, input.find('\0'));
    std::size_t written = 0;
    for (; !input.empty() && written < limit; written += sizeof(Unit)) {
        const auto first = static_cast<std::uint8_t>(input.front());
        // A lead byte at the very end gives a view of one byte. iconv refuses it as incomplete, so
        // it becomes a full-width space.
        const std::string_view character = input.substr(0, IsLeadByte(first) ? 2 : 1);
        std::ranges::copy(IsLeadByte(first) ? ConvertPair(character) : Unit{0, first}, &output[written]);
        input.remove_prefix(character.size());
    }
    return written;
}

}  // namespace Sys::Font
