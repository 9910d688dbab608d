// The only data that crosses between the game and a movie, and the shape of the game's functions that movies call.
#pragma once

#include "ostrel/Support/Types.h"

namespace ostrel {

class VM;

/// A function that scripts can call. It answers by pushing a value; if it pushes none, the call gives its argument 1.
using Native = void (*)(VM& vm);

/// One row of a table of natives. A row whose function is null ends the table.
struct NativeEntry {
    const char* name = nullptr;
    Native function = nullptr;
};

/// A boolean, a number or a text.
///
/// A text is copied when it enters the player. One that the player hands out stays valid until its context is reset
/// or destroyed.
struct Value {
    enum class Kind : ui32 {
        Other,  ///< From the player: undefined, null, an object or a function. To the player: null.
        Boolean,
        Integer,
        Float,
        String,
    };

    union Payload {
        const char* text = nullptr;
        si32 integer;  ///< Of a boolean only the low byte counts.
        flt real;
    };

    Kind kind = Kind::Other;
    Payload payload;

    constexpr Value() = default;
    constexpr Value(bool value) : kind(Kind::Boolean), payload{.integer = value ? 1 : 0} {}
    constexpr Value(si32 value) : kind(Kind::Integer), payload{.integer = value} {}
    constexpr Value(flt value) : kind(Kind::Float), payload{.real = value} {}
    constexpr Value(const char* text) : kind(text != nullptr ? Kind::String : Kind::Other), payload{.text = text} {}

    /// The way to read flags and counters: a boolean gives 0 or 1, a float is truncated, anything else gives 0.
    constexpr si32 as_int() const {
        switch (kind) {
        case Kind::Boolean:
            return static_cast<ui8>(payload.integer) != 0 ? 1 : 0;
        case Kind::Integer:
            return payload.integer;
        case Kind::Float:
            return truncate_to_int(payload.real);
        default:
            return 0;
        }
    }

    constexpr flt as_float() const { return kind == Kind::Float ? payload.real : static_cast<flt>(as_int()); }
    /// Null when this is not a text.
    constexpr const char* as_text() const { return kind == Kind::String ? payload.text : nullptr; }
};

}  // namespace ostrel
