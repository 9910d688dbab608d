/*
 * Converts text between wide strings, UTF-8 and Shift-JIS, and widens ASCII to its full-width
 * forms. The UTF-8 side is plain bit arithmetic driven by kUtf8Forms. The Shift-JIS side looks
 * characters up in SjisTable, which is built once from the system's iconv and only read
 * afterwards. Characters without a counterpart in that table turn into a full-width blank in
 * either direction.
 */
#include "APP/System/Text/Encoding.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <vector>

#include "APP/System/Log/Log.h"

namespace Sys::Utility {
namespace {

constexpr int kByteBits = 8;
constexpr wchar_t kFirstNonAscii = 0x80;
constexpr wchar_t kFullWidthBlank = L'\u3000';

/// Some converters produce this private-use character for the middle dot.
constexpr wchar_t kPrivateMiddleDot = L'\uF8F0';
constexpr wchar_t kMiddleDot = L'\u30FB';

constexpr int kContinuationBits = 6;
constexpr std::uint8_t kContinuationMark = 0x80;
constexpr std::uint8_t kContinuationMask = 0x3F;
constexpr int kLongestUtf8Sequence = 6;

// One row for each sequence length: the highest value that fits, the marker bits of the first
// byte, and the number of bytes after it. Rows must ascend by `last`, because WideToUtf8() finds
// its row by binary search.
struct Utf8Form {
    wchar_t last;
    std::uint8_t leadMark;
    int continuations;
};

constexpr Utf8Form kUtf8Forms[] = {
    {0x7F, 0x00, 0}, {0x7FF, 0xC0, 1}, {0xFFFF, 0xE0, 2}, {0x1FFFFF, 0xF0, 3}, {0x3FFFFFF, 0xF8, 4},
};

struct CodeRange {
    unsigned first;
    unsigned last;

    bool Contains(unsigned code) const { return code >= first && code <= last; }
};

constexpr CodeRange kPrintableAscii = {0x20, 0x7E};
constexpr CodeRange kHalfWidthKatakana = {0xA1, 0xDF};
constexpr CodeRange kLeadBytes[] = {{0x81, 0x9F}, {0xE0, 0xEA}};
constexpr CodeRange kTrailBytes[] = {{0x40, 0x7E}, {0x80, 0xFC}};
// The Shift-JIS code of kFullWidthBlank, so both directions fall back to the same character.
constexpr std::uint16_t kSjisFullWidthBlank = 0x8140;

/// Code page 932 defines these, but the cabinet takes them for undefined.
constexpr CodeRange kUnusedCodes[] = {{0x8161, 0x8161}, {0x8740, 0x879C}};

void AppendSjisCode(std::string& text, unsigned code) {
    // Two-byte codes go out lead byte first: 0x8140 becomes 0x81, 0x40. A code up to 0xFF is one
    // byte.
    if (code > UINT8_MAX) {
        text += static_cast<char>(code >> kByteBits);
    }
    text += static_cast<char>(code);
}

/// The pairs of Shift-JIS code and code point, in code order, derived from the system's code page 932.
class SjisTable {
public:
    static const SjisTable& Get() {
        // Built at the first call; the language guarantees that threads arriving together wait for
        // the one construction.
        static const SjisTable table;
        return table;
    }

    wchar_t ToCodePoint(unsigned code) const {
        // Binary search, which relies on the constructor adding codes in ascending order.
        const auto pair = std::ranges::lower_bound(m_pairs, code, {}, &Pair::code);
        return pair != m_pairs.end() && pair->code == code ? pair->codePoint : kFullWidthBlank;
    }

    std::uint16_t ToCode(wchar_t codePoint) const {
        // The pairs are not ordered by code point, so this scans them all. Where two codes share a
        // code point, the lower code wins.
        const auto pair = std::ranges::find(m_pairs, codePoint, &Pair::codePoint);
        return pair != m_pairs.end() ? pair->code : kSjisFullWidthBlank;
    }

private:
    struct Pair {
        std::uint16_t code;
        wchar_t codePoint;
    };

    SjisTable() {
        // Lets a NUL in Shift-JIS text come out as NUL instead of a blank.
        m_pairs.push_back({0, 0});
        for (unsigned code = kPrintableAscii.first; code <= kPrintableAscii.last; ++code) {
            m_pairs.push_back({static_cast<std::uint16_t>(code), static_cast<wchar_t>(code)});
        }

        // The order of the steps keeps m_pairs sorted: ASCII, then the single-byte katakana from
        // 0xA1, then the two-byte codes from 0x8140 up.
        const iconv_t converter = iconv_open("WCHAR_T", "CP932");
        if (converter == reinterpret_cast<iconv_t>(-1)) {
            Printf(kLogError, "Sys::Utility::SjisTable: the system has no converter for CP932\n");
            // The table still works with NUL and printable ASCII; everything else is then looked
            // up in vain and becomes a blank.
            return;
        }
        // Lead 0 leaves the code equal to its single byte.
        AddCodes(converter, 0, kHalfWidthKatakana);
        for (const CodeRange& leadBytes : kLeadBytes) {
            for (unsigned lead = leadBytes.first; lead <= leadBytes.last; ++lead) {
                for (const CodeRange& trailBytes : kTrailBytes) {
                    AddCodes(converter, lead, trailBytes);
                }
            }
        }
        iconv_close(converter);
    }

    void AddCodes(iconv_t converter, unsigned lead, CodeRange trailBytes) {
        for (unsigned trail = trailBytes.first; trail <= trailBytes.last; ++trail) {
            const unsigned code = lead << kByteBits | trail;
            if (std::ranges::none_of(kUnusedCodes, [code](CodeRange range) { return range.Contains(code); })) {
                AddCodeIfDefined(converter, code);
            }
        }
    }

    void AddCodeIfDefined(iconv_t converter, unsigned code) {
        std::string bytes;
        AppendSjisCode(bytes, code);
        wchar_t codePoint = 0;
        char* input = bytes.data();
        char* output = reinterpret_cast<char*>(&codePoint);
        std::size_t inputLeft = bytes.size();
        std::size_t outputLeft = sizeof codePoint;
        // iconv() returns 0 only for an exact conversion: errors give -1 and approximations a
        // positive count, so neither enters the table.
        if (iconv(converter, &input, &inputLeft, &output, &outputLeft) == 0) {
            m_pairs.push_back({static_cast<std::uint16_t>(code), codePoint});
        }
    }

    std::vector<Pair> m_pairs;
};

}  // namespace

std::string WideToUtf8(std::wstring_view text) {
    std::string result;
    result.reserve(text.size());
    for (const wchar_t character : text) {
        // Picks the shortest form that can hold the character: 0x7F takes one byte, 0x80 already
        // takes two.
        const auto* const form = std::ranges::lower_bound(kUtf8Forms, character, {}, &Utf8Form::last);
        if (form == std::end(kUtf8Forms)) {
            continue;
        }
        // The lead byte holds the topmost bits and each continuation the next six. U+30FB gives
        // 0xE0 | 0x3 = E3, then 83, then BB.
        result += static_cast<char>(form->leadMark | character >> form->continuations * kContinuationBits);
        for (int rest = form->continuations - 1; rest >= 0; --rest) {
            result +=
                static_cast<char>(kContinuationMark | (character >> rest * kContinuationBits & kContinuationMask));
        }
    }
    return result;
}

std::wstring Utf8ToWide(std::string_view text) {
    std::wstring result;
    int pending = 0;
    wchar_t character = 0;
    for (const std::uint8_t byte : text) {
        // No leading ones: ASCII. One: a continuation. More: the length of the sequence that this byte opens.
        const int leadingOnes = std::countl_one(byte);
        if (leadingOnes == 1) {
            if (pending == 0) {
                break;
            }
            character = character << kContinuationBits | (byte & kContinuationMask);
            --pending;
        } else if (leadingOnes <= kLongestUtf8Sequence) {
            // The shift masks off the length marker. E3 has three leading ones, so 3 remains and
            // two bytes are pending; 83 and BB then build 0xC3 and 0x30FB. A lead byte that
            // arrives early overwrites the unfinished character.
            character = byte & UINT8_MAX >> leadingOnes;
            pending = std::max(leadingOnes - 1, 0);
        }
        if (pending == 0) {
            result += character == kPrivateMiddleDot ? kMiddleDot : character;
            character = 0;
        }
    }
    return result;
}

std::string WideToSjis(std::wstring_view text) {
    std::string result;
    for (const wchar_t character : text) {
        // ASCII skips the table, which lacks control characters such as the newline; they pass
        // unchanged.
        const bool isAscii = character < kFirstNonAscii;
        AppendSjisCode(result, isAscii ? static_cast<std::uint8_t>(character) : SjisTable::Get().ToCode(character));
    }
    return result;
}

std::wstring SjisToWide(std::string_view text) {
    std::wstring result;
    for (auto byte = text.begin(); byte != text.end(); ++byte) {
        unsigned code = static_cast<std::uint8_t>(*byte);
        // Any other byte from 0x80 up opens a pair. An unknown pair is consumed whole and yields a
        // single blank.
        if (code >= kFirstNonAscii && !kHalfWidthKatakana.Contains(code)) {
            // A lead byte at the very end is dropped; leaving here also stops the loop from
            // stepping past the end.
            if (++byte == text.end()) {
                break;
            }
            code = code << kByteBits | static_cast<std::uint8_t>(*byte);
        }
        result += SjisTable::Get().ToCodePoint(code);
    }
    return result;
}

std::string AsciiToFullWidth(std::string_view text) {
    constexpr char32_t kFullWidthOffset = 0xFEE0;  // From '!' to U+FF01.
    constexpr char32_t kIdeographicSpace = 0x3000;
    std::string wide;
    for (const char c : text) {
        char32_t code = 0;
        if (c == ' ') {
            code = kIdeographicSpace;
        } else if (c > ' ' && c <= '~') {
            // 'A' is 0x41, which gives U+FF21 and the bytes EF BC A1.
            code = static_cast<char32_t>(c) + kFullWidthOffset;
        } else {
            // Bytes from 0x80 up come here whether char is signed or not, so UTF-8 sequences
            // already in the text stay whole.
            wide += c;
            continue;
        }
        // Both forms are three bytes of UTF-8.
        wide += static_cast<char>(0xE0 | (code >> 12));
        wide += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        wide += static_cast<char>(0x80 | (code & 0x3F));
    }
    return wide;
}

}  // namespace Sys::Utility
