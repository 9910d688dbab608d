// The one binding between C++ and Lua 5.1. A state and its values serve one thread at a time.
//
//     Lua::State state;
//     state.Globals().Set("Twice", [](int n) { return 2 * n; });
//     state.Globals().Set("Gear", state.NewTable({{"LOW", 1}, {"HIGH", 2}}));
//     Lua::Class<List>(state, "List").Constructor<>().Method("Append", &List::Append);
//     if (const Lua::Status status = state.RunText(text); !status) { ... status.message ... }
//     const int lanes = state.Global("course")["lanes"].ToInt();
//     const std::vector<Lua::Value> results = state.Global("Fill").Call(&list, "name", 3);
//
// What crosses over: bool, numbers, enumerations, texts, nullptr (nil), Value, std::optional of these, and pointers to
// objects of a registered Class, which stay C++'s. Functions go from C++ to Lua; they may answer a std::tuple for
// several results, and what they throw becomes a Lua error.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Sys::Lua {

/// A script's error, or a value of the wrong type.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How running a chunk went.
struct Status {
    int code = 0;  ///< 0, or one of Lua's LUA_ERR... codes.
    std::string message;

    explicit operator bool() const { return code == 0; }
};

/// A reference to any Lua value. It must not outlive its state. Tables are read and written without metamethods.
class Value {
public:
    Value() = default;  ///< Nil.
    /// The value at a stack index, which stays on the stack.
    Value(lua_State* state, int index);
    Value(const Value& other);
    Value(Value&& other) noexcept { Swap(other); }
    Value& operator=(Value other) noexcept;
    ~Value();

    bool IsNil() const { return m_niType == LUA_TNIL; }
    bool IsBoolean() const { return m_niType == LUA_TBOOLEAN; }
    bool IsNumber() const { return m_niType == LUA_TNUMBER; }
    bool IsString() const { return m_niType == LUA_TSTRING; }
    bool IsTable() const { return m_niType == LUA_TTABLE; }
    bool IsFunction() const { return m_niType == LUA_TFUNCTION; }

    /// Lua's own lenient conversions: 0 or an empty text when there is none.
    bool ToBool() const;
    double ToNumber() const;
    int ToInt() const;  ///< By ToInteger.
    std::string ToString() const;

    /// Throws Error unless the value has the matching Lua type.
    template <class T>
    T As() const;

    /// Nil when this is no table or has no such key.
    template <class Key>
    Value operator[](const Key& key) const;
    /// The length of a table's sequence, whose keys count from 1.
    int GetLength() const;
    /// Every key with its value, in the table's own order.
    std::vector<std::pair<Value, Value>> GetPairs() const;

    /// Throws Error when this is no table.
    template <class Key, class T>
    void Set(const Key& key, const T& value) const;

    /// Calls the function, protected, and answers all its results. Throws Error when it fails.
    template <class... Arguments>
    std::vector<Value> Call(const Arguments&... arguments) const;

    void Push(lua_State* state) const;

private:
    void Swap(Value& other) noexcept;
    void Require(int type) const;
    std::vector<Value> FinishCall(int argumentCount) const;

    lua_State* m_pState = nullptr;
    int m_niReference = LUA_REFNIL;
    int m_niType = LUA_TNIL;
};

enum class Libraries {
    None,
    All,
    /// For texts that others can write to: source text only, nothing that reaches files or the system, and a limit on
    /// the instructions (the work of the library's C functions counted with them), the time and the memory that each
    /// run or call may use.
    Sandbox,
};

class State {
public:
    /// Throws std::bad_alloc when Lua cannot start.
    explicit State(Libraries libraries = Libraries::All);
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State();

    /// For Lua's own interface.
    lua_State* Get() const { return m_pState; }

    /// Both run a chunk, protected, and drop its results. The path is the host's.
    Status RunText(std::string_view text, const char* chunkName = "");
    Status RunFile(const char* path);

    Value Globals() const { return Value(m_pState, LUA_GLOBALSINDEX); }
    Value Global(std::string_view name) const;

    /// A new table, empty or filled with named constants.
    Value NewTable(std::initializer_list<std::pair<const char*, double>> constants = {}) const;

    /// lua_pcall within the state's limits. After a failure the function and its arguments are gone from the stack.
    static Status CallProtected(lua_State* state, int argumentCount, int resultCount);

    /// The wall-clock time that each run or call of a sandbox may take; a second unless set.
    void SetTimeLimit(std::chrono::milliseconds limit);

private:
    struct Budget;

    void OpenSandbox();
    Status RunLoaded(int loadCode);

    std::unique_ptr<Budget> m_pBudget;
    lua_State* m_pState = nullptr;
};

/// Truncates toward zero and saturates; NaN gives 0.
template <class Integer>
Integer ToInteger(double number) {
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(number)) {
        return 0;
    }
    if (number >= static_cast<double>(Limits::max())) {
        return Limits::max();
    }
    return static_cast<Integer>(std::max(number, static_cast<double>(Limits::min())));
}

namespace detail {

/// Takes its arguments from the stack and answers the number of results that it pushed. It may throw.
using Function = std::function<int(lua_State*)>;

void PushFunction(lua_State* state, Function function);
void RequireType(lua_State* state, int index, int type);

/// Creates a class's metatable, or finds it again, and answers the table of its methods.
Value RegisterClass(lua_State* state, const std::type_info& type);
void PushObject(lua_State* state, const std::type_info& type, std::shared_ptr<void> object);
void* GetObject(lua_State* state, int index, const std::type_info& type);

/// Restores the stack's height when it goes.
class StackGuard {
public:
    explicit StackGuard(lua_State* state) : m_pState(state), m_niTop(lua_gettop(state)) {}
    StackGuard(const StackGuard&) = delete;
    ~StackGuard() { lua_settop(m_pState, m_niTop); }

private:
    lua_State* m_pState;
    int m_niTop;
};

template <class T, template <class...> class Template>
inline constexpr bool kIsA = false;
template <template <class...> class Template, class... Parameters>
inline constexpr bool kIsA<Template<Parameters...>, Template> = true;

template <class Result, class... Parameters>
Function Wrap(std::function<Result(Parameters...)> function);

template <class T>
void Push(lua_State* state, const T& value) {
    if constexpr (std::is_same_v<T, Value>) {
        value.Push(state);
    } else if constexpr (std::is_null_pointer_v<T>) {
        lua_pushnil(state);
    } else if constexpr (std::is_same_v<T, bool>) {
        lua_pushboolean(state, value);
    } else if constexpr (std::is_enum_v<T>) {
        lua_pushnumber(state, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        lua_pushnumber(state, static_cast<lua_Number>(value));
    } else if constexpr (std::is_convertible_v<T, const char*>) {
        lua_pushstring(state, value);
    } else if constexpr (std::is_convertible_v<T, std::string_view>) {
        lua_pushlstring(state, value.data(), value.size());
    } else if constexpr (kIsA<T, std::optional>) {
        value ? Push(state, *value) : lua_pushnil(state);
    } else if constexpr (kIsA<T, std::shared_ptr>) {
        PushObject(state, typeid(typename T::element_type), value);
    } else if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>) {
        PushObject(state, typeid(std::remove_pointer_t<T>), std::shared_ptr<void>(std::shared_ptr<void>(), value));
    } else {
        PushFunction(state, Wrap(std::function(value)));
    }
}

/// An object of a registered class comes as a reference; everything else by value.
template <class T>
decltype(auto) Get(lua_State* state, int index) {
    if constexpr (std::is_same_v<T, Value>) {
        return Value(state, index);
    } else if constexpr (std::is_same_v<T, bool>) {
        RequireType(state, index, LUA_TBOOLEAN);
        return lua_toboolean(state, index) != 0;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(Get<std::underlying_type_t<T>>(state, index));
    } else if constexpr (std::is_integral_v<T>) {
        RequireType(state, index, LUA_TNUMBER);
        return ToInteger<T>(static_cast<double>(lua_tonumber(state, index)));
    } else if constexpr (std::is_floating_point_v<T>) {
        RequireType(state, index, LUA_TNUMBER);
        return static_cast<T>(lua_tonumber(state, index));
    } else if constexpr (std::is_same_v<T, const char*>) {
        if (lua_isnoneornil(state, index))
            return static_cast<const char*>(nullptr);
        RequireType(state, index, LUA_TSTRING);
        return lua_tostring(state, index);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        RequireType(state, index, LUA_TSTRING);
        return T(lua_tostring(state, index), lua_objlen(state, index));
    } else if constexpr (kIsA<T, std::optional>) {
        return lua_isnoneornil(state, index) ? T() : T(Get<typename T::value_type>(state, index));
    } else if constexpr (std::is_pointer_v<T>) {
        return lua_isnoneornil(state, index) ? nullptr : &Get<std::remove_pointer_t<T>>(state, index);
    } else {
        return *static_cast<T*>(GetObject(state, index, typeid(T)));
    }
}

template <class Result>
int PushResults(lua_State* state, const Result& result) {
    if constexpr (kIsA<Result, std::tuple>) {
        std::apply([state](const auto&... values) { (Push(state, values), ...); }, result);
        return std::tuple_size_v<Result>;
    } else {
        Push(state, result);
        return 1;
    }
}

template <class Result, class... Parameters>
Function Wrap(std::function<Result(Parameters...)> function) {
    return [function = std::move(function)](lua_State* state) {
        const auto call = [&]<int... kIndices>(std::integer_sequence<int, kIndices...>)->Result {
            return function(Get<std::remove_cvref_t<Parameters>>(state, kIndices + 1)...);
        };
        constexpr auto kIndices = std::make_integer_sequence<int, sizeof...(Parameters)>();
        if constexpr (std::is_void_v<Result>) {
            call(kIndices);
            return 0;
        } else {
            return PushResults(state, call(kIndices));
        }
    };
}

}  // namespace detail

/// Makes a C++ class known to a state. Registering it again is harmless.
template <class T>
class Class {
public:
    Class(const State& state, std::string name)
        : m_name(std::move(name)),
          m_globals(state.Globals()),
          m_methods(detail::RegisterClass(state.Get(), typeid(T))) {}

    /// Lets scripts write `Name(arguments)`. Such objects belong to the state.
    template <class... Parameters>
    Class& Constructor() {
        m_globals.Set(m_name, [](Parameters... arguments) { return std::make_shared<T>(arguments...); });
        return *this;
    }

    /// Lets scripts write `object:name(arguments)`.
    template <class Result, class... Parameters>
    Class& Method(const char* name, Result (T::*method)(Parameters...)) {
        m_methods.Set(name, std::function<Result(T&, Parameters...)>(method));
        return *this;
    }
    template <class Result, class... Parameters>
    Class& Method(const char* name, Result (T::*method)(Parameters...) const) {
        m_methods.Set(name, std::function<Result(const T&, Parameters...)>(method));
        return *this;
    }

private:
    std::string m_name;
    Value m_globals;
    Value m_methods;
};

template <class T>
T Value::As() const {
    if (m_pState == nullptr) {
        throw Error("no value");
    }
    const detail::StackGuard guard(m_pState);
    Push(m_pState);
    return detail::Get<T>(m_pState, -1);
}

template <class Key>
Value Value::operator[](const Key& key) const {
    if (!IsTable()) {
        return {};
    }
    const detail::StackGuard guard(m_pState);
    Push(m_pState);
    detail::Push(m_pState, key);
    lua_rawget(m_pState, -2);
    return Value(m_pState, -1);
}

template <class Key, class T>
void Value::Set(const Key& key, const T& value) const {
    Require(LUA_TTABLE);
    const detail::StackGuard guard(m_pState);
    Push(m_pState);
    detail::Push(m_pState, key);
    detail::Push(m_pState, value);
    lua_rawset(m_pState, -3);
}

template <class... Arguments>
std::vector<Value> Value::Call(const Arguments&... arguments) const {
    Require(LUA_TFUNCTION);
    const detail::StackGuard guard(m_pState);
    lua_checkstack(m_pState, sizeof...(Arguments) + LUA_MINSTACK);
    Push(m_pState);
    (detail::Push(m_pState, arguments), ...);
    return FinishCall(sizeof...(Arguments));
}

}  // namespace Sys::Lua
