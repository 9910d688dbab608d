/*
 * Turns the game server's protocol errors into codes with texts, using the table base that the
 * device categories share.
 */
#include "APP/System/Error/ProtocolCategory.h"

namespace Sys::Net::Error {
namespace {

// Qualified from Sys, because a bare Error in this namespace means Sys::Net::Error.
constexpr Sys::Error::MessageRow kMessages[] = {
    {ProtocolError::Revision, "Revision Error"},
    {ProtocolError::InternalServer, "Internal Server error"},
    {ProtocolError::ServiceUnavailable, "Service Unavailable"},
    {ProtocolError::InconsistentServer, "Inconsistent server error"},
    {ProtocolError::Certificate, "Certificate error"},
};

}  // namespace

detail::ProtocolCategory::ProtocolCategory() : TableCategory("Protocol", kMessages, "Protocol error") {}

const boost::system::error_category& GetProtocolCategory() {
    static const detail::ProtocolCategory category;
    return category;
}

boost::system::error_code make_error_code(ProtocolError error) {
    // Revision gives the value 550, whose message is "Revision Error".
    return {static_cast<int>(error), GetProtocolCategory()};
}

}  // namespace Sys::Net::Error
