// The result codes that the engine's managers answer with. The file layer has codes of its own.
#pragma once

#include <cstdint>

/// Zero or more is success, a negative value one of the codes below.
using qoResult = std::int32_t;

namespace QO {

inline constexpr qoResult kOk = 0;
inline constexpr qoResult kNotSupported = static_cast<qoResult>(0x80004001);
inline constexpr qoResult kFailure = static_cast<qoResult>(0x80004005);
inline constexpr qoResult kOutOfMemory = static_cast<qoResult>(0x8007000E);
inline constexpr qoResult kBadArgument = static_cast<qoResult>(0x80070057);

}  // namespace QO
