// The 512 model-bank ids of the stage effects' models: id n is the engine model 0x42000000 + n. Ids are taken on the
// loader's worker and given back on the main thread, so every call is guarded.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

class EffectModelBankObject {
public:
    static constexpr int kIdCount = 512;
    static constexpr int kNone = -1;
    static constexpr std::uint32_t kModelIndexBase = 0x42000000;

    static constexpr std::uint32_t GetModelIndex(int id) { return kModelIndexBase + static_cast<std::uint32_t>(id); }

    /// The lowest free id, now in use; kNone, after a warning, when all are taken. Any thread.
    int PushModelBankId();
    /// A free id is only warned about. Any thread.
    void PopModelBankId(int id);

    bool IsInUse(int id) const;
    int GetUsedCount() const;

private:
    mutable std::mutex m_mutex;
    std::array<bool, kIdCount> m_inUse{};  ///< True: the id is taken.
};
