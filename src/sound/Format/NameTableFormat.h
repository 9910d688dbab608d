// The layouts of the name tables that development tools read, shared by the library and the tool that writes them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace QO::Sound2 {

/// A tone-string table: this header, a title of kToneStrTitleSize bytes, then `count` entries of a name of `nameSize`
/// bytes followed by `dataSize` bytes of data.
struct ToneStrHeader {
    uint32_t unused1 = 0;
    int32_t version = -1;
    int32_t count = -1;
    uint32_t unused2 = 0;
    uint32_t nameSize = 0;
    uint32_t dataSize = 0;
    uint32_t unused3[2] = {};
};
inline constexpr std::size_t kToneStrTitleSize = 32;

}  // namespace QO::Sound2
