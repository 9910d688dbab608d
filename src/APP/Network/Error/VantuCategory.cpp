#include "APP/Network/Error/VantuCategory.h"

namespace Sys::Vantu::Error {
namespace {

constexpr Sys::Error::MessageRow kMessages[] = {
    {static_cast<int>(VantuError::RouterTimedOut), "ERROR TIP TIMEOUT"},
    {static_cast<int>(VantuError::RouterNotFound), "ERROR TIP HOST NOTFOUND"},
    {static_cast<int>(VantuError::TimedOut), "ERROR DNS TIMEOUT"},
    {static_cast<int>(VantuError::HostNotFound), "ERROR DNS HOST NOTFOUND"},
    {static_cast<int>(VantuError::Refused), "ERROR AUTH NG"},
    {static_cast<int>(VantuError::AuthTimedOut), "ERROR AUTH TIMEOUT"},
    {static_cast<int>(VantuError::RouterRegistration), "Failure to register for TP Router"},
    {static_cast<int>(VantuError::Board), "Substrate for error"},
};

}  // namespace

detail::VantuCategory::VantuCategory() : TableCategory("Vantu", kMessages, "ERROR") {}

const boost::system::error_category& GetVantuCategory() {
    static const detail::VantuCategory category;
    return category;
}

boost::system::error_code make_error_code(VantuError error) {
    return {static_cast<int>(error), GetVantuCategory()};
}

}  // namespace Sys::Vantu::Error
