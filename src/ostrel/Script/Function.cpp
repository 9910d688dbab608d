/*
 * Decides, when a script function is created, how cheaply it can be called, and prepares the frame
 * that a call runs in. The constructor examines the bytecode, and what it finds chooses between a
 * lean frame, which is only registers, and the full one that create_frame() builds with locals and
 * preloaded values. The first request for the body goes through find_body() to a FunctionBody,
 * which functions of the same code share and which holds the code in its decoded forms. `super`
 * objects and prepared event handlers build on the same frames and on the VM's found-in object.
 */
#include "ostrel/Script/Function.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "ostrel/Display/DisplayObject.h"
#include "ostrel/Format/ActionCodes.h"
#include "ostrel/Format/Resource.h"
#include "ostrel/Script/VM.h"

namespace ostrel {

ObjectPtr make_plain_instance(VM& vm) {
    return vm.make<Object>();
}

void NativeFunction2::finalise() {
    Object::finalise();
    m_instance_prototype = nullptr;
}

namespace {

// Operands follow one another without padding, so a value may lie at an odd address; memcpy reads
// it where a cast pointer could not.
template <class T>
T read(const ui8* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

/// Calls `visit(action, data, start, next)` for each record of `code` in turn, with `next` where the one after it
/// starts, until `visit` gives false; false where a record runs past the end or `visit` gave false.
template <class Visit>
bool for_each_record(std::span<const ui8> code, const Visit& visit) {
    size_type at = 0;
    while (at < code.size()) {
        const auto action = static_cast<ActionCode>(code[at]);
        size_type next = at + 1;
        std::span<const ui8> data;
        if (code[at] >= kFirstLongAction) {
            // The length field must lie inside the code before it is read. The subtraction cannot
            // wrap, because the loop keeps `at` below the size.
            if (code.size() - at < kLongActionHeaderSize) {
                return false;
            }
            const size_type length = read<ui16>(code.data() + at + 1);
            next = at + kLongActionHeaderSize + length;
            // A record may end exactly at the end of the code, so only a `next` beyond it fails.
            if (next > code.size()) {
                return false;
            }
            data = code.subspan(at + kLongActionHeaderSize, length);
        }
        if (!visit(action, data, at, next)) {
            return false;
        }
        at = next;
    }
    return true;
}

/// Where the size of the body that follows a With, DefineFunction or DefineFunction2 record stands in its data, as
/// the interpreter reads the fields.
size_type body_size_offset(ActionCode action, std::span<const ui8> data) {
    // With two parameters, a DefineFunction has its body size at 2 + 2 + 2 * 2 = 8, and a
    // DefineFunction2 at 2 + 2 + 1 + 2 + 2 * 3 = 13.
    constexpr size_type kName = sizeof(ui16);
    constexpr size_type kCount = sizeof(ui16);
    if (action == ActionCode::With) {
        return 0;
    }
    // Too short to hold a count: an offset at the very end leaves no room for the size field, so
    // the caller's comparison with the data's size rejects the record.
    if (data.size() < kName + kCount) {
        return data.size();
    }
    const size_type count = read<ui16>(data.data() + kName);
    if (action == ActionCode::DefineFunction) {
        return kName + kCount + count * sizeof(ui16);
    }
    // The register count and the flags, then a register and a name for each parameter.
    return kName + kCount + sizeof(ui8) + sizeof(ui16) + count * (sizeof(ui8) + sizeof(ui16));
}

/// The longest code that is read for its records; a longer one is taken to do anything.
constexpr size_type kMostReadCode = 4096;

/// Whether no record that the code can run is an `unwanted` one, nested bodies counted as its own: every record is
/// read one after the other, and every jump and every end of a body lands where one starts.
bool never_runs(std::span<const ui8> code, ActionCode unwanted) {
    // A false answer means "it may run": it covers code that is too long, cut short or irregular
    // as well as code that holds the record. Callers must therefore treat false as the cautious
    // case.
    const size_type size = code.size();
    if (size > kMostReadCode) {
        return false;
    }
    std::bitset<kMostReadCode + 1> starts;
    // The end of the code is a valid place to land too, though no record starts there; hence the
    // one extra bit.
    starts.set(size);
    const bool read_through =
        for_each_record(code, [&](ActionCode action, std::span<const ui8>, size_type at, size_type) {
            starts.set(at);
            return action != unwanted;
        });
    // The interpreter keeps a jump inside its block, and goes on after a body.
    const auto lands_on_a_record = [&](ActionCode action, std::span<const ui8> data, size_type, size_type next) {
        switch (action) {
        case ActionCode::Jump:
        case ActionCode::If: {
            if (data.size() < sizeof(si16)) {
                return true;
            }
            // The offset counts from the record after the jump. With `next` at 20, an offset of
            // -30 gives -10, which is clamped to 0, the first record.
            const auto destination = static_cast<std::ptrdiff_t>(next) + read<si16>(data.data());
            return starts.test(
                static_cast<size_type>(std::clamp<std::ptrdiff_t>(destination, 0, static_cast<std::ptrdiff_t>(size))));
        }
        case ActionCode::With:
        case ActionCode::DefineFunction:
        case ActionCode::DefineFunction2: {
            const size_type offset = body_size_offset(action, data);
            // The size must be the last field of the record. Otherwise the fields do not add up,
            // and the end of the body cannot be relied on.
            if (offset + sizeof(ui16) != data.size()) {
                return false;
            }
            const size_type end = next + read<ui16>(data.data() + offset);
            return end <= size && starts.test(end);
        }
        default:
            return true;
        }
    };
    // Two passes are needed, because a forward jump can be checked only once the starts of all
    // later records are known.
    return read_through && for_each_record(code, lands_on_a_record);
}

}  // namespace

Function::Function(VM& vm, Definition&& definition) : Constructor(vm, kType), m_definition(std::move(definition)) {
    const ui16 flags = m_definition.flags;
    const bool this_only = flags == kThisOnlyFlags;
    // `this` goes into register 1, so a function that preloads it must declare at least one
    // register. A parameter in register 0 is a named local and needs a scope object, which rules
    // out a lean frame.
    m_lean_frame =
        (flags == 0 || flags == kPlainFunctionFlags || (this_only && m_definition.register_count >= 1)) &&
        std::all_of(m_definition.parameters.begin(), m_definition.parameters.end(), [this](const Parameter& p) {
            return p.register_index != 0 && p.register_index <= m_definition.register_count;
        });
    m_parameter_count = static_cast<ui32>(m_definition.parameters.size());
    m_lean_call_work =
        static_cast<std::int64_t>(m_definition.parameters.size() + m_definition.code.size() + VM::kCallWork);
    // The code is searched only if the frame is lean; a full frame counts as reading `this` in any
    // case.
    m_reads_frame_this = !(m_lean_frame && never_runs(m_definition.code, ActionCode::CallMethod));
    m_preloads_this = this_only;
    m_takes_this = m_reads_frame_this || m_preloads_this;
    // A lean frame's registers take its parameters, the preloaded `this` (register 1, the only register that a
    // call puts `this` into), and what the code stores.
    const bool stores = !never_runs(m_definition.code, ActionCode::StoreRegister);
    m_stores_registers = !m_lean_frame || !m_definition.parameters.empty() || m_preloads_this || stores;
    m_stores_registers_on_arguments = !m_lean_frame || m_preloads_this || stores;
    std::bitset<256> taken;
    // Parameters in registers 2, 3 and 2 make this false at the third, which finds bit 2 already
    // taken.
    m_parameters_apart = true;
    for (const Parameter& parameter : m_definition.parameters) {
        m_parameters_apart = m_parameters_apart && !taken.test(parameter.register_index);
        taken.set(parameter.register_index);
    }
}

Function::~Function() {
    // Null here if finalise() has run, so the scope is released once only.
    if (m_definition.scope) {
        vm().release_pooled_scope(m_definition.scope.get());
    }
}

void Function::find_body() {
    m_body = vm().function_body({.resource = m_definition.resource.get(),
                                 .code = m_definition.code.data(),
                                 .size = m_definition.code.size(),
                                 .register_count = m_definition.register_count});
    const SlotCode& slots = m_body->slots();
    // A frame holds registers 0 to register_count, so slots that reach a higher register cannot
    // run in it.
    m_runs_in_callers_loop = m_lean_frame && m_definition.resource && slots.is_built() &&
                             slots.last_register() <= m_definition.register_count;
    // Without parameters, the code on arguments is the code itself.
    m_may_run_on_arguments = m_runs_in_callers_loop && m_parameters_apart && m_parameter_count != 0;
    // Set at once, so that slots_on_arguments() does not go on to read_on_arguments() for such a
    // function.
    if (m_runs_in_callers_loop && m_parameter_count == 0) {
        m_on_arguments = &slots;
    }
}

const SlotCode* Function::read_on_arguments() {
    // Cleared before the attempt, so code that cannot be read this way is tried once and later
    // calls get null straight away.
    if (!std::exchange(m_may_run_on_arguments, false)) {
        return nullptr;
    }
    // Large enough without a check: a lean frame's parameters use registers 1 to 255, and no two
    // share one, so there are at most 255.
    ui8 registers[256];
    for (ui32 position = 0; position < m_parameter_count; ++position) {
        registers[position] = m_definition.parameters[position].register_index;
    }
    m_on_arguments = m_body->slots_on_arguments({registers, m_parameter_count});
    return m_on_arguments;
}

// The first request settles the result, even a failed one, and later requests do not look at
// `parameters`. All functions that share this body must therefore name the same registers in the
// same order.
const SlotCode* FunctionBody::slots_on_arguments(std::span<const ui8> parameters) {
    if (!std::exchange(m_read_on_arguments, true)) {
        SlotCode* slots = create<SlotCode>(m_vm.alloc(), m_vm.alloc());
        slots->build({m_key.code, m_key.size}, m_key.resource->get_symbols2(), m_key.register_count, parameters);
        if (slots->is_built()) {
            m_on_arguments = slots;
        } else {
            dispose(m_vm.alloc(), slots);
        }
    }
    return m_on_arguments;
}

FunctionBody::FunctionBody(VM& vm, const Key& key) : m_vm(vm), m_key(key), m_decoded(vm.alloc()), m_slots(vm.alloc()) {
    const std::span<const ui8> code(key.code, key.size);
    m_decoded.build(code, key.resource->get_symbols2(), key.register_count);
    m_slots.build(code, key.resource->get_symbols2(), key.register_count);
}

void FunctionBody::destroy() {
    // The VM has to forget the body while m_key still exists, and before the memory that it would
    // hand out is gone.
    m_vm.forget_function_body(m_key);
    if (m_on_arguments != nullptr) {
        dispose(m_vm.alloc(), m_on_arguments);
    }
    dispose(m_vm.alloc(), this);
}

// The arguments must still lie on the stack. Parameters are filled first and preloaded values
// after them, so a preloaded value replaces a parameter in the same register.
void Function::create_frame(FunFrame& frame, Any this_value, ui32 argument_count) {
    if (m_lean_frame) {
        create_lean_frame(frame, std::move(this_value), argument_count, vm().stack().open().end);
        return;
    }
    frame.resource = m_definition.resource.get();
    frame.target = m_definition.target;
    // One more than declared, because register 0 exists as well: a count of 3 gives registers 0 to
    // 3.
    frame.registers.extend(m_definition.register_count + 1U);
    frame.scope = m_definition.scope;
    // Must be set before the first scope_head() call below, which puts the locals in place when a
    // named parameter or a preloaded variable needs them.
    frame.locals_deferred = true;
    frame.this_value = std::move(this_value);
    frame.argument_count = argument_count;

    Stack& stack = vm().stack();
    ui32 position = 0;
    for (const Parameter& parameter : m_definition.parameters) {
        // Position 0 is the top of the stack, the first argument. A parameter without an argument
        // becomes undefined, and surplus arguments are not stored.
        Any argument = position < argument_count ? stack[position] : Any::undefined();
        if (parameter.register_index != 0) {
            // An index beyond the file is allowed and makes it grow: with a count of 2 there are 3
            // registers, and a parameter in register 5 extends them to 2 * (5 + 1) = 12.
            frame.registers.store(parameter.register_index, std::move(argument));
        } else {
            vm().scope_head(frame)->variables().put(parameter.name, std::move(argument));
        }
        ++position;
    }
    vm().spend(position);

    if (m_definition.flags == kThisOnlyFlags) {
        frame.registers.store(1, frame.this_value);
    } else if (m_definition.flags != 0 && m_definition.flags != kPlainFunctionFlags) {
        preload(frame);
    }
}

// Registers are handed out from 1 in the fixed order of the steps below, and a value that takes
// none leaves no gap. If `this`, `super` and the global object are preloaded and `arguments` is
// suppressed, they get registers 1, 2 and 3. Reordering the steps would make the code read the
// wrong values.
void Function::preload(FunFrame& frame) const {
    VM& machine = vm();
    const auto has = [flags = m_definition.flags](FunctionFlag flag) { return (flags & flag) != 0; };
    ui32 next_register = 1;
    const auto provide = [&](bool in_register, SymbolId name, Any value) {
        if (in_register) {
            frame.registers.store(next_register++, std::move(value));
        } else {
            machine.scope_head(frame)->variables().put(machine.symbol(name), std::move(value));
        }
    };

    // The suppress flag wins over the preload flag. With neither, the value becomes a local
    // variable.
    if (!has(kSuppressThis)) {
        provide(has(kPreloadThis), SymbolId::This, frame.this_value);
    }
    if (!has(kSuppressArguments)) {
        // `arguments` is null here, but when preloaded it still uses up its register, so those
        // after it keep their numbers.
        provide(has(kPreloadArguments), SymbolId::Arguments, Any());
    }
    if (!has(kSuppressSuper)) {
        // This relies on found_in() still naming the object in which the running function was
        // found.
        provide(has(kPreloadSuper), SymbolId::Super, machine.make<SuperObject>(machine.found_in()));
    }

    // The remaining values have no variable form: without their flag they are not provided. If the
    // target has gone, root and parent are null but still take their registers.
    DisplayObject* target = frame.target.get();
    if (has(kPreloadRoot)) {
        frame.registers.store(next_register++, target != nullptr ? machine.script_object(target->root()) : Any());
    }
    if (has(kPreloadParent)) {
        DisplayObject* parent = target != nullptr ? target->parent() : nullptr;
        frame.registers.store(next_register++, parent != nullptr ? machine.script_object(*parent) : Any());
    }
    if (has(kPreloadGlobal)) {
        frame.registers.store(next_register++, Any(&machine.global_object()).weak_copy());
    }
}

void Function::finalise() {
    Object::finalise();
    if (m_definition.scope) {
        vm().release_pooled_scope(m_definition.scope.get());
        // Cleared so that the destructor does not release the scope a second time.
        m_definition.scope = nullptr;
    }
}

// The search starts one link above the home object. For a method found in B, whose prototype is A,
// it starts at A, so B's own override is passed over. Without a home or a prototype above it the
// result is undefined.
Any SuperObject::get_inherited(const Symbol* key) const {
    const ObjectPtr superclass = m_home ? m_home->prototype() : nullptr;
    return superclass ? superclass->get_member(key) : Any::undefined();
}

void SuperObject::finalise() {
    Object::finalise();
    m_home = nullptr;
}

const TypeDescriptor Closure::kType = TypeDescriptor::draw();

// A script function's parameters are taken from the stack here, at construction, so the arguments
// must lie there now. For anything else callable, the frame gets only `this` and the argument
// count.
Closure::Closure(VM& vm, Any function, const Any& this_value, ui32 argument_count)
    : Base(vm, kType), m_function(std::move(function)), m_frame(vm.alloc()) {
    m_frame.this_value = this_value;
    m_frame.argument_count = argument_count;
    if (Function* script = m_function.as<Function>()) {
        script->create_frame(m_frame, this_value, argument_count);
    }
}

}  // namespace ostrel
