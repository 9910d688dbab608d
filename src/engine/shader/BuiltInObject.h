// The programs of this folder, packed at build time.
#pragma once

#include "common/ByteReader.h"

namespace QO::Shader {

/// One shader object whose entries carry their fixed indices.
common::ByteSpan BuiltInObject();

}  // namespace QO::Shader
