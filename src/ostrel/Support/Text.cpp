#include "ostrel/Support/Text.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>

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

si32 parse_int(const char* text, int base, const char*& end) {
    end = text;
    if (base != 0 && (base < kLowestBase || base > kHighestBase)) {
        return 0;
    }
    const PlainLocale locale;
    char* stop = nullptr;
    const long long value = std::strtoll(text, &stop, base);
    end = stop;
    return static_cast<si32>(std::clamp<long long>(value, kIntMin, kIntMax));
}

flt parse_float(const char* text, const char*& end) {
    const PlainLocale locale;
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    end = stop;
    return static_cast<flt>(value);
}

void abort_on_misuse(const char* expression) {
    std::fprintf(stderr, "ostrel: Assertion `%s' failed.\n", expression);
    std::abort();
}

}  // namespace ostrel
