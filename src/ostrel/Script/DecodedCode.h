// A function's byte code read once into instructions with their operands decoded, for the interpreter's fast path.
#pragma once

#include <span>

#include "ostrel/Script/Any.h"

namespace ostrel {

class EnvList;
class Object;
struct Property;

/// The records of a block, read front to back once: pushed constants become values, registers and jump targets
/// become indexes. A record that the fast path does not take, or whose data is not what it expects, becomes a Slow
/// instruction, which the interpreter runs from the byte code; so does a jump that lands inside a record. Reading the
/// code this way changes nothing of what it does.
class DecodedCode {
public:
    enum class Op : ui8 {
        Slow,
        End,
        Push,
        Pop,
        StoreRegister,
        Jump,
        If,
        Not,
        Increment,
        Add2,
        Subtract,
        Equals2,
        Greater,
        Less2,
        GetVariable,
        SetVariable,
        GetMember,
        SetMember,
        CallMethod,
        CallFunction,
        /// An operator on two values, `reg` its action code; it runs in place on any values but objects, whose
        /// conversions can run scripts.
        Binary,
        /// An operator on one value that runs no script, `reg` its action code.
        Unary,
        PushDuplicate,
        StackSwap,
        // Each of these stands for a Push and the records after it. Where it declines, it leaves the stack as the
        // Push would have, and declines at the record after the Push.
        PushGetMember,  ///< A Push of values that end with an object and a name, and a GetMember.
        /// A Push of one value, and `then`: Add2 or Subtract. Where `then_pop`, a StoreRegister of `target` and a Pop
        /// follow and take its result.
        PushArithmetic,
        PushCompareIf,      ///< A Push of two values, `then`: Equals2, Greater or Less2, and an If.
        IncrementRegister,  ///< A Push of register `reg`, an Increment, a StoreRegister of `target` and a Pop.
        /// A Push of values that end with a register and a name twice, a GetMember, a PushArithmetic and a SetMember:
        /// `o.a = o.a + b`. Its `count` is that of the values before the four.
        UpdateMember,
        /// A Push of values that end with a register and a name, and a CallMethod.
        PushCallMethod,
        /// A Push of values that end with a constant count of arguments and a name, and a CallFunction.
        PushCallFunction,
        /// A Push of values that end with a name, and a GetVariable.
        PushGetVariable,
        /// A Push of values that end with a constant count of arguments, a register and undefined, and a CallMethod,
        /// which calls the register's value.
        PushCallValue,
        /// A Push, and `then`, an operator on two values whose action code is `reg`: its `operand` operands, 1 or 2,
        /// are the last values pushed, and the other one is the top of the stack. Where `swapped`, a StackSwap comes
        /// between; where `then_pop`, a StoreRegister of `target` and a Pop follow and take its result.
        PushBinary,
    };

    static constexpr ui32 kNoIndex = ~0U;
    /// The most arguments that a method call takes from its own Push without the stack.
    static constexpr ui32 kMostDirectArguments = 4;

    struct Instruction {
        Op op = Op::Slow;
        Op then = Op::Slow;  ///< The operation that a combined instruction ends with.
        ui8 reg = 0;         ///< StoreRegister: the register. Binary, Unary: the action code.
        ui8 target = 0;      ///< Where `then_pop` stores, and IncrementRegister's register.
        /// CallMethod, CallFunction, StoreRegister: the Pop that follows is taken with it. An operator on two values,
        /// and Push: a StoreRegister of `target` and a Pop follow, and take the result or the last value pushed.
        bool then_pop = false;
        bool swapped = false;  ///< PushBinary: a StackSwap comes before the operator.
        ui32 offset = 0;       ///< Where the record starts in the block.
        ui32 first = 0;        ///< Push: its first value. Jump, If: the target's index.
        ui32 count = 0;        ///< Push: its number of values. Jump, If: bytes jumped back, 0 forward.
        /// UpdateMember: the value that is added or subtracted. PushBinary: see there. PushCallMethod: how many
        /// arguments it pushes when
        /// they are all its own and their count is a constant that says so, at most kMostDirectArguments; else
        /// kNoIndex.
        ui32 operand = 0;
        ui32 next = 0;     ///< The index of the record after this one; kNoIndex where the block ends there.
        ui32 padding = 0;  ///< Makes the size a power of two, so that finding an instruction by index is a shift.
    };
    static_assert(sizeof(Instruction) == 32);

    /// A value that a Push gives: a constant, or the content of a register.
    struct PushValue {
        Any constant;
        ui8 reg = 0;
        bool from_register = false;
    };

    /// How a PushCallMethod's values below the object and the name make the call: `pushed` arguments, then, where
    /// `constant_count`, a constant (values[pushed]) that should be their count; else the count is on the stack.
    struct CallArguments {
        ui32 pushed = 0;
        bool constant_count = false;
    };
    static CallArguments call_arguments(const PushValue* values, ui32 count) {
        const ui32 leading = count - 2;
        const bool constant_count = leading != 0 && !values[leading - 1].from_register;
        return {constant_count ? leading - 1 : leading, constant_count};
    }

    /// What the lookup of a method call's name found last, under which version of the VM's properties.
    struct LookupCache {
        std::uint64_t version = 0;  ///< 0: nothing yet.
        const Object* receiver = nullptr;
        const Symbol* name = nullptr;
        Object* holder = nullptr;  ///< Where the property was found, the VM's found-in object after the lookup.
        Property* property = nullptr;
        /// A name on the scope chain: the chain's head, and the node object that has the name.
        const EnvList* scope = nullptr;
        Object* node = nullptr;
        bool deferred = false;  ///< The chain starts with a function's locals that have not been made.
        /// A member found beyond the receiver's own: then `receiver` is the object looked in first, or the class
        /// prototype of a primitive value, with its own prototype and the value's type.
        bool inherited = false;
        const Object* prototype = nullptr;
        TypeId type = SOTYPE_NULL;
        /// The last native accessor that the instruction called, and its direct form or null.
        Native accessor = nullptr;
        DirectGetter direct_getter = nullptr;
        DirectSetter direct_setter = nullptr;
    };

    /// Reads one value of a Push from the start of `data`, its type byte first, and gives its size with that byte;
    /// 0 where it does not read as the decoded code takes it.
    static size_type read_push_value(std::span<const ui8> data, std::span<const Symbol* const> symbols,
                                     ui32 last_register, PushValue& value);

    explicit DecodedCode(const abstract::Alloc& alloc)
        : m_instructions(&alloc), m_values(&alloc), m_index(&alloc), m_caches(&alloc) {}
    DecodedCode(const DecodedCode&) = delete;
    DecodedCode& operator=(const DecodedCode&) = delete;

    /// Reads `code`, whose string operands index `symbols`. The last instruction is an End at the block's end. The code
    /// runs in frames whose files hold registers 0 to `last_register`, so that a Push reads those without checking;
    /// a Push of a register beyond them stays with the interpreter.
    void build(std::span<const ui8> code, std::span<const Symbol* const> symbols, ui32 last_register);
    bool is_built() const { return !m_instructions.empty(); }

    const Instruction& operator[](ui32 index) const { return m_instructions[index]; }
    const PushValue* values() const { return m_values.data(); }
    /// The instruction of the record that starts at `offset`, or kNoIndex.
    ui32 index_at(size_type offset) const { return offset < m_index.size() ? m_index[offset] : kNoIndex; }
    /// One for each instruction; method calls and names use theirs.
    LookupCache& lookup_cache(const Instruction& instruction) const {
        return m_caches[static_cast<size_type>(&instruction - m_instructions.data())];
    }

private:
    /// False when the values do not all read as the fast path takes them.
    bool decode_push(std::span<const ui8> data, std::span<const Symbol* const> symbols, ui32 last_register,
                     Instruction& instruction);
    void resolve_jumps(std::span<const ui8> code);
    void combine(Instruction& instruction);
    /// Makes a Push and the records that follow it one instruction where they read as one of the combined ones.
    void combine_push(Instruction& push);

    Vector<Instruction> m_instructions;
    Vector<PushValue> m_values;
    Vector<ui32> m_index;  ///< By byte offset, one past the end included.
    mutable Vector<LookupCache> m_caches;
};

}  // namespace ostrel
