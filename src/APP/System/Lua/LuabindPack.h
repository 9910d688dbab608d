// A Lua state that is fed text chunks, directly or from files of the data tree that load in the background.
// Main thread only.
#pragma once

#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "APP/System/File/FilePack.h"
#include "APP/System/Lua/Binding.h"

namespace Sys::Lua {

class LuabindPack {
public:
    explicit LuabindPack(Libraries libraries = Libraries::All);

    /// For registering classes and calling functions. Throws Error when the state could not be made.
    State& GetState();

    /// Runs a chunk. A failure is logged; either way the error flag tells how it went.
    void luaL_loadbuffer(std::string_view chunk);
    /// The same with a copy of the text, which the pack keeps.
    void DoString(std::string_view text);

    /// Has a file read and run as a chunk; a synchronous one has run when this returns.
    void AddFile(std::string_view path, Utility::FilePack::Mode mode);
    /// Runs the files that have arrived, in whichever order they did. True when none is left to wait for.
    bool ProcessPending();

    /// Calls a global function, and answers its results. The error flag tells whether the function exists and ran
    /// well (its message is printed otherwise), and the nil flag whether its first result is missing or nil.
    template <class... Arguments>
    std::vector<Value> Call(std::string_view function, const Arguments&... arguments) {
        return CallGuarded(function, [&](const Value& callee) { return callee.Call(arguments...); });
    }

    bool IsError() const { return m_bError; }
    bool IsNil() const { return m_bNil; }

private:
    std::vector<Value> CallGuarded(std::string_view function,
                                   const std::function<std::vector<Value>(const Value&)>& call);
    void SetError(bool error);

    std::shared_ptr<State> m_spState;
    std::list<std::string> m_chunks;
    std::list<std::shared_ptr<Utility::FilePack>> m_pending;
    bool m_bError = false;
    bool m_bNil = false;
};

}  // namespace Sys::Lua
