/*
 * Keeps the draws in one list sorted from the highest layer number to the lowest, so that Draw
 * only has to walk it and kVSStart ends up on top.
 */
#include "APP/Layout/Base/LayoutLayerMgr.h"

#include <algorithm>

#include "APP/System/Log/Log.h"

LayoutLayerMgr& LayoutLayerMgr::GetInstance() {
    static LayoutLayerMgr instance;
    return instance;
}

bool LayoutLayerMgr::Regist(std::function<void()> draw, int layer, int mark) {
    if (m_entries.size() == kMaxDraws) {
        Sys::Printf(Sys::kLogErrorD, "Error no regist draw func (max:%d)\n", static_cast<int>(kMaxDraws));
        return false;
    }
    layer = std::clamp<int>(layer, kVSStart, kBG);
    // The new draw goes behind those of its own layer: into layers 11, 7, 7, 2 another 7 is put
    // before the 2.
    const auto nearer = std::ranges::find_if(m_entries, [layer](const Entry& entry) { return entry.layer < layer; });
    m_entries.insert(nearer, {std::move(draw), layer, mark});
    // The 32nd draw is still taken, with this warning; the 33rd is refused above.
    if (m_entries.size() == kMaxDraws) {
        Sys::Printf(Sys::kLogWarningD, "warning: no regist draw func (max:%d)\n", static_cast<int>(kMaxDraws));
    }
    return true;
}

void LayoutLayerMgr::Unregist(int mark) {
    std::erase_if(m_entries, [mark](const Entry& entry) { return entry.mark == mark; });
}

std::size_t LayoutLayerMgr::Count(int mark) const {
    return mark < 0
               ? m_entries.size()
               : static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                        [mark](const Entry& entry) { return entry.mark == mark; }));
}

void LayoutLayerMgr::Draw() const {
    for (const Entry& entry : m_entries) {
        entry.draw();
    }
}
