/*
 * Hands out model-bank ids from a table of flags in which a flag's position is the id; each method
 * here holds the mutex for its whole body, so no other thread can come between finding a free flag
 * and marking it.
 */
#include "APP/Game/Effect/Stage/EffectModelBankObject.h"

#include <algorithm>

#include "APP/System/Log/Log.h"

int EffectModelBankObject::PushModelBankId() {
    std::lock_guard lock(m_mutex);
    const auto free = std::ranges::find(m_inUse, false);
    if (free == m_inUse.end()) {
        Sys::Printf(Sys::kLogWarning, "EffectModelBankObject::PushModelBankId(). ModelBank is none...\n");
        return kNone;
    }
    *free = true;
    return static_cast<int>(free - m_inUse.begin());
}

void EffectModelBankObject::PopModelBankId(int id) {
    std::lock_guard lock(m_mutex);
    // The range is tested first, so an id such as kNone never indexes the table.
    if (id < 0 || id >= kIdCount || !m_inUse[id]) {
        Sys::Printf(Sys::kLogWarning, "EffectModelBankObject::PopModelBankId( 0x%x). ModelBank is none...\n", id);
        return;
    }
    m_inUse[id] = false;
}

bool EffectModelBankObject::IsInUse(int id) const {
    std::lock_guard lock(m_mutex);
    return id >= 0 && id < kIdCount && m_inUse[id];
}

int EffectModelBankObject::GetUsedCount() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::ranges::count(m_inUse, true));
}
