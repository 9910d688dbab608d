// The script objects Key and Mouse. Their listeners belong to the content that added them.
#include "ostrel/Context.h"
#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"
#include "ostrel/Platform.h"

namespace ostrel::as20 {

// Publishes two script objects whose queries go to the platform's input devices and whose listener
// lists are kept in the globals. A script call enters through a member table, where most entries
// use bind_self to hand the Key or Mouse to one of the shared templates below. Those templates fit
// either class because both offer listeners() and query methods without parameters.
// install_key_and_mouse makes one object of each class and puts it into the global object. The
// lists are only maintained here; no listener is called.
class Key final : public Object {
public:
    static const TypeDescriptor kType;
    static constexpr const char* kTypeText = "Key*";

    explicit Key(VM& vm) : Object(vm, kType) {}

    // The list is in the globals, not in this object, so get_key_listeners can read it without a
    // Key. Callers change it in place through the reference, although the method is const.
    Vector<ObjectPtr>& listeners() const { return vm().globals().key_listeners; }
    // Without a device no key counts as down; the null test has to come first.
    bool is_down(ui16 code) const { return input() != nullptr && input()->is_down(code); }
    bool is_toggled(ui16 code) const { return input() != nullptr && input()->is_toggled(code); }
    // Answers 0 without a device, which a script cannot tell from a device that reports 0.
    si32 get_code() const { return input() != nullptr ? input()->get_code() : 0; }
    si32 get_ascii() const { return input() != nullptr ? input()->get_ascii() : 0; }

private:
    // Fetched from the context for each query and possibly null, so nothing here holds on to a
    // device.
    abstract::KeyInput* input() const { return context().key_input; }
};

class Mouse final : public Object {
public:
    static const TypeDescriptor kType;
    static constexpr const char* kTypeText = "Mouse*";

    explicit Mouse(VM& vm) : Object(vm, kType) {}

    Vector<ObjectPtr>& listeners() const { return vm().globals().mouse_listeners; }
    si32 show() const { return input() != nullptr ? input()->show() : 0; }
    si32 hide() const { return input() != nullptr ? input()->hide() : 0; }

private:
    abstract::MouseInput* input() const { return context().mouse_input; }
};

// setup_library sizes the table of class prototypes by a later draw, so both ids must exist before
// it first runs.
const TypeDescriptor Key::kType = TypeDescriptor::draw();
const TypeDescriptor Mouse::kType = TypeDescriptor::draw();

}  // namespace ostrel::as20

namespace ostrel::library {
namespace {

using as20::Key;
using as20::Mouse;

// A listener is held once: with A, B in the list, adding A again leaves A, B in that order.
template <class Device>
Any add_listener(Device& device, Call& call) {
    if (const ObjectPtr listener = call.object<Object>(1, "listener")) {
        Vector<ObjectPtr>& listeners = device.listeners();
        // Charged before the search, whose work grows with the list.
        call.vm().spend(listeners.size());
        if (std::ranges::find(listeners, listener) == listeners.end()) {
            listeners.push_back(listener);
        }
    }
    return Any::undefined();
}

template <class Device>
Any remove_listener(Device& device, Call& call) {
    if (const ObjectPtr listener = call.object<Object>(1, "listener")) {
        call.vm().spend(device.listeners().size());
        // A listener that is not in the list changes nothing.
        std::erase(device.listeners(), listener);
    }
    return Any::undefined();
}

// Copies the list into a new array, so a script that changes the array does not change who is
// registered.
Any get_key_listeners(Call& call) {
    const Ptr<Array> copy = make_array(call.vm());
    for (const ObjectPtr& listener : call.vm().globals().key_listeners) {
        copy->append(listener);
    }
    return copy;
}

template <auto Test>
Any test_key(Key& key, Call& call) {
    const auto code = call.checked_integer(1, "code");
    // Without a usable code the answer is false and the device is not asked. Only the low 16 bits
    // count: 65601 is asked as 65.
    return code && (key.*Test)(static_cast<ui16>(*code));
}

// Query is fixed at compile time, so each table entry gets a function of its own.
template <class Device, auto Query>
Any ask(Device& device, Call& /*call*/) {
    return (device.*Query)();
}

Any is_accessible(Call& call) {
    report_no_implement();
    // A script that calls this in a loop pays for each notice it causes.
    call.vm().spend(VM::kReportWork);
    return false;
}

constexpr Member kKeyMembers[] = {
    method("addListener", bind_self<add_listener<Key>, "add_listener", "key">),
    method("removeListener", bind_self<remove_listener<Key>, "remove_listener", "key">),
    method("isDown", bind_self<test_key<&Key::is_down>, "is_down", "key">),
    method("isToggled", bind_self<test_key<&Key::is_toggled>, "is_toggled", "key">),
    method("getCode", bind_self<ask<Key, &Key::get_code>, "get_code", "key">),
    method("getAscii", bind_self<ask<Key, &Key::get_ascii>, "get_ascii", "key">),
    method("isAccessible", bind<is_accessible>),
    read_only("_listeners", bind<get_key_listeners>),
};

// A script hands these numbers back to the queries: Key.isDown(Key.LEFT) asks for 37.
constexpr std::pair<const char*, si32> kKeyCodes[] = {
    {"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
    {"ENTER", 13},    {"ESCAPE", 27},   {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 34},
    {"PGUP", 33},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38},
};

constexpr Member kMouseMembers[] = {
    method("addListener", bind_self<add_listener<Mouse>, "add_listener", "mouse">),
    method("removeListener", bind_self<remove_listener<Mouse>, "remove_listener", "mouse">),
    method("show", bind_self<ask<Mouse, &Mouse::show>, "show", "mouse">),
    method("hide", bind_self<ask<Mouse, &Mouse::hide>, "hide", "mouse">),
};

}  // namespace

void install_key_and_mouse(Object& global) {
    const Ptr<Key> key = global.vm().make<Key>();
    add_members(*key, kKeyMembers);
    for (const auto& [name, code] : kKeyCodes) {
        key->put(name, code);
    }
    global.put("Key", key);

    const Ptr<Mouse> mouse = global.vm().make<Mouse>();
    add_members(*mouse, kMouseMembers);
    global.put("Mouse", mouse);
}

}  // namespace ostrel::library
