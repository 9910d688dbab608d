/*
 * Converts text with big-endian UTF-16 in the middle: UTF-8 is decoded into it, and one shared
 * loop encodes it as UTF-8 or Shift_JIS through a function pointer. UTF-8 to Shift_JIS therefore
 * runs both steps through a stack buffer. The Shift_JIS encoder searches a sorted table that iconv
 * fills on first use. The wildcard matcher is independent of all this and compares single bytes.
 */
#include "engine/Core/Text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/Core/Print.h"

namespace {

constexpr char16_t kFirstBeyondAscii = 0x80;
constexpr char16_t kFirstOfThreeBytes = 0x800;
constexpr std::size_t kUnitSize = 2;

/// One character in a byte encoding; empty when the encoding has none for it.
struct Encoded {
    std::array<std::uint8_t, 3> bytes{};
    std::size_t size = 0;
};

// The cast keeps the low eight bits, so callers may pass unmasked values: code 0x8191 goes in as
// 0x81 and 0x8191 and comes out as the bytes 81 91.
template <class... Byte>
Encoded Encode(Byte... bytes) {
    return {{static_cast<std::uint8_t>(bytes)...}, sizeof...(bytes)};
}

struct SjisMapping {
    char16_t unicode;
    std::uint16_t code;
};

struct ByteRange {
    int first;
    int last;
};

constexpr ByteRange kHalfWidthKatakana = {0xA1, 0xDF};
constexpr ByteRange kLeadBytes[] = {{0x81, 0x9F}, {0xE0, 0xEF}, {0xFA, 0xFC}};  // Without the user-defined area.
// Wider than the valid trail bytes: a code that iconv rejects, such as one ending in 0x7F, simply
// adds no entry.
constexpr ByteRange kTrailBytes = {0x40, 0xFC};

/// Where texts that follow JIS use other code points than code page 932 does.
constexpr SjisMapping kJisStyleMappings[] = {{0x00A2, 0x8191}, {0x00A3, 0x8192}, {0x00AC, 0x81CA}, {0x2014, 0x815C},
                                             {0x2016, 0x8161}, {0x2212, 0x817C}, {0x301C, 0x8160}};

Encoded EncodeSjisCode(int code) {
    return code > 0xFF ? Encode(code >> 8, code) : Encode(code);
}

// Works on a local copy because iconv advances the pointers and counts down the sizes. There is
// room for one UTF-16 unit, so a code that needs more fails and is skipped like an unassigned one.
void AddMapping(std::vector<SjisMapping>& table, iconv_t decoder, int code) {
    Encoded encoded = EncodeSjisCode(code);
    char16_t unicode = 0;
    char* input = reinterpret_cast<char*>(encoded.bytes.data());
    char* output = reinterpret_cast<char*>(&unicode);
    std::size_t room = sizeof(unicode);
    if (iconv(decoder, &input, &encoded.size, &output, &room) == 0) {
        table.push_back({unicode, static_cast<std::uint16_t>(code)});
    }
}

/// In order of the code point; of several codes for one character the lowest comes first.
std::vector<SjisMapping> BuildSjisTable() {
    // Results land directly in a char16_t, which needs the byte order of a little-endian machine.
    // Naming the order also keeps iconv from writing a byte order mark first.
    const iconv_t decoder = iconv_open("UTF-16LE", "CP932");
    if (decoder == reinterpret_cast<iconv_t>(-1)) {
        qoPrint("qoUtf16BEToSjis() : the system has no CP932 converter\n");
        // EncodeSjis keeps this empty table for good, so every later Shift_JIS conversion stops at
        // its first character beyond ASCII.
        return {};
    }
    std::vector<SjisMapping> table(std::begin(kJisStyleMappings), std::end(kJisStyleMappings));
    for (int code = kHalfWidthKatakana.first; code <= kHalfWidthKatakana.last; ++code) {
        AddMapping(table, decoder, code);
    }
    for (const ByteRange& leads : kLeadBytes) {
        for (int lead = leads.first; lead <= leads.last; ++lead) {
            for (int trail = kTrailBytes.first; trail <= kTrailBytes.last; ++trail) {
                AddMapping(table, decoder, lead << 8 | trail);
            }
        }
    }
    iconv_close(decoder);
    // Codes were added in ascending order and the search takes the first of equals, so stability
    // decides the result: U+2252 has both 0x81E0 and 0x8790, and 0x81E0 must stay in front.
    std::ranges::stable_sort(table, {}, &SjisMapping::unicode);
    return table;
}

Encoded EncodeSjis(char16_t unit) {
    // Built once, by the first caller, while other threads wait; afterwards it is only read and
    // needs no lock.
    static const std::vector<SjisMapping> table = BuildSjisTable();
    const auto found = std::ranges::lower_bound(table, unit, {}, &SjisMapping::unicode);
    return found != table.end() && found->unicode == unit ? EncodeSjisCode(found->code) : Encoded{};
}

int ContinuationByte(int bits) {
    return 0x80 | (bits & 0x3F);
}

// Expects 0x80 or more, as the caller handles ASCII itself. U+3042 becomes E3 81 82.
Encoded EncodeUtf8(char16_t unit) {
    if (unit < kFirstOfThreeBytes) {
        return Encode(0xC0 | unit >> 6, ContinuationByte(unit));
    }
    return Encode(0xE0 | unit >> 12, ContinuationByte(unit >> 6), ContinuationByte(unit));
}

/// Takes one character off the front of the text, unless it is malformed or lies beyond the basic plane.
std::optional<char16_t> TakeUtf8(std::string_view& text) {
    const auto lead = static_cast<std::uint8_t>(text.front());
    const std::size_t size = lead < kFirstBeyondAscii ? 1 : std::countl_one(lead);
    // The count of leading ones is the sequence's length, 3 for 0xE3, but a stray continuation
    // byte such as 0x81 also counts 1 and would pass for ASCII without this test.
    const bool isContinuation = lead >= kFirstBeyondAscii && size == 1;
    if (isContinuation || size > 3 || size > text.size()) {
        return std::nullopt;
    }
    char16_t unit = lead & (0xFF >> size);
    for (const char next : text.substr(1, size - 1)) {
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        unit = static_cast<char16_t>(unit << 6 | (next & 0x3F));
    }
    text.remove_prefix(size);
    return unit;
}

/// ASCII may fill the output to its last byte; any other character is written only if a terminator fits behind it.
std::size_t ConvertUtf16BE(std::span<char> output, const void* input, std::size_t length, Encoded (*encode)(char16_t)) {
    const auto* bytes = static_cast<const std::uint8_t*>(input);
    std::size_t written = 0;
    for (std::size_t at = 0; at + kUnitSize <= length && written < output.size(); at += kUnitSize) {
        const auto unit = static_cast<char16_t>(bytes[at] << 8 | bytes[at + 1]);
        if (unit < kFirstBeyondAscii) {
            output[written++] = static_cast<char>(unit);
            continue;
        }
        const Encoded encoded = encode(unit);
        // Characters are written whole or not at all: two bytes need three free, the third for the
        // terminator.
        if (encoded.size == 0 || written + encoded.size >= output.size()) {
            break;
        }
        std::copy_n(encoded.bytes.begin(), encoded.size, &output[written]);
        written += encoded.size;
    }
    if (written < output.size()) {
        output[written] = '\0';
    }
    return written;
}

// A dash first in the set is literal, and a range without an end, as in "a-", runs up to 0xFF.
// Unsigned bytes keep values above 0x7F in order.
bool IsInSet(unsigned char character, std::string_view set) {
    while (!set.empty()) {
        const auto first = static_cast<unsigned char>(set[0]);
        const bool isRange = set.size() > 1 && set[1] == '-';
        unsigned char last = first;
        if (isRange) {
            last = set.size() > 2 ? static_cast<unsigned char>(set[2]) : UINT8_MAX;
        }
        if (first <= character && character <= last) {
            return true;
        }
        set.remove_prefix(std::min<std::size_t>(isRange ? 3 : 1, set.size()));
    }
    return false;
}

/// The length of the pattern's first element if that matches the character, else 0.
std::size_t MatchElement(char character, std::string_view pattern) {
    if (pattern.starts_with('[')) {
        // The first bracket closes the set, even after a backslash. So "[]" matches nothing, "[^]"
        // matches any byte, and an unclosed set matches nothing.
        const std::size_t end = pattern.find(']');
        if (end == std::string_view::npos) {
            return 0;
        }
        const bool inverted = pattern[1] == '^';
        const std::size_t start = inverted ? 2 : 1;
        return IsInSet(character, pattern.substr(start, end - start)) != inverted ? end + 1 : 0;
    }
    if (pattern.starts_with('\\') && pattern.size() > 1) {
        return pattern[1] == character ? 2 : 0;
    }
    return pattern.starts_with('?') || pattern.starts_with(character) ? 1 : 0;
}

}  // namespace

std::size_t qoUtf8ToUtf16BE(void* output, std::size_t capacity, const char* input, std::size_t length) {
    auto* bytes = static_cast<std::uint8_t*>(output);
    std::string_view rest(input, length);
    std::size_t written = 0;
    for (; written + kUnitSize <= capacity; written += kUnitSize) {
        const std::optional<char16_t> unit = rest.empty() ? std::nullopt : TakeUtf8(rest);
        const char16_t unitOrTerminator = unit.value_or(0);
        bytes[written] = static_cast<std::uint8_t>(unitOrTerminator >> 8);
        bytes[written + 1] = static_cast<std::uint8_t>(unitOrTerminator);
        // The terminator is stored like a character but left before it is counted: "A" with
        // capacity 4 gives 00 41 00 00 and returns 2; with capacity 2 there is no terminator.
        if (!unit) {
            break;
        }
    }
    return written;
}

std::size_t qoUtf16BEToUtf8(char* output, std::size_t capacity, const void* input, std::size_t length) {
    return ConvertUtf16BE({output, capacity}, input, length, EncodeUtf8);
}

std::size_t qoUtf16BEToSjis(char* output, std::size_t capacity, const void* input, std::size_t length) {
    return ConvertUtf16BE({output, capacity}, input, length, EncodeSjis);
}

std::size_t qoUtf8ToSjis(char* output, std::size_t capacity, const char* input, std::size_t length) {
    constexpr std::size_t kMaxUnits = 1024;
    std::array<std::uint8_t, kMaxUnits * kUnitSize> units;
    const std::size_t unitBytes = qoUtf8ToUtf16BE(units.data(), units.size(), input, length);
    return qoUtf16BEToSjis(output, capacity, units.data(), unitBytes);
}

bool qoWildcardMatch(std::string_view text, std::string_view pattern) {
    // Only the latest star ever needs another try, which keeps the worst case quadratic.
    bool sawStar = false;
    std::string_view patternAfterStar;
    std::string_view textAfterStar;
    while (!text.empty()) {
        if (pattern.starts_with('*')) {
            pattern.remove_prefix(1);
            sawStar = true;
            patternAfterStar = pattern;
            textAfterStar = text;
        } else if (const std::size_t matched = MatchElement(text.front(), pattern); matched != 0) {
            pattern.remove_prefix(matched);
            text.remove_prefix(1);
        } else if (sawStar) {
            // The star swallows one more byte and the rest of the pattern starts over. For "aab"
            // against "*ab", the first try fails at the second "a", and the retry from there
            // matches.
            textAfterStar.remove_prefix(1);
            text = textAfterStar;
            pattern = patternAfterStar;
        } else {
            return false;
        }
    }
    // The text is used up, so whatever is left of the pattern must be able to match nothing, which
    // only stars can.
    return pattern.find_first_not_of('*') == std::string_view::npos;
}
