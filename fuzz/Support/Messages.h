// Seeds of protocol messages for the fuzz targets.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace fuzz {

/// Gives every required field that is missing its default, also in the required messages within, so that the seed
/// is a whole message that the reader takes.
inline void CompleteRequired(google::protobuf::Message& message) {
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Descriptor& descriptor = *message.GetDescriptor();
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    for (int n = 0; n < descriptor.field_count(); ++n) {
        const FieldDescriptor& field = *descriptor.field(n);
        if (!field.is_required() || reflection.HasField(message, &field)) {
            continue;
        }
        switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_UINT32:
            reflection.SetUInt32(&message, &field, field.default_value_uint32());
            break;
        case FieldDescriptor::CPPTYPE_INT32:
            reflection.SetInt32(&message, &field, field.default_value_int32());
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            reflection.SetUInt64(&message, &field, field.default_value_uint64());
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            reflection.SetBool(&message, &field, field.default_value_bool());
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            reflection.SetString(&message, &field, field.default_value_string());
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            reflection.SetEnum(&message, &field, field.default_value_enum());
            break;
        case FieldDescriptor::CPPTYPE_MESSAGE:
            CompleteRequired(*reflection.MutableMessage(&message, &field));
            break;
        default:
            break;
        }
    }
}

}  // namespace fuzz
