// The E-numbers of the cabinet's own board, its wireless link and its software update, and their categories.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Error {

// Each number is also the value inside the error code, so changing one changes what code.value()
// reports.
enum class PcbError { Clock1 = 206, Clock2 = 207 };
enum class WiFiError { Connect = 901 };
enum class VersionUpError { Failed = 2001 };

namespace detail {

class PcbCategory final : public TableCategory {
public:
    PcbCategory();
};

class WiFiCategory final : public TableCategory {
public:
    WiFiCategory();
};

class VersionUpCategory final : public TableCategory {
public:
    VersionUpCategory();
};

}  // namespace detail

// Use these rather than building a category: codes of a second instance would not compare equal.
const boost::system::error_category& GetPcbCategory();
const boost::system::error_category& GetWiFiCategory();
const boost::system::error_category& GetVersionUpCategory();

// Boost finds these by argument-dependent lookup, so each must stay in the namespace of its enum.
boost::system::error_code make_error_code(PcbError error);
boost::system::error_code make_error_code(WiFiError error);
boost::system::error_code make_error_code(VersionUpError error);

}  // namespace Sys::Error

// Without this trait a PcbError would not convert to an error code by itself.
template <>
struct boost::system::is_error_code_enum<Sys::Error::PcbError> : std::true_type {};
template <>
struct boost::system::is_error_code_enum<Sys::Error::WiFiError> : std::true_type {};
template <>
struct boost::system::is_error_code_enum<Sys::Error::VersionUpError> : std::true_type {};
