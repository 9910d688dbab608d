/*
 * Applies printf-style formats to iostreams, one directive at a time. ApplyFormat() writes the
 * literal text up to the next directive, sets the stream up as the directive asks, and returns the
 * rest of the format. The caller then writes the value itself and passes the returned pointer to
 * the next call; a pointer to the terminator means that the format is used up.
 */
#include "APP/System/Text/Format.h"

#include <algorithm>
#include <iterator>

namespace Sys::Utility {
namespace {

using Flags = std::ios_base::fmtflags;

struct Conversion {
    char letter;
    Flags flags = {};  ///< Set after `field` has been cleared.
    Flags field = {};
};

constexpr Conversion kConversions[] = {
    {'d', std::ios_base::dec, std::ios_base::basefield},
    {'i', std::ios_base::dec, std::ios_base::basefield},
    {'u', std::ios_base::dec, std::ios_base::basefield},
    {'o', std::ios_base::oct, std::ios_base::basefield},
    {'O', std::ios_base::oct, std::ios_base::basefield},
    {'x', std::ios_base::hex, std::ios_base::basefield},
    {'X', std::ios_base::hex | std::ios_base::uppercase, std::ios_base::basefield},
    {'e', std::ios_base::scientific, std::ios_base::floatfield},
    {'E', std::ios_base::scientific | std::ios_base::uppercase, std::ios_base::floatfield},
    {'f', std::ios_base::fixed, std::ios_base::floatfield},
    {'F', std::ios_base::fixed | std::ios_base::uppercase, std::ios_base::floatfield},
    {'G', std::ios_base::uppercase},
    {'g'},
    {'c'},
    {'C'},
    {'s'},
    {'n'},
    {'N'},
    {'p'},
};

// Moves the caller's pointer past the digits. Without digits it gives 0, so a missing width means
// no padding.
template <class Char>
std::streamsize ReadNumber(const Char*& format) {
    constexpr int kBase = 10;
    std::streamsize number = 0;
    for (; *format >= '0' && *format <= '9'; ++format) {
        number = number * kBase + (*format - '0');
    }
    return number;
}

template <class Char>
const Char* ApplyFlags(std::basic_ostream<Char>& stream, const Char* format) {
    bool left = false;
    Char fill = ' ';
    for (;; ++format) {
        if (*format == '-') {
            left = true;
        } else if (*format == '+') {
            stream.setf(std::ios_base::showpos);
        } else if (*format == '#') {
            stream.setf(std::ios_base::showbase);
        } else if (*format == ' ' || *format == '0') {
            fill = *format;
        } else {
            break;
        }
    }
    // Internal adjustment puts the fill between sign and digits: %08d writes -42 as -0000042.
    stream.setf(left ? std::ios_base::left : std::ios_base::internal, std::ios_base::adjustfield);
    if (!left) {
        stream.fill(fill);
    }
    return format;
}

template <class Char>
const Char* ApplyDirective(std::basic_ostream<Char>& stream, const Char* format) {
    format = ApplyFlags(stream, format);
    stream.width(ReadNumber(format));
    if (*format == '.') {
        stream.precision(ReadNumber(++format));
    }
    // One length letter is skipped, since the stream knows the value's type.
    if (*format == 'l' || *format == 'h') {
        ++format;
    }
    const auto* const conversion = std::ranges::find(kConversions, *format, &Conversion::letter);
    if (conversion == std::end(kConversions)) {
        // The unknown character is not consumed, so the next call writes it as text. This also
        // keeps a format that ends inside a directive from being read past its terminator.
        return format;
    }
    // Clearing the field first removes the base or float style of an earlier directive.
    stream.unsetf(conversion->field);
    stream.setf(conversion->flags);
    return format + 1;
}

template <class Char>
const Char* WriteUpToDirective(std::basic_ostream<Char>& stream, const Char* format) {
    for (; *format != 0; ++format) {
        // The increment steps over the '%'. A second '%' falls through to put(), which writes it
        // once.
        if (*format == '%' && *++format != '%') {
            return ApplyDirective(stream, format);
        }
        stream.put(*format);
    }
    return format;
}

}  // namespace

const char* ApplyFormat(std::ostream& stream, const char* format) {
    return WriteUpToDirective(stream, format);
}

const wchar_t* ApplyFormat(std::wostream& stream, const wchar_t* format) {
    return WriteUpToDirective(stream, format);
}

}  // namespace Sys::Utility
