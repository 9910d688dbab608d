// The category of the E-numbers from 550 on: the game server answers, but not as it should.
#pragma once

#include "APP/System/Error/TableCategory.h"

namespace Sys::Net::Error {

enum class ProtocolError {
    Revision = 550,
    InternalServer = 551,
    ServiceUnavailable = 552,
    InconsistentServer = 553,
    Certificate = 554,
};

namespace detail {

class ProtocolCategory final : public Sys::Error::TableCategory {
public:
    ProtocolCategory();
};

}  // namespace detail

const boost::system::error_category& GetProtocolCategory();
boost::system::error_code make_error_code(ProtocolError error);

}  // namespace Sys::Net::Error

template <>
struct boost::system::is_error_code_enum<Sys::Net::Error::ProtocolError> : std::true_type {};
