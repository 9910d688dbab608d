// The address of the player site's registration page, which an IC card reader pushes to a player's phone.
#pragma once

#include <string>
#include <string_view>

namespace Sys::Device {

/// "https://HOST/regq.html?id=006&ac=CODE": the id in three digits, and in the code every character that a query
/// gives a meaning to escaped.
std::string MakeRegistrationAddress(std::string_view host, std::string_view accessCode, int id);

}  // namespace Sys::Device
