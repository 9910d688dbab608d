// A function's code run as instructions on registers, constants and stack slots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>

#include "ostrel/Display/DisplayObject.h"
#include "ostrel/Interpreter/Interpreter.h"
#include "ostrel/Interpreter/Lookups.h"
#include "ostrel/Interpreter/Operators.h"
#include "ostrel/Script/Array.h"
#include "ostrel/Script/SlotCode.h"

namespace ostrel {

// Every operation has its case in each switch on them, which the compiler checks although a switch has a default.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch-enum"

/// The operations in their order, each with its handler in the slot path's loop, which undefines the list after it.
#define OSTREL_SLOT_OPERATIONS(X) \
    X(Escape)                     \
    X(End)                        \
    X(Move)                       \
    X(Binary)                     \
    X(Add)                        \
    X(Subtract)                   \
    X(Multiply)                   \
    X(Modulo)                     \
    X(Less)                       \
    X(Greater)                    \
    X(Equals)                     \
    X(Not)                        \
    X(Step)                       \
    X(StepBranch)                 \
    X(Count)                      \
    X(Jump)                       \
    X(If)                         \
    X(BranchBinary)               \
    X(BranchLess)                 \
    X(BranchGreater)              \
    X(BranchEquals)               \
    X(GetMember)                  \
    X(UpdateMember)               \
    X(SetMember)                  \
    X(GetVariable)                \
    X(SetVariable)                \
    X(GetName)                    \
    X(SetName)                    \
    X(CallFunction)               \
    X(CallName)                   \
    X(CallMethod)                 \
    X(UpdateName)

namespace slot_dispatch {

#define OSTREL_SLOT_OPERATION(name) SlotCode::Op::name,
inline constexpr SlotCode::Op kOperations[] = {OSTREL_SLOT_OPERATIONS(OSTREL_SLOT_OPERATION)};
#undef OSTREL_SLOT_OPERATION

/// Whether the list names `op`: a switch on every operation, which fails to build where one is missing.
constexpr bool listed(SlotCode::Op op) {
    switch (op) {
#define OSTREL_SLOT_CASE(name) case SlotCode::Op::name:
        OSTREL_SLOT_OPERATIONS(OSTREL_SLOT_CASE)
#undef OSTREL_SLOT_CASE
        return true;
    }
    return false;
}

/// Whether the list holds each operation once, at the index of its value, so that the handlers' table can be read
/// by an operation's value.
constexpr bool in_order() {
    for (size_t index = 0; index < std::size(kOperations); ++index) {
        if (static_cast<size_t>(kOperations[index]) != index || !listed(kOperations[index])) {
            return false;
        }
    }
    return true;
}
static_assert(in_order());

}  // namespace slot_dispatch

/// Only an optimisation: each instruction does exactly what its records do, or puts the values of the stack in their
/// slots and hands its first record to the Interpreter, and goes on after it where the slots can. Its state is a few
/// pointers that stay in machine registers; whatever can run a script closes the stack at the depth that the byte code
/// would have first. It runs in the function's own frame, whose file holds every register that the function
/// declares.
///
/// A call of a script function whose frame is lean and whose body runs as slots goes on in the same loop, on a path of
/// the callee's own that its frame record keeps, and the callee's End takes the loop back to the caller's path. So
/// such a call is no call of the machine's own, and the caller's path stays as it was.
class SlotPath {
public:
    using Op = SlotCode::Op;
    using Instruction = SlotCode::Instruction;

    /// `bytes` is the block that `code` was read from, which outlives the path; the Interpreter runs its records where
    /// the slots escape.
    SlotPath(VM& vm, FunFrame& frame, const SlotCode& code, const std::span<const ui8>& bytes)
        : m_vm(vm), m_frame(&frame), m_code(&code), m_bytes(&bytes) {}

    /// Runs the code from its start, and gives null at the block's end, or the record from which the code goes on in
    /// the decoded path.
    ///
    /// Each operation's handler ends in a jump of its own to the next one's, through a table of the handlers'
    /// addresses by operation (GCC's and clang's labels as values): the processor then tells one operation's
    /// successors from another's, where the jumps of a loop around a switch all go through one.
    const ui8* run();

    /// For another run of the same path, with what it runs then.
    void set_up(FunFrame& frame, const SlotCode& code, const std::span<const ui8>& bytes) {
        m_frame = &frame;
        m_code = &code;
        m_bytes = &bytes;
    }

private:
    /// Done: the call has its result. Ended: the block ends after it. Entered: the loop goes on in the callee's body,
    /// from its first instruction.
    enum class CallResult { Done, Declined, Ended, Entered };

    /// False where the frame's file does not hold the code's registers.
    bool enter() {
        if (m_frame->registers.size() <= m_code->last_register()) {
            return false;
        }
        open_slots();
        return true;
    }

    /// The slots of the code begin at the stack's top.
    void open_slots() { open_slots(m_vm.stack().open().end); }
    /// The same where the caller knows the top, `first`, as a call does: the slots' places are then worked out from
    /// it, not from the stack's top that the call has just stored, which would make the callee's first operands wait.
    void open_slots(Any* first) {
        Stack& stack = m_vm.stack();
        const Stack::Window window = stack.open();
        m_base = static_cast<size_type>(first - window.bottom);
        m_may_overflow = m_base + m_code->most_slots() > VM::kMaxStackSize;
        m_bases[SlotCode::kConstant] = address_of(m_code->constants()) - SlotCode::kConstant;
        // Room for every slot, so that none of the instructions has to make it.
        if (window.limit - first <= static_cast<std::ptrdiff_t>(m_code->most_slots())) [[unlikely]] {
            stack.upsize(m_code->most_slots() + 1);
            stack.resize(m_base);
            rebase();
            return;
        }
        m_bases[SlotCode::kRegister] = address_of(m_frame->registers.data()) - SlotCode::kRegister;
        m_bases[SlotCode::kSlot] = address_of(first) - SlotCode::kSlot;
    }

    /// The callee's path, in the frame record that the VM has made current for it, from which the loop goes on at its
    /// first instruction of `code`, the function's body; this one goes on after `call` when the callee's body ends,
    /// which makes the frame's registers null again where `resets_registers`.
    SlotPath& enter_callee(FunFrame& callee, Function& function, const SlotCode& code, bool resets_registers,
                           const Instruction& call, std::uint64_t unloads) {
        m_call = &call;
        m_unloads = unloads;
        SlotPath* path = callee.slot_path;
        if (path == nullptr) [[unlikely]] {
            path = make_path(callee);
        }
        // What the last call at this depth left in it, but for the VM, is set again.
        path->m_frame = &callee;
        path->m_code = &code;
        path->m_bytes = &function.code();
        path->m_caller = this;
        path->m_resets_registers = resets_registers;
        // The callee's slots begin where the call's arguments did.
        path->open_slots(slots() + (call.depth - call.operands - call.target));
        return *path;
    }

    /// The path of the calls that run in a loop in that record, kept with it.
    [[gnu::noinline]] SlotPath* make_path(FunFrame& frame) {
        void* block = m_vm.alloc().alloc(sizeof(SlotPath));
        if (block == nullptr) {
            fail_out_of_memory();
        }
        frame.slot_path = std::construct_at(static_cast<SlotPath*>(block), m_vm, frame, *m_code, *m_bytes);
        std::copy(std::begin(m_handlers), std::end(m_handlers), frame.slot_path->m_handlers);
        return frame.slot_path;
    }

    /// On a callee's path after its body: the call ended, its result on top in place of its arguments. Gives the
    /// caller's path, whose slots have their places again. The registers are made null again, as the interpreter
    /// may have stored them.
    SlotPath* return_to_caller() {
        SlotPath& caller = *m_caller;
        m_vm.leave_lean_body(*m_frame, *caller.m_frame);
        caller.rebase();
        return &caller;
    }

    /// return_to_caller() for a body whose result lies on top in place of the call's arguments already.
    SlotPath* leave_to_caller() {
        SlotPath& caller = *m_caller;
        m_vm.leave_lean_frame(*m_frame, *caller.m_frame, m_resets_registers);
        caller.rebase();
        return &caller;
    }

    /// What a callee's body has left to the decoded path, run there, on the stack as the body's own code has it: the
    /// parameters in their registers, and none of their slots below the code's values, where a body that ends
    /// without a result would give the top one.
    [[gnu::noinline]] void finish_decoded(const ui8* next) {
        lend_parameters();
        if (const ui32 count = m_code->parameters_in_slots(); count != 0) {
            Stack& stack = m_vm.stack();
            Stack::Window window = stack.open();
            Any* const first = slots();
            const std::ptrdiff_t above = window.end - (first + count);
            if (above > 0) {
                std::move(first + count, window.end, first);
            }
            window.end = first + std::max<std::ptrdiff_t>(above, 0);
            stack.close(window);
        }
        Interpreter(m_vm, *m_bytes).run_decoded_from(m_frame->running->body().decoded(), next);
    }

    /// Code on arguments has its parameters in slots, where the interpreter, which reads registers, does not look:
    /// before it runs any of the code, each goes into its register too.
    void lend_parameters() {
        for (ui32 slot = 0, count = m_code->parameters_in_slots(); slot < count; ++slot) {
            m_frame->registers.data()[m_code->parameter_register(slot)] = slots()[slot];
        }
    }
    /// After the interpreter, each parameter comes back from its register, which it may have stored, into its slot,
    /// and the register is null again, as it is for the rest of the body.
    void take_back_parameters() {
        for (ui32 slot = 0, count = m_code->parameters_in_slots(); slot < count; ++slot) {
            slots()[slot] = std::move(m_frame->registers.data()[m_code->parameter_register(slot)]);
        }
    }

    /// As the Interpreter's call: an unload handler starts on a removed target, and runs to its end. The block ends
    /// where the call unloads the target; the VM's count tells whether it unloaded anything at all.
    bool ends_after_call(std::uint64_t unloads) const {
        return (m_vm.unloads() != unloads && unloaded_target(unloads)) || m_vm.scripts_stopped();
    }

    /// The result of a call lies on top, in place of its arguments; it goes to the call's destination.
    void take_result(const Instruction& call) {
        if (!call.sense) {
            put(call.dst) = std::move(slots()[call.depth - call.operands - call.target]);
        }
    }

    /// Where the slots and the registers are, by an operand's kind: each can move while a script runs, the register
    /// file where a script runs in this frame again and makes it grow. The constants' place, which stays, enter() sets.
    ///
    /// The two are stored apart, as scalars: the first operand read after a call waits for them, and a vector store
    /// of the pair, which a compiler makes of neighbours, would make it wait longer.
    void rebase() {
        // Each less its kind, so that the operand itself is the offset.
        m_bases[SlotCode::kRegister] = address_of(m_frame->registers.data()) - SlotCode::kRegister;
        m_bases[SlotCode::kSlot] = address_of(m_vm.stack().open().bottom + m_base) - SlotCode::kSlot;
    }
    Any* slots() const { return reinterpret_cast<Any*>(m_bases[SlotCode::kSlot] + SlotCode::kSlot); }
    static std::uintptr_t address_of(const Any* value) { return reinterpret_cast<std::uintptr_t>(value); }
    const Any& get(SlotCode::Operand operand) const { return put(operand); }
    Any& put(SlotCode::Operand operand) const {
        return *reinterpret_cast<Any*>(m_bases[SlotCode::kind(operand)] + operand);
    }

    /// Leaves the stack `depth` values above the base.
    void close(ui32 depth) {
        Stack& stack = m_vm.stack();
        Stack::Window window = stack.open();
        window.end = slots() + depth;
        stack.close(window);
    }

    /// Puts every value of the stack before the instruction in its slot.
    void write_slots(const Instruction& instruction) {
        const SlotCode::Operand* snapshot = m_code->snapshot(instruction);
        const ui32 count = snapshot[0];
        for (ui32 depth = 0; depth < count; ++depth) {
            const SlotCode::Operand operand = snapshot[1 + depth];
            if (operand != SlotCode::operand(SlotCode::kSlot, depth)) {
                slots()[depth] = get(operand);
            }
        }
    }

    [[gnu::noinline]] const ui8* escape(const Instruction& instruction) {
        write_slots(instruction);
        close(instruction.depth);
        lend_parameters();
        // Made only here, so that a body that never escapes does not pay for one.
        const ui8* next = Interpreter(m_vm, *m_bytes).run_record(instruction.offset);
        rebase();
        take_back_parameters();
        return next;
    }

    /// Ends the block where a jump back finds the scripts stopped, with the stack as the byte code leaves it.
    void stop(const Instruction& instruction) {
        write_slots(instruction);
        close(instruction.depth - instruction.operands);
    }

    /// As the Interpreter's: a jump back pays for the code that it runs again, and is where a loop can be stopped.
    /// A loop's branch and its counter jump back on every round but the last, so neither way is the likely one.
    bool pay(const Instruction& instruction) {
        if (instruction.work == 0) {
            return true;
        }
        if (m_may_overflow && m_base + instruction.depth - instruction.operands > VM::kMaxStackSize) {
            m_vm.stop_scripts("the stack overflows");
        }
        return m_vm.spend(instruction.work);
    }

    static bool is_true(const Any& value) { return value.is_boolean() ? value.rawi() != 0 : VM::to_boolean(value); }

    /// An integer remainder, but for a divisor of 0, which the general operator takes.
    static std::optional<si32> remainder(si32 left, si32 right) {
        return right != 0 ? std::optional(static_cast<si32>(std::int64_t{left} % right)) : std::nullopt;
    }

    /// Arithmetic on two numbers at once, where either is a float: single precision, an integer converted first.
    /// With `kTexts`, for an operator that reads every operand as a number, a text too is taken at once as the number
    /// that it converts to, which is a float.
    template <bool kTexts = false, class Operation, class FloatOperation>
    bool on_numbers(const Instruction& instruction, Operation operation, FloatOperation on_floats) {
        const Any& left = get(instruction.a);
        const Any& right = get(instruction.b);
        if (left.is_integer() && right.is_integer()) [[likely]] {
            const si32 result = operation(left.rawi(), right.rawi());
            // An integer that takes the result in place stays an integer.
            if (instruction.dst == instruction.a) {
                put(instruction.a).replace_integer(result);
            } else {
                put(instruction.dst) = result;
            }
            return true;
        }
        if (left.is_number() && right.is_number()) {
            const flt x = left.is_integer() ? static_cast<flt>(left.rawi()) : left.rawf();
            const flt y = right.is_integer() ? static_cast<flt>(right.rawi()) : right.rawf();
            put(instruction.dst) = on_floats(x, y);
            return true;
        }
        if constexpr (kTexts) {
            flt x = 0;
            flt y = 0;
            if (number_or_text(left, x) && number_or_text(right, y)) {
                put(instruction.dst) = on_floats(x, y);
                return true;
            }
        }
        return on_values(instruction);
    }

    /// The number of an integer, a float or a text, as the conversion to a number gives it.
    static bool number_or_text(const Any& value, flt& number) {
        if (value.is_integer()) {
            number = static_cast<flt>(value.rawi());
        } else if (value.is_float()) {
            number = value.rawf();
        } else if (value.is_string()) {
            number = value.symbol()->to_float();
        } else {
            return false;
        }
        return true;
    }

    /// The operator on two integers at once; on other values as on_values().
    template <class Operation>
    bool on_integers(const Instruction& instruction, Operation operation) {
        const Any& left = get(instruction.a);
        const Any& right = get(instruction.b);
        if (left.is_integer() && right.is_integer()) [[likely]] {
            const auto result = operation(left.rawi(), right.rawi());
            if constexpr (std::is_same_v<decltype(result), const std::optional<si32>>) {
                if (result) {
                    put(instruction.dst) = *result;
                    return true;
                }
            } else {
                put(instruction.dst) = result;
                return true;
            }
        }
        return on_values(instruction);
    }

    /// Any operator on two values that are not objects, whose conversions run no script; false for objects.
    [[gnu::noinline]] bool on_values(const Instruction& instruction) {
        // Two texts joined, as the general operator joins them, with no conversion to look for.
        const Any& left = get(instruction.a);
        const Any& right = get(instruction.b);
        if (instruction.op == Op::Add && static_cast<ActionCode>(instruction.code) == ActionCode::Add2 &&
            left.is_string() && right.is_string()) {
            put(instruction.dst) = Any(m_vm.concat(left.symbol(), right.symbol()));
            return true;
        }
        Any result;
        if (!work_out(instruction, result)) {
            return false;
        }
        put(instruction.dst) = instruction.sense ? std::move(result) : Any(!VM::to_boolean(result));
        return true;
    }

    bool work_out(const Instruction& instruction, Any& result) {
        const Any& left = get(instruction.a);
        const Any& right = get(instruction.b);
        if (left.is_object() || right.is_object()) {
            return false;
        }
        result = operators::binary_operation(static_cast<ActionCode>(instruction.code))(m_vm, left, right);
        return true;
    }

    enum class Test { False, True, Declined };

    static si32 step_of(const Instruction& instruction) {
        return static_cast<ActionCode>(instruction.code) == ActionCode::Increment ? 1 : -1;
    }

    void step(const Instruction& instruction) {
        const Any& value = get(instruction.a);
        const si32 by = step_of(instruction);
        if (value.is_integer()) [[likely]] {
            put(instruction.dst) = wrapping_add(value.rawi(), by);
        } else {
            put(instruction.dst) = operators::step(value, by);
        }
    }

    /// What BranchLess, BranchGreater and BranchEquals test of two integers.
    static bool integer_test(Op op, si32 x, si32 y) {
        return op == Op::BranchLess ? is_less_as_floats(x, y) : op == Op::BranchGreater ? x > y : x == y;
    }

    /// A comparison for a branch, at once on two integers.
    Test compare(const Instruction& instruction) {
        const Any& left = get(instruction.a);
        const Any& right = get(instruction.b);
        if (left.is_integer() && right.is_integer() && instruction.op != Op::BranchBinary) [[likely]] {
            return integer_test(instruction.op, left.rawi(), right.rawi()) ? Test::True : Test::False;
        }
        return compare_values(instruction);
    }

    [[gnu::noinline]] Test compare_values(const Instruction& instruction) {
        Any result;
        if (!work_out(instruction, result)) {
            return Test::Declined;
        }
        return VM::to_boolean(result) ? Test::True : Test::False;
    }

    [[gnu::noinline]] bool get_member(const Instruction& instruction) {
        const Any& object = get(instruction.a);
        const Any& name = get(instruction.b);
        if (object.type() == SOTYPE_ARRAY && name.is_integer()) {
            Any element = object.as<Array>()->get(name.rawi());
            put(instruction.dst) = std::move(element);
            return true;
        }
        DecodedCode::LookupCache& cache = m_code->lookup_cache(instruction);
        const Lookups lookups = this->lookups();
        // A member that the instruction found beyond the receiver's own last is looked for there first: while the
        // cache holds, the receiver has none of its own.
        const Property* property =
            cache.inherited && name.is_string() ? lookups.inherited_member(object, name.symbol(), cache) : nullptr;
        if (property == nullptr) {
            Object* holder = Lookups::ordinary_object(object);
            if (const Property* own = lookups.own_plain_member(holder, name, cache)) {
                m_vm.set_found_in(holder);
                put(instruction.dst) = own->value;
                return true;
            }
            // Found further on, as the VM's get_member() finds it: a plain value, or what its getter gives.
            property = name.is_string() ? lookups.inherited_member(object, name.symbol(), cache) : nullptr;
        }
        if (property == nullptr) {
            return false;
        }
        if (!property->is_accessor()) {
            put(instruction.dst) = property->value;
            return true;
        }
        if (const DirectGetter direct = direct_getter(cache, property->getter)) {
            Any value;
            if (m_vm.can_call_directly() && direct(object, value)) {
                m_vm.pay_direct_call();
                put(instruction.dst) = std::move(value);
                return true;
            }
        }
        const Any getter = property->getter;
        const Any receiver = object;
        close(instruction.depth - instruction.operands);
        Any result = m_vm.call_no_args(getter, receiver);
        rebase();
        put(instruction.dst) = std::move(result);
        return true;
    }

    /// The member and the step are integers: what the GetMember, the Add or Subtract and the SetMember would do.
    bool update_member(const Instruction& instruction) {
        const Any& step = get(instruction.c);
        const Any& object = get(instruction.a);
        const Any& name = get(instruction.b);
        if (object.type() == SOTYPE_ARRAY && name.is_integer()) {
            // An element inside the array; any other index is the array's member of that name.
            Array& array = *object.as<Array>();
            const si32 index = name.rawi();
            if (index < 0 || index >= array.size() || !step.is_integer()) {
                return false;
            }
            Any& element = array.elements()[static_cast<size_type>(index)];
            if (!element.is_integer()) {
                return false;
            }
            element = static_cast<ActionCode>(instruction.work) == ActionCode::Subtract
                          ? wrapping_subtract(element.rawi(), step.rawi())
                          : wrapping_add(element.rawi(), step.rawi());
            return true;
        }
        Object* holder = Lookups::ordinary_object(object);
        Property* property = lookups().own_plain_member(holder, name, m_code->lookup_cache(instruction));
        if (property == nullptr || !property->value.is_integer() || !step.is_integer()) {
            return false;
        }
        m_vm.set_found_in(holder);
        const si32 value = property->value.rawi();
        property->value = static_cast<ActionCode>(instruction.work) == ActionCode::Subtract
                              ? wrapping_subtract(value, step.rawi())
                              : wrapping_add(value, step.rawi());
        return true;
    }

    [[gnu::noinline]] bool set_member(const Instruction& instruction) {
        const Any& object = get(instruction.a);
        const Any& name = get(instruction.b);
        if (object.type() == SOTYPE_ARRAY && name.is_integer()) {
            object.as<Array>()->set(name.rawi(), get(instruction.c));
            return true;
        }
        DecodedCode::LookupCache& cache = m_code->lookup_cache(instruction);
        const Lookups lookups = this->lookups();
        Object* holder = Lookups::ordinary_object(object);
        const bool takes_members = name.is_string() && (holder != nullptr || object.type() < SOTYPE_OBJECT);
        // As in get_member(), a setter found beyond the receiver's own is looked for there first.
        Property* property =
            cache.inherited && takes_members ? lookups.inherited_member(object, name.symbol(), cache) : nullptr;
        if (property == nullptr) {
            if (Property* own = lookups.own_plain_member(holder, name, cache)) {
                own->value = get(instruction.c);
                return true;
            }
            // A member that a setter takes, found as the VM's set_member() finds it.
            if (takes_members) {
                property = holder != nullptr ? holder->find_own(name.symbol()) : nullptr;
                if (property == nullptr) {
                    property = lookups.inherited_member(object, name.symbol(), cache);
                }
            }
        }
        if (property == nullptr || !property->is_accessor()) {
            return false;
        }
        if (const DirectSetter direct = direct_setter(cache, property->value)) {
            if (m_vm.can_call_directly() && direct(object, get(instruction.c))) {
                m_vm.pay_direct_call();
                return true;
            }
        }
        const Any setter = property->value;
        const Any receiver = object;
        const Any value = get(instruction.c);
        close(instruction.depth - instruction.operands);
        m_vm.call_one_arg(setter, receiver, value);
        rebase();
        return true;
    }

    [[gnu::noinline]] bool variable(const Instruction& instruction) {
        const Any& name = get(instruction.a);
        if (!name.is_string()) {
            return false;
        }
        DecodedCode::LookupCache& cache = m_code->lookup_cache(instruction);
        const bool assigning = instruction.op == Op::SetVariable;
        Property* property = lookups().scope_property(name.symbol(), cache, assigning);
        if (property == nullptr) {
            return false;
        }
        if (assigning) {
            property->value = get(instruction.b);
        } else {
            m_vm.set_found_in(cache.holder);
            put(instruction.dst) = property->value;
        }
        return true;
    }

    std::uintptr_t chain_key() const { return SlotCode::chain_key(m_frame->scope.get(), m_frame->locals_deferred); }

    /// An UpdateName with the Add or Subtract and the SetName after it, where both names' caches hold and lead to the
    /// same plain variable, and it and the step are integers: what the three would do, but for the sum in its slot,
    /// which the SetName takes off the stack. Out of the loop, where it would change how the loop keeps its state in
    /// registers: inline, it made calls 4 to 14 % slower.
    [[gnu::noinline]] bool update_name(const Instruction& read) {
        const Instruction& operation = (&read)[1];
        const Instruction& write = (&read)[2];
        const SlotCode::NameCache& from = SlotCode::name_cache(read);
        const SlotCode::NameCache& to = SlotCode::name_cache(write);
        const std::uintptr_t chain = chain_key();
        const std::uint64_t version = m_vm.property_version();
        if (from.chain != chain || from.version != version || to.chain != chain || to.version != version ||
            from.property != to.property) {
            return false;
        }
        Any& value = to.property->value;
        const Any& step = get(operation.b);
        if (!value.is_integer() || !step.is_integer()) {
            return false;
        }
        m_vm.set_found_in(from.holder);
        value.replace_integer(static_cast<ActionCode>(operation.code) == ActionCode::Subtract
                                  ? wrapping_subtract(value.rawi(), step.rawi())
                                  : wrapping_add(value.rawi(), step.rawi()));
        return true;
    }

    /// A GetName or SetName whose cache does not hold: the name looked up again, and remembered where it is a plain
    /// property that the instruction can take and give without the VM.
    [[gnu::noinline]] bool look_up_name(const Instruction& instruction) {
        const Symbol* name = get(instruction.a).symbol();
        const bool assigning = instruction.op == Op::SetName;
        Object* node = nullptr;
        Property* property = assigning ? m_vm.assignable_variable(name, node) : m_vm.plain_variable(name, node);
        if (property == nullptr) {
            return false;
        }
        SlotCode::name_cache(instruction) = {m_vm.property_version(), chain_key(), property, m_vm.found_in(), node};
        if (assigning) {
            property->value = get(instruction.b);
        } else {
            put(instruction.dst) = property->value;
        }
        return true;
    }

    /// What a CallName finds under its name, where that is a plain property; null otherwise.
    [[gnu::always_inline]] const SlotCode::NameCache* called_name(const Instruction& call) {
        const SlotCode::NameCache& cache = m_code->call_cache(call);
        if (cache.chain == chain_key() && cache.version == m_vm.property_version()) [[likely]] {
            return &cache;
        }
        return look_up_called_name(call);
    }
    [[gnu::noinline]] const SlotCode::NameCache* look_up_called_name(const Instruction& call) {
        Object* node = nullptr;
        Property* property = m_vm.plain_variable(get(call.b).symbol(), node);
        if (property == nullptr) {
            return nullptr;
        }
        SlotCode::NameCache& cache = m_code->call_cache(call);
        cache = {m_vm.property_version(), chain_key(), property, m_vm.found_in(), node};
        return &cache;
    }

    /// A script function by name, a method of a plain object, or a function value called itself. Inline in the loop,
    /// which also takes in a lean call's set-up and tear-down: the caller's state stays where the loop keeps it. Where
    /// the callee's body can run in this loop, gives Entered with `callee` the path that the loop goes on on.
    [[gnu::always_inline]] CallResult call(const Instruction& instruction, SlotPath*& callee) {
        Function* function = nullptr;
        Any this_value;
        // A function value itself that goes the general way; see below.
        bool held = false;
        if (instruction.op == Op::CallName) {
            const SlotCode::NameCache* cache = called_name(instruction);
            function = cache != nullptr ? cache->property->value.as<Function>() : nullptr;
            if (function == nullptr) {
                return CallResult::Declined;
            }
            m_vm.set_found_in(cache->holder);
            if (function->takes_this()) [[unlikely]] {
                this_value = Any(cache->node);
            }
        } else if (instruction.op == Op::CallFunction) {
            const Any& name = get(instruction.b);
            DecodedCode::LookupCache& cache = m_code->lookup_cache(instruction);
            const Property* property =
                name.is_string() ? lookups().scope_property(name.symbol(), cache, false) : nullptr;
            function = property != nullptr ? property->value.as<Function>() : nullptr;
            if (function == nullptr) {
                return CallResult::Declined;
            }
            m_vm.set_found_in(cache.holder);
            if (function->takes_this()) [[unlikely]] {
                this_value = Any(cache.node);
            }
        } else {
            const Any& name = get(instruction.c);
            const Any& object = get(instruction.b);
            if (name.is_undefined()) {
                function = object.as<Function>();
                held = function != nullptr && !goes_lean(instruction, *function);
                if (function != nullptr && function->takes_this()) {
                    this_value = m_frame->this_value;
                }
            } else if (name.is_string()) {
                function = lookups().script_method(object, name.symbol(), m_code->lookup_cache(instruction));
                if (function != nullptr && function->takes_this()) {
                    this_value = object;
                }
            }
            if (function == nullptr) {
                return CallResult::Declined;
            }
        }
        const ui32 count = instruction.target;
        const ui32 below = instruction.depth - instruction.operands;
        // The VM's count of unloads before the call, read where nothing that runs before it can unload anything.
        std::uint64_t unloads = 0;
        // Arguments are read where they are: in a register, a constant, or their slot, which the call reads before
        // anything is pushed.
        if (goes_lean(instruction, *function)) {
            close(below - count);
            if (function->runs_in_callers_loop()) [[likely]] {
                // The arguments lie in their own slots: where there is one for each parameter, they stay there, and
                // the callee's code on arguments takes its parameters from them.
                const SlotCode* on_arguments =
                    count == function->parameter_count() ? function->slots_on_arguments() : nullptr;
                if (on_arguments != nullptr) [[likely]] {
                    if (FunFrame* frame =
                            m_vm.enter_lean_body(*function, std::move(this_value), Function::ArgumentsInSlots{count})) {
                        callee = &enter_callee(*frame, *function, *on_arguments,
                                               function->stores_registers_on_arguments(), instruction, m_vm.unloads());
                        return CallResult::Entered;
                    }
                } else if ((callee = enter_with_parameters(*function, this_value, instruction)) != nullptr) {
                    return CallResult::Entered;
                }
            }
            unloads = m_vm.unloads();
            // The first argument is the value just below the callee's operands.
            m_vm.push_lean_call(*function, std::move(this_value), count,
                                VM::OperandArguments{m_bases, m_code->snapshot(instruction) + below});
        } else {
            unloads = m_vm.unloads();
            // Where the callee is in a slot, the stack written for a general call may drop it, so it is held until
            // the call holds it itself; the frame's `this` has been copied before.
            const Ptr<Function> holder = held ? function : nullptr;
            write_slots(instruction);
            close(below);
            m_vm.push_script_call(*function, std::move(this_value), count);
        }
        rebase();
        if (ends_after_call(unloads)) {
            return CallResult::Ended;
        }
        take_result(instruction);
        return CallResult::Done;
    }

    Lookups lookups() const { return Lookups(m_vm, *m_frame); }

    /// The callee's path for a call whose arguments go into the parameters' registers, as the body reads them: where
    /// the count of arguments is not that of the parameters, which is rare, so it is kept out of the loop. Null where
    /// the call goes the general way.
    [[gnu::noinline]] SlotPath* enter_with_parameters(Function& function, Any& this_value, const Instruction& call) {
        FunFrame* frame = m_vm.enter_lean_body(function, std::move(this_value), CallArguments{*this, call});
        if (frame == nullptr) {
            return nullptr;
        }
        return &enter_callee(*frame, function, function.body().slots(), function.stores_registers(), call,
                             m_vm.unloads());
    }

    /// A call's arguments as VM::enter_lean_body() reads them, from the instruction, once it has taken the callee's
    /// frame record: so none of it is held while it does.
    struct CallArguments {
        const SlotPath& path;
        const Instruction& call;

        ui32 count() const { return call.target; }
        const Any& operator()(ui32 position) const {
            const SlotCode::Operand* last = path.m_code->snapshot(call) + (call.depth - call.operands);
            return path.get(last[-std::ptrdiff_t{position}]);
        }
    };

    /// Whether the frame's target was on stage when the count of unloads was `unloads`, and is unloaded now.
    [[gnu::noinline]] bool unloaded_target(std::uint64_t unloads) const {
        const DisplayObject* target = m_frame->target.get();
        return target != nullptr && target->unloaded_since(unloads);
    }

    /// Whether a call passes its arguments without the stack, into a frame of the pool.
    static bool goes_lean(const Instruction& call, const Function& function) {
        return call.target <= kMostArguments && function.has_lean_frame();
    }

    /// The direct form of a native accessor, remembered by the instruction that calls it.
    DirectGetter direct_getter(DecodedCode::LookupCache& cache, const Any& getter) const {
        if (getter.type() != SOTYPE_NATIVE) {
            return nullptr;
        }
        if (cache.accessor != getter.native()) {
            cache.accessor = getter.native();
            cache.direct_getter = m_vm.direct_getter(getter.native());
        }
        return cache.direct_getter;
    }
    DirectSetter direct_setter(DecodedCode::LookupCache& cache, const Any& setter) const {
        if (setter.type() != SOTYPE_NATIVE) {
            return nullptr;
        }
        if (cache.accessor != setter.native()) {
            cache.accessor = setter.native();
            cache.direct_setter = m_vm.direct_setter(setter.native());
        }
        return cache.direct_setter;
    }

    /// The most arguments that a call passes without the stack.
    static constexpr ui32 kMostArguments = 8;

    VM& m_vm;
    FunFrame* m_frame;
    const SlotCode* m_code;
    /// Kept by address, so that a call neither reads nor copies the block's bounds.
    const std::span<const ui8>* m_bytes;
    /// Where a callee's body runs in its caller's loop: the caller's path, to which its End goes back. Null for the
    /// path that run() was called on.
    SlotPath* m_caller = nullptr;
    // While a callee of this path runs in its loop: the call, and the VM's count of unloads before it.
    const Instruction* m_call = nullptr;
    std::uint64_t m_unloads = 0;
    /// A callee's: whether its End makes the frame's registers null again.
    bool m_resets_registers = true;
    // Set by open_slots() before any instruction reads them, so a path's making does not zero them first.
    size_type m_base;           ///< The stack's size below the first slot.
    bool m_may_overflow;        ///< Whether a jump back can find the stack beyond its most.
    std::uintptr_t m_bases[3];  ///< By kind.
    /// The handlers' addresses by operation, which run() fills at the path's first run and a callee's path takes
    /// from its caller's. A path is made once for each depth and kept (VM::run_slots(), make_path()). Read
    /// through the path, which the loop holds in a register anyway, the jump to the next handler needs no register
    /// of its own: with a table of run()'s own, its address took one from the loop's state or was made again at
    /// every jump.
    const void* m_handlers[std::size(slot_dispatch::kOperations)] = {};
};

// The paths of callees are kept in raw storage, which the VM frees as it is.
static_assert(std::is_trivially_destructible_v<SlotPath>);

#pragma GCC diagnostic pop

}  // namespace ostrel
