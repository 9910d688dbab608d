// The stored form of each copy of a save file: a head with a version and a checksum, then the body.
#pragma once

#include <cstdint>

#include "common/ByteReader.h"

namespace Sys::Utility {

struct SavePackHead {
    static constexpr std::uint32_t kVersion = 100;
    /// The Adler-32 starts from this instead of 1; stored files rely on it.
    static constexpr std::uint32_t kChecksumSeed = 100;

    std::uint32_t version = kVersion;
    std::uint32_t checksum = 0;  ///< Of the body, which runs to the end of the file.
};
static_assert(sizeof(SavePackHead) == 8);

enum class SavePackVerdict { Good, TooShort, Damaged };

common::Bytes MakeSavePack(common::ByteSpan body);

/// A body has at least one byte.
SavePackVerdict CheckSavePack(common::ByteSpan file);

}  // namespace Sys::Utility
