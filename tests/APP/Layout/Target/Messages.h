// Server records for the target screens' tests.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace test {

/// Gives every required field that is not set its default value, as a server's full record would have it.
inline void FillRequired(google::protobuf::Message& message) {
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Descriptor& descriptor = *message.GetDescriptor();
    const google::protobuf::Reflection& reflection = *message.GetReflection();
    // Works on one message and calls itself for the messages nested in it, so required fields at
    // any depth are filled.
    for (int n = 0; n < descriptor.field_count(); ++n) {
        const FieldDescriptor& field = *descriptor.field(n);
        if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field.is_repeated()) {
                // Elements that are present are completed, but none is added, so an empty list
                // stays empty.
                for (int i = 0; i < reflection.FieldSize(message, &field); ++i) {
                    FillRequired(*reflection.MutableRepeatedMessage(&message, &field, i));
                }
            } else if (field.is_required() || reflection.HasField(message, &field)) {
                // MutableMessage creates a message that is absent, so this is done for required or
                // present ones; an absent optional message stays absent.
                FillRequired(*reflection.MutableMessage(&message, &field));
            }
            continue;
        }
        // Values that a test has set are kept. Repeated scalars are never required and are skipped
        // here too.
        if (!field.is_required() || reflection.HasField(message, &field)) {
            continue;
        }
        // Writing even a zero marks the field as present, which is what counts: a parser rejects a
        // message that lacks a required field.
        switch (field.cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            reflection.SetInt32(&message, &field, 0);
            break;
        case FieldDescriptor::CPPTYPE_INT64:
            reflection.SetInt64(&message, &field, 0);
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            reflection.SetUInt32(&message, &field, 0);
            break;
        case FieldDescriptor::CPPTYPE_UINT64:
            reflection.SetUInt64(&message, &field, 0);
            break;
        case FieldDescriptor::CPPTYPE_BOOL:
            reflection.SetBool(&message, &field, false);
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            reflection.SetFloat(&message, &field, 0);
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            reflection.SetDouble(&message, &field, 0);
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            reflection.SetString(&message, &field, "");
            break;
        case FieldDescriptor::CPPTYPE_ENUM:
            // Zero need not be one of the enum's values, so the descriptor's default is used.
            reflection.SetEnum(&message, &field, field.default_value_enum());
            break;
        default:
            break;
        }
    }
}
}  // namespace test
