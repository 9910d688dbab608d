#include "ostrel/Script/SlotCode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "ostrel/Format/ActionCodes.h"

namespace ostrel {
namespace {

using enum ActionCode;
using Op = SlotCode::Op;
using Operand = SlotCode::Operand;

template <class T>
T read(const ui8* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

/// One record of the block, with the record that follows it: after a function's or a `with`'s body for those.
struct Record {
    ui32 offset = 0;
    ActionCode code = End;
    std::span<const ui8> data;
    ui32 next = 0;
};

/// How many values a record takes off the stack and puts back. Counts that a record takes from the stack are those
/// that its block pushed as constants; every other record of unknown effect stops the reading.
struct Effect {
    ui32 pops = 0;
    ui32 pushes = 0;
};

/// Nothing known of a value on the stack, or an integer that a Push gave.
constexpr std::int64_t kUnknown = std::numeric_limits<std::int64_t>::min();

std::optional<Effect> fixed_effect(ActionCode code) {
    switch (code) {
    case NextFrame:
    case PreviousFrame:
    case Play:
    case Stop:
    case GotoFrame:
    case GoToLabel:
    case SetTarget:
    case GetURL:
    case ConstantPool:
    case Jump:
        return Effect{0, 0};
    case Not:
    case StringLength:
    case MBStringLength:
    case ToInteger:
    case GetVariable:
    case RandomNumber:
    case CharToAscii:
    case MBCharToAscii:
    case AsciiToChar:
    case MBAsciiToChar:
    case TypeOf:
    case TargetPath:
    case ToNumber:
    case ToString:
    case Increment:
    case Decrement:
    case StoreRegister:
        return Effect{1, 1};
    case Pop:
    case SetTarget2:
    case RemoveSprite:
    case Trace:
    case Delete2:
    case DefineLocal2:
    case If:
    case GotoFrame2:
    case With:
        return Effect{1, 0};
    case PushDuplicate:
        return Effect{1, 2};
    case StackSwap:
        return Effect{2, 2};
    case Add:
    case Subtract:
    case Multiply:
    case Divide:
    case Modulo:
    case Add2:
    case Equals:
    case Equals2:
    case StrictEquals:
    case Less:
    case Less2:
    case Greater:
    case And:
    case Or:
    case StringEquals:
    case StringLess:
    case StringGreater:
    case StringAdd:
    case BitAnd:
    case BitOr:
    case BitXor:
    case BitLShift:
    case BitRShift:
    case BitURShift:
    case GetProperty:
    case Delete:
    case GetMember:
    case InstanceOf:
        return Effect{2, 1};
    case SetVariable:
    case DefineLocal:
    case Extends:
    case GetURL2:
        return Effect{2, 0};
    case SetProperty:
    case CloneSprite:
    case SetMember:
        return Effect{3, 0};
    case StringExtract:
    case MBStringExtract:
        return Effect{3, 1};
    default:
        return std::nullopt;
    }
}

bool ends_block(ActionCode code) {
    return code == End || code == Return || code == Jump;
}

bool is_comparison(ActionCode code) {
    return code == Equals || code == Equals2 || code == StrictEquals || code == Less || code == Less2 ||
           code == Greater || code == StringEquals || code == StringLess || code == StringGreater;
}

}  // namespace

/// Works out the depth of the stack at every record that the code reaches, and then reads the records in their
/// order into instructions, keeping the stack as a list of what each of its values is.
class SlotTranslator {
public:
    SlotTranslator(SlotCode& slots, std::span<const ui8> code, std::span<const Symbol* const> symbols,
                   ui32 last_register, std::span<const ui8> parameters)
        : m_alloc(slots.m_instructions.get_allocator()),
          m_slots(slots),
          m_code(code),
          m_symbols(symbols),
          m_last_register(last_register),
          m_floor(static_cast<ui32>(parameters.size())),
          m_records(m_alloc),
          m_record_at(m_alloc),
          m_depth(m_alloc),
          m_is_target(m_alloc),
          m_first_instruction(m_alloc),
          m_stack(m_alloc),
          m_values(m_alloc) {
        // The first parameter's argument was pushed last, so it lies on top of the others.
        for (ui32 position = 0; position < m_floor; ++position) {
            m_parameter_slot[parameters[position]] = slot(m_floor - 1 - position);
        }
    }

    bool translate() { return read_records() && work_out_depths() && emit_all() && resolve_jumps(); }

private:
    static constexpr ui32 kUnreached = ~0U;

    bool read_records() {
        m_record_at.assign(m_code.size() + 1, kUnreached);
        size_type at = 0;
        while (at < m_code.size()) {
            Record record;
            record.offset = static_cast<ui32>(at);
            record.code = static_cast<ActionCode>(m_code[at]);
            if (m_code[at] < kFirstLongAction) {
                ++at;
            } else {
                const size_type left = m_code.size() - at;
                if (left < kLongActionHeaderSize || kLongActionHeaderSize + read<ui16>(&m_code[at + 1]) > left) {
                    return false;
                }
                const size_type size = read<ui16>(&m_code[at + 1]);
                record.data = m_code.subspan(at + kLongActionHeaderSize, size);
                at += kLongActionHeaderSize + size;
                if (record.code == DefineFunction || record.code == DefineFunction2 || record.code == With) {
                    if (record.data.size() < sizeof(ui16)) {
                        return false;
                    }
                    // The body follows the record, and is not a part of this block's records.
                    at += read<ui16>(record.data.data() + record.data.size() - sizeof(ui16));
                    if (at > m_code.size()) {
                        return false;
                    }
                }
            }
            record.next = static_cast<ui32>(at);
            m_record_at[record.offset] = static_cast<ui32>(m_records.size());
            m_records.push_back(record);
        }
        // The end of the block, as an End of its own.
        m_record_at[m_code.size()] = static_cast<ui32>(m_records.size());
        m_records.push_back({.offset = static_cast<ui32>(m_code.size()), .code = End, .next = 0});
        return true;
    }

    /// The record that a jump goes to, or kUnreached where it leaves the block backwards or lands inside a record.
    ui32 jump_target(const Record& record) const {
        if (record.data.size() != sizeof(si16)) {
            return kUnreached;
        }
        const auto offset = static_cast<std::ptrdiff_t>(read<si16>(record.data.data()));
        const auto after = static_cast<std::ptrdiff_t>(record.next);
        const auto size = static_cast<std::ptrdiff_t>(m_code.size());
        if (offset < 0 && -offset > after) {
            return kUnreached;
        }
        return m_record_at[static_cast<size_type>(after + std::min(offset, size - after))];
    }

    /// The values of a Push, or nothing where one of them is not what the slots take.
    bool decode_push(const Record& record, Vector<DecodedCode::PushValue>& values) const {
        values.clear();
        const std::span<const ui8> data = record.data;
        size_type at = 0;
        while (at < data.size()) {
            DecodedCode::PushValue& value = values.emplace_back();
            const size_type size = DecodedCode::read_push_value(data.subspan(at), m_symbols, m_last_register, value);
            if (size == 0) {
                return false;
            }
            at += size;
        }
        return !values.empty();
    }

    /// The record's effect on a stack of known constants; false where it is not known.
    bool apply(const Record& record, Vector<std::int64_t>& stack) {
        m_taken = 0;
        if (record.code == Push) {
            if (!decode_push(record, m_values)) {
                return false;
            }
            for (const DecodedCode::PushValue& value : m_values) {
                stack.push_back(!value.from_register && value.constant.is_integer() ? value.constant.rawi() : kUnknown);
            }
            return true;
        }
        // Below the floor lie the arguments, which are the caller's: the code's own stack starts above them.
        const auto take = [this, &stack](ui32 count) {
            if (stack.size() < count + m_floor) {
                return false;
            }
            m_taken = count;
            stack.resize(stack.size() - count);
            return true;
        };
        const auto count_at = [&stack](ui32 depth) -> std::int64_t {
            return depth < stack.size() ? stack[stack.size() - 1 - depth] : kUnknown;
        };
        std::int64_t count = kUnknown;
        Effect effect;
        switch (record.code) {
        case CallFunction:
        case NewObject:
            count = count_at(1);
            effect = {2, 1};
            break;
        case CallMethod:
        case NewMethod:
            count = count_at(2);
            effect = {3, 1};
            break;
        case InitArray:
            count = count_at(0);
            effect = {1, 1};
            break;
        case InitObject:
            count = count_at(0);
            if (count >= 0) {
                count *= 2;
            }
            effect = {1, 1};
            break;
        case DefineFunction:
        case DefineFunction2: {
            // Anonymous, it pushes the function.
            const ui16 name = record.data.size() >= sizeof(ui16) ? read<ui16>(record.data.data()) : 0;
            if (record.data.size() < sizeof(ui16) || name >= m_symbols.size()) {
                return false;
            }
            effect = {0, m_symbols[name]->empty() ? 1U : 0U};
            count = 0;
            break;
        }
        default: {
            const std::optional<Effect> fixed = fixed_effect(record.code);
            if (!fixed) {
                return false;
            }
            effect = *fixed;
            count = 0;
            break;
        }
        }
        if (count < 0 || count > std::int64_t{SlotCode::kMostOperands}) {
            return false;
        }
        if (record.code == PushDuplicate && stack.size() > m_floor) {
            stack.push_back(stack.back());
            return true;
        }
        if (record.code == StackSwap && stack.size() >= m_floor + 2) {
            std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
            return true;
        }
        if (record.code == StoreRegister) {
            return stack.size() > m_floor;
        }
        if (!take(effect.pops + static_cast<ui32>(count))) {
            return false;
        }
        stack.resize(stack.size() + effect.pushes, kUnknown);
        return true;
    }

    bool work_out_depths() {
        m_depth.assign(m_records.size(), kUnreached);
        m_is_target.assign(m_records.size(), false);
        for (const Record& record : m_records) {
            if (record.code == Jump || record.code == If) {
                const ui32 target = jump_target(record);
                if (target == kUnreached) {
                    return false;
                }
                m_is_target[target] = true;
            }
        }
        Vector<std::pair<ui32, ui32>> pending(1, {0, m_floor}, m_alloc);
        Vector<std::int64_t> stack(m_alloc);
        while (!pending.empty()) {
            auto [index, depth] = pending.back();
            pending.pop_back();
            stack.assign(depth, kUnknown);
            while (true) {
                if (m_depth[index] != kUnreached) {
                    if (m_depth[index] != stack.size()) {
                        return false;
                    }
                    break;
                }
                m_depth[index] = static_cast<ui32>(stack.size());
                m_most_depth = std::max(m_most_depth, m_depth[index]);
                if (m_is_target[index]) {
                    // Reached in more than one way: only the depth is the same on each.
                    std::fill(stack.begin(), stack.end(), kUnknown);
                }
                const Record& record = m_records[index];
                if (record.code == End || record.code == Return) {
                    break;
                }
                if (!apply(record, stack)) {
                    return false;
                }
                m_most_depth = std::max(m_most_depth, static_cast<ui32>(stack.size()));
                if (record.code == Jump || record.code == If) {
                    pending.emplace_back(jump_target(record), static_cast<ui32>(stack.size()));
                    if (record.code == Jump) {
                        break;
                    }
                }
                index = m_record_at[record.next];
            }
        }
        return m_most_depth <= SlotCode::kMostOperands;
    }

    // Emitting.

    static Operand slot(ui32 depth) { return SlotCode::operand(SlotCode::kSlot, depth); }
    static Operand reg(ui32 number) { return SlotCode::operand(SlotCode::kRegister, number); }
    /// Where the code finds the register: a parameter's argument slot, or the register itself.
    Operand register_operand(ui32 number) const {
        return m_parameter_slot[number] != kNoSlot ? m_parameter_slot[number] : reg(number);
    }
    static bool is_slot(Operand operand) { return SlotCode::kind(operand) == SlotCode::kSlot; }

    /// The same constant is one operand, so that instructions can tell that they name the same value.
    bool constant(const Any& value, Operand& operand) {
        // Among the last few only, so that a long function is read in a time in proportion to its length.
        constexpr size_type kSearched = 64;
        const auto& constants = m_slots.m_constants;
        for (size_type index = constants.size() > kSearched ? constants.size() - kSearched : 0;
             index < constants.size(); ++index) {
            if (constants[index].is_same(value)) {
                operand = SlotCode::operand(SlotCode::kConstant, static_cast<ui32>(index));
                return true;
            }
        }
        if (m_slots.m_constants.size() >= SlotCode::kMostOperands) {
            return false;
        }
        operand = SlotCode::operand(SlotCode::kConstant, static_cast<ui32>(m_slots.m_constants.size()));
        m_slots.m_constants.push_back(value);
        return true;
    }
    const Any* constant_of(Operand operand) const {
        return SlotCode::kind(operand) == SlotCode::kConstant ? &m_slots.m_constants[SlotCode::number(operand)]
                                                              : nullptr;
    }

    /// A constant text, which a GetName, a SetName or a CallName can take as its name.
    bool is_name(Operand operand) const {
        const Any* value = constant_of(operand);
        return value != nullptr && value->is_string();
    }
    /// Where such an instruction's NameCache is: its offset in bytes from the first.
    ui32 new_name_cache() {
        m_slots.m_names.emplace_back();
        return static_cast<ui32>((m_slots.m_names.size() - 1) * sizeof(SlotCode::NameCache));
    }

    SlotCode::Instruction& emit(Op op, const Record& record, ui32 operands) {
        SlotCode::Instruction& instruction = m_slots.m_instructions.emplace_back();
        instruction.op = op;
        instruction.code = static_cast<ui8>(record.code);
        instruction.offset = record.offset;
        instruction.depth = static_cast<ui32>(m_stack.size());
        instruction.operands = static_cast<ui8>(operands);
        instruction.snapshot = take_snapshot();
        m_last_owner = m_record_at[record.offset];
        const size_type first = m_stack.size() - operands;
        Operand* const fields[] = {&instruction.a, &instruction.b, &instruction.c};
        for (ui32 index = 0; index < operands && index < std::size(fields); ++index) {
            *fields[index] = m_stack[first + index];
        }
        return instruction;
    }

    ui32 take_snapshot() {
        const auto at = static_cast<ui32>(m_slots.m_snapshots.size());
        m_slots.m_snapshots.push_back(static_cast<Operand>(m_stack.size()));
        m_slots.m_snapshots.insert(m_slots.m_snapshots.end(), m_stack.begin(), m_stack.end());
        return at;
    }

    /// An instruction whose result takes the place of its operands.
    void emit_result(Op op, const Record& record, ui32 operands) {
        emit(op, record, operands);
        const Operand result = result_of(operands);
        m_slots.m_instructions.back().dst = result;
    }

    /// Writes every value of the stack into its slot, but the top `kept` ones.
    void materialise(size_type kept = 0) {
        for (size_type depth = 0; depth + kept < m_stack.size(); ++depth) {
            if (m_stack[depth] != slot(static_cast<ui32>(depth))) {
                SlotCode::Instruction& move = moved();
                move.code = static_cast<ui8>(Push);
                move.depth = static_cast<ui32>(m_stack.size());
                move.dst = slot(static_cast<ui32>(depth));
                move.a = m_stack[depth];
                m_stack[depth] = move.dst;
            }
        }
    }

    /// Before the register, or the parameter's slot that stands for it, changes, the values that were read from it
    /// take their own slots.
    void materialise_register(Operand operand) {
        for (size_type depth = 0; depth < m_stack.size(); ++depth) {
            if (m_stack[depth] == operand && operand != slot(static_cast<ui32>(depth))) {
                SlotCode::Instruction& move = moved();
                move.code = static_cast<ui8>(Push);
                move.depth = static_cast<ui32>(m_stack.size());
                move.dst = slot(static_cast<ui32>(depth));
                move.a = m_stack[depth];
                m_stack[depth] = move.dst;
            }
        }
    }

    /// A move of a value into its slot, which belongs to no record of its own.
    SlotCode::Instruction& moved() {
        m_last_owner = kUnreached;
        SlotCode::Instruction& move = m_slots.m_instructions.emplace_back();
        move.op = Op::Move;
        return move;
    }

    /// Takes the record's operands off the list and puts its result there, in the slot of its first operand.
    Operand result_of(ui32 operands) {
        m_stack.resize(m_stack.size() - operands);
        const Operand result = slot(static_cast<ui32>(m_stack.size()));
        m_stack.push_back(result);
        return result;
    }

    /// The index of the last instruction, where the record may be taken into it: the record before emitted it last,
    /// and what it wrote is the top. kUnreached otherwise.
    ui32 mergeable(const Record& record) const {
        const ui32 index = m_record_at[record.offset];
        if (m_is_target[index] || m_slots.m_instructions.empty() || index == 0 || m_last_owner != index - 1) {
            return kUnreached;
        }
        const SlotCode::Instruction& last = m_slots.m_instructions.back();
        return !m_stack.empty() && last.dst == m_stack.back() && is_slot(last.dst)
                   ? static_cast<ui32>(m_slots.m_instructions.size() - 1)
                   : kUnreached;
    }
    /// Still the last instruction, after what may have been emitted since mergeable().
    bool is_last(ui32 index) const { return index != kUnreached && index + 1 == m_slots.m_instructions.size(); }

    /// The record is done by an instruction emitted before it, which the code cannot be taken up after.
    void merged(const Record& record) { m_slots.m_resume[record.offset] = {}; }

    bool emit_record(const Record& record) {
        switch (record.code) {
        case Push: {
            if (!decode_push(record, m_values)) {
                return emit_escape(record);
            }
            for (const DecodedCode::PushValue& value : m_values) {
                Operand operand = 0;
                if (value.from_register) {
                    operand = register_operand(value.reg);
                } else if (!constant(value.constant, operand)) {
                    return false;
                }
                m_stack.push_back(operand);
            }
            return true;
        }
        case Pop:
            m_stack.pop_back();
            return true;
        case PushDuplicate:
            m_stack.push_back(m_stack.back());
            return true;
        case StackSwap:
            swap_top();
            return true;
        case StoreRegister: {
            if (record.data.size() != sizeof(ui8) || record.data[0] > m_last_register) {
                return emit_escape(record);
            }
            const Operand target = register_operand(record.data[0]);
            if (m_stack.back() == target) {
                return true;
            }
            // Where the value was just worked out, it goes straight into the register.
            const ui32 last = mergeable(record);
            const Operand value = m_stack.back();
            m_stack.pop_back();
            materialise_register(target);
            if (is_last(last)) {
                m_slots.m_instructions[last].dst = target;
                merged(record);
            } else {
                SlotCode::Instruction& move = emit(Op::Move, record, 0);
                move.dst = target;
                move.a = value;
            }
            m_stack.push_back(target);
            return true;
        }
        case Jump: {
            materialise();
            SlotCode::Instruction& jump = emit(Op::Jump, record, 0);
            set_jump(jump, record);
            return true;
        }
        case If:
            return emit_if(record);
        case Not: {
            // A comparison just before gives the negation itself.
            const ui32 last = mergeable(record);
            if (is_last(last) && m_slots.m_instructions[last].op == Op::Binary &&
                is_comparison(static_cast<ActionCode>(m_slots.m_instructions[last].code))) {
                SlotCode::Instruction& comparison = m_slots.m_instructions[last];
                comparison.sense = !comparison.sense;
                merged(record);
                return true;
            }
            emit_result(Op::Not, record, 1);
            return true;
        }
        case Increment:
        case Decrement:
            emit_result(Op::Step, record, 1);
            return true;
        case GetMember:
            emit_result(Op::GetMember, record, fixed_effect(record.code)->pops);
            return true;
        case GetVariable: {
            const bool named = is_name(m_stack.back());
            emit_result(named ? Op::GetName : Op::GetVariable, record, fixed_effect(record.code)->pops);
            if (named) {
                m_slots.m_instructions.back().target = new_name_cache();
            }
            return true;
        }
        case SetMember:
        case SetVariable: {
            const ui32 operands = fixed_effect(record.code)->pops;
            Op op = Op::SetMember;
            if (record.code == SetMember) {
                fuse_update(record);
            } else {
                op = is_name(m_stack[m_stack.size() - 2]) ? Op::SetName : Op::SetVariable;
                if (op == Op::SetName) {
                    fuse_name_update(record);
                }
            }
            SlotCode::Instruction& instruction = emit(op, record, operands);
            if (op == Op::SetName) {
                instruction.target = new_name_cache();
            }
            m_stack.resize(m_stack.size() - operands);
            return true;
        }
        case CallFunction:
        case CallMethod:
            return emit_call(record);
        case End:
        case Return:
            if (m_floor != 0) {
                emit_end_on_arguments(record);
                return true;
            }
            materialise_top();
            // A result that is already in its place is left there: the end only closes the stack above it.
            emit(Op::End, record,
                 !m_stack.empty() && m_stack.back() != slot(static_cast<ui32>(m_stack.size() - 1)) ? 1 : 0);
            return true;
        default:
            if (fixed_effect(record.code) && fixed_effect(record.code)->pops == 2 &&
                fixed_effect(record.code)->pushes == 1 && record.code != GetProperty && record.code != Delete &&
                record.code != InstanceOf) {
                emit_result(Op::Binary, record, 2);
                return true;
            }
            return emit_escape(record);
        }
    }

    /// The End of code read on its arguments: the result, or undefined where there is none, goes into slot 0, where
    /// the call takes it from, and the stack ends above it, as the End at depth 1 of other code leaves it.
    void emit_end_on_arguments(const Record& record) {
        const bool has_result = m_stack.size() > m_floor;
        const Operand result = has_result ? m_stack.back() : slot(0);
        // Where the result was just worked out, it goes straight to slot 0: the arguments are not read after it.
        const ui32 last = has_result ? mergeable(record) : kUnreached;
        const bool in_place = result == slot(0) || is_last(last);
        if (result != slot(0) && is_last(last)) {
            m_slots.m_instructions[last].dst = slot(0);
            merged(record);
        }
        SlotCode::Instruction& end = emit(Op::End, record, 0);
        end.depth = has_result ? 1 : 0;
        if (!in_place) {
            end.operands = 1;
            end.a = result;
        }
    }

    /// StackSwap. The slots are written from the bottom up, so a value whose slot lies at another depth than its own
    /// would be overwritten before it is read: a value that is in a slot is copied to its new depth, through the slot
    /// above the top where both are in slots.
    void swap_top() {
        const auto top = static_cast<ui32>(m_stack.size() - 1);
        const Operand lower = m_stack[top - 1];
        const Operand upper = m_stack[top];
        if (lower == upper) {
            return;
        }
        if (!is_slot(lower) && !is_slot(upper)) {
            std::swap(m_stack[top - 1], m_stack[top]);
            return;
        }
        Operand from_lower = lower;
        if (is_slot(lower) && is_slot(upper)) {
            from_lower = move_to(top + 1, lower);
            m_most_depth = std::max(m_most_depth, top + 2);
        }
        if (is_slot(upper)) {
            m_stack[top - 1] = move_to(top - 1, upper);
        } else {
            m_stack[top - 1] = upper;
        }
        m_stack[top] = is_slot(from_lower) ? move_to(top, from_lower) : from_lower;
    }

    /// A move of the value into the slot at that depth, which the slot then stands for.
    Operand move_to(ui32 depth, Operand value) {
        SlotCode::Instruction& move = moved();
        move.code = static_cast<ui8>(Push);
        move.depth = static_cast<ui32>(m_stack.size());
        move.dst = slot(depth);
        move.a = value;
        return move.dst;
    }

    void materialise_top() {
        if (!m_stack.empty() && !is_slot(m_stack.back())) {
            SlotCode::Instruction& move = moved();
            move.code = static_cast<ui8>(Push);
            move.depth = static_cast<ui32>(m_stack.size());
            move.dst = slot(static_cast<ui32>(m_stack.size() - 1));
            move.a = m_stack.back();
            m_stack.back() = move.dst;
        }
    }

    void set_jump(SlotCode::Instruction& jump, const Record& record) {
        const ui32 target = jump_target(record);
        jump.target = target;  // A record for now; resolve_jumps() makes it an instruction.
        jump.work = m_records[target].offset < record.next ? record.next - m_records[target].offset : 0;
    }

    bool emit_if(const Record& record) {
        // A comparison or a Not just before, whose result only the If takes, becomes part of it.
        const ui32 last = mergeable(record);
        const Operand condition = m_stack.back();
        m_stack.pop_back();
        materialise();
        if (is_last(last) && m_slots.m_instructions[last].dst == condition) {
            SlotCode::Instruction& test = m_slots.m_instructions[last];
            if (test.op == Op::Not || (test.op == Op::Binary && is_comparison(static_cast<ActionCode>(test.code)))) {
                if (test.op == Op::Not) {
                    test.op = Op::If;
                    test.sense = false;
                } else {
                    test.op = Op::BranchBinary;
                }
                test.dst = 0;
                merged(record);
                set_jump(test, record);
                return true;
            }
        }
        m_stack.push_back(condition);
        SlotCode::Instruction& branch = emit(Op::If, record, 1);
        m_stack.pop_back();
        set_jump(branch, record);
        return true;
    }

    /// Where the record, a SetMember or a SetName, stores what the two instructions before it worked out in one slot: a
    /// read, then an Add or a Subtract of something else to it in place. Gives the read, or null.
    SlotCode::Instruction* read_of_update(const Record& record) {
        auto& instructions = m_slots.m_instructions;
        const size_type size = instructions.size();
        if (size < 2 || m_last_owner == kUnreached || m_last_owner + 1 != m_record_at[record.offset]) {
            return nullptr;
        }
        SlotCode::Instruction& read = instructions[size - 2];
        const SlotCode::Instruction& operation = instructions[size - 1];
        const Operand value = m_stack.back();
        const bool adds = operation.op == Op::Binary && operation.sense &&
                          (operation.code == static_cast<ui8>(Add2) || operation.code == static_cast<ui8>(Add) ||
                           operation.code == static_cast<ui8>(Subtract));
        const bool in_place = adds && is_slot(read.dst) && read.dst == value && operation.a == value &&
                              operation.dst == value && operation.b != value;
        return in_place ? &read : nullptr;
    }

    /// `o.a = o.a + b`: the GetMember two instructions back also does the Add or Subtract and this SetMember where
    /// it can.
    void fuse_update(const Record& record) {
        SlotCode::Instruction* read = read_of_update(record);
        const Operand name = m_stack[m_stack.size() - 2];
        const Operand object = m_stack[m_stack.size() - 3];
        if (read != nullptr && read->op == Op::GetMember && read->a == object && read->b == name) {
            const SlotCode::Instruction& operation = read[1];
            read->op = Op::UpdateMember;
            read->c = operation.b;
            read->work = operation.code;
        }
    }

    /// `n = n + b`: the GetName two instructions back also does the Add or Subtract and this SetName where it can.
    void fuse_name_update(const Record& record) {
        SlotCode::Instruction* read = read_of_update(record);
        if (read != nullptr && read->op == Op::GetName && read->a == m_stack[m_stack.size() - 2]) {
            read->op = Op::UpdateName;
        }
    }

    bool emit_call(const Record& record) {
        const ui32 named = record.code == CallMethod ? 3 : 2;
        const Any* count = constant_of(m_stack[m_stack.size() - named]);
        if (count == nullptr || !count->is_integer() || count->rawi() < 0 ||
            static_cast<size_type>(count->rawi()) + named > m_stack.size()) {
            return emit_escape(record);
        }
        const auto arguments = static_cast<ui32>(count->rawi());
        // Each argument goes into its own slot, where a callee's code on arguments takes it as its parameter, and
        // where every other kind of call would put it anyway. The call finds them through the instruction's snapshot.
        const size_type first = m_stack.size() - named - arguments;
        for (size_type depth = first; depth < first + arguments; ++depth) {
            if (m_stack[depth] != slot(static_cast<ui32>(depth))) {
                m_stack[depth] = move_to(static_cast<ui32>(depth), m_stack[depth]);
            }
        }
        Op op = Op::CallMethod;
        if (record.code == CallFunction) {
            op = is_name(m_stack.back()) ? Op::CallName : Op::CallFunction;
        }
        SlotCode::Instruction& call = emit(op, record, named);
        call.target = arguments;
        if (op == Op::CallName) {
            call.work = new_name_cache();
        }
        const Operand result = result_of(named + arguments);
        m_slots.m_instructions.back().dst = result;
        return true;
    }

    bool emit_escape(const Record& record) {
        // The constants that the record may count with, before they go to their slots.
        Vector<std::int64_t> known(m_stack.size(), kUnknown, m_alloc);
        for (size_type depth = 0; depth < m_stack.size(); ++depth) {
            if (const Any* value = constant_of(m_stack[depth]); value != nullptr && value->is_integer()) {
                known[depth] = value->rawi();
            }
        }
        const Vector<Operand> before(m_stack);
        materialise();
        emit(Op::Escape, record, 0);
        if (!apply(record, known)) {
            return false;
        }
        // What the record does not take stays; a constant stays known, but a register may change.
        const size_type kept = std::min(before.size() - m_taken, known.size());
        m_stack.clear();
        for (ui32 depth = 0; depth < known.size(); ++depth) {
            m_stack.push_back(depth < kept && constant_of(before[depth]) != nullptr ? before[depth] : slot(depth));
        }
        return true;
    }

    bool emit_all() {
        m_slots.m_resume.assign(m_code.size() + 1, {});
        m_first_instruction.assign(m_records.size(), kUnreached);
        bool reached = false;
        for (const Record& record : m_records) {
            const ui32 index = m_record_at[record.offset];
            if (m_depth[index] == kUnreached) {
                reached = false;
                continue;
            }
            if (!reached || m_is_target[index]) {
                if (reached) {
                    materialise();
                }
                m_stack.clear();
                for (ui32 depth = 0; depth < m_depth[index]; ++depth) {
                    m_stack.push_back(slot(depth));
                }
            }
            if (m_stack.size() != m_depth[index]) {
                return false;
            }
            m_first_instruction[index] = static_cast<ui32>(m_slots.m_instructions.size());
            m_slots.m_resume[record.offset] = {static_cast<ui32>(m_slots.m_instructions.size()), m_depth[index]};
            if (!emit_record(record)) {
                return false;
            }
            reached = !ends_block(record.code);
        }
        return true;
    }

    /// The commonest operators get instructions of their own.
    static void specialise(SlotCode::Instruction& instruction) {
        const auto code = static_cast<ActionCode>(instruction.code);
        if (instruction.op == Op::Binary && instruction.sense) {
            switch (code) {
            case Add:
            case Add2:
                instruction.op = Op::Add;
                break;
            case Subtract:
                instruction.op = Op::Subtract;
                break;
            case Multiply:
                instruction.op = Op::Multiply;
                break;
            case Modulo:
                instruction.op = Op::Modulo;
                break;
            case Less2:
                instruction.op = Op::Less;
                break;
            case Greater:
                instruction.op = Op::Greater;
                break;
            case Equals2:
            case StrictEquals:
                instruction.op = Op::Equals;
                break;
            default:
                break;
            }
        } else if (instruction.op == Op::CallFunction || instruction.op == Op::CallName ||
                   instruction.op == Op::CallMethod) {
            // Where a later record has not sent the result elsewhere, it stays where the call leaves it.
            const ui32 result = instruction.depth - instruction.operands - instruction.target;
            instruction.sense = instruction.dst == slot(result);
        } else if (instruction.op == Op::BranchBinary) {
            if (code == Less2) {
                instruction.op = Op::BranchLess;
            } else if (code == Greater) {
                instruction.op = Op::BranchGreater;
            } else if (code == Equals2 || code == StrictEquals) {
                instruction.op = Op::BranchEquals;
            }
        }
    }

    bool resolve_jumps() {
        for (size_type index = 0; index < m_slots.m_instructions.size(); ++index) {
            SlotCode::Instruction& instruction = m_slots.m_instructions[index];
            if (instruction.op == Op::Jump || instruction.op == Op::If || instruction.op == Op::BranchBinary) {
                // Before specialise(), every branch is one of these.
                const ui32 target = m_first_instruction[instruction.target];
                if (target == kUnreached) {
                    return false;
                }
                instruction.target = (target - static_cast<ui32>(index)) * sizeof(SlotCode::Instruction);
            }
        }
        auto& instructions = m_slots.m_instructions;
        for (SlotCode::Instruction& instruction : instructions) {
            specialise(instruction);
        }
        for (size_type index = 0; index + 1 < instructions.size(); ++index) {
            const Op next = instructions[index + 1].op;
            if (instructions[index].op == Op::Step &&
                (next == Op::BranchLess || next == Op::BranchGreater || next == Op::BranchEquals)) {
                SlotCode::Instruction& step = instructions[index];
                step.op = step.dst == step.a && instructions[index + 1].a == step.a ? Op::Count : Op::StepBranch;
            }
        }
        m_slots.m_most_slots = m_most_depth;
        m_slots.m_caches.resize(m_slots.m_instructions.size());
        // Neither list grows any more, so each name's cache lies at a fixed distance from its instruction.
        for (SlotCode::Instruction& instruction : instructions) {
            if (instruction.op == Op::GetName || instruction.op == Op::UpdateName || instruction.op == Op::SetName) {
                const std::int64_t distance = reinterpret_cast<std::intptr_t>(m_slots.m_names.data()) +
                                              instruction.target - reinterpret_cast<std::intptr_t>(&instruction);
                std::memcpy(reinterpret_cast<char*>(&instruction) + offsetof(SlotCode::Instruction, target), &distance,
                            sizeof(distance));
            }
        }
        return true;
    }

    const Allocator<SlotCode::Instruction> m_alloc;
    SlotCode& m_slots;
    const std::span<const ui8> m_code;
    const std::span<const Symbol* const> m_symbols;
    const ui32 m_last_register;
    /// How many of the stack's first values are arguments, which the code does not take off the stack.
    const ui32 m_floor;
    static constexpr Operand kNoSlot = ~Operand{0};
    /// By register: the slot of the parameter that it holds.
    std::array<Operand, 256> m_parameter_slot = make_no_slots();
    static constexpr std::array<Operand, 256> make_no_slots() {
        std::array<Operand, 256> slots{};
        slots.fill(kNoSlot);
        return slots;
    }

    Vector<Record> m_records;
    Vector<ui32> m_record_at;  ///< By byte offset.
    Vector<ui32> m_depth;      ///< By record.
    Vector<bool> m_is_target;  ///< By record.
    Vector<ui32> m_first_instruction;
    ui32 m_most_depth = 0;
    ui32 m_taken = 0;                ///< How many values the last record that apply() read takes off the stack.
    ui32 m_last_owner = kUnreached;  ///< The record that emitted the last instruction.

    Vector<Operand> m_stack;  ///< What each value on the stack is, from the bottom.
    Vector<DecodedCode::PushValue> m_values;
};

void SlotCode::build(std::span<const ui8> code, std::span<const Symbol* const> symbols, ui32 last_register,
                     std::span<const ui8> parameters) {
    m_instructions.clear();
    m_constants.clear();
    m_resume.clear();
    m_caches.clear();
    m_names.clear();
    m_snapshots.clear();
    m_last_register = last_register;
    m_parameter_registers.clear();
    const bool ok = SlotTranslator(*this, code, symbols, last_register, parameters).translate();
    if (ok) {
        for (ui32 slot = 0; slot < parameters.size(); ++slot) {
            m_parameter_registers.push_back(parameters[parameters.size() - 1 - slot]);
        }
    } else {
        m_instructions.clear();
        m_constants.clear();
        m_resume.clear();
        m_caches.clear();
        m_names.clear();
        m_snapshots.clear();
    }
}

}  // namespace ostrel
