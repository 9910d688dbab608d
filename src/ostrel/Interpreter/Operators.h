// What the arithmetic and comparison actions compute. Each takes its operands in the order of their pushing.
#pragma once

#include <functional>

#include "ostrel/Format/ActionCodes.h"
#include "ostrel/Script/VM.h"

namespace ostrel::operators {

/// Integers stay integers and wrap; any float makes the result a float.
template <class FloatOperation>
Any arithmetic(const Any& left, const Any& right, si32 (*on_integers)(si32, si32), FloatOperation on_floats) {
    if (left.is_integer() && right.is_integer()) {
        return on_integers(left.rawi(), right.rawi());
    }
    const Any x = VM::to_number(left);
    const Any y = VM::to_number(right);
    if (x.is_integer() && y.is_integer()) {
        return on_integers(x.rawi(), y.rawi());
    }
    return on_floats(VM::to_float(x), VM::to_float(y));
}

inline Any add(VM& /*vm*/, const Any& left, const Any& right) {
    return arithmetic(left, right, wrapping_add, std::plus<flt>());
}

inline Any subtract(VM& /*vm*/, const Any& left, const Any& right) {
    return arithmetic(left, right, wrapping_subtract, std::minus<flt>());
}

inline Any multiply(VM& /*vm*/, const Any& left, const Any& right) {
    return arithmetic(left, right, wrapping_multiply, std::multiplies<flt>());
}

Any divide(VM& vm, const Any& left, const Any& right);
/// An integer divisor of 0 gives NaN.
Any modulo(VM& vm, const Any& left, const Any& right);
/// Joins when either operand is a string.
Any add_or_join(VM& vm, const Any& left, const Any& right);
Any join(VM& vm, const Any& left, const Any& right);
/// The value plus 1 or -1.
Any step(const Any& value, si32 by);

/// These three convert nothing to a number; unlike kinds are ordered by their type ids.
Any equals(VM& vm, const Any& left, const Any& right);
Any less(VM& vm, const Any& left, const Any& right);
Any greater(VM& vm, const Any& left, const Any& right);

Any equals_strictly(VM& vm, const Any& left, const Any& right);
Any equals_unwrapped(VM& vm, const Any& left, const Any& right);
/// Undefined when either operand is NaN as a number.
Any less_converted(VM& vm, const Any& left, const Any& right);

Any strings_equal(VM& vm, const Any& left, const Any& right);
Any string_less(VM& vm, const Any& left, const Any& right);
Any string_greater(VM& vm, const Any& left, const Any& right);

Any logical_and(VM& vm, const Any& left, const Any& right);
Any logical_or(VM& vm, const Any& left, const Any& right);

Any bit_and(VM& vm, const Any& left, const Any& right);
Any bit_or(VM& vm, const Any& left, const Any& right);
Any bit_xor(VM& vm, const Any& left, const Any& right);
Any shift_left(VM& vm, const Any& left, const Any& right);
Any shift_right(VM& vm, const Any& left, const Any& right);
Any shift_right_unsigned(VM& vm, const Any& left, const Any& right);

/// The operation of an action that takes two values and pushes one.
using Binary = Any (*)(VM& vm, const Any& left, const Any& right);
/// Null for an action that is not such an operator.
Binary binary_operation(ActionCode code);

}  // namespace ostrel::operators
