// Asks a car's Lua script for numbers.
#pragma once

#include <string>

#include "APP/System/Lua/LuaObject.h"

/// Arguments are numbers and texts. 0 when the script is not open, lacks the function, or fails in it.
template <class... Arguments>
double callCarScript(LuaObject& script, const std::string& function, const Arguments&... arguments) {
    if (!script.selectFunction(function.c_str())) {
        return 0.0;
    }
    [[maybe_unused]] const auto push = [&script](const auto& argument) {
        if constexpr (std::is_convertible_v<decltype(argument), const char*>) {
            script.pushString(argument);
        } else {
            script.pushNumber(argument);
        }
    };
    (push(arguments), ...);
    const double result = script.call() ? script.getReturnNumber() : 0.0;
    script.endFunction();
    return result;
}

/// Truncated; 0 too for a number that no int holds.
template <class... Arguments>
int callCarScriptInt(LuaObject& script, const std::string& function, const Arguments&... arguments) {
    constexpr double kLimit = 2147483648.0;
    const double result = callCarScript(script, function, arguments...);
    return result > -kLimit && result < kLimit ? static_cast<int>(result) : 0;
}
