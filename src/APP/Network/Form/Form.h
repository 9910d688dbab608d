// "name=value&name=value", percent-encoded: the queries of resources and the bodies of the authentication.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

namespace Sys::Net {

using Form = std::map<std::string, std::string, std::less<>>;

/// In the order of the names, so that equal forms give equal texts and can share a cache entry.
std::string EncodeForm(const Form& form);

/// Nothing for a malformed escape, an item without "=" or a name that comes twice.
std::optional<Form> DecodeForm(std::string_view text);

/// The fields that are present, by name. Numbers, flags and enumerations are decimal.
std::string EncodeQuery(const google::protobuf::Message& query);

/// False for an unknown field, a value that does not fit its field, or an incomplete query.
bool DecodeQuery(std::string_view text, google::protobuf::Message& query);

}  // namespace Sys::Net
