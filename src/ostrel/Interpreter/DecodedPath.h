// The commonest actions of a function's decoded code, without the interpreter's generality.
#pragma once

#include <functional>

#include "ostrel/Display/DisplayObject.h"
#include "ostrel/Interpreter/Interpreter.h"
#include "ostrel/Interpreter/Lookups.h"
#include "ostrel/Interpreter/Operators.h"
#include "ostrel/Script/Array.h"
#include "ostrel/Script/DecodedCode.h"
#include "ostrel/Script/Function.h"
#include "ostrel/Script/VM.h"

namespace ostrel {

/// Only an optimisation, as the byte code's fast path: each instruction either does exactly what the Interpreter would,
/// or changes nothing and declines. What it has not decoded it hands to the Interpreter one record at a time, and goes
/// on after it. Whatever can run a script hands the stack's top back first, so that otherwise the position and the top
/// can stay in machine registers. It runs in the function's own frame, whose file holds every register that the
/// function declares, and never fewer.
class DecodedPath {
public:
    using Op = DecodedCode::Op;
    /// What run() gives when the code goes on inside a record that has no instruction, at resume_point().
    static constexpr ui32 kResume = DecodedCode::kNoIndex - 2;

    DecodedPath(VM& vm, FunFrame& frame, const DecodedCode& code, Interpreter& interpreter)
        : m_vm(vm), m_frame(frame), m_code(code), m_interpreter(interpreter), m_lookups(vm, frame) {}

    const ui8* resume_point() const { return m_resume; }

    /// Runs the instructions from `index` on, and returns the first that it declines, kResume, or kNoIndex at the
    /// block's end.
    ui32 run(ui32 index) {
        Stack& stack = m_vm.stack();
        m_stack = stack.open();
        while (index != DecodedCode::kNoIndex) {
            m_declined = index;
            const ui32 next = try_instruction(m_code[index]);
            if (next >= kResume) [[unlikely]] {
                index = next == kDeclined ? m_declined : next;
                break;
            }
            index = next;
        }
        stack.close(m_stack);
        return index;
    }

private:
    static constexpr ui32 kDeclined = DecodedCode::kNoIndex - 1;

    bool holds(std::ptrdiff_t count) const { return m_stack.end - m_stack.bottom >= count; }
    Any& operand(std::ptrdiff_t depth) const { return m_stack.end[-1 - depth]; }

    /// The index to go on with, kNoIndex at the block's end, or kDeclined.
    ui32 try_instruction(const DecodedCode::Instruction& instruction) {
        switch (instruction.op) {
        case Op::Slow:
            return run_record(instruction);
        case Op::End:
            return DecodedCode::kNoIndex;
        case Op::Push:
            return push(instruction);
        case Op::Pop:
            return holds(1) ? finish(1, instruction) : kDeclined;
        case Op::StoreRegister:
            if (!holds(1)) {
                return kDeclined;
            }
            if (instruction.then_pop) {
                m_frame.registers.store(instruction.reg, std::move(operand(0)));
                return finish(1, instruction);
            }
            m_frame.registers.store(instruction.reg, operand(0));
            return instruction.next;
        case Op::Jump:
            return jump(instruction, true);
        case Op::If:
            if (!holds(1)) {
                return kDeclined;
            }
            return jump(instruction, VM::to_boolean(*--m_stack.end));
        case Op::Not:
            if (!holds(1)) {
                return kDeclined;
            }
            return replace(1, operand(0).is_boolean() ? operand(0).rawi() == 0 : !VM::to_boolean(operand(0)),
                           instruction);
        case Op::Increment:
            if (!holds(1)) {
                return kDeclined;
            }
            return replace(
                1, operand(0).is_integer() ? Any(wrapping_add(operand(0).rawi(), 1)) : operators::step(operand(0), 1),
                instruction);
        case Op::Unary:
            return holds(1) ? unary(instruction) : kDeclined;
        case Op::Add2:
            return on_integers(wrapping_add, instruction);
        case Op::Subtract:
            return on_integers(wrapping_subtract, instruction);
        case Op::Equals2:
            return on_integers(std::equal_to<si32>(), instruction);
        case Op::Greater:
            return on_integers(std::greater<si32>(), instruction);
        case Op::Less2:
            return on_integers(is_less_as_floats, instruction);
        case Op::Binary:
            return on_values(instruction);
        case Op::PushDuplicate:
            if (!holds(1) || !has_room(1)) {
                return kDeclined;
            }
            *m_stack.end = operand(0);
            ++m_stack.end;
            return instruction.next;
        case Op::StackSwap:
            if (!holds(2)) {
                return kDeclined;
            }
            std::swap(operand(0), operand(1));
            return instruction.next;
        case Op::GetVariable:
            return holds(1) ? get_variable(instruction) : kDeclined;
        case Op::SetVariable:
            return holds(2) ? set_variable(instruction) : kDeclined;
        case Op::GetMember:
            return holds(2) ? get_member(instruction) : kDeclined;
        case Op::SetMember:
            return holds(3) ? set_member(instruction) : kDeclined;
        case Op::CallMethod:
            return holds(3) ? call_method(instruction) : kDeclined;
        case Op::CallFunction:
            return holds(2) ? call_function(instruction) : kDeclined;
        case Op::PushGetMember:
            return push_get_member(instruction);
        case Op::PushArithmetic:
            return push_arithmetic(instruction);
        case Op::PushCompareIf:
            return push_compare_if(instruction);
        case Op::IncrementRegister:
            return increment_register(instruction);
        case Op::UpdateMember:
            return update_member(instruction);
        case Op::PushCallMethod:
            return push_call_method(instruction);
        case Op::PushBinary:
            return push_binary(instruction);
        case Op::PushCallFunction:
            return push_call_function(instruction);
        case Op::PushCallValue:
            return push_call_value(instruction);
        case Op::PushGetVariable:
            return push_get_variable(instruction);
        }
        return kDeclined;
    }

    /// Ends an instruction that leaves the stack `count` values lower.
    ui32 finish(std::ptrdiff_t count, const DecodedCode::Instruction& instruction) {
        m_stack.end -= count;
        return instruction.next;
    }

    ui32 replace(std::ptrdiff_t count, Any result, const DecodedCode::Instruction& instruction) {
        operand(count - 1) = std::move(result);
        return finish(count - 1, instruction);
    }

    template <class Operation>
    ui32 on_integers(Operation operation, const DecodedCode::Instruction& instruction) {
        if (!holds(2)) {
            return kDeclined;
        }
        if (operand(1).is_integer() && operand(0).is_integer()) [[likely]] {
            return binary_result(operation(operand(1).rawi(), operand(0).rawi()), instruction);
        }
        return on_values(instruction);
    }

    /// An operator's result in place of its two operands, or in its register.
    ui32 binary_result(Any result, const DecodedCode::Instruction& instruction) {
        if (instruction.then_pop) {
            m_frame.registers.store(instruction.target, std::move(result));
            return finish(2, instruction);
        }
        return replace(2, std::move(result), instruction);
    }

    /// Any operator on two values that are not objects: their conversions run no script.
    ui32 on_values(const DecodedCode::Instruction& instruction) {
        if (!holds(2) || operand(0).is_object() || operand(1).is_object()) {
            return run_record(instruction);
        }
        const operators::Binary operation = operators::binary_operation(static_cast<ActionCode>(instruction.reg));
        if (operation == nullptr) {
            return kDeclined;
        }
        return binary_result(operation(m_vm, operand(1), operand(0)), instruction);
    }

    /// What a fused operator gives on values that are not objects, whose conversions run no script. Static, as all
    /// that is out of line here, so that the path's own state can stay in machine registers.
    [[gnu::noinline]] static Any on_other_values(VM& vm, Op operation, const Any& left, const Any& right) {
        ActionCode code = ActionCode::Less2;
        switch (operation) {
        case Op::Add2:
            code = ActionCode::Add2;
            break;
        case Op::Subtract:
            code = ActionCode::Subtract;
            break;
        case Op::Equals2:
            code = ActionCode::Equals2;
            break;
        case Op::Greater:
            code = ActionCode::Greater;
            break;
        default:
            break;
        }
        return operators::binary_operation(code)(vm, left, right);
    }

    ui32 unary(const DecodedCode::Instruction& instruction) {
        Any& value = operand(0);
        switch (static_cast<ActionCode>(instruction.reg)) {
        case ActionCode::Decrement:
            value = operators::step(value, -1);
            break;
        case ActionCode::ToInteger:
            value = VM::to_int(value);
            break;
        case ActionCode::ToNumber:
            value = VM::to_number(value);
            break;
        case ActionCode::TypeOf:
            value = m_vm.intern(value.type_name());
            break;
        default:
            return kDeclined;
        }
        return instruction.next;
    }

    /// Hands the record to the Interpreter, with the stack, since it may run scripts.
    ui32 run_record(const DecodedCode::Instruction& instruction) {
        Stack& stack = m_vm.stack();
        stack.close(m_stack);
        const ui8* next = m_interpreter.run_record(instruction.offset);
        m_stack = stack.open();
        if (next == nullptr) {
            return DecodedCode::kNoIndex;
        }
        const ui32 index = m_code.index_at(static_cast<size_type>(next - m_interpreter.begin()));
        if (index == DecodedCode::kNoIndex) {
            m_resume = next;
            return kResume;
        }
        return index;
    }

    ui32 push(const DecodedCode::Instruction& instruction) {
        if (m_stack.limit - m_stack.end < static_cast<std::ptrdiff_t>(instruction.count)) {
            return kDeclined;
        }
        const DecodedCode::PushValue* value = m_code.values() + instruction.first;
        for (const DecodedCode::PushValue* const stop = value + instruction.count; value != stop; ++value) {
            *m_stack.end++ = value->from_register ? m_frame.registers.in_file(value->reg) : value->constant;
        }
        if (instruction.then_pop) {
            // The last value goes into the register that it is stored in.
            m_frame.registers.store(instruction.target, std::move(*--m_stack.end));
        }
        return instruction.next;
    }

    bool has_room(ui32 count) const { return m_stack.limit - m_stack.end >= static_cast<std::ptrdiff_t>(count); }

    /// The value that a Push gives, without making a copy of a register.
    const Any& peek(const DecodedCode::PushValue& value) const {
        return value.from_register ? m_frame.registers.in_file(value.reg) : value.constant;
    }

    /// Gives up a combined instruction after its Push, with the values that the Push had left: the records after it
    /// run as instructions of their own.
    ui32 decline_after_push(const DecodedCode::PushValue* values, ui32 count) {
        for (const DecodedCode::PushValue* const stop = values + count; values != stop; ++values) {
            *m_stack.end++ = peek(*values);
        }
        return m_declined + 1;
    }

    ui32 push_get_member(const DecodedCode::Instruction& instruction) {
        if (!has_room(instruction.count)) {
            return kDeclined;
        }
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const ui32 leading = instruction.count - 2;
        for (ui32 index = 0; index < leading; ++index) {
            *m_stack.end++ = peek(values[index]);
        }
        const Any& object = peek(values[leading]);
        const Any& name = peek(values[leading + 1]);
        if (object.type() == SOTYPE_ARRAY && name.is_integer()) {
            *m_stack.end++ = object.as<Array>()->get(name.rawi());
            return instruction.next;
        }
        Object* holder = Lookups::ordinary_object(object);
        if (const Property* property = Lookups::own_plain_property(holder, name)) {
            m_vm.set_found_in(holder);
            *m_stack.end++ = property->value;
            return instruction.next;
        }
        // Found further on, as the GetMember finds it, or not at all: then the Interpreter looks.
        const Property* property = name.is_string() ? m_lookups.member_property(object, name.symbol()) : nullptr;
        if (property == nullptr) {
            decline_after_push(values + leading, 2);
            return run_record(m_code[m_declined + 1]);
        }
        if (!property->is_accessor()) {
            *m_stack.end++ = property->value;
            return instruction.next;
        }
        return push_got(property->getter, Any(object), instruction);
    }

    /// Pushes what the getter gives for the receiver.
    ui32 push_got(Any getter, Any receiver, const DecodedCode::Instruction& instruction) {
        Stack& stack = m_vm.stack();
        stack.close(m_stack);
        Any result = m_vm.call_no_args(getter, receiver);
        m_stack = stack.open();
        *m_stack.end++ = std::move(result);
        return instruction.next;
    }

    ui32 push_arithmetic(const DecodedCode::Instruction& instruction) {
        if (!has_room(1)) {
            return kDeclined;
        }
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const Any& right = peek(values[0]);
        if (!holds(1) || !operand(0).is_integer() || !right.is_integer()) [[unlikely]] {
            if (!holds(1) || operand(0).is_object() || right.is_object()) {
                return decline_after_push(values, 1);
            }
            Any result = on_other_values(m_vm, instruction.then, operand(0), right);
            if (instruction.then_pop) {
                m_frame.registers.store(instruction.target, std::move(result));
                return finish(1, instruction);
            }
            operand(0) = std::move(result);
            return instruction.next;
        }
        const si32 left = operand(0).rawi();
        const si32 result =
            instruction.then == Op::Add2 ? wrapping_add(left, right.rawi()) : wrapping_subtract(left, right.rawi());
        if (instruction.then_pop) {
            m_frame.registers.store(instruction.target, result);
            return finish(1, instruction);
        }
        operand(0) = result;
        return instruction.next;
    }

    /// The name stays off the stack.
    ui32 push_get_variable(const DecodedCode::Instruction& instruction) {
        if (!has_room(instruction.count)) {
            return kDeclined;
        }
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const ui32 leading = instruction.count - 1;
        for (ui32 index = 0; index < leading; ++index) {
            *m_stack.end++ = peek(values[index]);
        }
        DecodedCode::LookupCache& cache = m_code.lookup_cache(instruction);
        const Property* property = m_lookups.scope_property(values[leading].constant.symbol(), cache, false);
        if (property == nullptr) {
            return decline_after_push(values + leading, 1);
        }
        m_vm.set_found_in(cache.holder);
        *m_stack.end++ = property->value;
        return instruction.next;
    }

    /// The count and the name stay off the stack; the arguments are pushed as the Push pushes them.
    ui32 push_call_function(const DecodedCode::Instruction& instruction) {
        if (!has_room(instruction.count)) {
            return kDeclined;
        }
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const ui32 leading = instruction.count - 2;
        for (ui32 index = 0; index < leading; ++index) {
            *m_stack.end++ = peek(values[index]);
        }
        const si32 count = values[leading].constant.rawi();
        DecodedCode::LookupCache& cache = m_code.lookup_cache(instruction);
        const Property* property = count >= 0 && holds(count)
                                       ? m_lookups.scope_property(values[leading + 1].constant.symbol(), cache, false)
                                       : nullptr;
        Function* function = property != nullptr ? property->value.as<Function>() : nullptr;
        if (function == nullptr) {
            return decline_after_push(values + leading, 2);
        }
        m_vm.set_found_in(cache.holder);
        return call(*function, Any(cache.node), static_cast<ui32>(count), instruction);
    }

    /// A script function in a register, called with the frame's `this`; the count, the callee and the undefined name
    /// stay off the stack.
    ui32 push_call_value(const DecodedCode::Instruction& instruction) {
        if (!has_room(instruction.count)) {
            return kDeclined;
        }
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const ui32 leading = instruction.count - 3;
        for (ui32 index = 0; index < leading; ++index) {
            *m_stack.end++ = peek(values[index]);
        }
        const si32 count = values[leading].constant.rawi();
        Function* function = peek(values[leading + 1]).as<Function>();
        if (function == nullptr || count < 0 || !holds(count)) {
            return decline_after_push(values + leading, 3);
        }
        // The register may be written by the call, and `this` with it.
        const Ptr<Function> callee = function;
        return call(*function, Any(m_frame.this_value), static_cast<ui32>(count), instruction);
    }

    /// The operator takes its operands from the Push, without the stack, and from the top where it takes one.
    ui32 push_binary(const DecodedCode::Instruction& instruction) {
        const bool from_stack = instruction.operand == 1;
        if (!has_room(instruction.count) || (from_stack && !holds(1))) {
            return kDeclined;
        }
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const ui32 leading = instruction.count - instruction.operand;
        const Any& first = from_stack ? operand(0) : peek(values[leading]);
        const Any& second = peek(values[instruction.count - 1]);
        const Any& left = instruction.swapped ? second : first;
        const Any& right = instruction.swapped ? first : second;
        if (left.is_object() || right.is_object()) {
            return decline_after_push(values, instruction.count);
        }
        Any result;
        if (!left.is_integer() || !right.is_integer() ||
            !integer_result(instruction.then, left.rawi(), right.rawi(), result)) {
            result = operators::binary_operation(static_cast<ActionCode>(instruction.reg))(m_vm, left, right);
        }
        m_stack.end -= from_stack ? 1 : 0;
        for (ui32 index = 0; index < leading; ++index) {
            *m_stack.end++ = peek(values[index]);
        }
        if (instruction.then_pop) {
            m_frame.registers.store(instruction.target, std::move(result));
        } else {
            *m_stack.end++ = std::move(result);
        }
        return instruction.next;
    }

    /// The operators that the decoded path works out itself on two integers, as their own instructions do; false for
    /// the others.
    static bool integer_result(Op operation, si32 left, si32 right, Any& result) {
        switch (operation) {
        case Op::Add2:
            result = wrapping_add(left, right);
            return true;
        case Op::Subtract:
            result = wrapping_subtract(left, right);
            return true;
        case Op::Equals2:
            result = left == right;
            return true;
        case Op::Greater:
            result = left > right;
            return true;
        case Op::Less2:
            result = is_less_as_floats(left, right);
            return true;
        default:
            return false;
        }
    }

    ui32 push_compare_if(const DecodedCode::Instruction& instruction) {
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const Any& left = peek(values[0]);
        const Any& right = peek(values[1]);
        if (!left.is_integer() || !right.is_integer()) [[unlikely]] {
            if (left.is_object() || right.is_object()) {
                return has_room(2) ? decline_after_push(values, 2) : kDeclined;
            }
            return jump(m_code[instruction.next], VM::to_boolean(on_other_values(m_vm, instruction.then, left, right)));
        }
        const si32 a = left.rawi();
        const si32 b = right.rawi();
        bool holds_true = false;
        switch (instruction.then) {
        case Op::Equals2:
            holds_true = a == b;
            break;
        case Op::Greater:
            holds_true = a > b;
            break;
        default:
            holds_true = is_less_as_floats(a, b);
            break;
        }
        return jump(m_code[instruction.next], holds_true);
    }

    ui32 increment_register(const DecodedCode::Instruction& instruction) {
        const Any& value = m_frame.registers.in_file(instruction.reg);
        if (!value.is_integer()) [[unlikely]] {
            if (!has_room(1)) {
                return kDeclined;
            }
            *m_stack.end++ = value;
            return m_declined + 1;
        }
        m_frame.registers.store(instruction.target, wrapping_add(value.rawi(), 1));
        return instruction.next;
    }

    /// `o.a = o.a + b` on an integer member of a plain object, without the stack.
    ui32 update_member(const DecodedCode::Instruction& instruction) {
        constexpr ui32 kMemberValues = 4;
        if (!has_room(instruction.count + kMemberValues)) {
            return kDeclined;
        }
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const DecodedCode::PushValue* member = values + instruction.count;
        Object* object = Lookups::ordinary_object(peek(member[0]));
        Property* property = m_lookups.own_plain_member(object, member[1].constant, m_code.lookup_cache(instruction));
        const Any& step = peek(m_code.values()[instruction.operand]);
        if (property == nullptr || !property->value.is_integer() || !step.is_integer()) {
            return decline_after_push(values, instruction.count + kMemberValues);
        }
        for (ui32 index = 0; index < instruction.count; ++index) {
            *m_stack.end++ = peek(values[index]);
        }
        m_vm.set_found_in(object);
        const si32 value = property->value.rawi();
        property->value =
            instruction.then == Op::Add2 ? wrapping_add(value, step.rawi()) : wrapping_subtract(value, step.rawi());
        return instruction.next;
    }

    /// The count of arguments comes before the object and the name. When it is a constant it stays off the stack.
    /// When the instruction pushes all the arguments of a method with a lean frame, they go from their registers and
    /// constants straight into the method's frame.
    ui32 push_call_method(const DecodedCode::Instruction& instruction) {
        if (!has_room(instruction.count)) {
            return kDeclined;
        }
        const DecodedCode::PushValue* values = m_code.values() + instruction.first;
        const ui32 leading = instruction.count - 2;
        const Any& object = peek(values[leading]);
        const Symbol* name = values[leading + 1].constant.symbol();
        DecodedCode::LookupCache& cache = m_code.lookup_cache(instruction);
        if (instruction.operand != DecodedCode::kNoIndex) {
            // None of its arguments is on the stack yet.
            const ui32 pushed = instruction.operand;
            Function* method = cached_method(object, name, cache);
            if (method == nullptr) {
                method =
                    script_method(object, name, values[pushed].constant, -static_cast<std::ptrdiff_t>(pushed), cache);
            }
            if (method != nullptr && method->has_lean_frame()) {
                const Any* arguments[DecodedCode::kMostDirectArguments];
                for (ui32 index = 0; index < pushed; ++index) {
                    arguments[pushed - 1 - index] = &peek(values[index]);
                }
                return call(instruction, [&] { m_vm.push_lean_call(*method, object, pushed, arguments); });
            }
        }
        const auto [pushed, constant_count] = DecodedCode::call_arguments(values, instruction.count);
        for (ui32 index = 0; index < pushed; ++index) {
            *m_stack.end++ = peek(values[index]);
        }
        Function* method = nullptr;
        if (constant_count) {
            method = script_method(object, name, values[pushed].constant, 0, cache);
        } else if (holds(1)) {
            method = script_method(object, name, operand(0), 1, cache);
        }
        if (method == nullptr) {
            return decline_after_push(values + pushed, instruction.count - pushed);
        }
        const auto arguments = static_cast<ui32>((constant_count ? values[pushed].constant : operand(0)).rawi());
        m_stack.end -= constant_count ? 0 : 1;
        return call(*method, Any(object), arguments, instruction);
    }

    /// As the Interpreter's: a jump back pays for the code that it runs again, and is where a loop can be stopped. An
    /// If has already taken its operand.
    ui32 jump(const DecodedCode::Instruction& instruction, bool taken) {
        if (!taken) {
            return instruction.next;
        }
        if (instruction.count != 0) {
            if (m_stack.end - m_stack.bottom > static_cast<std::ptrdiff_t>(VM::kMaxStackSize)) {
                m_vm.stop_scripts("the stack overflows");
            }
            if (!m_vm.spend(instruction.count)) {
                return DecodedCode::kNoIndex;
            }
        }
        return instruction.first;
    }

    ui32 get_variable(const DecodedCode::Instruction& instruction) {
        const Any& name = operand(0);
        DecodedCode::LookupCache& cache = m_code.lookup_cache(instruction);
        const Property* property = name.is_string() ? m_lookups.scope_property(name.symbol(), cache, false) : nullptr;
        if (property == nullptr) {
            return run_record(instruction);
        }
        m_vm.set_found_in(cache.holder);
        operand(0) = property->value;
        return instruction.next;
    }

    /// The value is on top, and the name below it.
    ui32 set_variable(const DecodedCode::Instruction& instruction) {
        const Any& name = operand(1);
        Property* property = name.is_string()
                                 ? m_lookups.scope_property(name.symbol(), m_code.lookup_cache(instruction), true)
                                 : nullptr;
        if (property == nullptr) {
            return run_record(instruction);
        }
        property->value = std::move(operand(0));
        return finish(2, instruction);
    }

    /// The name is on top.
    ui32 get_member(const DecodedCode::Instruction& instruction) {
        const Any& object = operand(1);
        const Any& name = operand(0);
        if (object.type() == SOTYPE_ARRAY && name.is_integer()) {
            return replace(2, object.as<Array>()->get(name.rawi()), instruction);
        }
        Object* holder = Lookups::ordinary_object(object);
        const Property* property = Lookups::own_plain_property(holder, name);
        if (property == nullptr) {
            return get_found_member(instruction);
        }
        m_vm.set_found_in(holder);
        return replace(2, property->value, instruction);
    }

    /// A member found along the object's chain or in the class prototype of its type, as the VM's get_member() finds
    /// it: a plain value, or what its getter gives. What it does not find, the Interpreter looks for.
    ui32 get_found_member(const DecodedCode::Instruction& instruction) {
        const Any& name = operand(0);
        const Property* property = name.is_string() ? m_lookups.member_property(operand(1), name.symbol()) : nullptr;
        if (property == nullptr) {
            return run_record(instruction);
        }
        if (!property->is_accessor()) {
            return replace(2, property->value, instruction);
        }
        Any receiver = std::move(operand(1));
        m_stack.end -= 2;
        return push_got(property->getter, std::move(receiver), instruction);
    }

    /// The value is on top, the name below it, and the object below that.
    ui32 set_member(const DecodedCode::Instruction& instruction) {
        const Any& object = operand(2);
        const Any& name = operand(1);
        if (object.type() == SOTYPE_ARRAY && name.is_integer()) {
            object.as<Array>()->set(name.rawi(), std::move(operand(0)));
            return finish(3, instruction);
        }
        Property* property = Lookups::own_plain_property(Lookups::ordinary_object(object), name);
        if (property == nullptr) {
            return set_through_setter(instruction);
        }
        property->value = std::move(operand(0));
        return finish(3, instruction);
    }

    /// A member that a setter takes, found as the VM's set_member() finds it. Anything else the Interpreter stores.
    ui32 set_through_setter(const DecodedCode::Instruction& instruction) {
        const Any& object = operand(2);
        const Any& name = operand(1);
        Object* holder = Lookups::ordinary_object(object);
        Property* property = nullptr;
        if (name.is_string() && (holder != nullptr || object.type() < SOTYPE_OBJECT)) {
            property = holder != nullptr ? holder->find_own(name.symbol()) : nullptr;
            if (property == nullptr) {
                property = m_lookups.member_property(object, name.symbol());
            }
        }
        if (property == nullptr || !property->is_accessor()) {
            return run_record(instruction);
        }
        Any value = std::move(operand(0));
        Any receiver = std::move(operand(2));
        const Any setter = property->value;
        m_stack.end -= 3;
        Stack& stack = m_vm.stack();
        stack.close(m_stack);
        m_vm.call_one_arg(setter, receiver, value);
        m_stack = stack.open();
        return instruction.next;
    }

    /// The name is on top, and the number of arguments below it.
    ui32 call_function(const DecodedCode::Instruction& instruction) {
        const Any& name = operand(0);
        const Any& count = operand(1);
        if (!name.is_string() || !count.is_integer() || count.rawi() < 0 ||
            !holds(2 + static_cast<std::ptrdiff_t>(count.rawi()))) {
            return run_record(instruction);
        }
        DecodedCode::LookupCache& cache = m_code.lookup_cache(instruction);
        const Property* property = m_lookups.scope_property(name.symbol(), cache, false);
        Function* function = property != nullptr ? property->value.as<Function>() : nullptr;
        if (function == nullptr) {
            return run_record(instruction);
        }
        m_vm.set_found_in(cache.holder);
        const auto arguments = static_cast<ui32>(count.rawi());
        m_stack.end -= 2;
        return call(*function, Any(cache.node), arguments, instruction);
    }

    /// A script function found by name on a plain object or its prototypes, or null. The stack must hold `count`
    /// arguments below its top `above` values. The call site's cache stands for the lookup while no property of the
    /// VM has changed since, and gives the same property and the same found-in object.
    Function* script_method(const Any& object_value, const Symbol* name, const Any& count, std::ptrdiff_t above,
                            DecodedCode::LookupCache& cache) {
        if (!count.is_integer() || count.rawi() < 0 || !holds(above + static_cast<std::ptrdiff_t>(count.rawi()))) {
            return nullptr;
        }
        return m_lookups.script_method(object_value, name, cache);
    }

    /// The script function that the call site's cache holds for that object and name, or null. Only a lookup that
    /// script_method() has checked fills the cache, so a hit stands for the same checks, but for the count's.
    Function* cached_method(const Any& object_value, const Symbol* name, const DecodedCode::LookupCache& cache) {
        if (cache.version != m_vm.property_version() || cache.name != name || object_value.type() != SOTYPE_OBJECT ||
            cache.receiver != object_value.as<Object>()) {
            return nullptr;
        }
        m_vm.set_found_in(cache.holder);
        return !cache.property->is_accessor() ? cache.property->value.as<Function>() : nullptr;
    }

    /// Called with that object as `this`. The method name is on top, the object below it, and the number of
    /// arguments below that. Without a name the object itself is called, with the frame's `this`.
    ui32 call_method(const DecodedCode::Instruction& instruction) {
        const Any& name = operand(0);
        if (name.is_undefined()) {
            return call_value_itself(instruction);
        }
        Function* method =
            name.is_string() ? script_method(operand(1), name.symbol(), operand(2), 3, m_code.lookup_cache(instruction))
                             : nullptr;
        if (method == nullptr) {
            return run_record(instruction);
        }
        const auto arguments = static_cast<ui32>(operand(2).rawi());
        Any this_value = std::move(operand(1));
        m_stack.end -= 3;
        return call(*method, std::move(this_value), arguments, instruction);
    }

    ui32 call_value_itself(const DecodedCode::Instruction& instruction) {
        Function* function = operand(1).as<Function>();
        const Any& count = operand(2);
        if (function == nullptr || !count.is_integer() || count.rawi() < 0 ||
            !holds(3 + static_cast<std::ptrdiff_t>(count.rawi()))) {
            return run_record(instruction);
        }
        const auto arguments = static_cast<ui32>(count.rawi());
        // The callee is held until the call is made; the frame's `this` is copied before anything runs.
        const Ptr<Function> callee = function;
        m_stack.end -= 3;
        return call(*function, Any(m_frame.this_value), arguments, instruction);
    }

    /// Calls the method with the arguments on top of the stack.
    ui32 call(Function& method, Any this_value, ui32 arguments, const DecodedCode::Instruction& instruction) {
        return call(instruction, [&] { m_vm.push_script_call(method, std::move(this_value), arguments); });
    }

    /// Runs `make_call`, which pushes what the call returns, with the stack closed around it.
    template <class MakeCall>
    ui32 call(const DecodedCode::Instruction& instruction, const MakeCall& make_call) {
        // As the Interpreter's call: an unload handler starts on a removed target, and runs to its end.
        const DisplayObject* target = m_frame.target.get();
        const bool was_on_stage = target != nullptr && !target->is_removed();
        Stack& stack = m_vm.stack();
        stack.close(m_stack);
        make_call();
        m_stack = stack.open();
        // The block ends before the Pop after the call, so the call's result stays as the function's.
        if ((was_on_stage && target->is_removed()) || m_vm.scripts_stopped()) {
            return DecodedCode::kNoIndex;
        }
        if (instruction.then_pop) {
            --m_stack.end;
        }
        return instruction.next;
    }

    VM& m_vm;
    FunFrame& m_frame;
    const DecodedCode& m_code;
    Interpreter& m_interpreter;
    const Lookups m_lookups;
    Stack::Window m_stack;
    ui32 m_declined = 0;  ///< Where the Interpreter takes over when an instruction declines.
    const ui8* m_resume = nullptr;
};

}  // namespace ostrel
