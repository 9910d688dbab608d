/*
 * Runs script files in one Lua state and drives one global function at a time through select,
 * push, call, read and end. Selecting records the stack height, each push adds to an argument
 * count, the call swaps the function and its arguments for one result, and endFunction restores
 * the recorded height. The open, error, selected and called flags decide which step is accepted,
 * so a push or call out of order answers false and leaves the stack as it was.
 */
#include "APP/System/Lua/LuaObject.h"

#include <cstdio>
#include <cstdlib>

#include "APP/System/Log/Log.h"

using Sys::Printf;

namespace {

void DumpSlot(lua_State* state, int index) {
    Printf(Sys::kLogInfo, "Stack[%2d-%10s] : ", index, luaL_typename(state, index));
    // Only real strings reach lua_tostring. It would turn a number into a string in place, and a
    // dump must not change the stack.
    switch (lua_type(state, index)) {
    case LUA_TNUMBER:
        Printf(Sys::kLogContinue, "%f", lua_tonumber(state, index));
        break;
    case LUA_TSTRING:
        Printf(Sys::kLogContinue, "%s", lua_tostring(state, index));
        break;
    case LUA_TBOOLEAN:
        Printf(Sys::kLogContinue, "%s", lua_toboolean(state, index) ? "true" : "false");
        break;
    default:
        Printf(Sys::kLogContinue, "%s", luaL_typename(state, index));
        break;
    }
    Printf(Sys::kLogContinue, "\n");
}

}  // namespace

LuaObject::LuaObject(int stackSize) {
    lua_checkstack(m_state.Get(), stackSize);
}

LuaObject::LuaObject(const char* path, int stackSize) : LuaObject(stackSize) {
    open(path);
}

// A selection still open here means that endFunction was not called or was refused.
LuaObject::~LuaObject() {
    if (m_bSelected) {
        Printf(Sys::kLogError, "LuaObject-> *** error lua *** \n");
    }
}

bool LuaObject::open(const char* path) {
    if (m_bOpen) {
        return false;
    }
    const Sys::Lua::Status status = m_state.RunFile(path);
    // Set even when the file failed: the object has had its first file, and further ones go
    // through addOpen, where a good run clears the error.
    m_bOpen = true;
    m_bError = !status;
    if (m_bError) {
        Printf(Sys::kLogError, "luaL_dofile( %s ) failed [%s]\n", path, status.message.c_str());
    }
    return true;
}

bool LuaObject::addOpen(const char* path) {
    if (!m_bOpen) {
        return false;
    }
    const Sys::Lua::Status status = m_state.RunFile(path);
    m_bError = !status;
    if (m_bError) {
        Printf(Sys::kLogError, "Lua error Message [%s]\n", status.message.c_str());
    }
    Printf(Sys::kLogInfo, "LuaObject::addOpen() Load %s\n", path);
    return true;
}

bool LuaObject::selectFunction(const char* name) {
    lua_State* const state = m_state.Get();
    if (name == nullptr || m_bSelected) {
        const char* const selected = m_bSelected ? m_selected.c_str() : "";
        Printf(Sys::kLogWarning, "LuaObject::selectFunction-> illegal parameter %p %p %p(%s)\n", name, state, selected,
               selected);
        return false;
    }
    if (!IsUsable()) {
        Printf(Sys::kLogWarning, "LuaObject::selectFunction-> lua not open or error. set function name: %s\n", name);
        return false;
    }
    // Taken before the function is pushed, so that endFunction can cut away everything above. With
    // height 2, the function lands in slot 3 and two arguments in 4 and 5; the call leaves its
    // result in slot 3.
    m_niTopAtSelection = lua_gettop(state);
    getGlobal(name);
    if (!lua_isfunction(state, -1)) {
        Printf(Sys::kLogWarning, "LuaObject::selectFunction-> lua has no function name %s\n", name);
        // Removes the value that is no function, so a refused selection leaves the height
        // unchanged.
        pop();
        return false;
    }
    m_selected = name;
    m_bSelected = true;
    m_niArgumentCount = 0;
    m_bCalled = false;
    return true;
}

bool LuaObject::pushString(const char* text) {
    if (!CanPush()) {
        return false;
    }
    // lua_pushstring turns a null text into nil, which still counts as an argument.
    lua_pushstring(m_state.Get(), text);
    ++m_niArgumentCount;
    return true;
}

bool LuaObject::pushNumber(double number) {
    if (!CanPush()) {
        return false;
    }
    lua_pushnumber(m_state.Get(), number);
    ++m_niArgumentCount;
    return true;
}

bool LuaObject::call() {
    if (!CanPush()) {
        return false;
    }
    // Set before the call, so that neither a further push nor a second call is accepted, whether
    // the function succeeds or fails.
    m_bCalled = true;
    const Sys::Lua::Status status = Sys::Lua::State::CallProtected(m_state.Get(), m_niArgumentCount, 1);
    if (!status) {
        Printf(Sys::kLogError, "LuaObject::call-> %s failed [%s]\n", m_selected.c_str(), status.message.c_str());
        // Gives a failed call a result slot too, so a read at -1 finds this nil and not an older
        // value below it.
        lua_pushnil(m_state.Get());
    }
    return static_cast<bool>(status);
}

// Copies the text into the object's own buffer, so it outlives the stack slot that endFunction
// pops. A number in the slot is converted to text in place by lua_tostring.
const char* LuaObject::getReturnStringAdrs(int stackIndex) {
    const char* const text = HasSlot(stackIndex) ? lua_tostring(m_state.Get(), stackIndex) : nullptr;
    const int length = std::snprintf(m_acResult, sizeof m_acResult, "%s", text != nullptr ? text : "");
    // snprintf returns the full length, not the stored one: 511 bytes fit beside the terminator,
    // while 512 are cut to 511 and logged.
    if (length >= static_cast<int>(sizeof m_acResult)) {
        Printf(Sys::kLogError, "LuaObject::getReturnStringAdrs-> LUA STR BUF OVER: %s %d \n", text, length);
    }
    return m_acResult;
}

double LuaObject::getReturnNumber(int stackIndex) const {
    return HasSlot(stackIndex) ? lua_tonumber(m_state.Get(), stackIndex) : 0.0;
}

int LuaObject::getReturnInt(int stackIndex) const {
    return Sys::Lua::ToInteger<int>(getReturnNumber(stackIndex));
}

Sys::Lua::Value LuaObject::getReturnValue(int stackIndex) const {
    return HasSlot(stackIndex) ? Sys::Lua::Value(m_state.Get(), stackIndex) : Sys::Lua::Value();
}

bool LuaObject::endFunction() {
    if (!m_bSelected) {
        // Nothing to end counts as success, so callers can end without checking whether the
        // selection was accepted.
        return true;
    }
    if (!IsUsable()) {
        // The selection stays open when a file added in the meantime has failed.
        return false;
    }
    m_bSelected = false;
    // Exactly one slot above the recorded height is expected: from height 2, a top of 3 is
    // balanced, and 4 is not. The cut below happens in both cases.
    const bool balanced = lua_gettop(m_state.Get()) == m_niTopAtSelection + 1;
    lua_settop(m_state.Get(), m_niTopAtSelection);
    return balanced;
}

void LuaObject::getGlobal(const char* name) {
    // Room is asked for here because getGlobal is reached without passing CanPush.
    lua_checkstack(m_state.Get(), LUA_MINSTACK);
    m_state.Global(name).Push(m_state.Get());
}

void LuaObject::pop() {
    if (HasSlot(-1)) {
        lua_pop(m_state.Get(), 1);
    }
}

void LuaObject::DumpStack(const char* label) const {
    lua_State* const state = m_state.Get();
    if (label != nullptr) {
        Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ LuaObject::%s [%s] @-@-@-@-@-@-@-@-@-@-@\n", __func__, label);
    } else {
        Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ LuaObject::%s @-@-@-@-@-@-@-@-@-@-@\n", __func__);
    }
    for (int index = lua_gettop(state); index >= 1; --index) {
        DumpSlot(state, index);
    }
    if (lua_gettop(state) == 0) {
        Printf(Sys::kLogInfo, "Stack None!!\n");
    }
    if (label != nullptr) {
        Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ LuaObject::%s End [%s] @-@-@-@-@-@-@-@-@-@-@\n", __func__, label);
    } else {
        Printf(Sys::kLogInfo, "@-@-@-@-@-@-@-@-@-@-@ LuaObject::%s End @-@-@-@-@-@-@-@-@-@-@\n", __func__);
    }
    Printf(Sys::kLogInfo, "\n");
}

// Also reserves the one slot that the following push needs.
bool LuaObject::CanPush() const {
    return m_bSelected && !m_bCalled && IsUsable() && lua_checkstack(m_state.Get(), 1) != 0;
}

/// Callers read the result even after a refused selection, when the stack may be empty.
bool LuaObject::HasSlot(int stackIndex) const {
    // With two values, 1, 2, -1 and -2 are accepted, while 0, 3 and -3 are not. Pseudo-indices
    // such as the registry's fail too, as they lie far beyond the top.
    return stackIndex != 0 && std::abs(stackIndex) <= lua_gettop(m_state.Get());
}
