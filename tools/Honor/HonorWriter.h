// Makes the title table's file from its text; content/honor/titles.honor explains the syntax.
#pragma once

#include <string_view>

#include "common/ByteReader.h"

namespace tools {

/// Throws std::runtime_error, naming the line, for a text that cannot be read.
common::Bytes CompileHonors(std::string_view source);

}  // namespace tools
