// Stops a fuzz target where a property of what it read does not hold, so that libFuzzer keeps the input.
#pragma once

#include <cstdlib>

namespace fuzz {

inline void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace fuzz
