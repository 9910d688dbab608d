/*
 * Computes the results of the two-operand actions and of the increment and decrement step.
 * binary_operation() maps an action code to its function, and callers then apply that function to
 * the two values. The functions differ mainly in what they convert first: some compare values as
 * they are, some unwrap objects, and others turn both sides into numbers, integers or texts. Text
 * operations go through to_strings(), which fixes the order of conversion, and ordering of texts
 * goes through compare_strings(), which also charges the VM for the work.
 */
#include "ostrel/Interpreter/Operators.h"

#include <cmath>
#include <cstring>

#include "ostrel/Script/Wrappers.h"

namespace ostrel::operators {
namespace {

bool are_numbers(const Any& left, const Any& right) {
    return left.is_number() && right.is_number();
}

bool has_string(const Any& left, const Any& right) {
    return left.is_string() || right.is_string();
}

/// Exact for integers and floats alike.
double number_of(const Any& number) {
    return number.is_integer() ? static_cast<double>(number.rawi()) : static_cast<double>(number.rawf());
}

/// Converts the left operand first, since a toString may have effects.
std::pair<const Symbol*, const Symbol*> to_strings(VM& vm, const Any& left, const Any& right) {
    return {vm.to_string(left), vm.to_string(right)};
}

int compare_strings(VM& vm, const Any& left, const Any& right) {
    const auto [x, y] = to_strings(vm, left, right);
    // The comparison cannot go further than the shorter text, so lengths of 3 and 1000 cost 3.
    vm.spend(std::min(x->length(), y->length()));
    return std::strcmp(x->text(), y->text());
}

// One order serves three cases: two numbers compare by value, a pair with a text by the sign of
// the text comparison against 0, and the rest by type. For "a" and "b" the comparison is negative,
// so std::less gives true.
template <class Order>
bool compare_unconverted(VM& vm, const Any& left, const Any& right, Order order) {
    if (are_numbers(left, right)) {
        return order(number_of(left), number_of(right));
    }
    return has_string(left, right) ? order(compare_strings(vm, left, right), 0) : order(left.type(), right.type());
}

// Brings the count into 0 to 31, since shifting a 32-bit value by its width or more is undefined.
// The cast to unsigned comes first: 33 gives 1, and -1 becomes 4294967295, which gives 31.
ui32 shift_count(const Any& value) {
    return static_cast<ui32>(VM::to_int(value)) % std::numeric_limits<ui32>::digits;
}

}  // namespace

// Divides as floats even for two integers, so 7 by 2 is 3.5.
Any divide(VM& /*vm*/, const Any& left, const Any& right) {
    return VM::to_float(VM::to_number(left)) / VM::to_float(VM::to_number(right));
}

Any modulo(VM& /*vm*/, const Any& left, const Any& right) {
    const Any dividend = VM::to_number(left);
    const Any divisor = VM::to_number(right);
    if (dividend.is_integer() && divisor.is_integer()) {
        // An integer remainder by 0 is undefined in C++, so this case must leave first.
        if (divisor.rawi() == 0) {
            return kNaN;
        }
        // Worked out in 64 bits, because the lowest si32 by -1 would overflow in 32. The sign
        // follows the dividend: -7 by 3 gives -1.
        return static_cast<si32>(std::int64_t{dividend.rawi()} % divisor.rawi());
    }
    const flt x = VM::to_float(dividend);
    const flt y = VM::to_float(divisor);
    // Takes away the whole multiples of the divisor: for 7.5 and 2 the quotient 3.75 is cut to 3,
    // which leaves 1.5.
    return x - y * static_cast<flt>(truncate_to_int(x / y));
}

Any add_or_join(VM& vm, const Any& left, const Any& right) {
    const Any& x = unwrap_number_or_string(left);
    const Any& y = unwrap_number_or_string(right);
    if (are_numbers(x, y)) {
        return add(vm, x, y);
    }
    // Without a text, a pair that is not two numbers is added as floats, so the result is a float
    // even where one side is an integer.
    return has_string(x, y) ? join(vm, x, y) : VM::to_float(x) + VM::to_float(y);
}

Any join(VM& vm, const Any& left, const Any& right) {
    const auto [head, tail] = to_strings(vm, left, right);
    return vm.concat(head, tail);
}

Any step(const Any& value, si32 by) {
    if (value.is_integer()) {
        // Wraps at the range's end: 2147483647 plus 1 gives -2147483648.
        return wrapping_add(value.rawi(), by);
    }
    if (value.is_float() || value.is_string()) {
        // Reads the converted value as a float without a test, which relies on the conversion
        // giving a float for both of these kinds.
        return VM::to_number(value).rawf() + static_cast<flt>(by);
    }
    // Any other kind counts as 0, so the result is the step itself.
    return by;
}

Any equals(VM& vm, const Any& left, const Any& right) {
    return has_string(left, right) ? strings_equal(vm, left, right) : equals_strictly(vm, left, right);
}

Any less(VM& vm, const Any& left, const Any& right) {
    return compare_unconverted(vm, left, right, std::less<>());
}

Any greater(VM& vm, const Any& left, const Any& right) {
    return compare_unconverted(vm, left, right, std::greater<>());
}

// Two numbers compare as doubles, which hold each si32 and float exactly: the integer 1 equals the
// float 1, but 16777217 does not equal the float 16777216.
Any equals_strictly(VM& /*vm*/, const Any& left, const Any& right) {
    return are_numbers(left, right) ? number_of(left) == number_of(right) : left.is_same(right);
}

Any equals_unwrapped(VM& vm, const Any& left, const Any& right) {
    return equals(vm, unwrap_primitive(left), unwrap_primitive(right));
}

Any less_converted(VM& vm, const Any& left, const Any& right) {
    const Any& x = unwrap_primitive(left);
    const Any& y = unwrap_primitive(right);
    // An object that does not unwrap to a primitive has no order here, so the answer is false and
    // no conversion is tried.
    if (x.is_object() || y.is_object()) {
        return false;
    }
    if (x.is_string() && y.is_string()) {
        return string_less(vm, x, y);
    }
    // Integers go through floats too, so beyond 24 bits neighbours can compare as equal.
    const flt first = VM::to_float(x);
    const flt second = VM::to_float(y);
    // A NaN on either side has no order, and is told apart from a plain false.
    return std::isunordered(first, second) ? Any::undefined() : Any(first < second);
}

Any strings_equal(VM& vm, const Any& left, const Any& right) {
    const auto [x, y] = to_strings(vm, left, right);
    // Compares the symbols' addresses, not their characters, so it depends on equal texts sharing
    // one Symbol.
    return x == y;
}

Any string_less(VM& vm, const Any& left, const Any& right) {
    return compare_strings(vm, left, right) < 0;
}

Any string_greater(VM& vm, const Any& left, const Any& right) {
    return compare_strings(vm, left, right) > 0;
}

Any logical_and(VM& /*vm*/, const Any& left, const Any& right) {
    // Gives a boolean, not one of the operands.
    return VM::to_boolean(left) && VM::to_boolean(right);
}

Any logical_or(VM& /*vm*/, const Any& left, const Any& right) {
    return VM::to_boolean(left) || VM::to_boolean(right);
}

Any bit_and(VM& /*vm*/, const Any& left, const Any& right) {
    return VM::to_int(left) & VM::to_int(right);
}

Any bit_or(VM& /*vm*/, const Any& left, const Any& right) {
    return VM::to_int(left) | VM::to_int(right);
}

Any bit_xor(VM& /*vm*/, const Any& left, const Any& right) {
    return VM::to_int(left) ^ VM::to_int(right);
}

Any shift_left(VM& /*vm*/, const Any& left, const Any& right) {
    // The count is reduced first, so 1 shifted by 33 gives 2.
    return VM::to_int(left) << shift_count(right);
}

Any shift_right(VM& /*vm*/, const Any& left, const Any& right) {
    // Keeps the sign: -8 shifted by 1 gives -4.
    return VM::to_int(left) >> shift_count(right);
}

Any shift_right_unsigned(VM& /*vm*/, const Any& left, const Any& right) {
    // Shifts zeros in from the top, so -1 by 28 gives 15. The result is signed again, so -1 by 0
    // stays -1.
    return static_cast<si32>(static_cast<ui32>(VM::to_int(left)) >> shift_count(right));
}

// SlotPath::work_out() calls the result without a test for null, so each action that it handles
// needs a case here.
Binary binary_operation(ActionCode code) {
    using enum ActionCode;
    switch (code) {
    case Add:
        return add;
    // Add reads texts as numbers, while Add2 joins them: "1" and "2" give 3 with the first and
    // "12" with the second.
    case Add2:
        return add_or_join;
    case Subtract:
        return subtract;
    case Multiply:
        return multiply;
    case Divide:
        return divide;
    case Modulo:
        return modulo;
    case Equals:
        return equals;
    case Equals2:
        return equals_unwrapped;
    case StrictEquals:
        return equals_strictly;
    case Less:
        return less;
    case Less2:
        return less_converted;
    case Greater:
        return greater;
    case And:
        return logical_and;
    case Or:
        return logical_or;
    case BitAnd:
        return bit_and;
    case BitOr:
        return bit_or;
    case BitXor:
        return bit_xor;
    case BitLShift:
        return shift_left;
    case BitRShift:
        return shift_right;
    case BitURShift:
        return shift_right_unsigned;
    case StringAdd:
        return join;
    case StringEquals:
        return strings_equal;
    case StringLess:
        return string_less;
    case StringGreater:
        return string_greater;
    default:
        return nullptr;
    }
}

}  // namespace ostrel::operators
