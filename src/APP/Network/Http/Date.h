// Dates as HTTP headers write them.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace Sys::Http {

/// UTC.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

/// Reads the RFC 1123, RFC 850 or asctime form; two-digit years lie from 1970 to 2069. False leaves `date` unchanged.
bool ParseDate(std::string_view text, DateTime& date);

/// The RFC 1123 form: "Sun, 06 Nov 1994 08:49:37 GMT".
std::string FormatDate(DateTime date);

}  // namespace Sys::Http
