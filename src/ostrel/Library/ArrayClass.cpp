// The script class Array.
#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"

namespace ostrel::library {
namespace {

/// A negative position counts from the end.
si32 position_in(const Array& array, si32 position) {
    // With 5 elements, -2 gives 3 and -9 gives 0. A position past the end is passed on unchanged,
    // so callers deal with that themselves.
    return position < 0 ? std::max(array.size() + position, 0) : position;
}

// Stops at the first append that fails, which leaves a shorter result. An empty or reversed range
// adds nothing.
void append_range(Array& result, Array& source, si32 begin, si32 end) {
    while (begin < end && result.append(source.get(begin))) {
        ++begin;
    }
}

void append_arguments(Array& array, VM& vm) {
    for (ui32 number = 1; number <= vm.argument_count(); ++number) {
        // The length is read anew each time, so each argument lands behind the one before.
        array.set(array.length(), vm.argument(number));
    }
}

ObjectPtr make_from_arguments(VM& vm) {
    const Ptr<Array> array = vm.make<Array>();
    // A single number is a length: Array(3) has three undefined elements, while Array("3") and
    // Array(3, 4) hold their arguments.
    if (vm.argument_count() == 1 && vm.argument(1).is_number()) {
        array->resize(VM::to_int(vm.argument(1)), Any::undefined());
    } else {
        append_arguments(*array, vm);
    }
    return array;
}

Any call_array(Call& call) {
    return make_from_arguments(call.vm());
}

Any get_length(Array& array, Call& /*call*/) {
    return array.length();
}

Any set_length(Array& array, Call& call) {
    array.resize(call.integer(1), Any::undefined());
    return Any::undefined();
}

Any push(Array& array, Call& call) {
    append_arguments(array, call.vm());
    return array.length();
}

Any pop(Array& array, Call& /*call*/) {
    // Without this check an empty array would be resized to -1.
    if (array.length() == 0) {
        return Any::undefined();
    }
    const si32 last = wrapping_subtract(array.length(), 1);
    // Read before the resize, which drops the element.
    Any element = array.get(last);
    array.resize(last);
    return element;
}

Any shift(Array& array, Call& /*call*/) {
    Any element = array.get(0);
    array.remove_range(0, 1);
    array.resize(array.size());
    return element;
}

Any unshift(Array& array, Call& call) {
    // Opens the gap in one step and then fills it in order, so unshift(a, b) on [c] gives [a, b,
    // c]. If the gap cannot be made, no argument is stored.
    if (array.insert(0, static_cast<si32>(call.count()))) {
        for (ui32 number = 1; call.has(number); ++number) {
            array.set(static_cast<si32>(number - 1), call.value(number));
        }
    }
    return array.size();
}

// Arrays among the arguments are opened one level deep: [1].concat([2, [3]], 4) gives [1, 2, [3],
// 4]. The loop also ends when scripts are stopped, so a long argument list cannot hold up the
// halt.
Any concat(Array& array, Call& call) {
    const Ptr<Array> result = make_array(call.vm());
    append_range(*result, array, 0, array.size());
    for (ui32 number = 1; call.has(number) && !call.vm().scripts_stopped(); ++number) {
        if (Array* other = call.value(number).as<Array>()) {
            append_range(*result, *other, 0, other->size());
        } else {
            result->append(call.value(number));
        }
    }
    return result;
}

Any reverse(Array& array, Call& call) {
    // Charges for the work by the number of elements.
    call.vm().spend(array.elements().size());
    std::ranges::reverse(array.elements());
    return &array;
}

Any slice(Array& array, Call& call) {
    // A bound that is not a number counts as 0.
    const auto bound = [&](ui32 number) {
        return call.value(number).is_number() ? position_in(array, call.integer(number)) : 0;
    };
    const Ptr<Array> result = make_array(call.vm());
    // For 4 elements, slice(-3, -1) copies from 1 up to 3, which is two elements. The start needs
    // no upper limit, because append_range adds nothing when it is at or past the end.
    append_range(*result, array, bound(1), call.has(2) ? std::min(bound(2), array.size()) : array.size());
    return result;
}

Any splice(Array& array, Call& call) {
    const si32 start = position_in(array, call.integer(1));
    // Past the end there is nothing to remove, and the array is left alone. A negative count also
    // changes nothing, but gives undefined.
    if (start >= array.size()) {
        return make_array(call.vm());
    }
    if (call.integer(2) < 0) {
        return Any::undefined();
    }
    // With one argument everything from the start on is removed. Otherwise the arguments after the
    // second are the replacements: splice(1, 2, x) has 3 arguments and so 1 replacement.
    const Ptr<Array> removed = call.count() == 1
                                   ? array.truncate(start)
                                   : array.replace_range(start, call.integer(2), static_cast<si32>(call.count()) - 2);
    // This array did not come from make_array, so it needs the prototype before scripts can call
    // Array's methods on it.
    removed->set_prototype(call.vm().class_prototype(SOTYPE_ARRAY));
    return removed;
}

Any to_string(Array& array, Call& call) {
    return array.join(call.vm().intern(","));
}

Any join(Array& array, Call& call) {
    return call.has(1) ? array.join(call.string(1)) : to_string(array, call);
}

/// Gives 0 when a unique sort meets equal keys.
Any sort(Array& array, Call& call) {
    // The flags follow a compare function as argument 2, or stand alone as argument 1. A first
    // argument of another type means the default order without flags.
    const Any first = call.value(1);
    const Any compare = first.is_function() ? first : Any();
    const si32 flags = first.is_function() ? call.integer(2) : (first.is_number() ? call.integer(1) : 0);
    if ((flags & kSortReturnIndexedArray) != 0) {
        const Ptr<Array> indices = make_array(call.vm());
        return array.sort_indexed(compare, flags, *indices) ? Any(indices) : Any(0);
    }
    return array.sort(compare, flags) ? Any(&array) : Any(0);
}

/// An array as it is, and anything else as the only element of a new one.
Ptr<Array> list_argument(Call& call, ui32 number) {
    if (Array* list = call.value(number).as<Array>()) {
        return list;
    }
    Ptr<Array> list = make_array(call.vm());
    // A missing first argument still gives one element, undefined, while a missing second one
    // gives an empty list.
    if (number == 1 || call.has(number)) {
        list->append(call.value(number));
    }
    return list;
}

Any sort_on(Array& array, Call& call) {
    const Ptr<Array> fields = list_argument(call, 1);
    const Ptr<Array> options = list_argument(call, 2);
    // Pairs each field with one option: with two fields, a single option is extended to two
    // entries and a third is cut off.
    options->resize(fields->size());
    array.sort_on(*fields, *options);
    return &array;
}

// Each native goes through bind_self, so the functions above can rely on `this` being an Array.
constexpr Member kMembers[] = {
    accessor("length", bind_self<get_length, "Array_length">, bind_self<set_length, "Array_set_length">),
    method("size", bind_self<get_length, "Array_length">),
    method("push", bind_self<push, "Array_push">),
    method("pop", bind_self<pop, "Array_pop">),
    method("concat", bind_self<concat, "Array_concat">),
    method("shift", bind_self<shift, "Array_shift">),
    method("unshift", bind_self<unshift, "Array_unshift">),
    method("reverse", bind_self<reverse, "Array_reverse">),
    method("slice", bind_self<slice, "Array_slice">),
    method("splice", bind_self<splice, "Array_splice">),
    method("join", bind_self<join, "Array_join">),
    method("sort", bind_self<sort, "Array_sort">),
    method("sortOn", bind_self<sort_on, "Array_sort_on">),
    method("toString", bind_self<to_string, "Array_to_string">),
};

constexpr std::pair<const char*, si32> kConstants[] = {
    {"CASEINSENSITIVE", kSortCaseInsensitive},       {"DESCENDING", kSortDescending}, {"UNIQUESORT", kSortUnique},
    {"RETURNINDEXEDARRAY", kSortReturnIndexedArray}, {"NUMERIC", kSortNumeric},
};

}  // namespace

void install_array(Object& global) {
    Object& constructor = define_class(global, {.name = "Array",
                                                .type = SOTYPE_ARRAY,
                                                .members = kMembers,
                                                .call = bind<call_array>,
                                                .factory = make_from_arguments});
    // The constants belong to the constructor, so scripts write Array.NUMERIC.
    for (const auto& [name, value] : kConstants) {
        constructor.put(name, value);
    }
}

}  // namespace ostrel::library
