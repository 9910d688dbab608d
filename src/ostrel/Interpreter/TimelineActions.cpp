// The actions on variables, display properties, the target and its timeline, and URLs.
#include <algorithm>

#include "common/ByteReader.h"
#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Interpreter/Interpreter.h"
#include "ostrel/Script/Wrappers.h"

namespace ostrel {
namespace {

using common::ByteReader;

/// Unbalanced SetTarget actions must not pile up for as long as the movie plays.
constexpr size_type kMaxSavedTargets = 1024;

// Ties a property number to the getter and setter that serve it, so that reading and writing share
// one table and cannot disagree about which properties are plain numbers.
struct FloatProperty {
    SymbolId id;
    flt (DisplayObject::*get)() const;
    void (DisplayObject::*set)(flt);
};

// Properties that need more than a float getter and setter are left out and handled by
// read_property and write_property themselves. The lookup goes by id, so the order of the rows
// does not matter.
constexpr FloatProperty kFloatProperties[] = {
    {SymbolId::X, &DisplayObject::get_x, &DisplayObject::set_x},
    {SymbolId::Y, &DisplayObject::get_y, &DisplayObject::set_y},
    {SymbolId::XScale, &DisplayObject::get_xscale, &DisplayObject::set_xscale},
    {SymbolId::YScale, &DisplayObject::get_yscale, &DisplayObject::set_yscale},
    {SymbolId::Alpha, &DisplayObject::get_alpha, &DisplayObject::set_alpha},
    {SymbolId::Width, &DisplayObject::get_width, &DisplayObject::set_width},
    {SymbolId::Height, &DisplayObject::get_height, &DisplayObject::set_height},
    {SymbolId::Rotation, &DisplayObject::get_rotation, &DisplayObject::set_rotation},
};

// Null for any id outside the table. The id may be an arbitrary number from a script, so callers
// have to expect that.
const FloatProperty* find_float_property(SymbolId id) {
    const FloatProperty* property = std::ranges::find(kFloatProperties, id, &FloatProperty::id);
    return property != std::end(kFloatProperties) ? property : nullptr;
}

// Decides how many bytes belong to an action. The two readers of timeline records,
// run_leading_timeline_actions and control_timeline, both depend on it, so a new action with an
// operand must be added here as well as to the switch below.
bool has_operand(ActionCode code) {
    return code == ActionCode::GotoFrame || code == ActionCode::GoToLabel;
}

/// False, with nothing done, when the code is not that of a plain timeline action.
bool run_timeline_action(ActionCode code, ui16 operand, const Resource& resource, Sprite& sprite) {
    switch (code) {
    case ActionCode::NextFrame:
        sprite.next_frame_and_stop();
        return true;
    case ActionCode::PreviousFrame:
        sprite.prev_frame_and_stop();
        return true;
    case ActionCode::Play:
        sprite.play();
        return true;
    case ActionCode::Stop:
        sprite.stop();
        return true;
    case ActionCode::GotoFrame:
        // The operand counts frames from 0 and goto_frame counts from 1, so operand 0 goes to
        // frame 1.
        sprite.goto_frame(operand + 1);
        sprite.stop();
        return true;
    case ActionCode::GoToLabel:
        // When the label is not found the sprite is not stopped. The action still counts as
        // handled.
        if (sprite.goto_label(resource.get_symbol2(operand))) {
            sprite.stop();
        }
        return true;
    default:
        return false;
    }
}

/// False when the value names no frame.
bool goto_frame_or_label(Sprite& sprite, const Any& frame) {
    // A value that is neither a number nor a string, such as undefined, leads to frame 1.
    si32 number = frame.is_number() ? VM::to_int(frame) : 1;
    if (frame.is_string()) {
        bool exact = false;
        // A string that converts exactly is a frame number, and any other is looked up as a label.
        number = VM::to_int_exact(frame, exact);
        if (!exact) {
            return sprite.goto_label(frame.symbol());
        }
    }
    // Zero and negative numbers leave the playhead where it is, and the false result keeps
    // goto_frame_value from stopping the sprite.
    if (number >= 1) {
        sprite.goto_frame(number);
    }
    return number >= 1;
}

}  // namespace

// Runs plain timeline actions straight from the byte code, without an interpreter, and gives back
// what is left to run. The rest starts at the first record that is not a plain timeline action. It
// is empty when the code has ended or when the VM refuses to spend more work, in which case the
// remaining actions are dropped.
std::span<const ui8> run_leading_timeline_actions(std::span<const ui8> code, const Resource& resource, Sprite& sprite) {
    while (!code.empty() && sprite.vm().spend(1)) {
        ByteReader record(code);
        const auto action = record.Read<ActionCode>();
        if (action == ActionCode::End) {
            break;
        }
        record.Skip(has_operand(action) ? sizeof(ui16) : 0);  // The length, which is taken for granted.
        const ui16 operand = has_operand(action) ? record.Read<ui16>() : 0;
        // A record that is cut short or not handled here is returned from its first byte, since
        // `code` has not moved yet. Nothing of it has been run, so the caller can start on it
        // without repeating an action.
        if (!record.IsOk() || !run_timeline_action(action, operand, resource, sprite)) {
            return code;
        }
        code = code.subspan(record.Position());
    }
    return {};
}

void Interpreter::set_variable() {
    // The value lies on top of the stack and the name beneath it, so this order of pops must stay.
    const Any value = pop();
    m_vm.set_variable(pop_string(), value);
}

void Interpreter::define_local() {
    const Any value = pop();
    m_vm.define_local(pop_string(), value);
}

void Interpreter::delete_member() {
    const Any name = pop();
    const Any object = pop();
    m_vm.delete_if_object(object, m_vm.to_string(name));
    // The result is undefined whether or not anything was deleted.
    push(Any::undefined());
}

// An empty string stands for the current target, and other values are resolved to a sprite. The
// result can be null, which get_property reads as undefined and set_property ignores.
Sprite* Interpreter::property_target(const Any& target) {
    return target.is_string() && target.symbol()->empty() ? m_vm.target_sprite() : m_vm.resolve_sprite(target);
}

void Interpreter::get_property() {
    // The number comes from the script unchecked, so read_property must cope with ids it does not
    // know.
    const auto property = static_cast<SymbolId>(pop_int());
    Sprite* sprite = property_target(pop());
    push(sprite != nullptr ? read_property(*sprite, property) : Any::undefined());
}

Any Interpreter::read_property(Sprite& sprite, SymbolId property) {
    if (const FloatProperty* number = find_float_property(property)) {
        return (sprite.*number->get)();
    }
    abstract::MouseInput* mouse = m_vm.context().mouse_input;
    switch (property) {
    case SymbolId::CurrentFrame:
        // The sprite counts frames from 0 and scripts from 1, so the first frame reads as 1.
        return sprite.get_current_frame() + 1;
    case SymbolId::TotalFrames:
        return sprite.get_total_frames();
    case SymbolId::Visible:
        return sprite.get_visible();
    case SymbolId::Name:
        return sprite.name() != nullptr ? sprite.name() : m_vm.intern("");
    case SymbolId::XMouse:
        return mouse != nullptr ? mouse->get_x() : Any::undefined();
    case SymbolId::YMouse:
        return mouse != nullptr ? mouse->get_y() : Any::undefined();
    default:
        // Ids beyond YMouse are no properties, so they are reported without a name.
        report_unimplemented(property <= SymbolId::YMouse ? m_vm.symbol(property) : nullptr);
        return Any::undefined();
    }
}

void Interpreter::set_property() {
    const Any value = pop();
    const auto property = static_cast<SymbolId>(pop_int());
    if (Sprite* sprite = property_target(pop())) {
        write_property(*sprite, property, value);
    }
}

void Interpreter::write_property(Sprite& sprite, SymbolId property, const Any& value) {
    if (const FloatProperty* number = find_float_property(property)) {
        (sprite.*number->set)(VM::to_float(value));
    } else if (property == SymbolId::Visible) {
        sprite.set_visible(VM::to_boolean(value));
    } else if (property == SymbolId::Name) {
        sprite.rename(m_vm.to_string(value));
    } else if (property != SymbolId::CurrentFrame && property != SymbolId::TotalFrames) {
        report_unimplemented();
    }
}

void Interpreter::clone_sprite() {
    // Depth, name and source are popped in this order, before the source is resolved, so the stack
    // is balanced even when there is no such sprite.
    const si32 depth = pop_int();
    const Symbol* name = pop_string();
    if (Sprite* source = m_vm.resolve_sprite(pop())) {
        source->duplicate_movie_clip(name, depth);
    }
}

void Interpreter::remove_sprite() {
    if (Sprite* sprite = m_vm.resolve_sprite(pop())) {
        sprite->remove_movie_clip();
    }
}

// A movie clip is entered directly, and anything else is converted to a path. A clip value whose
// sprite is gone leaves the target as it was.
void Interpreter::set_target_to_value() {
    const Any target = pop();
    if (target.type() != SOTYPE_MOVIE_CLIP) {
        set_target(m_vm.to_string(target));
    } else if (Sprite* sprite = sprite_of(target)) {
        enter_target(*sprite);
    }
}

void Interpreter::set_target_to_symbol(Data data) {
    ByteReader operands(data);
    const auto path = operands.Read<ui16>();
    if (is_whole(operands)) {
        set_target(m_resource.get_symbol2(path));
    }
}

// An empty path returns to the target saved last, and any other path saves the current target
// before moving. From A, the path "b" saves A and enters b, and the empty path then goes back to
// A.
void Interpreter::set_target(const Symbol* path) {
    if (path->empty()) {
        Vector<WeakPtr<DisplayObject>>& saved = m_vm.target_stack();
        // The saved pointers are weak, so the object may be gone. Its entry is dropped all the
        // same, and the target then stays where it is.
        DisplayObject* previous = saved.empty() ? nullptr : saved.back().get();
        saved.resize(saved.empty() ? 0 : saved.size() - 1);
        if (previous != nullptr) {
            change_target(*previous);
        }
    } else if (Sprite* sprite = m_vm.target_sprite()) {
        // The path is resolved from the current target. If it names nothing, the root object of
        // the running content becomes the target, and is entered like any other.
        DisplayObject* named = sprite->resolve_path(path->view());
        const Content& content = m_vm.current_content() != nullptr ? *m_vm.current_content() : sprite->content();
        if (DisplayObject* target = named != nullptr ? named : content.get_root_object()) {
            enter_target(*target);
        }
    }
}

void Interpreter::enter_target(DisplayObject& target) {
    Vector<WeakPtr<DisplayObject>>& saved = m_vm.target_stack();
    // At 1024 entries the oldest 512 go at once. Removing one at a time would shift the whole
    // vector on each further push.
    if (saved.size() == kMaxSavedTargets) {
        saved.erase(saved.begin(), saved.begin() + kMaxSavedTargets / 2);
    }
    saved.push_back(m_frame.target);
    change_target(target);
}

// Moves the frame to another target without touching the saved ones, so both entering and
// returning can use it.
void Interpreter::change_target(DisplayObject& target) {
    const ObjectPtr variables = m_vm.script_object(target).as<Object>();
    const EnvList* head = m_vm.scope_head(m_frame);
    m_frame.target = &target;
    if (verify(variables.get() != nullptr, "env.type_info()->type_no >= SOTYPE_OBJECT")) {
        // The new scope head takes over the outer scope of the old head and not the old head
        // itself. Variables of the former target therefore drop out of reach, and repeated changes
        // do not lengthen the chain.
        m_frame.scope = m_vm.make<EnvList>(head != nullptr ? head->outer() : nullptr, variables);
    }
}

void Interpreter::target_path() {
    const Any value = pop();
    push(value.type() == SOTYPE_MOVIE_CLIP ? m_vm.target_path(sprite_of(value)) : Any::undefined());
}

void Interpreter::control_timeline(ActionCode code, Data data) {
    ByteReader operands(data);
    const ui16 operand = has_operand(code) ? operands.Read<ui16>() : 0;
    Sprite* sprite = m_vm.target_sprite();
    // The operand is read before is_whole judges the record, and work is charged only when there
    // is a sprite to act on.
    if (is_whole(operands) && sprite != nullptr && m_vm.spend(1)) {
        run_timeline_action(code, operand, m_resource, *sprite);
    }
}

void Interpreter::goto_frame_value(Data data) {
    ByteReader operands(data);
    const bool keeps_playing = (operands.Read<ui8>() & kGotoPlayFlag) != 0;
    // Popped before any check, so that a broken record or a missing target still takes its operand
    // off the stack.
    const Any frame = pop();
    Sprite* sprite = m_vm.target_sprite();
    // The order matters: the jump is made last, and the sprite stops only if that jump found a
    // frame.
    if (is_whole(operands) && sprite != nullptr && m_vm.spend(1) && goto_frame_or_label(*sprite, frame) &&
        !keeps_playing) {
        sprite->stop();
    }
}

void Interpreter::get_url(Data data) {
    ByteReader operands(data);
    const std::string_view url = operands.ReadTerminatedText();
    const std::string_view window = operands.ReadTerminatedText();
    // A command gets the window text as its argument. An ordinary address goes to the script
    // function getURL, without the window.
    if (is_whole(operands) && !run_command(url, m_vm.intern(window))) {
        m_vm.call_one_arg(m_vm.global_object().get_member(m_vm.intern("getURL")), Any(), m_vm.intern(url));
    }
}

void Interpreter::get_url_of_values() {
    const Any target = pop();
    const Symbol* url = pop_string();
    if (run_command(url->view(), target)) {
        return;
    }
    Sprite* sprite = m_vm.resolve_sprite(target);
    // For a sprite, an empty address means unloading its movie.
    if (sprite != nullptr && url->empty()) {
        sprite->unload_movie();
    } else if (sprite != nullptr) {
        sprite->load_movie(url->text());
    }
}

// True for any address with the command prefix, even if no such command is registered, so that
// callers never go on to load it as an address.
bool Interpreter::run_command(std::string_view url, const Any& argument) {
    constexpr std::string_view kPrefix = kCommandPrefix;
    if (!url.starts_with(kPrefix)) {
        return false;
    }
    const Property* command =
        m_vm.global_table(&GlobalScope::fscommands)->lookup(m_vm.intern(url.substr(kPrefix.size())));
    if (command != nullptr) {
        m_vm.call_one_arg(command->value, Any(), argument);
    }
    return true;
}

}  // namespace ostrel
