// The commonest cases of the commonest actions, without the interpreter's generality.
#pragma once

#include <cstring>
#include <functional>

#include "ostrel/Display/DisplayObject.h"
#include "ostrel/Format/ActionCodes.h"
#include "ostrel/Format/Resource.h"
#include "ostrel/Script/Function.h"
#include "ostrel/Script/VM.h"

namespace ostrel {

/// Only an optimisation: each action here either does exactly what the Interpreter would, or changes nothing and
/// declines. Only a method call runs a script, and it hands the stack's top back for the call, so that otherwise the
/// position and the top can stay in machine registers.
class FastPath {
public:
    FastPath(VM& vm, FunFrame& frame, std::span<const Symbol* const> symbols, std::span<const ui8> block)
        : m_vm(vm), m_frame(frame), m_symbols(symbols), m_block(block) {}

    /// Runs the records from `next` on, and returns the first that it declines, or the block's end.
    const ui8* run(const ui8* next) {
        Stack& stack = m_vm.stack();
        m_next = next;
        m_stack = stack.open();
        while (m_next < end() && try_action(static_cast<ActionCode>(*m_next))) {
        }
        stack.close(m_stack);
        return m_next;
    }

private:
    const ui8* end() const { return m_block.data() + m_block.size(); }
    bool holds(std::ptrdiff_t count) const { return m_stack.end - m_stack.bottom >= count; }
    Any& operand(std::ptrdiff_t depth) const { return m_stack.end[-1 - depth]; }

    /// Ends a one-byte action that leaves the stack `count` values lower.
    bool finish(std::ptrdiff_t count) {
        m_stack.end -= count;
        ++m_next;
        return true;
    }

    template <class T>
    static T read(const ui8* bytes) {
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    /// The current long record's data; empty when the record is cut short.
    std::span<const ui8> record_data() const {
        const auto left = static_cast<size_type>(end() - m_next);
        const size_type size = left >= kLongActionHeaderSize ? read<ui16>(m_next + 1) : 0;
        return kLongActionHeaderSize + size <= left ? std::span(m_next + kLongActionHeaderSize, size)
                                                    : std::span<const ui8>();
    }

    /// One jump through the table for every action: each case checks its own operands.
    bool try_action(ActionCode code) {
        using enum ActionCode;
        switch (code) {
        case Push:
            return push();
        case End:
        case Return:
            m_next = end();
            return true;
        case Pop:
            return holds(1) && finish(1);
        case StoreRegister:
            return holds(1) && store_register();
        case Jump:
            return jump(true, 0);
        case If:
            return holds(1) && operand(0).is_boolean() && jump(operand(0).rawi() != 0, 1);
        case Not:
            return holds(1) && operand(0).is_boolean() && replace(1, operand(0).rawi() == 0);
        case Increment:
            return holds(1) && operand(0).is_integer() && increment();
        case Add2:
            return on_integers(wrapping_add);
        case Subtract:
            return on_integers(wrapping_subtract);
        case Equals2:
            return compare(std::equal_to<si32>());
        case Greater:
            return compare(std::greater<si32>());
        case Less2:
            return compare(is_less_as_floats);
        case GetVariable:
            return holds(1) && read_property(innermost_scope(), 1);
        case SetVariable:
            return holds(2) && write_property(innermost_scope(), 2);
        case GetMember:
            return holds(2) && read_property(ordinary_object(operand(1)), 2);
        case SetMember:
            return holds(3) && write_property(ordinary_object(operand(2)), 3);
        case CallMethod:
            return holds(3) && call_method();
        default:
            return false;
        }
    }

    /// A comparison is most often followed by an If, which is then taken at once. When the If declines, the loop
    /// comes back to it and declines it again, which hands it to the Interpreter.
    template <class Comparison>
    bool compare(Comparison comparison) {
        if (!on_integers(comparison)) {
            return false;
        }
        if (m_next != end() && static_cast<ActionCode>(*m_next) == ActionCode::If) {
            jump(operand(0).rawi() != 0, 1);
        }
        return true;
    }

    /// Of an integer. `i++` on a register goes on with StoreRegister r and Pop, which are then taken at once.
    bool increment() {
        constexpr std::ptrdiff_t kStoreAndPopSize = kLongActionHeaderSize + sizeof(ui8) + 1;
        replace(1, wrapping_add(operand(0).rawi(), 1));
        const ui8* const at = m_next;
        if (end() - at >= kStoreAndPopSize && static_cast<ActionCode>(at[0]) == ActionCode::StoreRegister &&
            read<ui16>(at + 1) == sizeof(ui8) && static_cast<ActionCode>(at[kStoreAndPopSize - 1]) == ActionCode::Pop) {
            m_frame.registers.store(at[kLongActionHeaderSize], operand(0));
            --m_stack.end;
            m_next = at + kStoreAndPopSize;
        }
        return true;
    }

    bool replace(std::ptrdiff_t count, Any result) {
        operand(count - 1) = std::move(result);
        return finish(count - 1);
    }

    template <class Operation>
    bool on_integers(Operation operation) {
        return holds(2) && operand(1).is_integer() && operand(0).is_integer() &&
               replace(2, operation(operand(1).rawi(), operand(0).rawi()));
    }

    /// What a declined record has written lies above the top, where it does no harm.
    bool push() {
        const std::span<const ui8> data = record_data();
        const ui8* const stop = data.data() + data.size();
        Any* slot = m_stack.end;
        for (const ui8* value = data.data(); value != stop; ++slot) {
            const size_type size =
                slot != m_stack.limit ? decode(value, static_cast<size_type>(stop - value), *slot) : 0;
            if (size == 0) {
                return false;
            }
            value += size;
        }
        if (data.empty()) {
            return false;
        }
        m_stack.end = slot;
        m_next = stop;
        return true;
    }

    /// The size of the pushed value at `value` with its type byte, or 0 to decline.
    size_type decode(const ui8* value, size_type left, Any& slot) const {
        const auto type = static_cast<PushType>(*value);
        if (type == PushType::Register && left > sizeof(ui8)) {
            slot = m_frame.registers.load(value[1]);
            return 1 + sizeof(ui8);
        }
        if (type == PushType::Integer && left > sizeof(si32)) {
            slot = read<si32>(value + 1);
            return 1 + sizeof(si32);
        }
        if (type == PushType::Constant8) {
            return decode_symbol<ui8>(value, left, slot);
        }
        return type == PushType::String || type == PushType::Constant16 ? decode_symbol<ui16>(value, left, slot) : 0;
    }

    template <class Index>
    size_type decode_symbol(const ui8* value, size_type left, Any& slot) const {
        if (left <= sizeof(Index) || read<Index>(value + 1) >= m_symbols.size()) {
            return 0;
        }
        slot = m_symbols[read<Index>(value + 1)];
        return 1 + sizeof(Index);
    }

    bool store_register() {
        const std::span<const ui8> data = record_data();
        if (data.size() != sizeof(ui8)) {
            return false;
        }
        m_frame.registers.store(data[0], operand(0));
        m_next = data.data() + data.size();
        return true;
    }

    bool jump(bool taken, std::ptrdiff_t operands) {
        const std::span<const ui8> data = record_data();
        if (data.size() != sizeof(si16)) {
            return false;
        }
        const ui8* after = data.data() + data.size();
        const std::ptrdiff_t offset = taken ? read<si16>(data.data()) : 0;
        const bool allowed = offset >= 0 ? offset <= end() - after
                                         : -offset <= after - m_block.data() && !holds(VM::kMaxStackSize) &&
                                               m_vm.spend(static_cast<size_type>(-offset));
        if (allowed) {
            m_stack.end -= operands;
            m_next = after + offset;
        }
        return allowed;
    }

    Object* innermost_scope() const {
        return m_frame.scope && !m_frame.locals_deferred ? &m_frame.scope->variables() : nullptr;
    }

    /// Null also for the objects that read a name in a way of their own.
    static Object* ordinary_object(const Any& value) {
        return value.type() != SOTYPE_ARRAY && value.type() != SOTYPE_SUPER ? value.as<Object>() : nullptr;
    }

    static Property* own_plain_property(const Object* object, const Any& name) {
        Property* property = object != nullptr && name.is_string() ? object->find_own(name.symbol()) : nullptr;
        return property != nullptr && !property->is_accessor() ? property : nullptr;
    }

    /// The name is on top.
    bool read_property(Object* object, std::ptrdiff_t operands) {
        const Property* property = own_plain_property(object, operand(0));
        if (property == nullptr) {
            return false;
        }
        m_vm.set_found_in(object);
        return replace(operands, property->value);
    }

    /// The value is on top, and the name below it.
    bool write_property(Object* object, std::ptrdiff_t operands) {
        Property* property = own_plain_property(object, operand(1));
        if (property == nullptr) {
            return false;
        }
        property->value = std::move(operand(0));
        return finish(operands);
    }

    /// A script function found by name on a plain object or its prototypes, called with that object as `this`. The
    /// method name is on top, the object below it, and the number of arguments below that.
    bool call_method() {
        const Any& name = operand(0);
        const Any& count = operand(2);
        Object* object = operand(1).type() == SOTYPE_OBJECT ? operand(1).as<Object>() : nullptr;
        if (object == nullptr || !name.is_string() || name.symbol()->empty() || !count.is_integer() ||
            count.rawi() < 0 || !holds(3 + static_cast<std::ptrdiff_t>(count.rawi()))) {
            return false;
        }
        const Property* property = object->lookup(name.symbol());
        Function* method = property != nullptr && !property->is_accessor() ? property->value.as<Function>() : nullptr;
        if (method == nullptr) {
            return false;
        }
        const auto arguments = static_cast<ui32>(count.rawi());
        Any this_value = std::move(operand(1));
        m_stack.end -= 3;
        ++m_next;

        // As the Interpreter's call: an unload handler starts on a removed target, and runs to its end.
        const DisplayObject* target = m_frame.target.get();
        const bool was_on_stage = target != nullptr && !target->is_removed();
        Stack& stack = m_vm.stack();
        stack.close(m_stack);
        stack.push(m_vm.call_script_function(*method, std::move(this_value), arguments));
        m_stack = stack.open();
        // A call made for its effect is followed by a Pop, which is taken at once.
        if (m_next != end() && static_cast<ActionCode>(*m_next) == ActionCode::Pop) {
            finish(1);
        }
        if ((was_on_stage && target->is_removed()) || m_vm.scripts_stopped()) {
            m_next = end();
        }
        return true;
    }

    VM& m_vm;
    FunFrame& m_frame;
    const std::span<const Symbol* const> m_symbols;
    const std::span<const ui8> m_block;
    const ui8* m_next = nullptr;
    Stack::Window m_stack;
};

}  // namespace ostrel
