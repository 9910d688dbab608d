// The script class String. Positions and lengths count bytes.
#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"
#include "ostrel/Script/Wrappers.h"

namespace ostrel::library {
namespace {

using Text = std::string_view;
using TextMember = Any (*)(Text, Call&);

// Implements the script class String once for two kinds of receiver: plain string values and the
// StringObject wrappers made by the factory. Each operation is a function over a view of the
// bytes. on_value and on_wrapper fetch that view from the receiver, and shared() pairs the two
// resulting natives under one script name. install_string then puts one of the pair on the
// prototype of the values and the other on that of the wrappers. Texts are not changed in place;
// operations that make a text return an interned Symbol.
constexpr si32 kNotFound = -1;

si32 length_of(Text text) {
    return static_cast<si32>(text.size());
}

/// A negative position counts from the end.
si32 from_end(si32 position, Text text) {
    // In a text of 5 bytes, -1 becomes 4. -9 becomes -4, which is still negative and is left for
    // the caller or part() to raise to 0.
    return position < 0 ? position + length_of(text) : position;
}

/// The bytes from `begin` up to `end`, both cut to the text.
Any part(Call& call, Text text, std::int64_t begin, std::int64_t end) {
    // `begin` is cut first because it is the lower bound for `end`. In a text of 5 bytes, 3 to 1
    // becomes 3 to 3, an empty piece, and the length below cannot be negative.
    begin = std::clamp<std::int64_t>(begin, 0, length_of(text));
    end = std::clamp<std::int64_t>(end, begin, length_of(text));
    return call.vm().intern(text.substr(static_cast<size_type>(begin), static_cast<size_type>(end - begin)));
}

/// Pays for the worst case of a search beforehand; false when that has stopped the scripts.
bool afford_search(Call& call, Text text, Text search) {
    constexpr size_type kBytesPerWork = 16;
    // A text of 100 bytes searched for 32 bytes costs 100 * (1 + 2) = 300. The 1 keeps short
    // searches from being free.
    return call.vm().spend(text.size() * (1 + search.size() / kBytesPerWork));
}

si32 position_or_none(size_type position) {
    return position != Text::npos ? static_cast<si32>(position) : kNotFound;
}

std::optional<si32> exact_position(Text text, Call& call) {
    bool exact = false;
    const si32 position = VM::to_int_exact(call.value(1), exact);
    // Positions are not cut to the text here: one that is not exact, is negative, or equals the
    // length or more gives none.
    return exact && position >= 0 && position < length_of(text) ? std::optional(position) : std::nullopt;
}

Any get_length(Text text, Call& /*call*/) {
    return length_of(text);
}

Any set_length(StringObject& wrapper, Call& call) {
    wrapper.put("length", call.value(1));
    return call.value(1);
}

Any char_at(Text text, Call& call) {
    const auto position = exact_position(text, call);
    return position ? part(call, text, *position, *position + 1) : call.vm().intern("");
}

Any char_code_at(Text text, Call& call) {
    const auto position = exact_position(text, call);
    // The byte is read as signed, so values from 0x80 come out negative: 0xE9 gives -23. A
    // position outside the text gives NaN.
    return position ? Any(si32{static_cast<std::int8_t>(text[static_cast<size_type>(*position)])}) : Any(kNaN);
}

Any concat(Text text, Call& call) {
    const Symbol* result = call.vm().intern(text);
    // Script arguments are numbered from 1. Without any, the result is the text itself.
    for (ui32 number = 1; call.has(number); ++number) {
        result = call.vm().concat(result, call.string(number));
    }
    return result;
}

Any index_of(Text text, Call& call) {
    const Text search = call.string(1)->view();
    const si32 from = std::max(call.integer(2), 0);
    // A start at or beyond the end finds nothing, even when the search text is empty. The test
    // comes first, so such a call costs no search work.
    if (from >= length_of(text) || !afford_search(call, text, search)) {
        return kNotFound;
    }
    return position_or_none(text.find(search, static_cast<size_type>(from)));
}

Any last_index_of(Text text, Call& call) {
    const Text search = call.string(1)->view();
    // This is the last position where a match may begin, not where it must end: in "abab", "ab" is
    // found at 0 from 1 and at 2 from 2.
    const si32 from = call.has(2) ? call.integer(2) : length_of(text);
    if (from < 0 || !afford_search(call, text, search)) {
        return kNotFound;
    }
    return position_or_none(text.rfind(search, static_cast<size_type>(from)));
}

Any slice(Text text, Call& call) {
    // Both ends may count from the back: "hello" with (-3, -1) runs from 2 to 4 and gives "ll".
    const si32 end = call.has(2) ? from_end(call.integer(2), text) : length_of(text);
    return part(call, text, from_end(call.integer(1), text), end);
}

Any substring(Text text, Call& call) {
    if (!call.has(1)) {
        return Any::undefined();
    }
    const si32 from = call.integer(1);
    const si32 to = call.has(2) ? call.integer(2) : length_of(text);
    // Ends in the wrong order are swapped, unlike in slice: "hello" with (4, 1) gives "ell".
    // Negative ones do not count from the back; part() raises them to 0.
    return part(call, text, std::min(from, to), std::max(from, to));
}

Any substr(Text text, Call& call) {
    if (!call.has(1)) {
        return Any::undefined();
    }
    // Held in 64 bits, since the start plus a very large length would overflow si32.
    const std::int64_t start = std::max(from_end(call.integer(1), text), 0);
    const std::int64_t end = call.has(2) ? start + call.integer(2) : length_of(text);
    // An end below 0 counts from the back. For "hello", (1, -3) ends at -2, then 3, and gives
    // "el". With (3, -1) the end is 2, before the start, and the piece is empty.
    return part(call, text, start, end < 0 ? end + length_of(text) : end);
}

/// Never more pieces than the text has bytes.
Any split(Text text, Call& call) {
    VM& vm = call.vm();
    const Ptr<Array> pieces = make_array(vm);
    const Text separator = call.string(1)->view();
    // Measured before the loop shortens `text`. An empty text has the limit 0 and so gives an
    // empty array.
    const si32 limit = call.has(2) ? std::clamp(call.integer(2), 0, length_of(text)) : length_of(text);
    bool goes_on = afford_search(call, text, separator);
    while (goes_on && pieces->size() < limit) {
        // An empty separator cuts off one byte per round. `end` is then never npos, so it is the
        // limit that ends the loop.
        const size_type end = separator.empty() ? 1 : text.find(separator);
        // With npos, substr takes the whole rest as the last piece. The loop must stop before
        // remove_prefix, which may not go beyond the text.
        goes_on = pieces->append(vm.intern(text.substr(0, end))) && end != Text::npos;
        if (goes_on) {
            text.remove_prefix(end + separator.size());
        }
    }
    return pieces;
}

/// Turns the 26 letters from `From` into those from `To`.
template <char From, char To>
Any map_letters(Text text, Call& call) {
    constexpr int kLetterCount = 26;
    // Only the bytes before the first zero byte are kept; without one, find gives npos and the
    // whole text is copied.
    String mapped(text.substr(0, text.find('\0')), &call.vm().alloc());
    for (char& byte : mapped) {
        // Only ASCII letters are mapped. The bytes of longer UTF-8 characters lie outside both
        // ranges and pass unchanged.
        if (byte >= From && byte < From + kLetterCount) {
            byte = static_cast<char>(byte - From + To);
        }
    }
    return call.vm().intern(mapped);
}

Any whole_text(Text text, Call& call) {
    return call.vm().intern(text);
}

/// UTF-8 of at most three bytes: larger codes lose their upper bits.
void append_character(String& text, ui32 code) {
    constexpr ui32 kOneByteLimit = 0x80;
    constexpr ui32 kTwoByteLimit = 0x800;
    const auto continuation = [code](int shift) { return static_cast<char>(0x80 | ((code >> shift) & 0x3F)); };
    if (code < kOneByteLimit) {
        text += static_cast<char>(code);
    } else if (code < kTwoByteLimit) {
        // Code 233 becomes 0xC3 0xA9: the upper bits, 3, go into the first byte and the lower six,
        // 0x29, into the second.
        text += {static_cast<char>(0xC0 | (code >> 6)), continuation(0)};
    } else {
        text += {static_cast<char>(0xE0 | ((code >> 12) & 0x0F)), continuation(6), continuation(0)};
    }
}

Any from_char_code(Call& call) {
    String text(&call.vm().alloc());
    for (ui32 number = 1; call.has(number); ++number) {
        // A negative code turns into a large unsigned one and takes the three-byte form: -1 gives
        // 0xEF 0xBF 0xBF.
        append_character(text, static_cast<ui32>(call.integer(number)));
    }
    return call.vm().intern(text);
}

const Symbol* string_argument(VM& vm) {
    // The number of arguments decides, not their value: an undefined that is passed explicitly
    // still goes through to_string.
    return vm.argument_count() > 0 ? vm.to_string(vm.argument(1), vm.intern("[type Object]")) : vm.intern("");
}

Any call_string(Call& call) {
    return string_argument(call.vm());
}

ObjectPtr make_string(VM& vm) {
    return vm.make<StringObject>(string_argument(vm));
}

// Argument 0 is the receiver. When it gives no string, Body does not run, so bodies can rely on a
// valid view.
template <TextMember Body>
Any on_value(Call& call) {
    const Symbol* text = call.checked_string(0, "s");
    return text != nullptr ? Body(text->view(), call) : call.no_result();
}

// The counterpart for wrappers: reads the text that the StringObject holds, and skips Body for any
// other receiver.
template <TextMember Body>
Any on_wrapper(Call& call) {
    const auto* wrapper = call.self<StringObject>("s");
    return wrapper != nullptr ? Body(wrapper->symbol()->view(), call) : call.no_result();
}

/// A method of both the string values and their wrappers.
struct SharedMethod {
    const char* name;
    Native of_value;
    Native of_wrapper;
};

// Both natives run the same Body, so a change to an operation reaches values and wrappers
// together.
template <TextMember Body, BindingName ValueName, BindingName WrapperName>
constexpr SharedMethod shared(const char* name) {
    return {name, bind<on_value<Body>, ValueName>, bind<on_wrapper<Body>, WrapperName>};
}

constexpr SharedMethod kMethods[] = {
    shared<char_at, "String_charAt", "StringObject_charAt">("charAt"),
    shared<char_code_at, "String_charCodeAt", "StringObject_charCodeAt">("charCodeAt"),
    shared<concat, "String_concat", "StringObject_concat">("concat"),
    shared<index_of, "String_indexOf", "StringObject_indexOf">("indexOf"),
    shared<last_index_of, "String_lastIndexOf", "StringObject_lastIndexOf">("lastIndexOf"),
    shared<slice, "String_slice", "StringObject_slice">("slice"),
    shared<split, "String_split", "StringObject_split">("split"),
    shared<substr, "String_substr", "StringObject_substr">("substr"),
    shared<substring, "String_substring", "StringObject_substring">("substring"),
    shared<map_letters<'A', 'a'>, "String_toLowerCase", "StringObject_toLowerCase">("toLowerCase"),
    shared<map_letters<'a', 'A'>, "String_toUpperCase", "StringObject_toUpperCase">("toUpperCase"),
    shared<whole_text, "String_toString", "StringObject_toString">("toString"),
    shared<whole_text, "String_toString", "StringObject_toString">("valueOf"),
};

// Reads the length without a Call. False means that `self` is no string and `value` is untouched;
// otherwise the result must agree with get_length.
bool get_length_directly(const Any& self, Any& value) {
    if (!self.is_string()) {
        return false;
    }
    value = length_of(self.symbol()->view());
    return true;
}

constexpr Member kValueLength[] = {
    direct_read_only("length", bind<on_value<get_length>, "String_length">, get_length_directly)};
constexpr Member kWrapperLength[] = {accessor("length", bind<on_wrapper<get_length>, "StringObject_length">,
                                              bind_self<set_length, "StringObject_set_length", "s">)};
constexpr Member kStatics[] = {method("fromCharCode", bind<from_char_code>)};

}  // namespace

void install_string(Object& global) {
    const NativeFunction2& constructor = define_class(global, {.name = "String",
                                                               .type = SOTYPE_STRING_OBJECT,
                                                               .members = kWrapperLength,
                                                               .call = bind<call_string>,
                                                               .factory = make_string,
                                                               .statics = kStatics});
    // String values have a type and a prototype of their own, apart from the one that define_class
    // makes for the wrappers. Each shared method therefore has to be put on both.
    Object& of_values = define_prototype(global.vm(), SOTYPE_STRING, kValueLength);
    for (const SharedMethod& member : kMethods) {
        of_values.put(member.name, member.of_value);
        constructor.instance_prototype()->put(member.name, member.of_wrapper);
    }
}

}  // namespace ostrel::library
