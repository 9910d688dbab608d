// What the error window says about an error.
#pragma once

#include <boost/system/error_code.hpp>
#include <string>

namespace error_window {

/// As "Ｅ０６０４". A number beyond four digits is shown as the nearest one that has them.
std::string FormatNumber(int number);

std::string GetMainText(const boost::system::error_code& error);
std::string GetSubText(const boost::system::error_code& error, int subCode);

}  // namespace error_window
