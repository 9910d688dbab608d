// Makes the default-ghost files.
#pragma once

#include "APP/Game/Ghost/Default/DefaultGhostTable.h"
#include "common/ByteReader.h"

namespace tools {

common::Bytes WriteDefaultGhosts(const DefaultGhostTable& table);

}  // namespace tools
