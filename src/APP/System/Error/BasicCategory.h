// The category of "no error".
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Error {
namespace detail {

class BasicCategory final : public TableCategory {
public:
    BasicCategory();
};

}  // namespace detail

const boost::system::error_category& GetBasicCategory();

/// What devices and services answer while they have no error: 0 of the basic category.
boost::system::error_code Success();

}  // namespace Sys::Error
