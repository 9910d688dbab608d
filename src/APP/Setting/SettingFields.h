// The fields of the settings record as a table, in the order that every stored form has; made from the one list of
// them in SettingData.h.
#pragma once

#include <span>
#include <variant>

#include "APP/Setting/SettingData.h"

namespace Sys::Setting {

struct SettingField {
    const char* key;
    std::variant<int32_t SettingData::*, uint32_t SettingData::*, uint8_t SettingData::*, uint16_t SettingData::*>
        member;
    int packedBits;
    int64_t minimum;
    int64_t maximum;
    SettingUnit unit;

    bool IsSigned() const { return std::holds_alternative<int32_t SettingData::*>(member); }
    int64_t Get(const SettingData& data) const;
    void Set(SettingData& data, int64_t value) const;

    /// Cuts the value to the field's width, so that 300 is 44 in a byte, and only then keeps it in range.
    void SetInRange(SettingData& data, int64_t value) const;
    /// The packed value at a bit position, least significant bit first: at most packedBits of it, none past the end
    /// (0 when the position is there), a signed one extended from the last bit read.
    int64_t ReadPacked(const BitVector& bits, size_t position) const;
};

/// The last one is m_Sum.
std::span<const SettingField> GetSettingFields();

}  // namespace Sys::Setting
