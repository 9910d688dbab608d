// Where in the player's source a report comes from.
#pragma once

namespace ostrel {

/// Stands in for std::source_location, which the compiler of the fuzz targets lacks.
struct SourcePlace {
    const char* function = "";
    const char* file = "";
    int line = 0;

    /// As a default argument, the place of the call.
    static constexpr SourcePlace current(const char* function = __builtin_FUNCTION(),
                                         const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {function, file, line};
    }
};

}  // namespace ostrel
