// The table of the titles that a car can bear. A title's code, which the server stores, is its place in the table.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "APP/Game/PlayState/Honor/HonorFormat.h"
#include "common/ByteReader.h"

namespace Game {

/// Main thread only.
class HonorManager {
public:
    static constexpr const char* kPath = "sim:data/HONOR/HONOR.BIN";

    static HonorManager& create();
    static void del();
    static HonorManager* GetInstance();  ///< Null outside those two.

    /// Waits for the file. After a failure, which is logged, the table is empty.
    bool load(std::string_view path);
    bool Parse(common::ByteSpan file);
    void release() { m_titles.clear(); }

    int GetCount(int group) const;

    /// Null for a code that the table does not hold.
    const HonorRecord* GetTitle(uint32_t code) const { return code < m_titles.size() ? &m_titles[code] : nullptr; }

    /// The code of the group's last title that has a key from `firstKey` to `lastKey`.
    std::optional<uint32_t> Find(HonorGroup group, uint32_t firstKey, uint32_t lastKey) const;

private:
    std::vector<HonorRecord> m_titles;
};

}  // namespace Game
