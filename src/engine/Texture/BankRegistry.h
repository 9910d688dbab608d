// Records which textures each bank has loaded, and holds the bank's references to them.
#pragma once

#include "engine/Resource/BankList.h"
#include "engine/Texture/TextureObject.h"

namespace QO::Texture {

struct BankEntry {
    const void* data = nullptr;  ///< The picture's head in its file, only ever compared; null for pixels from memory.
    std::uint32_t index = 0;
    std::uint8_t bank = 0;
    bool holdsReference = false;  ///< A picture without an image has none.
};

/// Uploads happen outside its lock.
class BankRegistry {
public:
    static constexpr std::size_t kEntrySize = sizeof(BankList<BankEntry>::Entry);

    void Init(void* entries, std::size_t count) { m_entries.Init(entries, count); }

    /// An index that has a texture keeps it: the first picture wins.
    qoResult RegisterPicture(int bank, std::uint32_t index, const Picture& picture, const Pacing& pacing);
    /// Only for a free index.
    qoResult RegisterMemory(int bank, const void* pixels, std::uint32_t index, const Description& description,
                            const Pacing& pacing);

    /// kFailure when the index has no texture, or one of another size or format.
    static qoResult RefreshPicture(std::uint32_t index, const Picture& picture, const Pacing& pacing);
    static qoResult RefreshMemory(const void* pixels, std::uint32_t index, const Pacing& pacing);

    /// False when the bank has no such entry.
    bool RemoveAt(int bank, int position);
    bool RemoveByIndex(int bank, std::uint32_t index);
    bool RemoveByPicture(int bank, const void* pictureStart);
    void RemoveAll();

    int GetBankCount(int bank) const { return m_entries.Count(bank); }
    std::uint32_t GetIndex(int bank, int position);
    std::size_t BytesInUse() const { return m_entries.Total() * kEntrySize; }

private:
    /// Hands the caller's reference to the bank, or drops it when `uploaded` is a failure or no entry is free.
    qoResult Keep(int bank, Object& texture, const void* pictureStart, qoResult uploaded);

    template <typename Finder>
    bool RemoveFound(Finder find);

    BankList<BankEntry> m_entries;
};

}  // namespace QO::Texture
