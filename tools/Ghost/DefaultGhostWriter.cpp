/*
 * Lays a ghost table out as a header with the row count, then fixed-size rows, then the
 * zero-terminated names, and wraps the result as the one entry of a container.
 */
#include "tools/Ghost/DefaultGhostWriter.h"

#include "common/ByteWriter.h"
#include "tools/Xmd/XmdWriter.h"

namespace tools {

common::Bytes WriteDefaultGhosts(const DefaultGhostTable& table) {
    // The names start behind the last row, and offsets count from the entry's start, not the
    // container's. If the first name is "AB", the second lies at namesAt + 3.
    const size_t namesAt = sizeof(DefaultGhostFileHeader) + table.size() * sizeof(DefaultGhostFileRow);
    common::ByteWriter entry;
    common::Bytes names;
    entry.Write(DefaultGhostFileHeader{.rowCount = static_cast<std::uint32_t>(table.size())});
    for (const DefaultGhostRow& row : table) {
        const auto nameOffset = static_cast<std::uint32_t>(namesAt + names.size());
        entry.Write(DefaultGhostFileRow{.nameOffset = nameOffset, .values = row.values});
        names.insert(names.end(), row.name.begin(), row.name.end());
        names.push_back(0);
    }
    entry.WriteArray(names);

    Tools::XmdWriter container;
    container.Add(entry.Take());
    return container.Build();
}

}  // namespace tools
