// A table of effect textures in which every slot has a texture of its own, for tests without loaded files.
#pragma once

#include "APP/Game/Effect/Particle/EffectDraw.h"

namespace test {

/// Slot n has the global index kFirst + n while it lives.
class EffectTestTable {
public:
    static constexpr std::int32_t kFirst = 0x46000000;

    EffectTestTable() {
        for (int slot = 0; slot < EffectTextures::kSlotCount; ++slot) {
            m_table[static_cast<std::size_t>(slot)] = kFirst + slot;
        }
        EffectTextures::Install(&m_table);
    }
    ~EffectTestTable() { EffectTextures::Install(nullptr); }
    EffectTestTable(const EffectTestTable&) = delete;
    EffectTestTable& operator=(const EffectTestTable&) = delete;

private:
    EffectTextures::Table m_table{};
};

}  // namespace test
