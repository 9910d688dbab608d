/*
 * Turns a block of byte code into an array of instructions for the interpreter's fast path, in
 * passes whose order matters. build() reads the records front to back, adds a closing End, links
 * each instruction to its successor and turns jump offsets into indexes. Then it walks backwards
 * and folds common runs into one instruction, by changing the first of the run and its `next`.
 * Folded records stay in the array, so a jump into the middle of a run still finds them. What does
 * not decode stays Slow, with its offset into the block.
 */
#include "ostrel/Script/DecodedCode.h"

#include <cstring>

#include "ostrel/Format/ActionCodes.h"

namespace ostrel {
namespace {

using Op = DecodedCode::Op;

template <class T>
T read(const ui8* bytes) {
    T value;
    // Operands lie at any byte offset, so they are copied out instead of being read through a cast
    // pointer. The caller has checked that enough bytes are left.
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

/// The instruction of a one-byte record, or Slow.
Op short_op(ActionCode code) {
    using enum ActionCode;
    switch (code) {
    case End:
    case Return:
        return Op::End;
    case Pop:
        return Op::Pop;
    case Not:
        return Op::Not;
    case Increment:
        return Op::Increment;
    case Add2:
        return Op::Add2;
    case Subtract:
        return Op::Subtract;
    case Equals2:
        return Op::Equals2;
    case Greater:
        return Op::Greater;
    case Less2:
        return Op::Less2;
    case GetVariable:
        return Op::GetVariable;
    case SetVariable:
        return Op::SetVariable;
    case GetMember:
        return Op::GetMember;
    case SetMember:
        return Op::SetMember;
    case CallMethod:
        return Op::CallMethod;
    case CallFunction:
        return Op::CallFunction;
    case PushDuplicate:
        return Op::PushDuplicate;
    case StackSwap:
        return Op::StackSwap;
    case Add:
    case Multiply:
    case Divide:
    case Modulo:
    case Equals:
    case StrictEquals:
    case Less:
    case And:
    case Or:
    case BitAnd:
    case BitOr:
    case BitXor:
    case BitLShift:
    case BitRShift:
    case BitURShift:
    case StringAdd:
    case StringEquals:
    case StringLess:
    case StringGreater:
        // One Op covers all these actions; the action code that build() keeps in `reg` tells them
        // apart.
        return Op::Binary;
    case Decrement:
    case ToInteger:
    case ToNumber:
    case TypeOf:
        return Op::Unary;
    default:
        return Op::Slow;
    }
}

}  // namespace

void DecodedCode::build(std::span<const ui8> code, std::span<const Symbol* const> symbols, ui32 last_register) {
    m_instructions.clear();
    m_values.clear();
    // One slot for each byte and one for the end. Slots inside a record keep kNoIndex, which is
    // how a jump into the middle of a record is noticed.
    m_index.assign(code.size() + 1, kNoIndex);

    size_type at = 0;
    while (at < code.size()) {
        Instruction& instruction = m_instructions.emplace_back();
        instruction.offset = static_cast<ui32>(at);
        m_index[at] = static_cast<ui32>(m_instructions.size() - 1);
        const auto code_byte = static_cast<ActionCode>(code[at]);
        if (code[at] < kFirstLongAction) {
            instruction.op = short_op(code_byte);
            instruction.reg = code[at];
            ++at;
            continue;
        }
        const size_type left = code.size() - at;
        // The length is read only when the whole header is there; with fewer bytes left it would
        // lie past the block.
        const size_type size = left >= kLongActionHeaderSize ? read<ui16>(&code[at + 1]) : 0;
        if (left < kLongActionHeaderSize || kLongActionHeaderSize + size > left) {
            // Cut short: what follows is not read as records, and the interpreter reports it.
            break;
        }
        const std::span<const ui8> data = code.subspan(at + kLongActionHeaderSize, size);
        at += kLongActionHeaderSize + size;
        switch (code_byte) {
        case ActionCode::Push:
            if (!decode_push(data, symbols, last_register, instruction)) {
                // decode_push() has already set the op and the first value, so all but the offset
                // is put back to the defaults, which make it Slow.
                instruction = {.offset = instruction.offset};
            }
            break;
        case ActionCode::StoreRegister:
            // With any other length the instruction keeps its default op, Slow.
            if (data.size() == sizeof(ui8)) {
                instruction.op = Op::StoreRegister;
                instruction.reg = data[0];
            }
            break;
        case ActionCode::Jump:
        case ActionCode::If:
            if (data.size() == sizeof(si16)) {
                instruction.op = code_byte == ActionCode::Jump ? Op::Jump : Op::If;
                // The offset for now; resolve_jumps() makes it an index.
                instruction.first = static_cast<ui32>(read<si16>(data.data()));
            }
            break;
        default:
            break;
        }
    }
    // The End that every block ends with, also one that is cut short; its offset is never run from.
    Instruction& end = m_instructions.emplace_back();
    end.op = Op::End;
    end.offset = static_cast<ui32>(code.size());
    // A jump to the very end of the block finds the closing End here. An empty block gets this one
    // instruction too, and so counts as built.
    m_index[code.size()] = static_cast<ui32>(m_instructions.size() - 1);

    // The closing End gets no successor; each instruction before it has a valid one, which
    // combine() relies on when it looks ahead without a check.
    for (ui32 index = 0; index + 1 < m_instructions.size(); ++index) {
        m_instructions[index].next = index + 1;
    }
    // Must come before combining: a jump without a usable target turns Slow here, and a
    // PushCompareIf may only take in an If that still is one.
    resolve_jumps(code);
    // lookup_cache() finds an entry by the instruction's position, so both arrays need the same
    // size.
    m_caches.resize(m_instructions.size());

    // From the end, so that a Push is combined with what follows it once that has been combined.
    for (auto instruction = m_instructions.rbegin(); instruction != m_instructions.rend(); ++instruction) {
        combine(*instruction);
    }
    // An End only stops the code, so what is followed by one stops there itself.
    for (Instruction& instruction : m_instructions) {
        // Done last, because combining follows `next` as an index and would read out of range at
        // kNoIndex.
        if (instruction.next < m_instructions.size() && m_instructions[instruction.next].op == Op::End) {
            instruction.next = kNoIndex;
        }
    }
}

namespace {

// True for the operators that take two values and leave one result, whether they have an Op of
// their own or share Binary.
bool is_binary(Op op) {
    return op == Op::Add2 || op == Op::Subtract || op == Op::Equals2 || op == Op::Greater || op == Op::Less2 ||
           op == Op::Binary;
}

}  // namespace

void DecodedCode::combine(Instruction& instruction) {
    // A call made for its effect, and a store to a register that is a statement, are followed by a Pop, which they
    // take at once.
    if ((instruction.op == Op::CallMethod || instruction.op == Op::CallFunction ||
         instruction.op == Op::StoreRegister) &&
        m_instructions[instruction.next].op == Op::Pop) {
        instruction.then_pop = true;
        // With a CallMethod at 5 and its Pop at 6, `next` goes from 6 to 7.
        instruction.next = m_instructions[instruction.next].next;
    }
    // An operator's result, or a pushed value, that is stored into a register at once goes there without the stack.
    const Instruction& after = m_instructions[instruction.next];
    // The Pop matters: without it the value must also stay on the stack, so the store cannot be
    // folded in.
    const bool stored = after.op == Op::StoreRegister && after.then_pop;
    if (is_binary(instruction.op) && stored) {
        instruction.then_pop = true;
        instruction.target = after.reg;
        // An Add2 at 3, a StoreRegister of register 2 at 4 and a Pop at 5 become an Add2 with
        // `target` 2 and `next` 6.
        instruction.next = after.next;
    }
    if (instruction.op == Op::Push) {
        combine_push(instruction);
        // Only a Push that matched no pattern is still a Push here. `stored` was worked out from
        // its old `next`, before combine_push() could move it.
        if (instruction.op == Op::Push && stored) {
            instruction.then_pop = true;
            instruction.target = after.reg;
            instruction.next = after.next;
        }
    }
}

// Tries the patterns from the most specific to the most general, and the first match wins. What
// follows has been combined already, so its `then_pop`, `target` and `next` can be taken over as
// they are. An unmatched Push is left as it was.
void DecodedCode::combine_push(Instruction& push) {
    const auto op_at = [this](ui32 index) {
        return index < m_instructions.size() ? m_instructions[index].op : Op::Slow;
    };
    // Only registers and integer constants qualify; other constants, such as floats and strings,
    // are left to PushBinary.
    const auto is_operand = [](const PushValue& value) { return value.from_register || value.constant.is_integer(); };
    const auto is_member = [](const PushValue* member) {
        return member[0].from_register && member[1].constant.is_string();
    };
    const PushValue* values = m_values.data() + push.first;
    const ui32 second = push.next;
    const ui32 third = m_instructions[second].next;
    const Op follower = m_instructions[second].op;
    // An operator that follows takes its own store with it.
    const Instruction& operation = m_instructions[follower == Op::StackSwap ? third : second];

    // Of the values o, a, o, a the last pair is what GetMember takes, and the pair below it waits
    // for SetMember. Both stay null when the Push is too short.
    const PushValue* member = push.count >= 2 ? values + push.count - 2 : nullptr;
    const PushValue* read = push.count >= 4 ? values + push.count - 4 : nullptr;

    // Tested before PushGetMember, which would match the same values. Both pairs must name the
    // same register and member, and the sum must still be on the stack for SetMember, hence no
    // `then_pop`.
    if (follower == Op::GetMember && read != nullptr && is_member(member) && is_member(read) &&
        read[0].reg == member[0].reg && read[1].constant.symbol() == member[1].constant.symbol() &&
        m_instructions[third].op == Op::PushArithmetic && !m_instructions[third].then_pop &&
        op_at(m_instructions[third].next) == Op::SetMember) {
        push.op = Op::UpdateMember;
        push.then = m_instructions[third].then;
        push.reg = member[0].reg;
        // An index into m_values, where the folded Push keeps its single value.
        push.operand = m_instructions[third].first;
        push.count -= 4;
        // With the Push at 0, GetMember at 1, PushArithmetic at 2 (its Add2 at 3) and SetMember at
        // 4, this gives 5.
        push.next = m_instructions[m_instructions[third].next].next;
    } else if (follower == Op::GetMember && member != nullptr) {
        push.op = Op::PushGetMember;
        push.next = third;
    } else if (follower == Op::CallMethod && member != nullptr && is_member(member)) {
        push.op = Op::PushCallMethod;
        push.then_pop = m_instructions[second].then_pop;
        // For 10, 20, 2, r1, "f" this gives 2 pushed arguments and a constant count. values[2] is
        // 2, so the call is direct with `operand` 2. For 10, 2, r1, "f" only 1 is pushed but 2 are
        // wanted: the other is already on the stack, and the call is not direct.
        const auto [pushed, constant_count] = call_arguments(values, push.count);
        const bool direct = constant_count && pushed <= kMostDirectArguments && values[pushed].constant.is_integer() &&
                            values[pushed].constant.rawi() == static_cast<si32>(pushed);
        // 0 is a real answer, a call without arguments, so kNoIndex marks the calls that are not
        // direct.
        push.operand = direct ? pushed : kNoIndex;
        push.next = m_instructions[second].next;
    } else if ((follower == Op::Add2 || follower == Op::Subtract) && push.count == 1 && is_operand(values[0])) {
        push.op = Op::PushArithmetic;
        push.then = follower;
        push.then_pop = operation.then_pop;
        push.target = operation.target;
        // When the operator took a store with it, its own `next` already lies past the Pop.
        push.next = third;
    } else if ((follower == Op::Equals2 || follower == Op::Greater || follower == Op::Less2) && push.count == 2 &&
               !operation.then_pop && is_operand(values[0]) && is_operand(values[1]) && op_at(third) == Op::If) {
        push.op = Op::PushCompareIf;
        push.then = follower;
        // Points at the If itself, not past it: the If's own fields hold the target and the way
        // on.
        push.next = third;
    } else if (follower == Op::CallFunction && push.count >= 2 && !values[push.count - 2].from_register &&
               values[push.count - 2].constant.is_integer() && !values[push.count - 1].from_register &&
               values[push.count - 1].constant.is_string()) {
        push.op = Op::PushCallFunction;
        push.then_pop = m_instructions[second].then_pop;
        push.next = m_instructions[second].next;
    } else if (follower == Op::GetVariable && !values[push.count - 1].from_register &&
               values[push.count - 1].constant.is_string()) {
        // Reading the last value needs no check of the count, since decode_push() refuses an empty
        // Push.
        push.op = Op::PushGetVariable;
        push.next = third;
    } else if (follower == Op::CallMethod && push.count >= 3 && !values[push.count - 3].from_register &&
               values[push.count - 3].constant.is_integer() && values[push.count - 2].from_register &&
               !values[push.count - 1].from_register && values[push.count - 1].constant.is_undefined()) {
        push.op = Op::PushCallValue;
        push.then_pop = m_instructions[second].then_pop;
        push.next = m_instructions[second].next;
    } else if (is_binary(follower) || (follower == Op::StackSwap && is_binary(op_at(third)))) {
        push.op = Op::PushBinary;
        push.then = operation.op;
        // `then` may be Binary, which does not say which operator is meant; the action code does.
        push.reg = operation.reg;
        // With x on the stack, a Push of 1, a StackSwap and a Subtract give 1 - x instead of x -
        // 1.
        push.swapped = follower == Op::StackSwap;
        push.operand = push.count >= 2 ? 2 : 1;
        push.then_pop = operation.then_pop;
        push.target = operation.target;
        push.next = operation.next;
    } else if (follower == Op::Increment && push.count == 1 && values[0].from_register &&
               op_at(third) == Op::StoreRegister && m_instructions[third].then_pop) {
        // An Increment does not fold its own store, so the store is looked for one record further
        // on. The register read and the one written may differ.
        push.op = Op::IncrementRegister;
        push.reg = values[0].reg;
        push.target = m_instructions[third].reg;
        push.next = m_instructions[third].next;
    }
}

size_type DecodedCode::read_push_value(std::span<const ui8> data, std::span<const Symbol* const> symbols,
                                       ui32 last_register, PushValue& value) {
    if (data.empty()) {
        return 0;
    }
    const auto type = static_cast<PushType>(data[0]);
    // Counts the bytes after the type byte, while the sizes returned include it.
    const size_type left = data.size() - 1;
    const ui8* const at = data.data() + 1;
    // Sets the constant from the symbol list. An index past its end gives 0, which makes the whole
    // Push Slow.
    const auto symbol = [&](size_type index, size_type size) -> size_type {
        if (index >= symbols.size()) {
            return 0;
        }
        value.constant = symbols[index];
        return 1 + size;
    };
    switch (type) {
    case PushType::String:
    case PushType::Constant16:
        // A String operand is read as a 16-bit index too, not as characters.
        return left >= sizeof(ui16) ? symbol(read<ui16>(at), sizeof(ui16)) : 0;
    case PushType::Constant8:
        return left >= sizeof(ui8) ? symbol(at[0], sizeof(ui8)) : 0;
    case PushType::Register:
        // The fast path reads registers without a check, so the bound is enforced here.
        if (left < sizeof(ui8) || at[0] > last_register) {
            return 0;
        }
        value.from_register = true;
        value.reg = at[0];
        return 1 + sizeof(ui8);
    case PushType::Integer:
        if (left < sizeof(si32)) {
            return 0;
        }
        value.constant = read<si32>(at);
        return 1 + sizeof(si32);
    case PushType::Float:
        if (left < sizeof(flt)) {
            return 0;
        }
        value.constant = read<flt>(at);
        return 1 + sizeof(flt);
    case PushType::Double:
        if (left < sizeof(double)) {
            return 0;
        }
        // Narrowed to flt, as the Float case stores it, but the size returned still covers the
        // whole double.
        value.constant = static_cast<flt>(read<double>(at));
        return 1 + sizeof(double);
    case PushType::Boolean:
        if (left < sizeof(ui8)) {
            return 0;
        }
        value.constant = at[0] != 0;
        return 1 + sizeof(ui8);
    case PushType::Null:
        // Nothing to set: the constant of a new PushValue is already the null that is pushed.
        return 1;
    case PushType::Undefined:
        value.constant = Any::undefined();
        return 1;
    }
    // Reached by a type byte that is none of the cases.
    return 0;
}

bool DecodedCode::decode_push(std::span<const ui8> data, std::span<const Symbol* const> symbols, ui32 last_register,
                              Instruction& instruction) {
    instruction.op = Op::Push;
    // An index, not a pointer, because m_values can move as it grows.
    instruction.first = static_cast<ui32>(m_values.size());
    size_type at = 0;
    while (at < data.size()) {
        const size_type size = read_push_value(data.subspan(at), symbols, last_register, m_values.emplace_back());
        if (size == 0) {
            // Drops the values read so far, since the interpreter runs the whole record from the
            // byte code. One unreadable value is enough to refuse the Push.
            m_values.resize(instruction.first);
            return false;
        }
        at += size;
    }
    instruction.count = static_cast<ui32>(m_values.size() - instruction.first);
    // An empty Push is refused as well, so a decoded one has at least one value.
    return instruction.count != 0;
}

void DecodedCode::resolve_jumps(std::span<const ui8> code) {
    for (Instruction& instruction : m_instructions) {
        if (instruction.op != Op::Jump && instruction.op != Op::If) {
            continue;
        }
        // Gets the sign back: -5 was stored as 0xFFFFFFFB and becomes -5 again.
        const auto offset = static_cast<std::ptrdiff_t>(static_cast<si32>(instruction.first));
        // Jumps are measured from the end of their own record, which build() has found to lie
        // within the block.
        const auto after = static_cast<std::ptrdiff_t>(instruction.offset + kLongActionHeaderSize + sizeof(si16));
        const auto size = static_cast<std::ptrdiff_t>(code.size());
        ui32 target = kNoIndex;
        if (offset >= 0) {
            // A jump past the end is cut to the end: in a block of 20 bytes, with `after` 10 and
            // an offset of 50, it lands on 20, the closing End.
            target = index_at(static_cast<size_type>(after + std::min(offset, size - after)));
            instruction.count = 0;
        } else if (-offset <= after) {
            target = index_at(static_cast<size_type>(after + offset));
            // With `after` 10, an offset of -10 reaches byte 0 and gives a count of 10; -11 would
            // start before the block, so no target is set.
            instruction.count = static_cast<ui32>(-offset);
        }
        if (target == kNoIndex) {
            // Becomes Slow but keeps `next`, which has been set by now and which combining needs.
            instruction = {.offset = instruction.offset, .next = instruction.next};
        } else {
            // From here on `first` is an instruction index and no longer a byte offset.
            instruction.first = target;
        }
    }
}

}  // namespace ostrel
