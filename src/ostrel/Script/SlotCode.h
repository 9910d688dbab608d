// A function's byte code as instructions that name their operands: registers, constants and stack slots.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>

#include "ostrel/Script/DecodedCode.h"

namespace ostrel {

/// The stack of a function's records has the same depth at a record however the code reaches it, so every value on it
/// has a place of its own: a slot at that depth above the frame's base. A value that a Push gives is not written
/// there; the instruction that takes it names the register or the constant itself. Each instruction either does what
/// its records do, or hands its first record to the interpreter with the stack as the byte code would have it. Code
/// whose depths cannot be worked out this way is not read, and runs as decoded code.
class SlotCode {
public:
    enum class Op : ui8 {
        Escape,  ///< The record at `offset` runs in the interpreter; the stack holds `depth` values.
        End,     ///< The block ends; `a` goes to the top, where it has an operand.
        Move,    ///< dst = a.
        Binary,  ///< dst = a `code` b; its negation where not `sense`.
        // The same for the commonest operators, each with its integers worked out at once.
        Add,
        Subtract,
        Multiply,
        Modulo,
        Less,  ///< Less2.
        Greater,
        Equals,  ///< Equals2 and StrictEquals.
        Not,     ///< dst = !a.
        Step,    ///< dst = a + 1, or a - 1 for a Decrement.
        /// A Step, followed by a BranchLess, BranchGreater or BranchEquals that it also does on two integers: a
        /// loop's step and test.
        StepBranch,
        /// A StepBranch that counts its operand in place, which its branch then tests against b: a loop's counter.
        Count,
        Jump,  ///< To `target`; a jump back pays `work`.
        If,    ///< To `target` when a is `sense`.
        /// To `target` when (a `code` b) is `sense`: a comparison and the If after it.
        BranchBinary,
        // The same for the commonest comparisons.
        BranchLess,
        BranchGreater,
        BranchEquals,
        GetMember,  ///< dst = a.b.
        /// A GetMember, which where a.b (a member or an element) and c are integers also does the two instructions
        /// after it, an Add or a Subtract (`work` its action code) of c and a SetMember of a.b, and goes on after them.
        UpdateMember,
        SetMember,    ///< a.b = c.
        GetVariable,  ///< dst = the variable named a.
        SetVariable,  ///< The variable named a = b.
        // The same for a name that the code gives as a constant, as compiled code does.
        GetName,
        SetName,
        /// The function named b called with `target` arguments, which lie below on the stack; the result goes to dst.
        CallFunction,
        CallName,  ///< The same for a constant name.
        /// The method c of object b, likewise; a is the count.
        CallMethod,
        /// A GetName, which where its name is a plain variable that the SetName two instructions on assigns, and its
        /// value and the b of the Add or Subtract between are integers, also does those two instructions and goes on
        /// after them: `n = n + 1` on a variable of the scope chain.
        UpdateName,
    };

    /// Where an operand is: a register, a stack slot or a constant, in the low bits, and which one above them. As
    /// values are 16 bytes, an operand is also the byte offset of its value from its kind's first, plus the kind.
    using Operand = ui16;
    static constexpr ui32 kKindShift = 4;
    static constexpr Operand kRegister = 0;
    static constexpr Operand kConstant = 1;
    static constexpr Operand kSlot = 2;  ///< Not next to the registers, which move with the slots.
    static constexpr ui32 kKindMask = 3;
    static constexpr ui32 kMostOperands = (1 << (16 - kKindShift)) - 1;
    static constexpr ui32 kNoIndex = ~0U;
    static_assert(sizeof(Any) == 1 << kKindShift);

    struct Instruction {
        Op op = Op::Escape;
        ui8 code = 0;  ///< The action code of the record that it stands for first.
        /// If, BranchBinary: whether the condition jumps when true. Calls: whether the result lies in the call's
        /// destination already where the call leaves it, in place of its arguments, so that nothing has to move it.
        bool sense = true;
        ui8 operands = 0;  ///< How many values the first record takes off the stack; they are a, b, c.
        Operand dst = 0;
        Operand a = 0;
        Operand b = 0;
        Operand c = 0;
        ui32 offset = 0;  ///< Where its first record starts in the block.
        ui32 depth = 0;   ///< The stack's depth before its first record, operands included.
        /// Jump, If, BranchBinary: the distance in bytes from this instruction to the one jumped to (modulo 2^32 for
        /// a jump back), so that a jump needs nothing but the instruction. Calls: the number of arguments. GetName,
        /// SetName: with `work`, the distance in bytes from the instruction to its NameCache, so that a name needs
        /// nothing but the instruction to find its cache.
        ui32 target = 0;
        /// Jump, If, BranchBinary: the bytes jumped back; 0 forward. CallName: where its NameCache is. GetName,
        /// SetName: the high half of the distance to their cache.
        ui32 work = 0;
        /// Where what the stack holds before it starts in snapshots(): the count, then what is at each depth from
        /// the bottom, so that the values can be put in their slots for the interpreter.
        ui32 snapshot = 0;
    };
    static_assert(sizeof(Instruction) == 32);
    static_assert(offsetof(Instruction, work) == offsetof(Instruction, target) + sizeof(ui32));

    /// Where a Jump, an If or a branch goes.
    static const Instruction* jump_target(const Instruction& jump) {
        return reinterpret_cast<const Instruction*>(reinterpret_cast<const char*>(&jump) +
                                                    static_cast<std::int32_t>(jump.target));
    }

    /// Where an operand is, and which one.
    static ui32 kind(Operand operand) { return operand & kKindMask; }
    static ui32 number(Operand operand) { return operand >> kKindShift; }
    static Operand operand(Operand kind, ui32 number) { return static_cast<Operand>(kind | number << kKindShift); }

    explicit SlotCode(const abstract::Alloc& alloc)
        : m_instructions(&alloc),
          m_constants(&alloc),
          m_snapshots(&alloc),
          m_resume(&alloc),
          m_caches(&alloc),
          m_names(&alloc),
          m_parameter_registers(&alloc) {}
    SlotCode(const SlotCode&) = delete;
    SlotCode& operator=(const SlotCode&) = delete;

    /// Reads `code` as DecodedCode::build() does; leaves nothing built where the depths do not work out.
    ///
    /// With `parameters`, the register of each parameter in their order, the code is read for a call that leaves its
    /// arguments where it pushed them, one for each parameter: the stack starts with them, the first on top, and the
    /// code takes each parameter from its argument's slot, not from its register. Its End puts the result into slot 0,
    /// where the call's first pushed value lay.
    void build(std::span<const ui8> code, std::span<const Symbol* const> symbols, ui32 last_register,
               std::span<const ui8> parameters = {});
    bool is_built() const { return !m_instructions.empty(); }

    /// How many parameters lie in the first slots: none but for code built on its arguments.
    ui32 parameters_in_slots() const { return static_cast<ui32>(m_parameter_registers.size()); }
    /// The register of the parameter in slot `slot`, for the interpreter, which takes parameters from registers.
    ui32 parameter_register(ui32 slot) const { return m_parameter_registers[slot]; }

    const Instruction* instructions() const { return m_instructions.data(); }
    const Instruction& operator[](ui32 index) const { return m_instructions[index]; }
    const Any* constants() const { return m_constants.data(); }
    /// The most slots that the code uses at once.
    ui32 most_slots() const { return m_most_slots; }
    /// The last register that the instructions name; the frame's file must hold it.
    ui32 last_register() const { return m_last_register; }
    const Operand* snapshot(const Instruction& instruction) const { return &m_snapshots[instruction.snapshot]; }

    /// The instruction to go on with after the interpreter has run the code up to the record at `offset`, with the
    /// stack at that record's depth, or kNoIndex where the slots cannot take it up there.
    ui32 resume_at(size_type offset, ui32& depth) const {
        if (offset >= m_resume.size() || m_resume[offset].index == kNoIndex) {
            return kNoIndex;
        }
        depth = m_resume[offset].depth;
        return m_resume[offset].index;
    }

    DecodedCode::LookupCache& lookup_cache(const Instruction& instruction) const {
        return m_caches[static_cast<size_type>(&instruction - m_instructions.data())];
    }

    /// What a name on the scope chain stood for when a GetName or SetName last looked for it. The chain's nodes never
    /// change, and a node that goes changes the VM's property version, so the same chain under the same version has
    /// the same property.
    struct NameCache {
        std::uint64_t version = 0;  ///< 0: nothing yet.
        std::uintptr_t chain = 0;   ///< chain_key() of the frame that looked.
        Property* property = nullptr;
        Object* holder = nullptr;  ///< The VM's found-in object after the lookup.
        Object* node = nullptr;    ///< The object of the scope node that has the name: `this` for a call.
    };

    /// The scope chain's head, with whether the function's locals come before it but have not been made.
    static std::uintptr_t chain_key(const EnvList* scope, bool deferred) {
        return reinterpret_cast<std::uintptr_t>(scope) | static_cast<std::uintptr_t>(deferred);
    }

    static NameCache& name_cache(const Instruction& instruction) {
        std::int64_t distance = 0;
        std::memcpy(&distance, reinterpret_cast<const char*>(&instruction) + offsetof(Instruction, target),
                    sizeof(distance));
        return *reinterpret_cast<NameCache*>(reinterpret_cast<std::intptr_t>(&instruction) + distance);
    }
    NameCache& call_cache(const Instruction& call) const { return name_cache_at(call.work); }

private:
    /// An instruction keeps where its cache is as a byte offset, so that a lookup is one addition.
    NameCache& name_cache_at(ui32 offset) const {
        return *reinterpret_cast<NameCache*>(reinterpret_cast<char*>(m_names.data()) + offset);
    }

    struct Resume {
        ui32 index = kNoIndex;
        ui32 depth = 0;
    };
    friend class SlotTranslator;

    Vector<Instruction> m_instructions;
    Vector<Any> m_constants;
    Vector<Operand> m_snapshots;
    Vector<Resume> m_resume;  ///< By byte offset.
    mutable Vector<DecodedCode::LookupCache> m_caches;
    mutable Vector<NameCache> m_names;  ///< By GetName, SetName and CallName.
    Vector<ui8> m_parameter_registers;  ///< By slot.
    ui32 m_most_slots = 0;
    ui32 m_last_register = 0;
};

}  // namespace ostrel
