/*
 * Turns a container's first entry into rows that own copies of their names, so the file's memory
 * can be freed afterwards.
 */
#include "APP/Game/Ghost/Default/DefaultGhostTable.h"

#include <algorithm>

#include "common/ByteReader.h"
#include "common/Xmd/Xmd.h"

std::optional<DefaultGhostTable> ReadDefaultGhostTable(std::span<std::uint8_t> file) {
    if (file.empty() || !XmdSetup(file.data(), file.size())) {
        return std::nullopt;
    }
    const common::ByteSpan entry = XmdGetBytes(file.data(), file.size(), 0);
    common::ByteReader reader(entry);
    const auto header = reader.Read<DefaultGhostFileHeader>();

    DefaultGhostTable table;
    for (const DefaultGhostFileRow& row : reader.ReadArray<DefaultGhostFileRow>(header.rowCount)) {
        // An offset past the end is pulled back to it, as `subspan` must not start beyond: 500 in
        // a 300-byte entry becomes 300, an empty name without its zero, which fails below.
        const common::ByteSpan name = entry.subspan(std::min<size_t>(row.nameOffset, entry.size()));
        const auto end = std::ranges::find(name, 0);
        if (end == name.end()) {
            return std::nullopt;
        }
        table.push_back({std::string(name.begin(), end), row.values});
    }
    return reader.IsOk() ? std::optional(std::move(table)) : std::nullopt;
}
