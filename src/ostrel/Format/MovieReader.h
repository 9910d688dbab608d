// Turns a movie's bytes into a Resource, trusting nothing in them.
#pragma once

#include "ostrel/Format/Resource.h"

namespace ostrel {

class Context;

/// More than this many frames a second is taken for damage.
inline constexpr flt kMaxFrameRate = 960;

/// Null when the bytes are not a movie, are cut short, or name anything that the movie does not hold.
Ptr<Resource> read_movie(Context& context, std::span<const ui8> bytes);

}  // namespace ostrel
