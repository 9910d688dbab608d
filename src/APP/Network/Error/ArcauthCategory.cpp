#include "APP/Network/Error/ArcauthCategory.h"

namespace Sys::Arcauth::Error {
namespace {

constexpr Sys::Error::MessageRow kMessages[] = {
    {static_cast<int>(ArcauthError::NotConfigured), "ERROR DEVICE"},
    {static_cast<int>(ArcauthError::Refused), "ERROR AUTH NG"},
    {static_cast<int>(ArcauthError::TimedOut), "ERROR AUTH TIMEOUT"},
    {static_cast<int>(ArcauthError::HostNotFound), "ERROR DNS HOST NOTFOUND"},
    {static_cast<int>(ArcauthError::NoConnection), "ERROR CONNECT NG"},
    {static_cast<int>(ArcauthError::Certificate), "ERROR CERTIFICATE NG"},
    {static_cast<int>(ArcauthError::BadReply), "ERROR REPLY NG"},
    {static_cast<int>(ArcauthError::BadGameServer), "ERROR GAME SERVER URI"},
};

}  // namespace

detail::ArcauthCategory::ArcauthCategory() : TableCategory("Arcauth", kMessages, "ERROR") {}

const boost::system::error_category& GetArcauthCategory() {
    static const detail::ArcauthCategory category;
    return category;
}

boost::system::error_code make_error_code(ArcauthError error) {
    return {static_cast<int>(error), GetArcauthCategory()};
}

}  // namespace Sys::Arcauth::Error
