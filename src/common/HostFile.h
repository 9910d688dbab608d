// Whole files by their host path, for code below or beside the engine's file layer.
#pragma once

#include <filesystem>
#include <optional>

#include "common/ByteReader.h"

namespace common {

/// Nothing when the file cannot be read to its end.
std::optional<Bytes> ReadHostFile(const std::filesystem::path& path);

/// Creates the file's folder if need be. False unless every byte was written.
[[nodiscard]] bool WriteHostFile(const std::filesystem::path& path, ByteSpan bytes);

}  // namespace common
