// Checksums and encodings.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "APP/Network/MakerService/engine/Kovra.h"
#include "common/ByteReader.h"

namespace kovra {

using Md5 = std::array<std::uint8_t, 16>;

Md5 Md5Compute(common::ByteSpan data);

std::string Base64Encode(std::string_view data);
/// Stops at the padding. Nothing for a foreign character or misplaced padding.
std::optional<std::string> Base64Decode(std::string_view text);

/// The bytes of a record whose declaration is its layout.
template <common::Layout T>
std::span<std::uint8_t, sizeof(T)> BytesOf(T& record) {
    return std::span<std::uint8_t, sizeof(T)>(reinterpret_cast<std::uint8_t*>(&record), sizeof(T));
}

template <common::Layout T>
common::ByteSpan BytesOf(const T& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof(T)};
}

}  // namespace kovra
