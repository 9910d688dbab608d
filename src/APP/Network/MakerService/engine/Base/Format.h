#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kovra {

/// One message or one line of the report: as printf, cut at 255 characters.
[[gnu::format(printf, 1, 2)]] inline std::string Format(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace kovra
