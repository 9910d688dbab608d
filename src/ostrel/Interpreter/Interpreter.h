// Runs one block of byte code in the VM's current frame record.
#pragma once

#include <span>

#include "ostrel/Format/ActionCodes.h"
#include "ostrel/Format/Resource.h"
#include "ostrel/Script/VM.h"

namespace common {
class ByteReader;
}

namespace ostrel {

class DecodedCode;
class SlotCode;

/// Runs the plain timeline actions that a block starts with, directly on the sprite. Returns the rest of the block.
std::span<const ui8> run_leading_timeline_actions(std::span<const ui8> code, const Resource& resource, Sprite& sprite);

/// Made by VM::execute_inner() for each block. Broken byte code is reported and ends the block.
///
/// An action takes its operands off the stack before it does anything that can run a script, since that moves the
/// stack. Below, the operands are named in the order of their pushing.
class Interpreter {
public:
    Interpreter(VM& vm, std::span<const ui8> code)
        : m_vm(vm),
          m_stack(vm.stack()),
          m_frame(*vm.frame()),
          m_resource(*m_frame.resource),
          m_begin(code.data()),
          m_next(code.data()),
          m_end(code.data() + code.size()) {}

    void run();
    /// Runs the code through its decoded form, which hands back what it has not decoded.
    /// Runs a function's body: as instructions on slots where they were read, else or from where they give up as
    /// decoded code.
    void run(const DecodedCode& code, const SlotCode& slots);
    /// Runs the rest of a function's body as decoded code, from the record at `next`.
    void run_decoded_from(const DecodedCode& code, const ui8* next);

    const ui8* begin() const { return m_begin; }
    /// Runs the record at `offset` alone, and gives the one to go on with, or null where the block has ended.
    const ui8* run_record(ui32 offset) {
        m_next = m_begin + offset;
        step();
        return m_next < m_end ? m_next : nullptr;
    }

private:
    using Data = std::span<const ui8>;

    /// Gives null at the block's end, or the record to go on from.
    const ui8* run_slots(const SlotCode& slots);
    void run_decoded(const DecodedCode& code, ui32 index);

    // Decoding, the stack and jumps: Interpreter.cpp.

    void step();
    void run_short(ActionCode code);
    void run_long(ActionCode code);
    void end_block() { m_next = m_end; }
    void fail(const char* fault);
    /// Fails the block when the stack holds fewer values.
    bool has_operands(size_type count);
    /// Fails the block when a record's data was shorter than what has been read from it.
    bool is_whole(const common::ByteReader& data);
    void report_unimplemented(const Symbol* property = nullptr, SourcePlace where = SourcePlace::current());

    Any pop() { return std::move(m_stack.pop()); }
    const Symbol* pop_string() { return m_vm.to_string(pop()); }
    si32 pop_int() { return VM::to_int(m_stack.pop()); }
    void push(Any value) { m_stack.push(std::move(value)); }

    void push_values(Data data);
    void jump(Data data, bool taken);
    void store_register(Data data);
    template <class Operation>
    void binary(Operation operation);

    // Strings and numbers: ValueActions.cpp.

    void extract_string();
    void first_byte();
    void byte_to_string();
    void random_number();

    // Functions, objects and scopes: ObjectActions.cpp.

    void get_member();
    void set_member();
    void call_function();
    void call_method();
    Any call_member(const Any& object, const Any& name, ui32 count);
    void new_object();
    void new_method();
    /// The next operand as a number of arguments; false when the stack does not hold that many.
    bool pop_argument_count(ui32& count);
    template <class Call>
    void call_and_check_target(Call call);
    void define_function(ActionCode code, Data data);
    /// The code that follows the current record, which the block then skips.
    Data take_body(size_type size);
    void init_array();
    void init_object();
    void instance_of();
    void extends();
    void with(Data data);

    // Variables, properties, targets and the timeline: TimelineActions.cpp.

    void set_variable();
    void define_local();
    void delete_member();
    void get_property();
    Any read_property(Sprite& sprite, SymbolId property);
    void set_property();
    void write_property(Sprite& sprite, SymbolId property, const Any& value);
    Sprite* property_target(const Any& target);
    void clone_sprite();
    void remove_sprite();
    void set_target_to_value();
    void set_target_to_symbol(Data data);
    void set_target(const Symbol* path);
    void enter_target(DisplayObject& target);
    void change_target(DisplayObject& target);
    void target_path();
    void control_timeline(ActionCode code, Data data);
    void goto_frame_value(Data data);
    void get_url(Data data);
    void get_url_of_values();
    /// False when the URL is not a command.
    bool run_command(std::string_view url, const Any& argument);

    VM& m_vm;
    Stack& m_stack;
    FunFrame& m_frame;
    Resource& m_resource;
    const ui8* const m_begin;
    const ui8* m_next;  ///< The record after the one that is running.
    const ui8* const m_end;
};

}  // namespace ostrel
