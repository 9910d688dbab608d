#include "APP/System/Lua/Binding.h"

#include <chrono>
#include <cstdlib>
#include <new>

#include "APP/System/Lua/BlockPool.h"

namespace Sys::Lua {
namespace {

constexpr std::size_t kSandboxMemory = 32 << 20;  ///< Bytes.
constexpr int kInstructionsPerTick = 100;
constexpr int kSandboxTicks = 100000;  ///< Ten million instructions a run or call.
/// Wall-clock time a run or call may take. The instruction count cannot see an instruction that copies megabytes, as
/// joining two long texts does; the clock can.
constexpr std::chrono::milliseconds kSandboxTime{1000};

/// What the library functions written in C are charged, in instructions, for the work they do out of the count's
/// sight: a byte of text handed in or out (a repetition builds its text a piece at a time, at about an instruction's
/// cost a byte), an entry of a table handed in (an insertion shifts them, a sort compares them).
constexpr std::size_t kInstructionsPerByte = 1;
constexpr std::size_t kInstructionsPerEntry = 4;

/// The sandbox's libraries whose functions are charged for their work.
constexpr const char* kChargedLibraries[] = {"string", "table"};

constexpr lua_CFunction kSandboxLibraries[] = {luaopen_base, luaopen_table, luaopen_string, luaopen_math};

/// The loaders, and the ways of running code where the instruction count does not reach.
constexpr const char* kSandboxRemovals[] = {"dofile",   "loadfile",  "load",  "loadstring",
                                            "newproxy", "coroutine", "xpcall"};

constexpr const char* kFunctionMetatable = "Sys::Lua::Function";

std::string DescribeMismatch(int expected, int found) {
    return std::string(lua_typename(nullptr, expected)) + " expected, got " + lua_typename(nullptr, found);
}

/// Takes the message of a failure off the stack.
Status PopStatus(lua_State* state, int code) {
    if (code == 0) {
        return {};
    }
    Status status{code, lua_isstring(state, -1) ? lua_tostring(state, -1) : luaL_typename(state, -1)};
    lua_pop(state, 1);
    return status;
}

/// Pushes the metatable of that name for userdata that hold a T. Scripts cannot reach it.
template <class T>
void PushMetatable(lua_State* state, const char* name) {
    if (luaL_newmetatable(state, name) == 0) {
        return;
    }
    lua_pushcfunction(state, [](lua_State* collector) {
        // Emptied, not destroyed: another finaliser may still touch the userdata.
        *static_cast<T*>(lua_touserdata(collector, 1)) = nullptr;
        return 0;
    });
    lua_setfield(state, -2, "__gc");
    lua_pushboolean(state, false);
    lua_setfield(state, -2, "__metatable");
    lua_newtable(state);
    lua_setfield(state, -2, "__index");
}

template <class T>
void PushUserdata(lua_State* state, const char* metatable, T contents) {
    new (lua_newuserdata(state, sizeof(T))) T(std::move(contents));
    PushMetatable<T>(state, metatable);
    lua_setmetatable(state, -2);
}

int RunFunction(lua_State* state) {
    try {
        return (*static_cast<detail::Function*>(lua_touserdata(state, lua_upvalueindex(1))))(state);
    } catch (const std::exception& error) {
        lua_pushstring(state, error.what());
    }
    // Lua leaves by longjmp, which must find no C++ object alive.
    return lua_error(state);
}

}  // namespace

void detail::PushFunction(lua_State* state, Function function) {
    PushUserdata(state, kFunctionMetatable, std::move(function));
    lua_pushcclosure(state, RunFunction, 1);
}

void detail::RequireType(lua_State* state, int index, int type) {
    if (lua_type(state, index) != type) {
        throw Error(DescribeMismatch(type, lua_type(state, index)));
    }
}

Value detail::RegisterClass(lua_State* state, const std::type_info& type) {
    const StackGuard guard(state);
    PushMetatable<std::shared_ptr<void>>(state, type.name());
    return Value(state, -1)["__index"];
}

void detail::PushObject(lua_State* state, const std::type_info& type, std::shared_ptr<void> object) {
    if (object != nullptr) {
        PushUserdata(state, type.name(), std::move(object));
    } else {
        lua_pushnil(state);
    }
}

void* detail::GetObject(lua_State* state, int index, const std::type_info& type) {
    RequireType(state, index, LUA_TUSERDATA);
    const StackGuard guard(state);
    const auto* const object = static_cast<std::shared_ptr<void>*>(lua_touserdata(state, index));
    const bool hasMetatable = lua_getmetatable(state, index) != 0;
    luaL_getmetatable(state, type.name());
    if (!hasMetatable || !lua_rawequal(state, -1, -2) || *object == nullptr) {
        throw Error("object of another class");
    }
    return object->get();
}

Value::Value(lua_State* state, int index) : m_pState(state) {
    if (!lua_isnoneornil(state, index)) {
        m_niType = lua_type(state, index);
        lua_pushvalue(state, index);
        m_niReference = luaL_ref(state, LUA_REGISTRYINDEX);
    }
}

Value::Value(const Value& other) : m_pState(other.m_pState), m_niType(other.m_niType) {
    if (!IsNil()) {
        other.Push(m_pState);
        m_niReference = luaL_ref(m_pState, LUA_REGISTRYINDEX);
    }
}

Value& Value::operator=(Value other) noexcept {
    Swap(other);
    return *this;
}

Value::~Value() {
    if (!IsNil()) {
        luaL_unref(m_pState, LUA_REGISTRYINDEX, m_niReference);
    }
}

bool Value::ToBool() const {
    return IsBoolean() ? As<bool>() : !IsNil();
}

double Value::ToNumber() const {
    if (IsNil()) {
        return 0.0;
    }
    const detail::StackGuard guard(m_pState);
    Push(m_pState);
    return lua_tonumber(m_pState, -1);
}

int Value::ToInt() const {
    return ToInteger<int>(ToNumber());
}

std::string Value::ToString() const {
    if (!IsString() && !IsNumber()) {
        return {};
    }
    const detail::StackGuard guard(m_pState);
    Push(m_pState);
    std::size_t length = 0;
    const char* const text = lua_tolstring(m_pState, -1, &length);
    return {text, length};
}

int Value::GetLength() const {
    if (!IsTable()) {
        return 0;
    }
    const detail::StackGuard guard(m_pState);
    Push(m_pState);
    return static_cast<int>(lua_objlen(m_pState, -1));
}

std::vector<std::pair<Value, Value>> Value::GetPairs() const {
    std::vector<std::pair<Value, Value>> pairs;
    if (!IsTable()) {
        return pairs;
    }
    const detail::StackGuard guard(m_pState);
    Push(m_pState);
    for (lua_pushnil(m_pState); lua_next(m_pState, -2) != 0; lua_pop(m_pState, 1)) {
        pairs.emplace_back(Value(m_pState, -2), Value(m_pState, -1));
    }
    return pairs;
}

void Value::Push(lua_State* state) const {
    lua_rawgeti(state, LUA_REGISTRYINDEX, m_niReference);
}

void Value::Swap(Value& other) noexcept {
    std::swap(m_pState, other.m_pState);
    std::swap(m_niReference, other.m_niReference);
    std::swap(m_niType, other.m_niType);
}

void Value::Require(int type) const {
    if (m_niType != type) {
        throw Error(DescribeMismatch(type, m_niType));
    }
}

std::vector<Value> Value::FinishCall(int argumentCount) const {
    const int first = lua_gettop(m_pState) - argumentCount;
    if (const Status status = State::CallProtected(m_pState, argumentCount, LUA_MULTRET); !status) {
        throw Error(status.message);
    }
    lua_checkstack(m_pState, LUA_MINSTACK);
    std::vector<Value> results;
    for (int index = first; index <= lua_gettop(m_pState); ++index) {
        results.emplace_back(m_pState, index);
    }
    return results;
}

/// What a state has used. A sandbox is held to its limits only inside protected calls, where running out is an error
/// of the script and not the end of the process.
struct State::Budget {
    bool sandboxed = false;
    int callDepth = 0;
    int ticksLeft = 0;
    std::size_t instructionsOwed = 0;  ///< Charged work not yet a whole tick.
    std::chrono::steady_clock::time_point deadline;
    std::chrono::milliseconds timeLimit = kSandboxTime;
    std::size_t bytesUsed = 0;
    BlockPool blocks;

    static Budget& Of(lua_State* state) {
        void* budget = nullptr;
        lua_getallocf(state, &budget);
        return *static_cast<Budget*>(budget);
    }

    static void* Reallocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
        Budget& budget = *static_cast<Budget*>(self);
        const std::size_t used = budget.bytesUsed - oldSize + newSize;
        if (newSize == 0) {
            budget.blocks.Reallocate(block, oldSize, 0);
            budget.bytesUsed = used;
            return nullptr;
        }
        const bool refused = budget.sandboxed && budget.callDepth > 0 && newSize > oldSize && used > kSandboxMemory;
        void* const moved = refused ? nullptr : budget.blocks.Reallocate(block, oldSize, newSize);
        if (moved != nullptr) {
            budget.bytesUsed = used;
        }
        return moved;
    }

    static void Tick(lua_State* state, lua_Debug*) {
        Budget& budget = Of(state);
        if (--budget.ticksLeft <= 0 || std::chrono::steady_clock::now() > budget.deadline) {
            Stop(state);
        }
    }

    /// Counts work done in C against the run's instructions.
    static void Charge(lua_State* state, std::size_t instructions) {
        Budget& budget = Of(state);
        if (!budget.sandboxed || budget.callDepth == 0) {
            return;
        }
        budget.instructionsOwed += instructions;
        const std::size_t ticks = budget.instructionsOwed / kInstructionsPerTick;
        budget.instructionsOwed %= kInstructionsPerTick;
        if (ticks >= static_cast<std::size_t>(budget.ticksLeft)) {
            budget.ticksLeft = 0;
            Stop(state);
        }
        budget.ticksLeft -= static_cast<int>(ticks);
    }

    [[noreturn]] static void Stop(lua_State* state) {
        // From here on every instruction fails, so that a pcall cannot carry on.
        lua_sethook(state, Tick, LUA_MASKCOUNT, 1);
        luaL_error(state, "the script runs too long");
        std::abort();  // luaL_error does not return.
    }

    /// The instructions that a value handed to or from a library function stands for.
    static std::size_t WorkOf(lua_State* state, int index) {
        switch (lua_type(state, index)) {
        case LUA_TSTRING:
            return lua_objlen(state, index) * kInstructionsPerByte;
        case LUA_TTABLE:
            return lua_objlen(state, index) * kInstructionsPerEntry;
        default:
            return 0;
        }
    }

    /// Stands in for a library function (its first upvalue) and charges the work of its arguments before the call and
    /// of its results after it.
    static int ChargedCall(lua_State* state) {
        const int argumentCount = lua_gettop(state);
        std::size_t work = 0;
        for (int index = 1; index <= argumentCount; ++index) {
            work += WorkOf(state, index);
        }
        Charge(state, work);
        lua_pushvalue(state, lua_upvalueindex(1));
        lua_insert(state, 1);
        lua_call(state, argumentCount, LUA_MULTRET);
        const int resultCount = lua_gettop(state);
        work = 0;
        for (int index = 1; index <= resultCount; ++index) {
            work += WorkOf(state, index);
        }
        Charge(state, work);
        return resultCount;
    }
};

State::State(Libraries libraries)
    : m_pBudget(std::make_unique<Budget>()), m_pState(lua_newstate(Budget::Reallocate, m_pBudget.get())) {
    if (m_pState == nullptr) {
        throw std::bad_alloc();
    }
    if (libraries == Libraries::All) {
        luaL_openlibs(m_pState);
    } else if (libraries == Libraries::Sandbox) {
        OpenSandbox();
    }
}

State::~State() {
    lua_close(m_pState);
}

Status State::RunText(std::string_view text, const char* chunkName) {
    if (m_pBudget->sandboxed && text.starts_with(LUA_SIGNATURE[0])) {
        return {LUA_ERRSYNTAX, "a compiled chunk is not accepted"};
    }
    return RunLoaded(luaL_loadbuffer(m_pState, text.data(), text.size(), chunkName));
}

Status State::RunFile(const char* path) {
    if (m_pBudget->sandboxed) {
        return {LUA_ERRFILE, "a sandbox runs texts only"};
    }
    return RunLoaded(luaL_loadfile(m_pState, path));
}

Value State::Global(std::string_view name) const {
    return Globals()[name];
}

Value State::NewTable(std::initializer_list<std::pair<const char*, double>> constants) const {
    const detail::StackGuard guard(m_pState);
    lua_newtable(m_pState);
    Value table(m_pState, -1);
    for (const auto& [name, number] : constants) {
        table.Set(name, number);
    }
    return table;
}

Status State::CallProtected(lua_State* state, int argumentCount, int resultCount) {
    Budget& budget = Budget::Of(state);
    if (budget.sandboxed && budget.callDepth == 0) {
        budget.ticksLeft = kSandboxTicks;
        budget.instructionsOwed = 0;
        budget.deadline = std::chrono::steady_clock::now() + budget.timeLimit;
        lua_sethook(state, Budget::Tick, LUA_MASKCOUNT, kInstructionsPerTick);
    }
    ++budget.callDepth;
    const int code = lua_pcall(state, argumentCount, resultCount, 0);
    --budget.callDepth;
    if (code == LUA_ERRMEM) {
        lua_gc(state, LUA_GCCOLLECT, 0);
    }
    return PopStatus(state, code);
}

void State::OpenSandbox() {
    for (const lua_CFunction open : kSandboxLibraries) {
        lua_pushcfunction(m_pState, open);
        lua_call(m_pState, 0, 0);
    }
    for (const char* name : kSandboxRemovals) {
        Globals().Set(name, nullptr);
    }
    for (const char* library : kChargedLibraries) {
        lua_getglobal(m_pState, library);
        lua_pushnil(m_pState);
        while (lua_next(m_pState, -2) != 0) {
            if (lua_iscfunction(m_pState, -1)) {
                lua_pushvalue(m_pState, -2);  // the name
                lua_pushvalue(m_pState, -2);  // the function, the stand-in's upvalue
                lua_pushcclosure(m_pState, Budget::ChargedCall, 1);
                lua_rawset(m_pState, -5);  // an existing key: the walk goes on
            }
            lua_pop(m_pState, 1);
        }
        lua_pop(m_pState, 1);
    }
    m_pBudget->sandboxed = true;
}

void State::SetTimeLimit(std::chrono::milliseconds limit) {
    m_pBudget->timeLimit = limit;
}

Status State::RunLoaded(int loadCode) {
    return loadCode == 0 ? CallProtected(m_pState, 0, 0) : PopStatus(m_pState, loadCode);
}

}  // namespace Sys::Lua
