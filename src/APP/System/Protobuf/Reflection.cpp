/*
 * Follows a dotted path one name at a time through protobuf descriptors and reflection, recursing
 * into each nested message. Both getters share that search, state the C++ type they want of the
 * last field, and turn a failed search into the caller's default.
 */
#include "APP/System/Protobuf/Reflection.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <optional>

namespace Sys::Protobuf {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

// Refers to the message that directly holds the field, so it must not outlive the message that was
// searched.
struct PresentField {
    const Message& owner;
    const FieldDescriptor* descriptor;
};

std::optional<PresentField> FindPresentField(const Message& message, std::string_view path,
                                             FieldDescriptor::CppType type) {
    const std::size_t dot = path.find('.');
    const bool isLast = dot == std::string_view::npos;
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByName(std::string(path.substr(0, dot)));
    // Reflection treats an accessor that does not fit the field as a fatal error, so label and
    // type are tested before HasField and GetMessage. For "information.mode_state", the first name
    // must be a singular message and the second of the asked type.
    if (field == nullptr || field->is_repeated() ||
        field->cpp_type() != (isLast ? type : FieldDescriptor::CPPTYPE_MESSAGE) ||
        !message.GetReflection()->HasField(message, field)) {
        return std::nullopt;
    }
    if (isLast) {
        return PresentField{message, field};
    }
    return FindPresentField(message.GetReflection()->GetMessage(message, field), path.substr(dot + 1), type);
}

}  // namespace

std::uint32_t GetUInt32(const Message& message, std::string_view path, std::uint32_t defaultValue) {
    const auto field = FindPresentField(message, path, FieldDescriptor::CPPTYPE_UINT32);
    return field ? field->owner.GetReflection()->GetUInt32(field->owner, field->descriptor) : defaultValue;
}

std::string GetEnumName(const Message& message, std::string_view path, std::string_view defaultName) {
    const auto field = FindPresentField(message, path, FieldDescriptor::CPPTYPE_ENUM);
    if (!field) {
        return std::string(defaultName);
    }
    return field->owner.GetReflection()->GetEnum(field->owner, field->descriptor)->name();
}

}  // namespace Sys::Protobuf
