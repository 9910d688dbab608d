// The script object Math, in single precision throughout.
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"

namespace ostrel::library {
namespace {

namespace numbers = std::numbers;

// Builds the global object Math from one table, in which small templates adapt C functions and
// constants to script calls. Each template takes its function or constant as a compile-time
// parameter, so every entry becomes a native of its own that reads its arguments as flt.
constexpr flt kSqrtHalf = numbers::sqrt2_v<flt> / 2;

// The parameter is a reference, so a computed value needs a named object such as kSqrtHalf first.
template <const flt& Constant>
Any constant(Call& /*call*/) {
    return Constant;
}

template <flt (*Function)(flt)>
Any unary(Call& call) {
    return Function(call.real(1));
}

template <flt (*Function)(flt, flt)>
Any binary(Call& call) {
    return Function(call.real(1), call.real(2));
}

// With a NaN on either side these two give their first argument.

flt larger(flt a, flt b) {
    // Comparing with NaN is false, so larger(NaN, 3) is NaN but larger(3, NaN) is 3.
    return a < b ? b : a;
}

flt smaller(flt a, flt b) {
    return a > b ? b : a;
}

// Halves go up below zero too: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
flt round_half_up(flt value) {
    return std::floor(value + 0.5F);
}

// Scales a 31-bit rand() to the range from 0 up to, but not including, 1. As flt, 2147483647
// becomes 2147483648, hence the cap.
Any random_fraction(Call& /*call*/) {
    // The largest draws would round up to 1.
    return std::min(static_cast<flt>(std::rand()) * 0x1p-31F, std::nextafter(1.0F, 0.0F));
}

constexpr Member kMath[] = {
    read_only("E", bind<constant<numbers::e_v<flt>>>),
    read_only("LN10", bind<constant<numbers::ln10_v<flt>>>),
    read_only("LN2", bind<constant<numbers::ln2_v<flt>>>),
    read_only("LOG10E", bind<constant<numbers::log10e_v<flt>>>),
    read_only("LOG2E", bind<constant<numbers::log2e_v<flt>>>),
    read_only("PI", bind<constant<numbers::pi_v<flt>>>),
    read_only("SQRT1_2", bind<constant<kSqrtHalf>>),
    read_only("SQRT2", bind<constant<numbers::sqrt2_v<flt>>>),
    method("abs", bind<unary<fabsf>>),
    method("acos", bind<unary<acosf>>),
    method("asin", bind<unary<asinf>>),
    method("atan", bind<unary<atanf>>),
    method("atan2", bind<binary<atan2f>>),
    method("ceil", bind<unary<ceilf>>),
    method("cos", bind<unary<cosf>>),
    method("exp", bind<unary<expf>>),
    method("floor", bind<unary<floorf>>),
    method("log", bind<unary<logf>>),
    method("max", bind<binary<larger>>),
    method("min", bind<binary<smaller>>),
    method("pow", bind<binary<powf>>),
    method("random", bind<random_fraction>),
    method("round", bind<unary<round_half_up>>),
    method("sin", bind<unary<sinf>>),
    method("sqrt", bind<unary<sqrtf>>),
    method("tan", bind<unary<tanf>>),
};

}  // namespace

void install_math(Object& global) {
    add_members(define_object(global, "Math"), kMath);
}

}  // namespace ostrel::library
