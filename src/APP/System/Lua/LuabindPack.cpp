/*
 * Feeds text chunks to a Lua state and calls global functions in it. Files wait in a list until
 * ProcessPending finds them read; their text then goes through DoString to luaL_loadbuffer.
 * Chunks, files and calls share one error flag, which tells only how the latest of them went.
 */
#include "APP/System/Lua/LuabindPack.h"

#include "APP/System/Log/Log.h"
#include "common/ByteReader.h"
#include "engine/Core/Print.h"

namespace Sys::Lua {
namespace {

void PrintException(const std::exception& error) {
    qoPrint("catch ( std::exception& e )\n%s\n", error.what());
}

const char* GetErrorLine(int code) {
    switch (code) {
    case LUA_ERRMEM:
        return "LUA_ERRMEM\n";
    case LUA_ERRERR:
        return "LUA_ERRERR\n";
    default:
        return "LUA_ERRRUN\n";
    }
}

}  // namespace

LuabindPack::LuabindPack(Libraries libraries) {
    try {
        // On failure the pack still exists, but without a state: GetState throws from then on.
        m_spState = std::make_shared<State>(libraries);
    } catch (const std::exception& error) {
        PrintException(error);
        SetError(true);
    }
}

State& LuabindPack::GetState() {
    if (!m_spState) {
        throw Error("no Lua state");
    }
    return *m_spState;
}

void LuabindPack::luaL_loadbuffer(std::string_view chunk) {
    Printf(kLogInfo, "LuabindPack::luaL_loadbuffer\n");
    try {
        const Status status = GetState().RunText(chunk);
        SetError(!status);
        if (!status) {
            Printf(kLogError, "%s", GetErrorLine(status.code));
            qoPrint("%s\n", status.message.c_str());
        }
    } catch (const std::exception& error) {
        PrintException(error);
        SetError(true);
    }
}

void LuabindPack::DoString(std::string_view text) {
    // The copy is needed because a file's bytes may go when its reader leaves the pending list. A
    // std::list never moves its elements, so earlier chunks stay where they are.
    luaL_loadbuffer(m_chunks.emplace_back(text));
}

void LuabindPack::AddFile(std::string_view path, Utility::FilePack::Mode mode) {
    m_pending.push_back(Utility::FilePack::CreateReader(path, mode));
    // Polls the whole list, so other files that have arrived run here too.
    ProcessPending();
}

bool LuabindPack::ProcessPending() {
    m_pending.remove_if([this](const std::shared_ptr<Utility::FilePack>& file) {
        if (!file->Update()) {
            // Still reading, so the file stays in the list. A finished one is removed whether it
            // failed or ran.
            return false;
        }
        if (file->IsError()) {
            SetError(true);
        } else {
            DoString(common::AsText(file->GetBytes()));
        }
        return true;
    });
    return m_pending.empty();
}

std::vector<Value> LuabindPack::CallGuarded(std::string_view function,
                                            const std::function<std::vector<Value>(const Value&)>& call) {
    // Assumes failure first: a missing function, a value that is no function and a thrown Error
    // then all leave the flag set.
    SetError(true);
    try {
        const Value callee = GetState().Global(function);
        if (callee.IsFunction()) {
            std::vector<Value> results = call(callee);
            SetError(false);
            // Must follow SetError, which clears the nil flag.
            m_bNil = results.empty() || results.front().IsNil();
            return results;
        }
    } catch (const Error& error) {
        qoPrint("%s\n", error.what());
    }
    return {};
}

void LuabindPack::SetError(bool error) {
    m_bError = error;
    m_bNil = false;
}

}  // namespace Sys::Lua
