// Running blocks, calling every kind of function, and the `new` operator.
#include "ostrel/Display/Sprite.h"
#include "ostrel/Format/ActionCodes.h"
#include "ostrel/Interpreter/DecodedPath.h"
#include "ostrel/Interpreter/Interpreter.h"
#include "ostrel/Interpreter/SlotPath.h"
#include "ostrel/Script/Array.h"
#include "ostrel/Script/VM.h"

namespace ostrel {
/// Takes the pool's record for the next depth while it lives. At the call's end it lets go of what belongs to the call
/// alone: the registers' values, `this` and the locals; the function's own scope and target stay for the next call,
/// and so do its null registers.
class VM::PooledFrame {
public:
    explicit PooledFrame(VM& vm) : m_vm(vm), m_frame(vm.take_pooled_frame()) {}
    PooledFrame(const PooledFrame&) = delete;
    PooledFrame& operator=(const PooledFrame&) = delete;
    ~PooledFrame() { m_vm.give_back_pooled_frame(m_frame); }

    FunFrame& frame() const { return m_frame; }

private:
    VM& m_vm;
    FunFrame& m_frame;
};

FunFrame& VM::take_pooled_frame() {
    if (m_pooled_frames_in_use == m_frame_pool.size()) [[unlikely]] {
        void* block = m_alloc->alloc(sizeof(FunFrame));
        if (block == nullptr) {
            fail_out_of_memory();
        }
        m_frame_pool.push_back(new (block) FunFrame(alloc()));
    }
    return *m_frame_pool[m_pooled_frames_in_use++];
}

void VM::give_back_pooled_frame(FunFrame& frame, bool registers_used) {
    if (registers_used) {
        frame.registers.reset();
    }
    // Most calls leave it null: a callee that cannot read it is passed none.
    if (!frame.this_value.is_null()) {
        frame.this_value = Any();
    }
    if (!frame.locals_deferred) {
        frame.scope = nullptr;
    }
    --m_pooled_frames_in_use;
}

void VM::forget_found_in(const Object* object) {
    for (size_type index = 0; index < m_pooled_frames_in_use; ++index) {
        FunFrame& frame = *m_frame_pool[index];
        if (frame.saved_found_in == object) {
            frame.saved_found_in = nullptr;
        }
    }
}

void VM::release_frame_pool() {
    for (size_type index = m_pooled_frames_in_use; index < m_frame_pool.size(); ++index) {
        FunFrame& frame = *m_frame_pool[index];
        frame.target = {};
        frame.scope = nullptr;
    }
}

void VM::release_pooled_scope(const EnvList* scope) {
    for (size_type index = m_pooled_frames_in_use; index < m_frame_pool.size(); ++index) {
        FunFrame& frame = *m_frame_pool[index];
        if (frame.scope.get() == scope) {
            frame.scope = nullptr;
        }
    }
}

void VM::execute(const ui8* code, ui32 length, Resource& resource, Sprite& sprite) {
    const Nesting nesting(*this);
    if (!spend(kCallWork)) {
        return;
    }
    // Most frame scripts only stop or jump, and need no frame record.
    const std::span<const ui8> rest = run_leading_timeline_actions({code, length}, resource, sprite);
    if (rest.size() < 2) {
        return;
    }

    FunFrame& frame = sprite.frame_record();
    if (frame.target.get() == nullptr) {
        set_up_timeline_frame(sprite);
    }

    // A jump made by a script can run a once-only block in its middle, on top of that script's operands.
    const bool nested = m_frame != nullptr;
    const size_type entry_size = nested ? m_stack.size() : kBaseStackSize;
    verify(m_stack.size() == entry_size, "m_stack.size() == 10");

    const FrameScope current(*this, frame);
    Resource* const outer_resource = std::exchange(frame.resource, &resource);
    execute_inner(rest.data(), static_cast<ui32>(rest.size()));
    frame.resource = outer_resource;
    m_stack.resize(entry_size);
}

void VM::set_up_timeline_frame(Sprite& sprite) {
    const Any clip = script_object(sprite);
    FunFrame& frame = sprite.frame_record();
    frame.target = &sprite;
    frame.this_value = clip;
    frame.registers.clear();
    frame.base = m_stack.size();
    frame.scope = make<EnvList>(nullptr, clip.as<Object>());
    put_if_object(clip, symbol(SymbolId::Global), Any(&global_object()).weak_copy());
    put_if_object(clip, symbol(SymbolId::This), clip.weak_copy());
}

void VM::execute_inner(const void* code, ui32 length) {
    const Nesting nesting(*this);
    if (spend(length + kCallWork) && verify(m_frame != nullptr && m_frame->resource != nullptr, "frame->resource")) {
        Interpreter(*this, {static_cast<const ui8*>(code), length}).run();
    }
}

[[gnu::noinline]] void VM::execute_function(Function& function) {
    const Nesting nesting(*this);
    if (spend(function.code().size() + kCallWork) &&
        verify(m_frame != nullptr && m_frame->resource != nullptr, "frame->resource")) {
        run_function_body(function);
    }
}

template <class CallArguments>
FunFrame* VM::enter_lean_body(Function& function, Any&& this_value, const CallArguments& arguments) {
    // The parameters' work, the nesting and the body's work in one check, as call_lean() makes it.
    const std::int64_t work = function.lean_call_work();
    if (m_nesting >= kMaxNesting || m_work_left < work) [[unlikely]] {
        return nullptr;
    }
    m_declared_argument_count = 0;
    function.add_ref();
    FunFrame& frame = take_pooled_frame();
    frame.running = &function;
    frame.saved_found_in = m_found_in;
    if (m_found_in != nullptr) {
        m_found_in->note_kept_as_found_in();
    }
    frame.base = m_stack.size();
    function.fill_lean_frame(frame, std::move(this_value), arguments.count(), arguments);
    m_frame = &frame;
    ++m_nesting;
    m_work_left -= work;
    return &frame;
}

void VM::leave_lean_frame(FunFrame& frame, FunFrame& caller, bool registers_used) {
    --m_nesting;
    m_found_in = frame.saved_found_in;
    m_frame = &caller;
    Function* const function = std::exchange(frame.running, nullptr);
    give_back_pooled_frame(frame, registers_used);
    function->release();
}

const ui8* VM::run_slots(FunFrame& frame, const SlotCode& code, const std::span<const ui8>& bytes) {
    if (m_entry_paths_in_use == m_entry_paths.size()) [[unlikely]] {
        void* block = m_alloc->alloc(sizeof(SlotPath));
        if (block == nullptr) {
            fail_out_of_memory();
        }
        m_entry_paths.push_back(std::construct_at(static_cast<SlotPath*>(block), *this, frame, code, bytes));
    }
    // Given back however the loop ends.
    struct InUse {
        explicit InUse(ui32& in_use) : count(++in_use) {}
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;
        ~InUse() { --count; }
        ui32& count;
    };
    SlotPath& path = *m_entry_paths[m_entry_paths_in_use];
    const InUse in_use(m_entry_paths_in_use);
    path.set_up(frame, code, bytes);
    return path.run();
}

// Here, where the calls' set-up and tear-down are, so that the loop takes them in: a call of one script function from
// another goes on in this loop where the callee's body runs as slots in a lean frame, and is one call of this function
// where it does not. Out of line, as any function is whose labels' addresses are kept in a table.
[[gnu::flatten, gnu::noinline]] const ui8* SlotPath::run() {
    if (!enter()) {
        return m_bytes->data();
    }
    // The path of the body that runs now: this one's, or that of a callee that runs in this loop.
    SlotPath* path = this;
    // In the order of the operations' values, which the list is held to.
    static const void* const kHandlers[] = {
#define OSTREL_SLOT_HANDLER(name) &&handle_##name,
        OSTREL_SLOT_OPERATIONS(OSTREL_SLOT_HANDLER)
#undef OSTREL_SLOT_HANDLER
    };
    static_assert(std::size(kHandlers) == std::size(slot_dispatch::kOperations));
    // A path's table is filled at its first run, and a callee's path takes its caller's.
    if (m_handlers[0] == nullptr) [[unlikely]] {
        std::copy(std::begin(kHandlers), std::end(kHandlers), m_handlers);
    }
    const Instruction* at = path->m_code->instructions();
    // Where the running body ends: null at its end, else the record from which the decoded path goes on.
    const ui8* rest = nullptr;
#define OSTREL_NEXT() goto * path->m_handlers[static_cast<ui8>(at->op)]
    OSTREL_NEXT();

handle_Move : {
    const Instruction& instruction = *at;
    path->put(instruction.dst) = path->get(instruction.a);
    ++at;
    OSTREL_NEXT();
}
handle_Add:
    if (!path->on_numbers(*at, wrapping_add, std::plus<flt>())) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_Subtract:
    if (!path->on_numbers<true>(*at, wrapping_subtract, std::minus<flt>())) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_Multiply:
    if (!path->on_numbers<true>(*at, wrapping_multiply, std::multiplies<flt>())) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_Modulo:
    if (!path->on_integers(*at, remainder)) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_Less:
    if (!path->on_integers(*at, is_less_as_floats)) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_Greater:
    if (!path->on_integers(*at, std::greater<si32>())) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_Equals:
    if (!path->on_integers(*at, std::equal_to<si32>())) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_Binary:
    if (!path->on_values(*at)) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_BranchLess:
handle_BranchGreater:
handle_BranchEquals:
handle_BranchBinary : {
    const Instruction& instruction = *at;
    const Test test = path->compare(instruction);
    if (test == Test::Declined) {
        goto escape;
    }
    if ((test == Test::True) != instruction.sense) {
        ++at;
        OSTREL_NEXT();
    }
    if (!path->pay(instruction)) {
        path->stop(instruction);
        goto leave;
    }
    at = SlotCode::jump_target(instruction);
    OSTREL_NEXT();
}
handle_Not : {
    const Instruction& instruction = *at;
    const Any& value = path->get(instruction.a);
    path->put(instruction.dst) = value.is_boolean() ? value.rawi() == 0 : !VM::to_boolean(value);
    ++at;
    OSTREL_NEXT();
}
handle_Step:
    path->step(*at);
    ++at;
    OSTREL_NEXT();
handle_Count : {
    const Instruction& instruction = *at;
    Any& counter = path->put(instruction.a);
    const Instruction& branch = at[1];
    const Any& limit = path->get(branch.b);
    if (counter.is_integer() && limit.is_integer()) [[likely]] {
        const si32 next = wrapping_add(counter.rawi(), step_of(instruction));
        counter.replace_integer(next);
        // The bound may be the counter itself, so it is read after the step.
        const si32 bound = limit.rawi();
        if (integer_test(branch.op, next, bound) != branch.sense) {
            at += 2;
            OSTREL_NEXT();
        }
        if (!path->pay(branch)) {
            path->stop(branch);
            goto leave;
        }
        at = SlotCode::jump_target(branch);
        OSTREL_NEXT();
    }
}
    // On into the counter's general form.
handle_StepBranch : {
    path->step(*at);
    // The branch after it at once, where it compares integers.
    const Instruction& branch = at[1];
    const Any& left = path->get(branch.a);
    const Any& right = path->get(branch.b);
    if (!left.is_integer() || !right.is_integer()) {
        ++at;
        OSTREL_NEXT();
    }
    if (integer_test(branch.op, left.rawi(), right.rawi()) != branch.sense) {
        at += 2;
        OSTREL_NEXT();
    }
    if (!path->pay(branch)) {
        path->stop(branch);
        goto leave;
    }
    at = SlotCode::jump_target(branch);
    OSTREL_NEXT();
}
handle_If:
    if (is_true(path->get(at->a)) != at->sense) {
        ++at;
        OSTREL_NEXT();
    }
    // On into the jump.
handle_Jump:
    if (!path->pay(*at)) {
        path->stop(*at);
        goto leave;
    }
    at = SlotCode::jump_target(*at);
    OSTREL_NEXT();
handle_UpdateMember:
    if (path->update_member(*at)) {
        at += 3;
        OSTREL_NEXT();
    }
    // On into the plain read.
handle_GetMember:
    if (!path->get_member(*at)) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_SetMember:
    if (!path->set_member(*at)) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_GetName : {
    const Instruction& instruction = *at;
    const SlotCode::NameCache& cache = SlotCode::name_cache(instruction);
    if (cache.chain == path->chain_key() && cache.version == path->m_vm.property_version()) [[likely]] {
        path->m_vm.set_found_in(cache.holder);
        path->put(instruction.dst) = cache.property->value;
    } else if (!path->look_up_name(instruction)) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
}
handle_SetName : {
    const Instruction& instruction = *at;
    const SlotCode::NameCache& cache = SlotCode::name_cache(instruction);
    if (cache.chain == path->chain_key() && cache.version == path->m_vm.property_version()) [[likely]] {
        cache.property->value = path->get(instruction.b);
    } else if (!path->look_up_name(instruction)) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
}
handle_GetVariable:
handle_SetVariable:
    if (!path->variable(*at)) {
        goto escape;
    }
    ++at;
    OSTREL_NEXT();
handle_CallFunction:
handle_CallName:
handle_CallMethod : {
    SlotPath* callee = nullptr;
    const CallResult result = path->call(*at, callee);
    if (result == CallResult::Entered) [[likely]] {
        path = callee;
        at = path->m_code->instructions();
        OSTREL_NEXT();
    }
    if (result == CallResult::Declined) {
        goto escape;
    }
    if (result == CallResult::Ended) {
        goto leave;
    }
    ++at;
    OSTREL_NEXT();
}
handle_End : {
    const Instruction& instruction = *at;
    // The result is most often in its place already, and then the instruction has no operand.
    if (instruction.operands != 0) {
        path->slots()[instruction.depth - 1] = path->get(instruction.a);
    }
    path->close(instruction.depth);
    if (instruction.depth <= 1 && path->m_caller != nullptr) [[likely]] {
        // A callee's result alone on its stack lies where the call's first argument lay, on top, which is where the
        // call leaves it and its caller takes it from; a body that left its stack empty gives undefined there.
        if (instruction.depth == 0) [[unlikely]] {
            path->slots()[0] = Any::undefined();
            path->close(1);
        }
        path = path->leave_to_caller();
        if (path->ends_after_call(path->m_unloads)) {
            goto leave;
        }
        path->take_result(*path->m_call);
        at = path->m_call + 1;
        OSTREL_NEXT();
    }
    goto leave;
}
handle_Escape:
escape : {
    // The Interpreter runs the instruction's first record, on the stack as the byte code has it there.
    rest = path->escape(*at);
    if (rest == nullptr) {
        goto leave;
    }
    ui32 depth = 0;
    const ui32 index = path->m_code->resume_at(static_cast<size_type>(rest - path->m_bytes->data()), depth);
    if (index == SlotCode::kNoIndex || path->m_vm.stack().size() != path->m_base + depth) {
        goto leave;
    }
    rest = nullptr;
    at = path->m_code->instructions() + index;
    OSTREL_NEXT();
}
leave:
    if (path->m_caller == nullptr) {
        return rest;
    }
    // A callee's body has ended: the rest of it, if any, on the decoded path, then on in its caller.
    if (rest != nullptr) {
        path->finish_decoded(rest);
        rest = nullptr;
    }
    path = path->return_to_caller();
    if (path->ends_after_call(path->m_unloads)) {
        goto leave;
    }
    path->take_result(*path->m_call);
    at = path->m_call + 1;
    OSTREL_NEXT();
    // Where it cannot do the three instructions at once, an UpdateName is the plain read, and the two follow it.
handle_UpdateName:
    if (path->update_name(*at)) {
        at += 3;
        OSTREL_NEXT();
    }
    goto handle_GetName;
#undef OSTREL_NEXT
}

#undef OSTREL_SLOT_OPERATIONS

// With all that it calls inline but the loops of the two paths: the slot path's takes this in where it calls.
[[gnu::flatten]] void VM::run_function_body(Function& function) {
    const FunctionBody& body = function.body();
    const std::span<const ui8>& code = function.code();
    if (!body.slots().is_built()) {
        Interpreter(*this, code).run(body.decoded(), body.slots());
    } else if (const ui8* next = run_slots(*m_frame, body.slots(), code)) {
        Interpreter(*this, code).run_decoded_from(body.decoded(), next);
    }
}

Any VM::argument(ui32 number) {
    if (m_frame == nullptr || number > m_frame->argument_count) {
        return Any::undefined();
    }
    if (number == 0) {
        return m_frame->this_value;
    }
    // Counted from the base, so that it does not matter what the native has pushed since.
    const size_type pushed = m_stack.size() - m_frame->base - m_frame->argument_count;
    return m_stack[pushed + number - 1];
}

Any VM::call_value(const Any& callee, const Any& this_value, ui32 count) {
    m_declared_argument_count = 0;
    if (Function* function = callee.as<Function>()) {
        return call_script_function(*function, Any(this_value), count);
    }
    if (callee.type() == SOTYPE_NATIVE) {
        return call_native(callee.native(), this_value, count);
    }
    if (const NativeFunction2* function = callee.as<NativeFunction2>()) {
        m_declared_argument_count = function->declared_argument_count();
        return call_native(function->call(), this_value, count);
    }
    if (const SuperObject* super = callee.as<SuperObject>()) {
        return call_super(*super, this_value, count);
    }
    return drop_arguments(count);
}

Any VM::call_native(Native native, const Any& this_value, ui32 count) {
    const Nesting nesting(*this);
    if (!spend(kCallWork)) {
        return drop_arguments(count);
    }
    FunFrame frame(alloc());
    frame.this_value = this_value;
    frame.argument_count = count;
    frame.base = m_stack.size() - count;

    const FrameScope current(*this, frame);
    native(*this);
    return take_result(frame.base);
}

template <bool kArgumentsOnStack, class Arguments>
void VM::call_lean(Function& function, Any&& this_value, ui32 count, size_type base, const Arguments& arguments) {
    // The body may overwrite the last reference to it.
    const Ptr<Function> running = &function;

    const PooledFrame pooled(*this);
    FunFrame& frame = pooled.frame();
    // Not counted, which would make a chain of writes to the same count on every call: the object lets go of it
    // itself if it goes during the call.
    frame.saved_found_in = m_found_in;
    if (m_found_in != nullptr) {
        m_found_in->note_kept_as_found_in();
    }
    frame.base = base;
    function.fill_lean_frame(frame, std::move(this_value), count, arguments);
    if constexpr (kArgumentsOnStack) {
        m_stack.resize(base);
    }

    const FrameScope current(*this, frame);
    // The parameters' work, the nesting and the body's work in one check; where any of them fails, each is taken in
    // turn as a general call takes them, so that the same one stops the scripts.
    const std::int64_t work = function.lean_call_work();
    if (m_nesting < kMaxNesting && m_work_left >= work && frame.resource != nullptr) [[likely]] {
        ++m_nesting;
        m_work_left -= work;
        run_function_body(function);
        --m_nesting;
    } else {
        spend(function.parameter_count());
        execute_function(function);
    }
    m_found_in = frame.saved_found_in;
}

[[gnu::flatten]] Any VM::call_lean_function(Function& function, Any&& this_value, ui32 count) {
    const Any* const arguments_end = m_stack.open().end;
    const size_type base = m_stack.size() - count;
    call_lean<true>(function, std::move(this_value), count, base, [arguments_end](ui32 position) -> const Any& {
        return arguments_end[-1 - std::ptrdiff_t{position}];
    });
    return take_result(base);
}

[[gnu::flatten]] void VM::push_script_call(Function& function, Any&& this_value, ui32 count) {
    m_declared_argument_count = 0;
    if (!function.has_lean_frame()) {
        push(call_function(function, std::move(this_value), count));
        return;
    }
    const Any* const arguments_end = m_stack.open().end;
    const size_type base = m_stack.size() - count;
    call_lean<true>(function, std::move(this_value), count, base, [arguments_end](ui32 position) -> const Any& {
        return arguments_end[-1 - std::ptrdiff_t{position}];
    });
    m_stack.keep_top_at(base);
}

[[gnu::flatten]] void VM::push_lean_call(Function& function, Any this_value, ui32 count, const Any* const* arguments) {
    m_declared_argument_count = 0;
    const size_type base = m_stack.size();
    call_lean<false>(function, std::move(this_value), count, base,
                     [arguments](ui32 position) -> const Any& { return *arguments[position]; });
    m_stack.keep_top_at(base);
}

[[gnu::flatten]] void VM::push_lean_call(Function& function, Any&& this_value, ui32 count,
                                         const OperandArguments& arguments) {
    m_declared_argument_count = 0;
    const size_type base = m_stack.size();
    call_lean<false>(function, std::move(this_value), count, base, arguments);
    m_stack.keep_top_at(base);
}

[[gnu::noinline]] Any VM::call_function(Function& function, Any this_value, ui32 count) {
    if (function.has_lean_frame()) {
        return call_lean_function(function, std::move(this_value), count);
    }
    // The body may overwrite the last references to either.
    const Ptr<Function> running = &function;
    const ObjectPtr found_in = m_found_in;

    FunFrame frame(alloc());
    frame.base = m_stack.size() - count;
    function.create_frame(frame, std::move(this_value), count);
    m_stack.resize(frame.base);

    const FrameScope current(*this, frame);
    execute_function(function);
    m_found_in = found_in.get();
    return take_result(frame.base);
}

Any VM::call_closure(Closure& closure) {
    const Ptr<Closure> running = &closure;
    FunFrame& frame = closure.frame();
    const size_type base = m_stack.size() - frame.argument_count;
    frame.base = base;
    m_stack.resize(base);

    const FrameScope current(*this, frame);
    if (Function* function = closure.function().as<Function>()) {
        execute_function(*function);
    } else if (closure.function().is_function()) {
        run_native_in_frame(closure.function());
    } else {
        fail_assertion("false");
    }
    return take_result(base);
}

void VM::call_in_frame(const Any& callee, const Any& this_value, ui32 count) {
    m_frame->this_value = this_value;
    m_frame->argument_count = count;
    m_declared_argument_count = 0;
    if (Function* function = callee.as<Function>()) {
        push(call_function(*function, this_value, count));
    } else if (callee.is_function()) {
        run_native_in_frame(callee);
    } else {
        push(Any::undefined());
    }
}

void VM::run_native_in_frame(const Any& callee) {
    const Nesting nesting(*this);
    if (!spend(kCallWork)) {
        return;
    }
    if (const NativeFunction2* function = callee.as<NativeFunction2>()) {
        m_declared_argument_count = function->declared_argument_count();
        function->call()(*this);
    } else if (callee.type() == SOTYPE_NATIVE) {
        m_declared_argument_count = 0;
        callee.native()(*this);
    }
}

Any VM::call_no_args(const Any& callee, const Any& this_value) {
    m_declared_argument_count = 0;
    return callee.is_function() ? call_value(callee, this_value, 0) : Any::undefined();
}

Any VM::call_one_arg(const Any& callee, const Any& this_value, const Any& argument) {
    m_declared_argument_count = 0;
    if (!callee.is_function()) {
        return Any::undefined();
    }
    push(argument);
    return call_value(callee, this_value, 1);
}

Any VM::call_method(const Any& object, const Symbol* name, ui32 count) {
    return call_value(get_member(object, name), object, count);
}

Any VM::call_callback(const Symbol* name, ui32 count) {
    Object* callbacks = global_table(&GlobalScope::callbacks);
    const Any callback = callbacks != nullptr ? callbacks->get_own(name) : Any();
    Array* pair = callback.as<Array>();
    return pair != nullptr ? call_value(pair->get(1), pair->get(0), count) : drop_arguments(count);
}

Any VM::call_super(const SuperObject& super, const Any& this_value, ui32 count) {
    const Property* constructor =
        super.home() != nullptr ? super.home()->lookup(symbol(SymbolId::HiddenConstructor)) : nullptr;
    Function* function =
        constructor != nullptr && !constructor->is_accessor() ? constructor->value.as<Function>() : nullptr;
    if (function == nullptr) {
        return drop_arguments(count);
    }
    const Property* prototype = function->lookup(symbol(SymbolId::Prototype));
    if (prototype != nullptr && !prototype->is_accessor()) {
        m_found_in = prototype->value.as<Object>();
    }
    return call_function(*function, this_value, count);
}

Any VM::construct(const Any& constructor, ui32 count) {
    ObjectPtr instance;
    if (Function* function = constructor.as<Function>()) {
        // The arguments are the function's, not those of a factory inherited from a built-in class.
        instance = run_factory(function->factory(), 0);
        instance->set_prototype(get_member(constructor, symbol(SymbolId::Prototype)).as<Object>());
        m_found_in = instance->prototype();
        call_function(*function, instance, count);
    } else if (const NativeFunction2* native_class = constructor.as<NativeFunction2>()) {
        instance = run_factory(native_class->factory(), count);
        if (instance->prototype() == nullptr) {
            instance->set_prototype(native_class->instance_prototype());
        }
    } else if (constructor.type() == SOTYPE_NATIVE) {
        instance = make_object();
        call_native(constructor.native(), instance, count);
        return instance;
    } else {
        return drop_arguments(count);
    }
    instance->put(symbol(SymbolId::HiddenConstructor), constructor.weak_copy());
    return instance;
}

ObjectPtr VM::run_factory(Factory factory, ui32 count) {
    FunFrame frame(alloc());
    frame.argument_count = count;
    frame.base = m_stack.size() - count;

    const FrameScope current(*this, frame);
    const ObjectPtr instance = factory(*this);
    m_stack.resize(frame.base);
    return instance ? instance : make_object();
}

Ptr<FunctionBody> VM::function_body(const FunctionBody::Key& key) {
    if (const auto found = m_function_bodies.find(key); found != m_function_bodies.end()) {
        return found->second;
    }
    FunctionBody* body = create<FunctionBody>(alloc(), *this, key);
    m_function_bodies.emplace(key, body);
    return body;
}

void VM::forget_function_body(const FunctionBody::Key& key) {
    m_function_bodies.erase(key);
}

Any VM::take_result(size_type base) {
    Any result = m_stack.size() > base ? std::move(m_stack.pop()) : Any::undefined();
    m_stack.resize(base);
    return result;
}

Any VM::drop_arguments(ui32 count) {
    m_stack.downsize(count);
    return Any::undefined();
}

}  // namespace ostrel
