/*
 * Runs a block of byte code by passing its position between faster paths and step(), which handles
 * one record at a time. A plain block alternates between the fast path and step(), while a
 * function's body tries slots first, then decoded code, then step() for what the decoded form
 * lacks. The paths share the VM's stack and the frame's registers, and m_next says where to go on.
 * A block ends when m_next reaches m_end, so a failing action only has to move it there and
 * return.
 */
#include "ostrel/Interpreter/Interpreter.h"

#include <array>

#include "common/ByteReader.h"
#include "ostrel/Interpreter/DecodedPath.h"
#include "ostrel/Interpreter/FastPath.h"
#include "ostrel/Interpreter/Operators.h"
#include "ostrel/Interpreter/SlotPath.h"

namespace ostrel {
namespace {

using enum ActionCode;
using common::ByteReader;

// Every report of report_unimplemented() prints this text, whichever action made it, so only the
// file and line tell the reports apart.
constexpr char kSignature[] = "void ostrel::VM::execute_inner(const void*, ostrel::ui32)";

/// The least that each action needs on the stack, by code; checked once, before the action runs.
constexpr auto kOperandCounts = [] {
    // There is one entry for each value of a ui8, so any byte can index the table. Codes not
    // listed below keep 0 and always pass. Only fixed operands are counted: CallMethod has 3 for
    // the name, the object and the argument count, while the arguments depend on that count's
    // value.
    std::array<ui8, std::numeric_limits<ui8>::max() + 1> counts{};
    const auto set = [&counts](ui8 count, std::initializer_list<ActionCode> codes) {
        for (const ActionCode code : codes) {
            counts[static_cast<ui8>(code)] = count;
        }
    };
    set(1, {Not,         StringLength,  MBStringLength, Pop,          ToInteger,     GetVariable,
            SetTarget2,  RemoveSprite,  Trace,          RandomNumber, CharToAscii,   MBCharToAscii,
            AsciiToChar, MBAsciiToChar, Delete2,        DefineLocal2, InitArray,     InitObject,
            TypeOf,      TargetPath,    ToNumber,       ToString,     PushDuplicate, Increment,
            Decrement,   StoreRegister, With,           If,           GotoFrame2});
    set(2, {Add,          Subtract,     Multiply,      Divide,      Modulo,      Add2,    Equals,
            Equals2,      StrictEquals, Less,          Less2,       Greater,     And,     Or,
            StringEquals, StringLess,   StringGreater, StringAdd,   BitAnd,      BitOr,   BitXor,
            BitLShift,    BitRShift,    BitURShift,    SetVariable, GetProperty, Delete,  DefineLocal,
            CallFunction, NewObject,    StackSwap,     GetMember,   InstanceOf,  Extends, GetURL2});
    set(3, {StringExtract, MBStringExtract, SetProperty, CloneSprite, SetMember, CallMethod, NewMethod});
    return counts;
}();

}  // namespace

// The fast path returns the record it declined without having moved past it, and has closed its
// window on the stack by then, so step() finds both the position and the stack up to date. An
// empty block ends at the first test.
[[gnu::flatten]] void Interpreter::run() {
    FastPath fast_path(m_vm, m_frame, m_resource.get_symbols2(), {m_begin, m_end});
    while ((m_next = fast_path.run(m_next)) < m_end) {
        step();
    }
}

void Interpreter::run(const DecodedCode& code, const SlotCode& slots) {
    if (!slots.is_built()) {
        run_decoded(code, 0);
        return;
    }
    // Null means that the slots ran the body to its end. Otherwise the body goes on from the
    // returned record, not from the start, since what ran before has already had its effects.
    if (const ui8* next = run_slots(slots)) {
        run_decoded_from(code, next);
    }
}

void Interpreter::run_decoded_from(const DecodedCode& code, const ui8* next) {
    // What the decoded code has no instruction for runs from the byte code, until it reaches one.
    m_next = next;
    ui32 index = 0;
    // The index is looked up before the end is tested, so index_at() is also asked about the
    // offset just past the last record, and must give kNoIndex there for this function to return.
    while ((index = code.index_at(static_cast<size_type>(m_next - m_begin))) == DecodedCode::kNoIndex) {
        if (m_next >= m_end) {
            return;
        }
        step();
    }
    run_decoded(code, index);
}

[[gnu::flatten, gnu::noinline]] const ui8* Interpreter::run_slots(const SlotCode& slots) {
    const std::span<const ui8> bytes(m_begin, m_end);
    return m_vm.run_slots(m_frame, slots, bytes);
}

[[gnu::flatten, gnu::noinline]] void Interpreter::run_decoded(const DecodedCode& code, ui32 index) {
    DecodedPath decoded_path(m_vm, m_frame, code, *this);
    while ((index = decoded_path.run(index)) != DecodedCode::kNoIndex) {
        // What the decoded path declines runs from the byte code, until the code reaches a record that it has decoded.
        m_next = index == DecodedPath::kResume ? decoded_path.resume_point() : m_begin + code[index].offset;
        // The declined record has to be stepped at least once before the index is looked up again.
        // Going straight back to the decoded path would decline the same record forever.
        do {
            step();
            if (m_next >= m_end) {
                return;
            }
            index = code.index_at(static_cast<size_type>(m_next - m_begin));
        } while (index == DecodedCode::kNoIndex);
    }
}

// Needs m_next below m_end, as it reads the code without a test. Staying out of line keeps the
// general actions out of the flattened loops that call it.
[[gnu::noinline]] void Interpreter::step() {
    // Moving on first leaves a short action with nothing to skip, and a long one with m_next at
    // its length.
    const ui8 code = *m_next++;
    if (!has_operands(kOperandCounts[code])) {
        // Nothing is left to do here, as has_operands() has already reported the fault and ended
        // the block.
        return;
    }
    if (code < kFirstLongAction) {
        run_short(static_cast<ActionCode>(code));
    } else {
        run_long(static_cast<ActionCode>(code));
    }
}

template <class Operation>
void Interpreter::binary(Operation operation) {
    // The right operand was pushed last and so comes off first: after pushing 7 and 2, Subtract
    // gets left 7 and right 2. Separate statements fix this order, which two pops within one
    // argument list would not. Both values are off the stack before the operation, which may run a
    // script.
    const Any right = pop();
    const Any left = pop();
    push(operation(m_vm, left, right));
}

void Interpreter::run_short(ActionCode code) {
    switch (code) {
    case End:
    case Return:
        return end_block();

    case Pop:
        return m_stack.downsize(1);
    case PushDuplicate:
        return push(m_stack.top());
    case StackSwap:
        return std::swap(m_stack[0], m_stack[1]);

    case Add:
        return binary(operators::add);
    case Add2:
        return binary(operators::add_or_join);
    case Subtract:
        return binary(operators::subtract);
    case Multiply:
        return binary(operators::multiply);
    case Divide:
        return binary(operators::divide);
    case Modulo:
        return binary(operators::modulo);
    case Increment:
        return m_vm.replace_top(1, operators::step(m_stack.top(), 1));
    case Decrement:
        return m_vm.replace_top(1, operators::step(m_stack.top(), -1));
    case RandomNumber:
        return random_number();

    case Equals:
        return binary(operators::equals);
    case Equals2:
        return binary(operators::equals_unwrapped);
    case StrictEquals:
        return binary(operators::equals_strictly);
    case Less:
        return binary(operators::less);
    case Less2:
        return binary(operators::less_converted);
    case Greater:
        return binary(operators::greater);
    case And:
        return binary(operators::logical_and);
    case Or:
        return binary(operators::logical_or);
    case Not:
        return m_vm.replace_top(1, !VM::to_boolean(m_stack.top()));

    case BitAnd:
        return binary(operators::bit_and);
    case BitOr:
        return binary(operators::bit_or);
    case BitXor:
        return binary(operators::bit_xor);
    case BitLShift:
        return binary(operators::shift_left);
    case BitRShift:
        return binary(operators::shift_right);
    case BitURShift:
        return binary(operators::shift_right_unsigned);

    case StringAdd:
        return binary(operators::join);
    case StringEquals:
        return binary(operators::strings_equal);
    case StringLess:
        return binary(operators::string_less);
    case StringGreater:
        return binary(operators::string_greater);
    case StringLength:
    case MBStringLength:
        return push(static_cast<si32>(pop_string()->length()));
    case StringExtract:
    case MBStringExtract:
        return extract_string();
    case CharToAscii:
    case MBCharToAscii:
        return first_byte();
    case AsciiToChar:
    case MBAsciiToChar:
        return byte_to_string();

    case ToInteger:
        return push(pop_int());
    case ToNumber:
        return push(VM::to_number(pop()));
    case ToString:
        return push(m_vm.to_string(pop(), m_vm.intern("[type Object]")));
    case TypeOf:
        return push(m_vm.intern(pop().type_name()));

    case GetVariable:
        return push(m_vm.variable(pop_string()));
    case SetVariable:
        return set_variable();
    case DefineLocal:
        return define_local();
    case DefineLocal2:
        return m_vm.declare_local(pop_string());
    case Delete:
        return delete_member();
    case Delete2:
        return m_vm.delete_variable(pop_string());

    case GetMember:
        return get_member();
    case SetMember:
        return set_member();
    case CallFunction:
        return call_function();
    case CallMethod:
        return call_method();
    case NewObject:
        return new_object();
    case NewMethod:
        return new_method();
    case InitArray:
        return init_array();
    case InitObject:
        return init_object();
    case InstanceOf:
        return instance_of();
    case Extends:
        return extends();

    case NextFrame:
    case PreviousFrame:
    case Play:
    case Stop:
        // These actions carry no data, so they pass an empty span to the function that also serves
        // the long timeline actions.
        return control_timeline(code, {});
    case GetProperty:
        return get_property();
    case SetProperty:
        return set_property();
    case CloneSprite:
        return clone_sprite();
    case RemoveSprite:
        return remove_sprite();
    case SetTarget2:
        return set_target_to_value();
    case TargetPath:
        return target_path();
    case Trace:
        return m_vm.trace(pop());

    case ToggleQuality:
    case StopSounds:
    case StartDrag:
    case EndDrag:
    case Throw:
    case CastOp:
    case ImplementsOp:
    case GetTime:
    case Enumerate:
    case Enumerate2:
        return report_unimplemented();
    default:
        report_unimplemented();
        return end_block();
    }
}

void Interpreter::run_long(ActionCode code) {
    // GotoFrame2 is the highest code accepted, and anything above it ends the block before its
    // length is read.
    if (code > GotoFrame2) {
        report_unimplemented();
        return end_block();
    }
    ByteReader record(m_next, static_cast<size_type>(m_end - m_next));
    const Data data = record.ReadBytes(record.Read<ui16>());
    if (!is_whole(record)) {
        return;
    }
    // Set before the action runs, because jumps count from the following record and a function's
    // body starts there. A record at offset 10 with 2 bytes of data has a 3-byte header, so m_next
    // becomes offset 15. Actions that read less than the whole data still go on at the right
    // place.
    m_next = data.data() + data.size();

    switch (code) {
    case Push:
        return push_values(data);
    case Jump:
        return jump(data, true);
    case If:
        // The condition is popped whether or not the jump is taken, and even when the offset turns
        // out to be cut short.
        return jump(data, VM::to_boolean(m_stack.pop()));
    case StoreRegister:
        return store_register(data);
    case DefineFunction:
    case DefineFunction2:
        return define_function(code, data);
    case With:
        return with(data);
    case ConstantPool:
        // Nothing to do, since pushed constants are looked up by index in the resource's own
        // symbols.
        return;

    case GotoFrame:
    case GoToLabel:
        return control_timeline(code, data);
    case GotoFrame2:
        return goto_frame_value(data);
    case SetTarget:
        return set_target_to_symbol(data);
    case GetURL:
        return get_url(data);
    case GetURL2:
        return get_url_of_values();

    case WaitForFrame:
    case WaitForFrame2:
    case Try:
    case Call:
        return report_unimplemented();
    default:
        report_unimplemented();
        return end_block();
    }
}

// Also gets the records that the fast path gave up halfway. It starts again from the first value,
// which is right because the fast path had not raised the top.
void Interpreter::push_values(Data data) {
    ByteReader values(data);
    while (!values.IsAtEnd()) {
        switch (values.Read<PushType>()) {
        case PushType::String:
        case PushType::Constant16:
            // Strings are not stored in the record: both types hold a 16-bit index of a symbol.
            push(m_resource.get_symbol2(values.Read<ui16>()));
            break;
        case PushType::Constant8:
            push(m_resource.get_symbol2(values.Read<ui8>()));
            break;
        case PushType::Register:
            push(m_frame.registers.load(values.Read<ui8>()));
            break;
        case PushType::Integer:
            push(values.Read<si32>());
            break;
        case PushType::Float:
            push(values.Read<flt>());
            break;
        case PushType::Double:
            push(static_cast<flt>(values.Read<double>()));
            break;
        case PushType::Boolean:
            push(values.Read<ui8>() != 0);
            break;
        case PushType::Null:
            push(Any());
            break;
        case PushType::Undefined:
            push(Any::undefined());
            break;
        }
    }
    // Checked once, after the loop. Values read before the cut are already on the stack by then,
    // but the block ends and runs no further action on them.
    is_whole(values);
}

void Interpreter::jump(Data data, bool taken) {
    ByteReader operands(data);
    const std::ptrdiff_t offset = operands.Read<si16>();
    // The record is checked even when the jump is not taken, so a damaged If fails whatever its
    // condition.
    if (!is_whole(operands) || !taken) {
        return;
    }
    if (offset >= 0) {
        // A forward jump past the end is cut to the end: with 6 bytes left, an offset of 10 moves
        // 6 and ends the block normally. The fast path declines such jumps, so they are settled
        // here.
        m_next += std::min(offset, m_end - m_next);
        return;
    }
    // Unlike a jump too far forward, one too far back is an error. With m_next at offset 15, -15
    // reaches the first record and -16 fails.
    if (-offset > m_next - m_begin) {
        return fail("a jump leaves its block");
    }

    // Every loop comes through here, so this is where it pays and where it can be stopped.
    m_next += offset;
    if (m_stack.size() > VM::kMaxStackSize) {
        m_vm.stop_scripts("the stack overflows");
    }
    // The price is the distance in bytes, so a jump of -15 costs 15 and longer loop bodies pay
    // more for each round. When the work cannot be paid for, the block ends instead of looping.
    if (!m_vm.spend(static_cast<size_type>(-offset))) {
        end_block();
    }
}

void Interpreter::store_register(Data data) {
    ByteReader operands(data);
    const auto index = operands.Read<ui8>();
    if (is_whole(operands)) {
        // The value is read but not popped, so a script that no longer needs it follows with a
        // Pop. The register is written only once the index is known to be whole.
        m_frame.registers.store(index, m_stack.top());
    }
}

bool Interpreter::has_operands(size_type count) {
    if (m_stack.size() < count) [[unlikely]] {
        fail("the stack underflows");
        return false;
    }
    return true;
}

bool Interpreter::is_whole(const ByteReader& data) {
    // Asks about all reads made so far, so callers can read several values first and check once,
    // as long as they check before acting on them.
    if (!data.IsOk()) [[unlikely]] {
        fail("a record is cut short");
        return false;
    }
    return true;
}

void Interpreter::fail(const char* fault) {
    report_error("Script error in \"%s\": %s.\n", m_resource.get_symbol2(m_resource.properties().name)->text(), fault);
    // Reporting costs work too, which bounds a script that keeps failing. The result can be
    // ignored because the block ends in any case.
    m_vm.spend(VM::kReportWork);
    end_block();
}

void Interpreter::report_unimplemented(const Symbol* property, SourcePlace where) {
    if (property != nullptr) {
        debug_print("\n!!! no implement !!! - %s(%s:%d)\n => \"%s\"\n", kSignature, where.file, where.line,
                    property->text());
    } else {
        report_no_implement(kSignature, where.file, where.line);
    }
    // Charged for both forms of the report. The block is not ended here: callers that must not go
    // on call end_block() themselves.
    m_vm.spend(VM::kReportWork);
}

}  // namespace ostrel
