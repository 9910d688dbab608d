// The members of buttons and of text fields.
#include "ostrel/Display/Button.h"
#include "ostrel/Display/DynamicText.h"
#include "ostrel/Library/Display/DisplayMembers.h"
#include "ostrel/Library/Library.h"

namespace ostrel::library {
namespace {

// Builds the script prototypes of buttons and text fields. A button's own members are just event
// handlers, made by the kHandler template. A text field's members are small functions on
// DynamicText, wrapped by of_field so that they run only while the field is still there.
// install_buttons_and_texts() hands both tables to define_display_prototype(), which adds the
// members common to display objects.
constexpr Member kButtonMembers[] = {
    kHandler<ButtonObject, SymbolId::OnPress, "ButtonObject_get_onPress", "ButtonObject_set_onPress">,
    kHandler<ButtonObject, SymbolId::OnRelease, "ButtonObject_get_onRelease", "ButtonObject_set_onRelease">,
    kHandler<ButtonObject, SymbolId::OnReleaseOutside, "ButtonObject_get_onReleaseOutside",
             "ButtonObject_set_onReleaseOutside">,
    kHandler<ButtonObject, SymbolId::OnRollOut, "ButtonObject_get_onRollOut", "ButtonObject_set_onRollOut">,
    kHandler<ButtonObject, SymbolId::OnRollOver, "ButtonObject_get_onRollOver", "ButtonObject_set_onRollOver">,
    kHandler<ButtonObject, SymbolId::OnDragOut, "ButtonObject_get_onDragOut", "ButtonObject_set_onDragOut">,
    kHandler<ButtonObject, SymbolId::OnDragOver, "ButtonObject_get_onDragOver", "ButtonObject_set_onDragOver">,
};

Any get_length(DynamicText& field, Call& /*call*/) {
    // Measures get_own_text(), whereas the `text` property reads get_text().
    return static_cast<si32>(field.get_own_text()->length());
}

Any get_text(DynamicText& field, Call& /*call*/) {
    return field.get_text();
}

Any set_text(DynamicText& field, Call& call) {
    field.set_text(call.string(1));
    return Any::undefined();
}

Any get_color(DynamicText& field, Call& /*call*/) {
    // Scripts see the colour as a signed number with the same bits: 0xFFFFFFFF reads as -1, and
    // set_color() turns -1 back into 0xFFFFFFFF.
    return static_cast<si32>(field.format().color);
}

Any set_color(DynamicText& field, Call& call) {
    field.format().color = static_cast<ui32>(call.integer(1));
    return Any::undefined();
}

Any get_variable(DynamicText& field, Call& /*call*/) {
    // A field without a variable gives a default Any, not an empty string.
    return field.get_variable()->empty() ? Any() : field.get_variable();
}

Any set_variable(DynamicText& field, Call& call) {
    field.set_variable(call.string(1));
    return Any::undefined();
}

// on_displayed() returns undefined once the field has gone, so the functions above can take a
// reference and need no null check.
template <auto Body, BindingName Name>
constexpr Native of_field = bind_self<on_displayed<TextObject, Body>, Name>;

constexpr Member kTextMembers[] = {
    read_only("length", of_field<get_length, "DynamicText_get_length">),
    accessor("text", of_field<get_text, "DynamicText_get_text">, of_field<set_text, "DynamicText_set_text">),
    accessor("textColor", of_field<get_color, "DynamicText_get_color">, of_field<set_color, "DynamicText_set_color">),
    accessor("variable", of_field<get_variable, "DynamicText_get_variable">,
             of_field<set_variable, "DynamicText_set_variable">),
};

}  // namespace

// Needs a global object whose VM is ready, as the prototypes are kept by type in the VM and not in
// `global`.
void install_buttons_and_texts(Object& global) {
    define_display_prototype(global.vm(), SOTYPE_BUTTON, kButtonMembers);
    define_display_prototype(global.vm(), SOTYPE_TEXT, kTextMembers);
}

}  // namespace ostrel::library
