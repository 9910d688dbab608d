#include "ostrel/Support/Text.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace ostrel {
namespace {

constexpr int kLowestBase = 2;
constexpr int kHighestBase = 36;

/// Puts the calling thread into the C locale while it lives.
class PlainLocale {
public:
    PlainLocale() : m_previous(uselocale(plain())) {}
    PlainLocale(const PlainLocale&) = delete;
    PlainLocale& operator=(const PlainLocale&) = delete;
    ~PlainLocale() { uselocale(m_previous); }

private:
    static locale_t plain() {
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return locale;
    }

    locale_t m_previous;
};

/// Hands the start of the text to a function that reads like strtod.
template <class Reader>
auto parse(std::string_view text, bool* whole, Reader read) {
    char numeral[kMaxNumeralLength + 1];
    numeral[text.copy(numeral, kMaxNumeralLength)] = '\0';
    const PlainLocale locale;
    char* end = numeral;
    const auto value = read(numeral, &end);
    if (whole != nullptr) {
        *whole = !text.empty() && static_cast<size_type>(end - numeral) == text.size();
    }
    return value;
}

/// Texts of numbers that scripts write and compare most, a sign and a few decimal digits, read as strtol and strtod
/// would read them, but without their set-up for every other form.
constexpr size_type kMostPlainDigits = 9;  ///< Below 2^31, and exact in a double.

struct PlainDecimal {
    bool negative = false;
    long long magnitude = 0;
};

/// An optional '-' and 1 to kMostPlainDigits decimal digits, the whole text, without a leading zero where `octal`
/// would read one as the mark of octal; nothing for any other text.
std::optional<PlainDecimal> plain_decimal(std::string_view text, bool octal) {
    PlainDecimal number{.negative = !text.empty() && text.front() == '-'};
    const std::string_view digits = text.substr(number.negative ? 1 : 0);
    if (digits.empty() || digits.size() > kMostPlainDigits || (octal && digits.size() > 1 && digits.front() == '0')) {
        return std::nullopt;
    }
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        number.magnitude = 10 * number.magnitude + (digit - '0');
    }
    return number;
}

}  // namespace

bool format_into(String& text, const char* format, std::va_list arguments) {
    const PlainLocale locale;
    std::va_list measured;
    va_copy(measured, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measured);
    va_end(measured);

    String formatted(static_cast<size_type>(std::max(length, 0)), '\0', text.get_allocator());
    if (length < 0 || vsprintf_s(formatted.data(), formatted.size() + 1, format, arguments) < 0) {
        text.clear();
        return false;
    }
    formatted.resize(std::char_traits<char>::length(formatted.c_str()));
    text.swap(formatted);
    return true;
}

int vsprintf_s(char* buffer, size_type size, const char* format, std::va_list arguments) {
    if (buffer == nullptr) {
        abort_on_misuse("buffer != nullptr");
    }
    if (format == nullptr) {
        abort_on_misuse("format != nullptr");
    }
    const PlainLocale locale;
    return std::vsnprintf(buffer, size, format, arguments);
}

int sprintf_s(char* buffer, size_type size, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int length = vsprintf_s(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

int _snprintf_s(char* buffer, size_type size, size_type count, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    const int length = vsprintf_s(buffer, std::min(size, count), format, arguments);
    va_end(arguments);
    return length;
}

si32 parse_int(std::string_view text, int base, bool* whole) {
    if (base == 0 || base == 10) {
        if (const auto number = plain_decimal(text, base == 0)) {
            if (whole != nullptr) {
                *whole = true;
            }
            return static_cast<si32>(number->negative ? -number->magnitude : number->magnitude);
        }
    }
    const bool is_radix = base == 0 || (base >= kLowestBase && base <= kHighestBase);
    const long long value = parse(
        text, whole, [&](const char* numeral, char** end) { return is_radix ? std::strtoll(numeral, end, base) : 0; });
    return static_cast<si32>(std::clamp<long long>(value, kIntMin, kIntMax));
}

flt parse_float(std::string_view text, bool* whole) {
    if (const auto number = plain_decimal(text, false)) {
        if (whole != nullptr) {
            *whole = true;
        }
        // "-0" is minus zero, as strtod reads it.
        const auto magnitude = static_cast<double>(number->magnitude);
        return static_cast<flt>(number->negative ? -magnitude : magnitude);
    }
    return static_cast<flt>(parse(text, whole, std::strtod));
}

void abort_on_misuse(const char* expression) {
    std::fprintf(stderr, "ostrel: Assertion `%s' failed.\n", expression);
    std::abort();
}

}  // namespace ostrel
