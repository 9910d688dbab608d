// The parts of the sound compiler. Each reads one source, and writes into the tree's data/SOUND; failures are thrown.
#pragma once

#include "tools/Support/SourceLine.h"

namespace tools {

void CompileMixer(const std::vector<SourceLine>& lines, const std::filesystem::path& folder);
void CompileBank(const std::vector<SourceLine>& lines, const std::filesystem::path& file);
void CompileMusic(const std::vector<SourceLine>& lines, const std::filesystem::path& folder);

/// The developers' tone-string tables: one of the music files in the order of the music's ids, and one for each bank.
void CompileToneNames(const std::filesystem::path& sources, const std::filesystem::path& folder);

/// Drops the comments, which the game's reader does not know; "N * words" stands for N such lines.
void CompileTable(const std::vector<SourceLine>& lines, const std::filesystem::path& file);

}  // namespace tools
