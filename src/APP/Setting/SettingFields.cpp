#include "APP/Setting/SettingFields.h"

#include <algorithm>

#include "APP/System/Data/BitBuffers.h"

namespace Sys::Setting {
namespace {

constexpr SettingField kFields[] = {
#define SYS_SETTING_ROW(type, name, factory, minimum, maximum, bits, unit) \
    {#name, &SettingData::name, bits, minimum, maximum, SettingUnit::unit},
    SYS_SETTING_FIELDS(SYS_SETTING_ROW)
#undef SYS_SETTING_ROW
};

}  // namespace

std::span<const SettingField> GetSettingFields() {
    return kFields;
}

int64_t SettingField::Get(const SettingData& data) const {
    return std::visit([&](auto field) -> int64_t { return data.*field; }, member);
}

int64_t SettingField::ReadPacked(const BitVector& bits, size_t position) const {
    const size_t first = std::min(position, bits.GetBitCount());
    const size_t count = std::min<size_t>(packedBits, bits.GetBitCount() - first);
    if (count == 0) {
        return 0;
    }
    int64_t value = 0;
    for (size_t bit = 0; bit < count; ++bit) {
        value |= int64_t{bits.Test(first + bit)} << bit;
    }
    return IsSigned() && bits.Test(first + count - 1) ? value - (int64_t{1} << count) : value;
}

void SettingField::Set(SettingData& data, int64_t value) const {
    std::visit([&]<typename T>(T SettingData::*field) { data.*field = static_cast<T>(value); }, member);
}

void SettingField::SetInRange(SettingData& data, int64_t value) const {
    Set(data, value);
    Set(data, std::clamp(Get(data), minimum, maximum));
}

}  // namespace Sys::Setting
