// The conversions between script values, and between those and the game's values.
#include <cmath>

#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/Array.h"
#include "ostrel/Script/VM.h"
#include "ostrel/Script/Wrappers.h"
#include "ostrel/Support/Text.h"

namespace ostrel {
namespace {

// convert_to_int reads text in this base, while to_int_exact passes kBaseFromPrefix, so the two
// may read the same text differently.
constexpr int kDecimal = 10;
constexpr int kBaseFromPrefix = 0;
// Large enough for both users: "%.7g" of a float needs well under 20 characters, and "[any:%d:%p]"
// about 35 with a 64-bit address.
constexpr size_type kShortTextSize = 64;

// Seven significant digits hide the rounding noise of a float: 0.1f prints as "0.1" and 1.0f as
// "1". From 1e7 upwards "%g" changes to exponent form, so 16777216 becomes "1.677722e+07".
const Symbol* float_to_string(VM& vm, flt value) {
    if (std::isnan(value)) {
        // NaN and the infinities are handled before the formatting, because printf has its own
        // spellings for them, such as "nan" and "inf".
        return vm.intern("NaN");
    }
    if (std::isinf(value)) {
        return vm.intern(value < 0 ? "-Infinity" : "Infinity");
    }
    char text[kShortTextSize];
    sprintf_s(text, sizeof(text), "%.7g", static_cast<double>(value));
    return vm.intern(text);
}

}  // namespace

// Plain strings have no case of their own and would fall to the default, which reads the value as
// an object. A null `fallback` is allowed, and matters only on that default path.
const Symbol* VM::convert_to_string(const Any& value, const Symbol* fallback) {
    char text[kShortTextSize];
    switch (value.descriptor().id) {
    case SOTYPE_NULL:
        return symbol(SymbolId::Null);
    case SOTYPE_UNDEFINED:
        return symbol(SymbolId::Undefined);
    case SOTYPE_BOOLEAN:
        return symbol(value.rawi() != 0 ? SymbolId::TrueText : SymbolId::FalseText);
    case SOTYPE_INTEGER: {
        const Symbol* decimal = m_symbols->integer_text(value.rawi());
        spend(decimal->length());
        return decimal;
    }
    case SOTYPE_FLOAT:
        return float_to_string(*this, value.rawf());
    case SOTYPE_NATIVE:
    case SOTYPE_FUNCTION:
    case SOTYPE_NATIVE_FUNCTION:
        return intern("[type Function]");
    case SOTYPE_ENV_LIST:
        // The type number and address tell one list from another; "%p" requires a void pointer,
        // hence the cast.
        sprintf_s(text, sizeof(text), "[any:%d:%p]", static_cast<int>(value.type()), static_cast<void*>(value.base()));
        return intern(text);
    case SOTYPE_MOVIE_CLIP:
        // If sprite_of yields null, target_path walks no steps and returns the symbol of an empty
        // path.
        return target_path(sprite_of(value));
    case SOTYPE_ARRAY:
        return value.as<Array>()->join(intern(","));
    case SOTYPE_STRING_OBJECT:
        // The wrapped text is returned directly, so a toString that a script has put on the object
        // is not called here.
        return value.as<StringObject>()->symbol();
    default:
        return object_to_string(value, fallback);
    }
}

// Runs the script's own toString, looked up on the object first and then on the prototype of its
// class. The result counts only if it is already a string: a method that returns 5 leads to
// `fallback`, or to the undefined text when that is null, and not to "5".
const Symbol* VM::object_to_string(const Any& value, const Symbol* fallback) {
    const Symbol* name = symbol(SymbolId::ToString);
    const Property* method = value.as<Object>()->lookup(name);
    // A plain object without a prototype does not fall back on the class here.
    if (method == nullptr && value.type() > SOTYPE_OBJECT && class_prototype(value.type()) != nullptr) {
        method = class_prototype(value.type())->lookup(name);
    }
    // An accessor named toString is passed over without running its getter.
    if (method != nullptr && !method->is_accessor()) {
        const Any text = call_no_args(method->value, value);
        if (text.is_string()) {
            return text.symbol();
        }
    }
    return fallback != nullptr ? fallback : symbol(SymbolId::Undefined);
}

// Keeps the kind of number it finds: booleans and integers give their raw integer, floats come
// back unchanged and text gives a float. Objects that do not unwrap to a number or string give 0,
// whereas convert_to_float gives NaN for them.
Any VM::convert_to_number(const Any& value) {
    const Any& plain = unwrap_number_or_string(value);
    switch (plain.type()) {
    case SOTYPE_NULL:
    case SOTYPE_UNDEFINED:
        return kNaN;
    case SOTYPE_BOOLEAN:
    case SOTYPE_INTEGER:
        return plain.rawi();
    case SOTYPE_FLOAT:
        return plain;
    case SOTYPE_STRING:
        // Called without the `whole` flag, so unlike convert_to_float this does not turn partly
        // numeric text into NaN.
        return plain.symbol()->to_float();
    default:
        return 0;
    }
}

// There is no failure signal: null, undefined and objects that do not unwrap give 0, just like a
// real zero. Use to_int_exact where the difference matters.
si32 VM::convert_to_int(const Any& value) {
    const Any& plain = unwrap_number_or_string(value);
    switch (plain.type()) {
    case SOTYPE_BOOLEAN:
    case SOTYPE_INTEGER:
        return plain.rawi();
    case SOTYPE_FLOAT:
        return truncate_to_int(plain.rawf());
    case SOTYPE_STRING:
        return plain.symbol()->to_int(kDecimal);
    default:
        return 0;
    }
}

flt VM::convert_to_float(const Any& value) {
    const Any& plain = unwrap_number_or_string(value);
    switch (plain.type()) {
    case SOTYPE_BOOLEAN:
    case SOTYPE_INTEGER:
        // A float holds integers exactly only up to 2^24, so 16777217 becomes 16777216.
        return static_cast<flt>(plain.rawi());
    case SOTYPE_FLOAT:
        return plain.rawf();
    case SOTYPE_STRING: {
        bool whole = false;
        const flt number = plain.symbol()->to_float(&whole);
        // A number read from only part of the text is dropped in favour of NaN.
        return whole ? number : kNaN;
    }
    default:
        return kNaN;
    }
}

// Nothing is unwrapped here, so any object is true, even a StringObject with empty text or a
// BooleanObject made from false. Text is judged by its length alone, which makes "0" and "false"
// true.
bool VM::to_boolean(const Any& value) {
    switch (value.type()) {
    case SOTYPE_NULL:
    case SOTYPE_UNDEFINED:
        return false;
    case SOTYPE_BOOLEAN:
    case SOTYPE_INTEGER:
        return value.rawi() != 0;
    case SOTYPE_FLOAT:
        // NaN compares unequal to zero and therefore counts as true; negative zero counts as
        // false.
        return value.rawf() != 0;
    case SOTYPE_STRING:
        return !value.symbol()->empty();
    default:
        return true;
    }
}

// `exact` is set on every path, so callers need not initialise it. Booleans fall to the default
// and are not exact, although convert_to_int accepts them.
si32 VM::to_int_exact(const Any& value, bool& exact) {
    const Any& plain = unwrap_number_or_string(value);
    switch (plain.type()) {
    case SOTYPE_INTEGER:
        exact = true;
        return plain.rawi();
    case SOTYPE_FLOAT: {
        const si32 truncated = truncate_to_int(plain.rawf());
        // Converting back shows whether anything was lost: 3.0 gives 3 and matches, 3.5 gives 3
        // and does not. NaN equals nothing, so it is never exact.
        exact = static_cast<flt>(truncated) == plain.rawf();
        return truncated;
    }
    case SOTYPE_STRING:
        return plain.symbol()->to_int(kBaseFromPrefix, &exact);
    default:
        exact = false;
        return 0;
    }
}

// An object comes back as itself, not as a copy, so changes made through the result reach the
// original. Each call on a primitive makes a new wrapper.
ObjectPtr VM::to_object(const Any& value) {
    ObjectPtr wrapper;
    switch (value.type()) {
    case SOTYPE_NULL:
    case SOTYPE_UNDEFINED:
        return make_object();
    case SOTYPE_BOOLEAN:
        wrapper = make<BooleanObject>(value.rawi() != 0);
        break;
    case SOTYPE_INTEGER:
    case SOTYPE_FLOAT:
        wrapper = make<NumberObject>(value);
        break;
    case SOTYPE_STRING:
        wrapper = make<StringObject>(value.symbol());
        break;
    default:
        return value.as<Object>();
    }
    // Only fresh wrappers get here; the default case has already returned, which leaves the
    // prototype of an existing object alone.
    wrapper->set_prototype(class_prototype(wrapper->descriptor().id));
    return wrapper;
}

Any VM::import_value(const Value& value) {
    switch (value.kind) {
    case Value::Kind::Boolean:
        return value.as_int() != 0;
    case Value::Kind::Integer:
        return value.payload.integer;
    case Value::Kind::Float:
        return value.payload.real;
    case Value::Kind::String:
        // A null text pointer gives the same default value as an unknown kind.
        return value.payload.text != nullptr ? Any(m_symbols->intern_transient(value.payload.text)) : Any();
    default:
        return {};
    }
}

// Only booleans, numbers and strings cross over. Null, undefined and every object, wrappers
// included, become a default Value.
Value VM::export_value(const Any& value) {
    switch (value.type()) {
    case SOTYPE_BOOLEAN:
        return value.rawi() != 0;
    case SOTYPE_INTEGER:
        return value.rawi();
    case SOTYPE_FLOAT:
        return value.rawf();
    case SOTYPE_STRING:
        // The game may hold the text until the context is reset.
        value.symbol()->keep();
        return value.symbol()->text();
    default:
        return {};
    }
}

}  // namespace ostrel
