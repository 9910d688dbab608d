// The script classes Boolean and Number: the wrapper objects, and the members of the plain values.
#include <charconv>

#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"
#include "ostrel/Script/Wrappers.h"

namespace ostrel::library {
namespace {

// These limits are also the ones std::to_chars demands of its base.
constexpr si32 kLowestRadix = 2;
constexpr si32 kDecimal = 10;
constexpr si32 kHighestRadix = 36;

// Serves the plain values, where `this` is the value itself and needs no unwrapping or type check.
Any this_unchanged(Call& call) {
    return call.this_value();
}

Any this_to_string(Call& call) {
    return call.string(0);
}

Any boolean_object_to_string(Call& call) {
    const auto* wrapper = call.self<BooleanObject>("b");
    return wrapper != nullptr ? call.vm().to_string(wrapper->value()) : call.no_result();
}

Any boolean_object_value_of(Call& call) {
    const auto* wrapper = call.self<BooleanObject>("b");
    return wrapper != nullptr ? wrapper->value() : call.no_result();
}

// Called as a function without an argument, Boolean gives undefined, whereas make_boolean converts
// the missing argument and still builds an object.
Any call_boolean(Call& call) {
    return call.has(1) ? call.boolean(1) : Any::undefined();
}

ObjectPtr make_boolean(VM& vm) {
    return vm.make<BooleanObject>(VM::to_boolean(vm.argument(1)));
}

// For wrapper objects, whose value has to be taken out first. On any other `this` the check
// reports an error and the call gives no result.
constexpr Member kBooleanObjectMembers[] = {
    method("toString", bind<boolean_object_to_string, "BooleanObject_to_string">),
    method("valueOf", bind<boolean_object_value_of, "BooleanObject_value_of">),
};

constexpr Member kBooleanMembers[] = {
    method("toString", bind<this_to_string>),
    method("valueOf", bind<this_unchanged>),
};

/// In the radix of argument 1; only decimal keeps a fraction.
Any number_to_text(Call& call, const Any& number) {
    const si32 radix = call.integer(1);
    // A radix out of range falls back to the ordinary decimal text and is not an error.
    if (radix < kLowestRadix || radix > kHighestRadix || radix == kDecimal) {
        return call.vm().to_string(number);
    }
    // Room for 32 binary digits and a sign, the longest case being -2147483648 in radix 2. The
    // conversion therefore cannot run out of space, and its error code need not be looked at.
    char digits[std::numeric_limits<ui32>::digits + 1];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), VM::to_int(number), radix).ptr;
    // std::to_chars writes no terminator, so the text is bounded by `end`. For 255 in radix 16 it
    // is "ff".
    return call.vm().intern({digits, end});
}

Any number_to_string(Call& call) {
    return number_to_text(call, call.this_value());
}

Any number_object_to_string(Call& call) {
    const auto* wrapper = call.self<NumberObject>("n");
    return wrapper != nullptr ? number_to_text(call, wrapper->value()) : call.no_result();
}

Any number_object_value_of(Call& call) {
    const auto* wrapper = call.self<NumberObject>("n");
    return wrapper != nullptr ? wrapper->value() : call.no_result();
}

// Shared by the call and by `new`. No argument gives 0, while an undefined that was passed
// explicitly goes through the conversion.
Any number_argument(VM& vm) {
    return vm.argument_count() > 0 ? VM::to_number(vm.argument(1)) : 0;
}

Any call_number(Call& call) {
    return number_argument(call.vm());
}

ObjectPtr make_number(VM& vm) {
    return vm.make<NumberObject>(number_argument(vm));
}

constexpr Member kNumberObjectMembers[] = {
    method("toString", bind<number_object_to_string, "NumberObject_to_string">),
    method("valueOf", bind<number_object_value_of, "NumberObject_value_of">),
};

constexpr Member kNumberMembers[] = {
    method("toString", bind<number_to_string>),
    method("valueOf", bind<this_unchanged>),
};

// MIN_VALUE is the smallest positive normal number of the type and not the most negative one.
constexpr std::pair<const char*, flt> kNumberConstants[] = {
    {"MAX_VALUE", std::numeric_limits<flt>::max()},
    {"MIN_VALUE", std::numeric_limits<flt>::min()},
    {"NaN", kNaN},
    {"POSITIVE_INFINITY", kInfinity},
    {"NEGATIVE_INFINITY", -kInfinity},
};

}  // namespace

void install_boolean(Object& global) {
    define_class(global, {.name = "Boolean",
                          .type = SOTYPE_BOOLEAN_OBJECT,
                          .members = kBooleanObjectMembers,
                          .call = bind<call_boolean>,
                          .factory = make_boolean});
    // Plain booleans get a prototype of their own, apart from the wrapper's. It has no constructor
    // and does not inherit from Object's.
    define_prototype(global.vm(), SOTYPE_BOOLEAN, kBooleanMembers);
}

void install_number(Object& global) {
    Object& constructor = define_class(global, {.name = "Number",
                                                .type = SOTYPE_NUMBER_OBJECT,
                                                .members = kNumberObjectMembers,
                                                .call = bind<call_number>,
                                                .factory = make_number});
    for (const auto& [name, value] : kNumberConstants) {
        constructor.put(name, value);
    }
    VM& vm = global.vm();
    // Integers and floats are two types inside the VM but one to scripts, so both are given the
    // same prototype object. A member added to it shows up on both.
    vm.set_class_prototype(SOTYPE_INTEGER, &define_prototype(vm, SOTYPE_FLOAT, kNumberMembers));
}

}  // namespace ostrel::library
