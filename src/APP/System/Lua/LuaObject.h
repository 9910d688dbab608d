// A Lua state that runs script files and is then asked questions, one global function at a time:
//
//     if (lua.selectFunction("GetCount") && lua.pushNumber(section) && lua.call()) {
//         count = lua.getReturnInt();
//     }
//     lua.endFunction();
//
// Paths are the host's, from the root of the data tree. One thread at a time.
#pragma once

#include <string>

#include "APP/System/Lua/Binding.h"

class LuaObject {
public:
    static constexpr int kDefaultStackSize = 1024;

    explicit LuaObject(int stackSize = kDefaultStackSize);
    explicit LuaObject(const char* path, int stackSize = kDefaultStackSize);
    virtual ~LuaObject();

    /// Runs the first file. False only when one has been run before: whether it ran well is for isError to say.
    bool open(const char* path);
    /// Runs a further file. False only when the object is not open.
    bool addOpen(const char* path);

    bool isOpen() const { return m_bOpen; }
    /// The last file failed. Every call is refused until another file has run well.
    bool isError() const { return m_bError; }

    bool selectFunction(const char* name);

    /// These three answer false unless a function is selected.
    bool pushString(const char* text);
    bool pushNumber(double number);
    /// Leaves one result on the stack. An error in the function is logged, answers false and leaves nil.
    bool call();

    /// At most 511 bytes, and empty for what is no text. Valid until the next such call.
    const char* getReturnStringAdrs(int stackIndex = -1);
    /// 0 for what is no number.
    double getReturnNumber(int stackIndex = -1) const;
    int getReturnInt(int stackIndex = -1) const;
    /// For tables. It stays usable after endFunction.
    Sys::Lua::Value getReturnValue(int stackIndex = -1) const;

    /// Ends the selection and pops the result; answers whether nothing else was left on the stack.
    bool endFunction();

    /// Pushes a global, to be read like a result and then popped.
    void getGlobal(const char* name);
    void pop();

    Sys::Lua::State& getState() { return m_state; }

    void DumpStack(const char* label = nullptr) const;

private:
    static constexpr std::size_t kResultCapacity = 512;

    bool IsUsable() const { return m_bOpen && !m_bError; }
    bool CanPush() const;
    bool HasSlot(int stackIndex) const;

    Sys::Lua::State m_state;
    bool m_bOpen = false;
    bool m_bError = false;
    bool m_bSelected = false;  ///< A function is selected and not yet ended.
    std::string m_selected;    ///< The selected function's name. Questions are asked in the race, so it keeps its room.
    int m_niTopAtSelection = 0;
    int m_niArgumentCount = 0;
    bool m_bCalled = false;  ///< The selected function has given way to its result.
    char m_acResult[kResultCapacity] = {};
};
