// Whole scene files through the engine's file layer, by their "sim:" paths. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace SceneFile {

/// Nothing when the file cannot be read; logs "file Load Err  no file [path]" then.
std::optional<std::vector<std::uint8_t>> Load(std::string_view path);

/// Writes a temporary file beside it and renames that over the old one, so that a failed save keeps the old file.
/// False, with an error logged, on any failure.
bool Save(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace SceneFile
