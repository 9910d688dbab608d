// What every test may use.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/ByteReader.h"
#include "rig/Host/Paths.h"

namespace test {

using rig::BuildPath;
using rig::ScratchDirectory;
using rig::SourcePath;

/// Asks `condition` every millisecond until it holds; false when the time runs out. The limit is generous because it is
/// only ever reached by a failing test.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition,
                             std::chrono::milliseconds timeout = std::chrono::seconds(60));

/// Points DISPLAY at an X server that belongs to this process alone; the first call starts it. Main thread only.
void UsePrivateDisplay();

/// Writes a file and the folders above it; throws when it cannot.
void WriteFile(const std::filesystem::path& path, common::ByteSpan bytes);
void WriteFile(const std::filesystem::path& path, std::string_view text);

/// Empty when the file is missing.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace test
