// The texture banks of page layouts. Pages load into 97, 98 and 99 in turn, skipping the bank of layouts that are
// being handed over; a page's bank is released no sooner than three frames after its end, and never while a page
// loads or a menu car is drawn. Banks 96 to 99 are the terminal's in mode 10 only. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace tlayout {

class CTranData;

inline constexpr int kCommonLayoutBank = 96;  ///< The background and the touch effect.
inline constexpr int kFirstPageBank = 97;
inline constexpr int kLastPageBank = 99;

class CTempTexBkID {
public:
    /// The bank for the next page, which the record's layouts do not use.
    std::uint16_t getNextTempTexBkID(const CTranData& handedOver);
    void reset() { m_uiBank = kFirstPageBank; }
    std::uint16_t peek() const { return static_cast<std::uint16_t>(m_uiBank); }

private:
    std::uint32_t m_uiBank = kFirstPageBank;
};

class CTexRelease {
public:
    /// Frames that a bank waits in the queue.
    static constexpr int kAge = 3;

    /// A bank that is queued already keeps its age.
    void add(int bank);
    bool hasEntries() const { return !m_entries.empty(); }
    bool contains(int bank) const;
    /// One frame older.
    void tick();
    /// Releases the banks that have waited long enough.
    void release();
    void releaseAll();

private:
    struct Entry {
        std::uint16_t bank;
        std::uint16_t age;
    };
    std::vector<Entry> m_entries;
};

}  // namespace tlayout
