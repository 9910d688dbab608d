#include "APP/Setting/SettingData.h"

#include <algorithm>

#include "APP/Setting/SettingFields.h"
#include "APP/System/Data/BitBuffers.h"

namespace Sys::Setting {
namespace {

std::span<const SettingField> FieldsBeforeSum() {
    return GetSettingFields().first(GetSettingFields().size() - 1);
}

/// What lies past the end of the image is not read: a signed field is extended from the last bit that is there.
int64_t ReadField(const SettingField& field, const ApplyBitWriter& image) {
    if (image.GetPosition() >= image.GetBits().GetBitCount()) {
        return std::max<int64_t>(field.minimum, 0);
    }
    return field.ReadPacked(image.GetBits(), image.GetPosition());
}

}  // namespace

uint64_t SettingData::CalcSum() const {
    uint64_t sum = 0xFFFF;
    for (const SettingField& field : FieldsBeforeSum()) {
        sum += field.Get(*this);
    }
    return sum;
}

bool SettingData::operator==(const SettingData& other) const {
    const auto fields = FieldsBeforeSum();
    return std::all_of(fields.begin(), fields.end(),
                       [&](const SettingField& field) { return field.Get(*this) == field.Get(other); });
}

void SettingData::Pack(BitVector& bits) const {
    for (const SettingField& field : GetSettingFields()) {
        for (int bit = 0; bit < field.packedBits; ++bit) {
            bits.PushBack(field.Get(*this) >> bit & 1);
        }
    }
}

void SettingData::Unpack(ApplyBitWriter& image) {
    for (const SettingField& field : GetSettingFields()) {
        if (image.GetBits().GetBitCount() < static_cast<size_t>(field.packedBits)) {
            image.SetError();
        }
        field.Set(*this, ReadField(field, image));
        image.Advance(field.packedBits);
    }
}

}  // namespace Sys::Setting
