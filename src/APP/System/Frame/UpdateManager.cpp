#include "APP/System/Frame/UpdateManager.h"

#include "APP/System/Frame/FrameCounter.h"
#include "APP/System/Thread/Sleep.h"

namespace Sys::Utility {
namespace {

std::shared_ptr<UpdateManager> g_spManager;

/// Keeps a flag set for the length of a scope, however the scope is left.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_bFlag(flag) { m_bFlag = true; }
    ~ScopedFlag() { m_bFlag = false; }

private:
    bool& m_bFlag;
};

}  // namespace

std::shared_ptr<UpdateManager> UpdateManager::GetInstance() {
    if (!g_spManager) {
        g_spManager = std::make_shared<UpdateManager>();
    }
    return g_spManager;
}

void UpdateManager::Register(const std::shared_ptr<UpdateInterface>& client) {
    GetInstance()->m_entries.push_back({client});
}

void UpdateManager::Update() {
    const std::shared_ptr<UpdateManager> manager = g_spManager;
    if (!manager) {
        return;
    }
    std::list<Entry>& entries = manager->m_entries;
    for (auto entry = entries.begin(); entry != entries.end();) {
        const bool stays = entry->running || RunClient(*entry);
        entry = stays ? std::next(entry) : entries.erase(entry);
    }
    if (entries.empty()) {
        g_spManager.reset();
    }
}

void UpdateManager::RunUntil(const std::function<bool()>& isDone) {
    while (!isDone()) {
        Sleep(1.0 / kFramesPerSecond);
        Update();
    }
}

/// The entry counts as running until the client is let go, since its destructor may run passes too.
bool UpdateManager::RunClient(Entry& entry) {
    const ScopedFlag running(entry.running);
    const std::shared_ptr<UpdateInterface> client = entry.client.lock();
    return client && client->Update();
}

}  // namespace Sys::Utility
