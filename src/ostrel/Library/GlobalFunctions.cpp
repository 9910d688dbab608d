// The functions and constants of the global object, and flash.external.ExternalInterface.
#include <cmath>

#include "ostrel/Context.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"
#include "ostrel/Script/Array.h"

namespace ostrel::library {
namespace {

// version() unpacks this into four names, so the array must keep exactly four elements or the code
// will not compile.
constexpr int kVersion[] = {1, 1, 5, 5};

// The target is argument 2 here but argument 1 in unload_movie(). If it resolves to no sprite,
// nothing is loaded and the script gets undefined all the same.
Any load_movie(Call& call) {
    const Symbol* url = call.string(1);
    if (Sprite* sprite = call.vm().resolve_sprite(call.value(2))) {
        sprite->load_movie(url->text());
    }
    return Any::undefined();
}

Any unload_movie(Call& call) {
    if (Sprite* sprite = call.vm().resolve_sprite(call.value(1))) {
        sprite->unload_movie();
    }
    return Any::undefined();
}

Any parse_float(Call& call) {
    return call.real(1);
}

// Argument 2 is handed to the string conversion and has no effect on a number. A value that is
// neither string nor number gives 0.
Any parse_int(Call& call) {
    const Any value = call.value(1);
    if (value.is_string()) {
        return value.symbol()->to_int(call.integer(2));
    }
    return value.is_number() ? VM::to_int(value) : 0;
}

// These two answer with an integer, not a boolean.

Any is_finite(Call& call) {
    return std::isfinite(call.real(1)) ? 1 : 0;
}

Any is_nan(Call& call) {
    return std::isnan(call.real(1)) ? 1 : 0;
}

Any trace(Call& call) {
    call.vm().trace(call.value(1));
    return Any::undefined();
}

Any assert_condition(Call& call) {
    if (!call.boolean(1)) {
        const Symbol* message = call.string(2);
        // A failed check is charged for the report and for the length of its message, so long
        // messages use up more of the script's budget. A check that holds costs nothing extra
        // here.
        call.vm().spend(VM::kReportWork + message->length());
        debug_print("FAIL: %s\n", message->text());
    }
    return call.no_result();
}

Any version(Call& call) {
    const auto [first, second, third, fourth] = kVersion;
    return call.vm().context().format_symbol("ostrel %d.%d.%d.%d", first, second, third, fourth);
}

// The version is a read-only property, so a script reads it without calling it; the rest are
// ordinary functions.
constexpr Member kGlobalFunctions[] = {
    method("loadMovie", bind<load_movie>),     method("parseFloat", bind<parse_float>),
    method("parseInt", bind<parse_int>),       method("trace", bind<trace>),
    method("unloadMovie", bind<unload_movie>), read_only("/:$version", bind<version>),
    method("isFinite", bind<is_finite>),       method("isNaN", bind<is_nan>),
    method("ASSERT", bind<assert_condition>),
};

/// call(name, ...arguments).
Any call_external(Call& call) {
    VM& vm = call.vm();
    const Symbol* name = call.string(1);
    const Property* external = vm.global_table(&GlobalScope::externals)->lookup(name);
    // An unknown name is not an error: the script gets undefined and the stack is left alone.
    if (external == nullptr || !call.has(1)) {
        return Any::undefined();
    }
    // The name comes off first, so that the remaining arguments, count() - 1 of them, serve as the
    // callee's own. The call keeps the caller's `this`.
    vm.stack().downsize(1);
    vm.call_in_frame(Any(external->value), call.this_value(), call.count() - 1);
    return call.no_result();
}

/// addCallback(name, instance, method).
Any add_callback(Call& call) {
    // The order is instance first, then method, and whatever reads the pair must rely on it.
    const Ptr<Array> pair = call.vm().make<Array>();
    pair->append(call.value(2));
    pair->append(call.value(3));
    call.vm().add_callback(call.string(1), pair);
    return Any::undefined();
}

constexpr Member kExternalInterface[] = {
    method("call", bind<call_external>),
    method("addCallback", bind<add_callback>),
};

}  // namespace

// The inner define_object() makes `external` on `flash`, and the outer one puts ExternalInterface
// on that. `available` is a plain value set once, so it says true whether or not any function has
// been registered.
void install_external_interface(Object& flash) {
    Object& bridge = define_object(define_object(flash, "external"), "ExternalInterface");
    add_members(bridge, kExternalInterface);
    bridge.put("available", true);
}

void install_global_functions(Object& global) {
    add_members(global, kGlobalFunctions);
    global.put("Infinity", kInfinity);
    global.put("NaN", kNaN);
}

}  // namespace ostrel::library
