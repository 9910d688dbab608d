/*
 * Hands out texture banks to pages in turn and holds ended pages' banks in a queue until they are
 * old enough to release. Ages advance only in tick, so it has to run once a frame for release to
 * find anything.
 */
#include "APP/Terminal/Framework/TexBanks.h"

#include <algorithm>

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "APP/Terminal/Framework/TranData.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {
namespace {

std::uint32_t After(std::uint32_t bank) {
    return bank + 1 > kLastPageBank ? kFirstPageBank : bank + 1;
}

}  // namespace

std::uint16_t CTempTexBkID::getNextTempTexBkID(const CTranData& handedOver) {
    // The answer is the bank chosen earlier; the rest picks the one after it. With 97 current and
    // the handed-over layouts in 98, this returns 97 and keeps 99.
    const std::uint16_t result = static_cast<std::uint16_t>(m_uiBank);
    std::uint32_t candidate = After(m_uiBank);
    if (handedOver.isDataExists() && handedOver.m_pLayouts != nullptr && !handedOver.m_pLayouts->empty() &&
        static_cast<int>(candidate) == handedOver.m_pLayouts->front()->getBank()) {
        Sys::Printf(Sys::kLogInfoT, "CTempTexBkID::getNextTempTexBkID() %u %u\n", candidate, candidate);
        candidate = After(candidate);
    }
    m_uiBank = candidate;
    return result;
}

void CTexRelease::add(int bank) {
    if (!contains(bank)) {
        m_entries.push_back({static_cast<std::uint16_t>(bank), 0});
    }
}

bool CTexRelease::contains(int bank) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [bank](const Entry& entry) { return entry.bank == bank; });
}

void CTexRelease::tick() {
    for (Entry& entry : m_entries) {
        // Stops at the limit, so a bank held back for long cannot overflow its 16-bit age.
        if (entry.age < kAge) {
            ++entry.age;
        }
    }
}

void CTexRelease::release() {
    std::erase_if(m_entries, [](const Entry& entry) {
        if (entry.age < kAge) {
            return false;
        }
        Sys::Printf(Sys::kLogInfoT, "CTexRelease::release()1 its->first [%d] its->second [%d]\n", entry.bank,
                    entry.age);
        Sys::Util::SysTextureReleaseBank(entry.bank);
        return true;
    });
}

void CTexRelease::releaseAll() {
    // Ages are ignored here, so nothing may still draw from these banks.
    for (const Entry& entry : m_entries) {
        Sys::Util::SysTextureReleaseBank(entry.bank);
    }
    m_entries.clear();
}

}  // namespace tlayout
