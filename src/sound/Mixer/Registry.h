// A fixed table of plug-ins, looked up by tag.
#pragma once

#include <array>

#include "sound/Format/WaveFormat.h"

namespace kvus {

using QO::Sound2::MakeTag;
using QO::Sound2::Tag;

template <typename Record, size_t Capacity>
class Registry {
public:
    /// The record's tag, or 0 when the table is full.
    Tag Register(const Record& record) {
        if (m_count == Capacity) {
            return 0;
        }
        m_records[m_count++] = record;
        return record.tag;
    }

    void Clear() { m_count = 0; }

    const Record* Find(Tag tag) const {
        for (size_t i = 0; i < m_count; ++i) {
            if (m_records[i].tag == tag) {
                return &m_records[i];
            }
        }
        return nullptr;
    }

private:
    std::array<Record, Capacity> m_records = {};
    size_t m_count = 0;
};

}  // namespace kvus
