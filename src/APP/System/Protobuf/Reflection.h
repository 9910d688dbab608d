#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace google::protobuf {
class Message;
}

/// Reads single values out of any message by a dotted path such as "information.mode_state". The default is the answer
/// whenever the path does not lead through present, singular fields to a value of the asked type.
namespace Sys::Protobuf {

std::uint32_t GetUInt32(const google::protobuf::Message& message, std::string_view path, std::uint32_t defaultValue);

/// The name of an enumeration field's value.
std::string GetEnumName(const google::protobuf::Message& message, std::string_view path, std::string_view defaultName);

}  // namespace Sys::Protobuf
