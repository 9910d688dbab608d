// The effects' textures: seven files in texture bank 51, and a table that gives each effect its texture by a fixed
// slot, whatever bank position it landed in. Main thread only; a load blocks the frame that makes it.
#pragma once

#include <array>
#include <cstdint>

class EffectResTexture {
public:
    static constexpr int kSlotCount = 48;
    static constexpr int kFileCount = 7;
    static constexpr int kBank = 51;
    /// The global index of the first texture registered; the others follow it in order.
    static constexpr std::uint32_t kFirstIndex = 0x46000000;

    EffectResTexture();

    /// Releases the bank and forgets the slots, so that the next Load loads again.
    void Init();
    /// True while loading is not finished. Each call tries the whole set again, from an empty bank.
    bool Load();
    /// -1 before loading, and for a slot that is none.
    std::int32_t GetGlobalIndex(int slot) const;
    /// Every slot's global index, as GetGlobalIndex gives them.
    const std::array<std::int32_t, kSlotCount>& GetTable() const { return m_globalIndex; }
    /// Fills the slots of file `order` from the bank's next `count` textures; false when the count is not the file's.
    bool CheckTexNum(int order, int count, int bank);

private:
    std::array<std::int32_t, kSlotCount> m_globalIndex{};
    int m_niTextureCount = 0;  ///< Registered in the bank so far.
    bool m_bPending = true;
    /// The file that stopped the last pass, and why, so that a retry every frame is logged once.
    struct Failure {
        int order = -1;
        const char* why = nullptr;
    };
    Failure m_lastFailure;
};
