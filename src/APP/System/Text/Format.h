// printf-style directives for output streams, so that any type that can be inserted can be formatted:
//
//     stream << Format("%-35s %2dbits\n", name, width);
//
// A directive only sets the stream's state, and that state stays until another directive changes it.
#pragma once

#include <ostream>
#include <tuple>

namespace Sys::Utility {

/// Writes the format up to its next directive, sets the stream up for that directive's argument, and answers the
/// position behind it (the format's end when there is none).
const char* ApplyFormat(std::ostream& stream, const char* format);
const wchar_t* ApplyFormat(std::wostream& stream, const wchar_t* format);

/// Refers to its arguments, so it belongs in the expression that inserts it. What follows the last argument's directive
/// is written unchanged.
template <class Char, class... Arguments>
class Format {
public:
    explicit Format(const Char* format, const Arguments&... arguments) : m_pFormat(format), m_arguments(arguments...) {}

    friend std::basic_ostream<Char>& operator<<(std::basic_ostream<Char>& stream, const Format& format) {
        const Char* rest = format.m_pFormat;
        const auto insert = [&](const auto& argument) {
            rest = ApplyFormat(stream, rest);
            stream << argument;
        };
        std::apply([&](const Arguments&... arguments) { (insert(arguments), ...); }, format.m_arguments);
        return stream << rest;
    }

private:
    const Char* m_pFormat;
    std::tuple<const Arguments&...> m_arguments;
};

}  // namespace Sys::Utility
