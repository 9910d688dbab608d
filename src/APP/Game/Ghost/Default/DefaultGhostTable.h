// The rows of one default-ghost file, each a computer-made driver with a car.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "APP/Game/Ghost/Default/DefaultGhostFormat.h"

struct DefaultGhostRow {
    std::string name;
    DefaultGhostValues values{};
};

using DefaultGhostTable = std::vector<DefaultGhostRow>;

/// Nothing for a file whose container, rows or names do not fit into it. `file` must be 16-byte aligned; a big-endian
/// container is converted in place.
std::optional<DefaultGhostTable> ReadDefaultGhostTable(std::span<std::uint8_t> file);
