#include "APP/Network/Form/Form.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <stdexcept>

#include "APP/Network/Form/Decimal.h"
#include "APP/Network/Http/URI.h"

namespace Sys::Net {
namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;

std::string FieldText(const Message& query, const FieldDescriptor* field) {
    const auto& access = *query.GetReflection();
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_UINT32:
        return std::to_string(access.GetUInt32(query, field));
    case FieldDescriptor::CPPTYPE_UINT64:
        return std::to_string(access.GetUInt64(query, field));
    case FieldDescriptor::CPPTYPE_BOOL:
        return access.GetBool(query, field) ? "1" : "0";
    case FieldDescriptor::CPPTYPE_ENUM:
        return std::to_string(access.GetEnumValue(query, field));
    case FieldDescriptor::CPPTYPE_STRING:
        return access.GetString(query, field);
    default:
        throw std::logic_error("a query cannot carry " + field->full_name());
    }
}

bool SetField(Message& query, const FieldDescriptor* field, const std::string& text) {
    const auto& access = *query.GetReflection();
    const FieldDescriptor::CppType type = field->cpp_type();
    const auto wide = ParseDecimal<std::uint64_t>(text);
    const auto number = ParseDecimal<std::uint32_t>(text);
    if (type == FieldDescriptor::CPPTYPE_STRING) {
        access.SetString(&query, field, text);
    } else if (type == FieldDescriptor::CPPTYPE_UINT64 && wide) {
        access.SetUInt64(&query, field, *wide);
    } else if (type == FieldDescriptor::CPPTYPE_UINT32 && number) {
        access.SetUInt32(&query, field, *number);
    } else if (type == FieldDescriptor::CPPTYPE_BOOL && number && *number <= 1) {
        access.SetBool(&query, field, *number == 1);
    } else if (type == FieldDescriptor::CPPTYPE_ENUM && number && field->enum_type()->FindValueByNumber(*number)) {
        access.SetEnumValue(&query, field, *number);
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string EncodeForm(const Form& form) {
    std::string text;
    for (const auto& [name, value] : form) {
        text += (text.empty() ? "" : "&") + URI::Encode(name) + "=" + URI::Encode(value);
    }
    return text;
}

std::optional<Form> DecodeForm(std::string_view text) try {
    Form form;
    while (!text.empty()) {
        const std::string_view item = text.substr(0, text.find('&'));
        text.remove_prefix(std::min(item.size() + 1, text.size()));
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos ||
            !form.emplace(URI::Decode(item.substr(0, equals)), URI::Decode(item.substr(equals + 1))).second) {
            return std::nullopt;
        }
    }
    return form;
} catch (const std::invalid_argument&) {
    return std::nullopt;
}

std::string EncodeQuery(const Message& query) {
    std::vector<const FieldDescriptor*> fields;
    query.GetReflection()->ListFields(query, &fields);
    Form form;
    for (const FieldDescriptor* field : fields) {
        form[field->name()] = FieldText(query, field);
    }
    return EncodeForm(form);
}

bool DecodeQuery(std::string_view text, Message& query) {
    const std::optional<Form> form = DecodeForm(text);
    if (!form) {
        return false;
    }
    query.Clear();
    for (const auto& [name, value] : *form) {
        const FieldDescriptor* field = query.GetDescriptor()->FindFieldByName(name);
        if (!field || field->is_repeated() || !SetField(query, field, value)) {
            return false;
        }
    }
    return query.IsInitialized();
}

}  // namespace Sys::Net
