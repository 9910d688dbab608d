// One question to a script: a global function, called with numbers and texts for one result. None when it fails.
#pragma once

#include <optional>
#include <string>

#include "APP/System/Log/Log.h"
#include "APP/System/Lua/LuaObject.h"

namespace Sys::Lua {

inline bool Push(LuaObject& lua, double number) {
    return lua.pushNumber(number);
}

inline bool Push(LuaObject& lua, const char* text) {
    return lua.pushString(text);
}

template <class Answer, class Read, class... Arguments>
std::optional<Answer> Ask(LuaObject& lua, Read read, const char* function, Arguments... arguments) {
    std::optional<Answer> answer;
    if (lua.selectFunction(function) && (Push(lua, arguments) && ...) && lua.call()) {
        answer = static_cast<Answer>((lua.*read)(-1));
    }
    lua.endFunction();
    return answer;
}

template <class... Arguments>
std::optional<int> AskInt(LuaObject& lua, const char* function, Arguments... arguments) {
    return Ask<int>(lua, &LuaObject::getReturnInt, function, arguments...);
}

template <class... Arguments>
std::optional<float> AskFloat(LuaObject& lua, const char* function, Arguments... arguments) {
    return Ask<float>(lua, &LuaObject::getReturnNumber, function, arguments...);
}

template <class... Arguments>
std::optional<std::string> AskText(LuaObject& lua, const char* function, Arguments... arguments) {
    return Ask<std::string>(lua, &LuaObject::getReturnStringAdrs, function, arguments...);
}

/// The same into a text that keeps its room from question to question; emptied when the question fails.
template <class... Arguments>
bool AskTextInto(LuaObject& lua, std::string& answer, const char* function, Arguments... arguments) {
    const bool answered = lua.selectFunction(function) && (Push(lua, arguments) && ...) && lua.call();
    if (answered) {
        answer.assign(lua.getReturnStringAdrs(-1));
    } else {
        answer.clear();
    }
    lua.endFunction();
    return answered;
}

/// The answer; or, after the error line, 0 or an empty text.
template <class Answer, class... Values>
Answer OrLog(std::optional<Answer> answer, const char* format, Values... values) {
    if (!answer) {
        Printf(kLogError, format, values...);
    }
    return std::move(answer).value_or(Answer{});
}

/// Runs a file, as the object's first or as a further one; false when it did not run well.
inline bool RunFile(LuaObject& lua, const std::string& path) {
    return (lua.isOpen() ? lua.addOpen(path.c_str()) : lua.open(path.c_str())) && !lua.isError();
}

}  // namespace Sys::Lua
