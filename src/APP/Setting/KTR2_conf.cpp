/*
 * Keeps at most one instance, which Create fills and Destroy empties, and answers the static
 * queries from it.
 */
#include "APP/Setting/KTR2_conf.h"

#include <optional>

#include "APP/System/Log/Log.h"
#include "APP/System/Version/VersionInfo.h"

namespace {

std::optional<KTR2_conf> g_instance;

}  // namespace

KTR2_conf::KTR2_conf() : m_niRegion(Sys::VersionInfo::GetInstance().GetRegionCode()) {
    Sys::Printf(Sys::kLogInfo, "[KTR2conf]construct KTR2_conf\n");
}

void KTR2_conf::Create() {
    if (!g_instance) {
        g_instance.emplace();
    }
}

void KTR2_conf::Destroy() {
    g_instance.reset();
}

int32_t KTR2_conf::GetFlag() {
    return g_instance ? g_instance->m_niFlag : 0;
}

int32_t KTR2_conf::GetRegion() {
    return g_instance ? g_instance->m_niRegion : 0;
}

// The name must match exactly. The result points into the instance, so it must not be used after
// Destroy.
const KTR2_conf::Entry* KTR2_conf::FindEntry(std::string_view name) {
    for (int index = 0; index < GetEntryCount(); ++index) {
        if (GetEntry(index)->name == name) {
            return GetEntry(index);
        }
    }
    return nullptr;
}

const KTR2_conf::Entry* KTR2_conf::GetEntry(int index) {
    // Without an instance the count is 0, so no index passes and the empty optional is never
    // dereferenced.
    return index >= 0 && index < GetEntryCount() ? &g_instance->m_entries[index] : nullptr;
}

int KTR2_conf::GetEntryCount() {
    return g_instance ? g_instance->m_entries.size() : 0;
}
