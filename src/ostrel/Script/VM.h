// The machine that runs a context's scripts: its stack, its calls, its names and its conversions.
#pragma once

#include <unordered_map>

#include "ostrel/Script/Function.h"
#include "ostrel/Script/GlobalScope.h"
#include "ostrel/Script/Stack.h"

namespace ostrel {

class Content;
class Sprite;

/// One for each context, and like it for one thread at a time. It is re-entrant: natives, getters and conversions may
/// all run scripts.
///
/// Arguments are pushed last to first, so that argument 1 is on top, and every call but call_in_frame() takes its
/// arguments off the stack again. Since the stack moves as it grows, never pass a reference to one of its elements.
///
/// No script can hang or overflow the process. Each entry from the embedder (a ContentScope) has a budget of work and
/// a bound on nesting; a script that exceeds either is reported, and scripts do nothing for the rest of that entry.
class VM {
public:
    /// Values at the bottom of the stack that belong to no activation.
    static constexpr size_type kBaseStackSize = 10;
    static constexpr size_type kMaxStackSize = 1 << 21;
    static constexpr size_type kMaxStringLength = 1 << 20;
    static constexpr ui32 kMaxNesting = 200;
    /// What a report costs of the budget, so that a loop of them ends soon.
    static constexpr size_type kReportWork = 1024;
    /// What a call costs of the budget, beyond the code that it runs.
    static constexpr size_type kCallWork = 16;

    /// Makes a content (or none) current while it lives.
    class ContentScope {
    public:
        ContentScope(VM& vm, Content* content);
        ContentScope(const ContentScope&) = delete;
        ContentScope& operator=(const ContentScope&) = delete;
        ~ContentScope();

    private:
        VM& m_vm;
        Content* m_previous;
    };

    /// One level of anything that a script can make recurse.
    class Nesting {
    public:
        explicit Nesting(VM& vm) : m_vm(vm) {
            if (++vm.m_nesting > kMaxNesting) [[unlikely]] {
                vm.stop_scripts("calls nest too deeply");
            }
        }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        ~Nesting() { --m_vm.m_nesting; }

        bool allowed() const { return !m_vm.scripts_stopped(); }

    private:
        VM& m_vm;
    };

    explicit VM(const abstract::Alloc& alloc);
    VM(const VM&) = delete;
    VM& operator=(const VM&) = delete;
    ~VM();

    /// Builds the built-in library. The VM is usable from then on.
    void setup_library(Context& context);
    /// Back to the state after construction. Frees every object that is not held from outside, cycles included.
    void finalize();

    // Surroundings.

    /// Whether an entry from the embedder is open, and so perhaps code that holds values the VM cannot see.
    bool is_entered() const { return m_open_scopes != 0; }
    /// Marks in use every symbol that the VM's objects, stack and frame records hold.
    void mark_texts() const;

    const abstract::Alloc& alloc() const { return *m_alloc; }
    Context& context() const { return *m_context; }
    Heap& heap() { return m_heap; }
    Stack& stack() { return m_stack; }
    /// Whose work runs now, or null.
    Content* current_content() const { return m_content; }
    /// That content's global scope, else the VM's own.
    GlobalScope& globals() const { return *m_scope; }
    Object& global_object() const { return *m_scope->global; }
    /// The current scope's object, or the VM's own while that has none. May be null.
    Object* global_table(ObjectPtr GlobalScope::*field) const;
    /// Of the running code, or null.
    FunFrame* frame() const { return m_frame; }
    /// The running code's target when that is a sprite.
    Sprite* target_sprite() const;
    /// The targets that SetTarget has put aside.
    Vector<WeakPtr<DisplayObject>>& target_stack() { return m_target_stack; }
    /// Where the last successful lookup found its property: the home of the next `super`.
    Object* found_in() const { return m_found_in; }
    void set_found_in(Object* object) { m_found_in = object; }
    /// Changes whenever an object of this VM gains, loses or redefines a property, changes its prototype, or is a
    /// plain object that dies (one made later may take its address): while it stays the same, a lookup on the same
    /// plain object gives the same property as the last time. A new value of a plain property does not change it.
    std::uint64_t property_version() const { return m_property_version; }
    void note_property_change() { ++m_property_version; }

    // Making things.

    /// A new object; the VM is passed as the constructor's first argument.
    template <class T, class... Args>
    Ptr<T> make(Args&&... args) {
        spend(sizeof(T));
        return create<T>(alloc(), *this, std::forward<Args>(args)...);
    }
    /// A new plain object with that prototype.
    ObjectPtr make_object(Object* prototype = nullptr) { return make<Object>(Object::kType, prototype); }

    /// A text longer than kMaxStringLength stops the scripts and gives the empty string. A new symbol is transient:
    /// whatever holds it must be seen by mark_texts().
    const Symbol* intern(std::string_view text);
    const Symbol* concat(const Symbol* head, const Symbol* tail);
    const Symbol* symbol(SymbolId id) const { return m_symbols->symbol(id); }

    // The built-in library's anchors.

    /// Where values of that type find their members, or null.
    Object* class_prototype(TypeId type) const {
        return type < m_class_prototypes.size() ? m_class_prototypes[type].get() : nullptr;
    }
    void set_class_prototype(TypeId type, ObjectPtr prototype) {
        note_property_change();
        m_class_prototypes.at(type) = std::move(prototype);
    }
    const Any& object_constructor() const { return m_object_constructor; }
    const Any& function_constructor() const { return m_function_constructor; }

    // Inside a native.

    /// 0 is `this`, and beyond the count is undefined.
    Any argument(ui32 number);
    ui32 argument_count() const { return m_frame != nullptr ? m_frame->argument_count : 0; }
    /// What the running native was registered with.
    ui32 declared_argument_count() const { return m_declared_argument_count; }
    /// The last value that a native pushes is its result; with none pushed the result is its argument 1.
    void push(Any value) { m_stack.push(std::move(value)); }
    /// Replaces the top `count` values, at least one, by `value`.
    void replace_top(size_type count, Any value) {
        m_stack.downsize(count - 1);
        m_stack.top() = std::move(value);
    }

    // Running code.

    /// Runs one block of a sprite's timeline or event code in the sprite's own frame record.
    void execute(const ui8* code, ui32 length, Resource& resource, Sprite& sprite);
    /// Runs byte code in the current frame record.
    void execute_inner(const void* code, ui32 length);
    /// Runs a script function's body in the current frame record, as execute_inner() would.
    void execute_function(Function& function);

    /// Calls anything with the top `count` values; what cannot be called gives undefined.
    Any call_value(const Any& callee, const Any& this_value, ui32 count);
    Any call_native(Native native, const Any& this_value, ui32 count);
    /// `this` is taken by value, so that a caller that owns it can move it into the frame.
    Any call_function(Function& function, Any this_value, ui32 count);
    /// What call_value() does for a callee that is known to be a script function.
    Any call_script_function(Function& function, Any&& this_value, ui32 count) {
        m_declared_argument_count = 0;
        return function.has_lean_frame() ? call_lean_function(function, std::move(this_value), count)
                                         : call_function(function, std::move(this_value), count);
    }
    /// call_script_function(), whose result takes the place of the arguments on the stack.
    void push_script_call(Function& function, Any&& this_value, ui32 count);
    /// For a function with a lean frame, whose `count` arguments have not been pushed: argument N is
    /// `*arguments[N]`. They are copied before anything is pushed, so they may lie in the stack above its top, as may
    /// `this_value`, which may also be one of the caller's registers. Pushes what the function returns.
    void push_lean_call(Function& function, Any this_value, ui32 count, const Any* const* arguments);
    /// Where the slot path's instructions find a call's arguments: argument N is the value of the operand `last[-N]`,
    /// which is the offset of that value from the base of the operand's kind.
    struct OperandArguments {
        const std::uintptr_t* bases;
        const SlotCode::Operand* last;

        const Any& operator()(ui32 position) const {
            const SlotCode::Operand operand = last[-std::ptrdiff_t{position}];
            return *reinterpret_cast<const Any*>(bases[SlotCode::kind(operand)] + operand);
        }
    };
    /// push_lean_call() with the arguments where the slot path has them, and a `this` that the caller owns alone.
    void push_lean_call(Function& function, Any&& this_value, ui32 count, const OperandArguments& arguments);
    /// For the slot path, which runs a lean function's body in its own loop: that call, made as push_lean_call()
    /// makes it up to the body, whose frame record it gives, current. Null, with nothing done, where the limits would
    /// stop the call, which then goes the general way to be stopped there.
    /// `arguments` gives the count of arguments and argument N, and is read only once the frame record is taken.
    template <class CallArguments>
    FunFrame* enter_lean_body(Function& function, Any&& this_value, const CallArguments& arguments);
    /// After such a body, in `frame`: the call ended as push_lean_call() ends it, its result on top in place of its
    /// arguments, and the caller's record current again.
    void leave_lean_body(FunFrame& frame, FunFrame& caller) {
        leave_lean_frame(frame, caller, true);
        m_stack.keep_top_at(frame.base);
    }
    /// The same where the result lies on top in place of the arguments already, and the registers have to be made
    /// null again only where `registers_used`.
    void leave_lean_frame(FunFrame& frame, FunFrame& caller, bool registers_used);
    /// Runs `code`, read from `bytes`, in `frame` on a slot path's loop of its own, and gives what SlotPath::run()
    /// gives. The path is the VM's for that depth of such loops running at once, made at the first at that depth and
    /// kept, with the table that its loop jumps through.
    const ui8* run_slots(FunFrame& frame, const SlotCode& code, const std::span<const ui8>& bytes);
    Any call_closure(Closure& closure);
    /// The decoded body of that code, read at its first use and shared until the last function that uses it goes.
    Ptr<FunctionBody> function_body(const FunctionBody::Key& key);
    /// For a body that is going.
    void forget_function_body(const FunctionBody::Key& key);
    /// For a function that is going: the pool's unused frame records let go of its scope, which they may still hold
    /// from its last call, so that the scope goes with the function as it would without them.
    void release_pooled_scope(const EnvList* scope);
    /// For an object that is going and that a call of a lean function has kept as the found-in object to restore.
    void forget_found_in(const Object* object);
    /// From a native that has left just the callee's `count` arguments above its base: the callee's result becomes
    /// that native's own.
    void call_in_frame(const Any& callee, const Any& this_value, ui32 count);
    Any call_no_args(const Any& callee, const Any& this_value);
    Any call_one_arg(const Any& callee, const Any& this_value, const Any& argument);
    Any call_method(const Any& object, const Symbol* name, ui32 count);
    /// The `new` operator.
    Any construct(const Any& constructor, ui32 count);
    /// Calls what the current content has published under `name`, for the game.
    Any call_callback(const Symbol* name, ui32 count);

    // Names, along the scope chain and then in the global object.

    Any variable(const Symbol* name);
    /// A name that no scope has becomes a member of the target clip, never of the global object.
    void set_variable(const Symbol* name, const Any& value);
    void delete_variable(const Symbol* name);
    Any call_variable(const Symbol* name, ui32 count);
    void declare_local(const Symbol* name);
    void define_local(const Symbol* name, const Any& value);
    /// The plain property that variable() reads for `name`, found as variable() finds it, or null where that would do
    /// more than read a property: run a getter, look among a clip's children, make the deferred locals or end in the
    /// global object. `node` receives the object of the scope node that has it.
    Property* plain_variable(const Symbol* name, Object*& node);
    /// The own plain property that set_variable() assigns for `name`, or null where it would do anything else or
    /// where its look-ups would find something on the way.
    Property* assignable_variable(const Symbol* name, Object*& node);
    /// The innermost node of a frame's chain, or null. Makes a function's locals when they are still deferred.
    EnvList* scope_head(FunFrame& frame);

    // Members of any value.

    Any get_member(const Any& value, const Symbol* name);
    void set_member(const Any& value, const Symbol* name, const Any& member);
    void put_if_object(const Any& value, const Symbol* name, Any member);
    void declare_if_object(const Any& value, const Symbol* name);
    void delete_if_object(const Any& value, const Symbol* name);

    // Display objects.

    /// Made on first request, which also runs the class registered for its definition. Null for shapes and static
    /// texts.
    Any script_object(DisplayObject& object);
    /// Such as _level0.a.b; empty for null.
    const Symbol* target_path(const DisplayObject* object);
    /// The sprite that a value stands for; a string names a variable. May be null.
    Sprite* resolve_sprite(const Any& target);

    // Conversions.

    /// `fallback` stands for an object whose toString gives no string; without one that is "undefined".
    const Symbol* to_string(const Any& value, const Symbol* fallback = nullptr) {
        return value.is_string() ? value.symbol() : convert_to_string(value, fallback);
    }
    /// An integer or a float.
    static Any to_number(const Any& value) {
        if (value.is_number()) {
            return value;
        }
        return value.is_string() ? Any(value.symbol()->to_float()) : convert_to_number(value);
    }
    static si32 to_int(const Any& value) {
        if (value.is_integer()) {
            return value.rawi();
        }
        return value.is_float() ? truncate_to_int(value.rawf()) : convert_to_int(value);
    }
    static flt to_float(const Any& value) {
        if (value.is_float()) {
            return value.rawf();
        }
        return value.is_integer() ? static_cast<flt>(value.rawi()) : convert_to_float(value);
    }
    static bool to_boolean(const Any& value);
    /// `exact` tells whether the value was that integer and nothing else.
    static si32 to_int_exact(const Any& value, bool& exact);
    /// The object itself or a new wrapper; null for a bare native.
    ObjectPtr to_object(const Any& value);

    Any import_value(const Value& value);
    static Value export_value(const Any& value);

    // Registration. Without a content these write into the current scope. A declared count other than 0 wraps the
    // native in a NativeFunction2.

    void add_native(const char* name, Native native, ui32 declared_count, Content* content = nullptr);
    void add_fscommand(const char* name, Native native, ui32 declared_count, Content* content = nullptr);
    void add_global_native(const char* name, Native native, ui32 declared_count, Content* content = nullptr);
    void add_global_object(const char* name, const NativeEntry* table, Content* content = nullptr);
    void add_callback(const Symbol* name, Any callback);
    void register_class(const Symbol* name, Any constructor);
    void create_content_global(GlobalScope& scope);

    // Input events, for the listeners of the current scope.

    void mouse_down();
    void mouse_up();
    void mouse_move();
    void key_down();
    void key_up();

    /// The trace function and action.
    void trace(const Any& value);

    // Limits.

    /// Takes from this entry's budget, about one unit for each byte of code run or of memory taken. False once the
    /// scripts are stopped.
    bool spend(size_type work) {
        m_work_left -= static_cast<std::int64_t>(work);
        if (m_work_left < 0) [[unlikely]] {
            stop_scripts("it runs too long");
            return false;
        }
        return true;
    }
    void stop_scripts(const char* reason);
    bool scripts_stopped() const { return m_scripts_stopped; }

    /// How many display objects have been unloaded so far: a caller that reads it before and after a call knows
    /// whether the call unloaded any, without looking at its own target.
    std::uint64_t unloads() const { return m_unloads; }
    /// For an object that is being unloaded: the count with it.
    std::uint64_t note_unload() { return ++m_unloads; }

    // Native accessors that have a direct form; the natives themselves stay the accessors' values.

    void add_direct_getter(Native getter, DirectGetter direct);
    void add_direct_setter(Native setter, DirectSetter direct);
    /// Null where the native has none.
    DirectGetter direct_getter(Native getter) const;
    DirectSetter direct_setter(Native setter) const;
    /// Whether an accessor may be done directly: its call would neither nest too deeply nor run out of budget, so
    /// that taking its work with pay_direct_call() is all that the call would have changed of the limits.
    bool can_call_directly() const {
        return m_nesting < kMaxNesting && m_work_left >= static_cast<std::int64_t>(kCallWork);
    }
    void pay_direct_call() { m_work_left -= static_cast<std::int64_t>(kCallWork); }

private:
    class FrameScope;
    class PooledFrame;

    void make_current(Content* content);
    void refill_budget();
    void set_up_timeline_frame(Sprite& sprite);
    void apply_registered_class(const DisplayObject& object, const Any& wrapper);
    void notify_listeners(const Vector<ObjectPtr>& listeners, SymbolId event);

    /// call_function() for a function with a lean frame, in a frame record of the pool.
    Any call_lean_function(Function& function, Any&& this_value, ui32 count);
    /// Leaves what the body has pushed above `base`. The arguments are taken off the stack first where they are on it.
    template <bool kArgumentsOnStack, class Arguments>
    void call_lean(Function& function, Any&& this_value, ui32 count, size_type base, const Arguments& arguments);
    /// Runs a function's body in the current frame record, once the nesting and the budget have been checked.
    void run_function_body(Function& function);
    /// Lets go of what the pool's unused records still hold from their last calls.
    void release_frame_pool();
    /// The pool's record for the next depth, made where there is none yet.
    FunFrame& take_pooled_frame();
    /// At the call's end: lets go of what belongs to the call alone. A call whose registers were never used leaves
    /// them null, as the next call at this depth expects them.
    void give_back_pooled_frame(FunFrame& frame, bool registers_used = true);

    Any take_result(size_type base);
    Any drop_arguments(ui32 count);
    Any call_super(const SuperObject& super, const Any& this_value, ui32 count);
    void run_native_in_frame(const Any& callee);
    ObjectPtr run_factory(Factory factory, ui32 count);

    EnvList* scope_for(const Symbol* name);
    Any find_variable(const Symbol* name, ObjectPtr& holder);

    const Symbol* convert_to_string(const Any& value, const Symbol* fallback);
    // What to_number(), to_int() and to_float() do for the values that they do not convert themselves.
    static Any convert_to_number(const Any& value);
    static si32 convert_to_int(const Any& value);
    static flt convert_to_float(const Any& value);
    const Symbol* object_to_string(const Any& value, const Symbol* fallback);

    Object& ensure_table(GlobalScope& scope, ObjectPtr GlobalScope::*field);
    void add_to_table(ObjectPtr GlobalScope::*field, const char* name, Any member, Content* content);
    Any wrap_native(Native native, ui32 declared_count);

    // Objects reach back to these as they die, so they come before whatever holds objects.
    const abstract::Alloc* m_alloc;
    Heap m_heap;
    struct BodyHash {
        size_t operator()(const FunctionBody::Key& key) const {
            return std::hash<const void*>()(key.code) ^ (key.size << 8) ^ key.register_count;
        }
    };
    std::unordered_map<FunctionBody::Key, FunctionBody*, BodyHash, std::equal_to<>,
                       Allocator<std::pair<const FunctionBody::Key, FunctionBody*>>>
        m_function_bodies{0, BodyHash(), std::equal_to<>(), m_alloc};
    Object* m_found_in = nullptr;  ///< Not counted: an object clears it when it dies.
    std::uint64_t m_property_version = 1;

    Context* m_context = nullptr;
    SymbolTable* m_symbols = nullptr;
    Content* m_content = nullptr;
    FunFrame* m_frame = nullptr;
    Stack m_stack;
    Vector<WeakPtr<DisplayObject>> m_target_stack;
    GlobalScope* m_scope = nullptr;
    GlobalScope m_own_scope;
    Vector<ObjectPtr> m_class_prototypes;
    Any m_object_constructor;
    Any m_function_constructor;
    ui32 m_declared_argument_count = 0;
    /// The frame records of calls of functions with lean frames, one for each depth of such calls, made as needed and
    /// kept, so that such a call neither makes nor unmakes one. An unused record keeps the function's scope and
    /// target of its last call, which the next call of the same function at that depth takes without counting them
    /// again, until the outermost content scope ends or the function goes.
    Vector<FunFrame*> m_frame_pool;
    ui32 m_pooled_frames_in_use = 0;
    /// run_slots()'s paths, one for each depth.
    Vector<SlotPath*> m_entry_paths;
    ui32 m_entry_paths_in_use = 0;
    Vector<std::pair<Native, DirectGetter>> m_direct_getters;
    Vector<std::pair<Native, DirectSetter>> m_direct_setters;

    std::int64_t m_work_left = std::numeric_limits<std::int64_t>::max();
    std::uint64_t m_unloads = 0;
    ui32 m_nesting = 0;
    ui32 m_open_scopes = 0;
    bool m_scripts_stopped = false;
};

/// Makes a frame record current while it lives.
class VM::FrameScope {
public:
    FrameScope(VM& vm, FunFrame& frame) : m_vm(vm), m_previous(std::exchange(vm.m_frame, &frame)) {}
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    ~FrameScope() { m_vm.m_frame = m_previous; }

private:
    VM& m_vm;
    FunFrame* m_previous;
};

inline void Function::create_lean_frame(FunFrame& frame, Any this_value, ui32 argument_count,
                                        const Any* arguments_end) {
    fill_lean_frame(frame, std::move(this_value), argument_count, [arguments_end](ui32 position) -> const Any& {
        return arguments_end[-1 - std::ptrdiff_t{position}];
    });
    vm().spend(parameter_count());
}

template <class Arguments>
inline void Function::fill_lean_frame(FunFrame& frame, Any&& this_value, ui32 argument_count,
                                      const Arguments& arguments) {
    frame.resource = m_definition.resource.get();
    if (!frame.target.shares_cell(m_definition.target)) {
        frame.target = m_definition.target;
    }
    if (frame.scope.get() != m_definition.scope.get()) {
        frame.scope = m_definition.scope;
    }
    frame.locals_deferred = true;
    frame.argument_count = argument_count;
    frame.registers.make_null_registers(m_definition.register_count + 1U);
    // `this` after the parameters, and only where the function takes it at all, which most do not: one test for
    // both of its places. The preloaded one goes into register 1, over one of that register.
    const auto take_this = [&] {
        if (!m_takes_this) [[likely]] {
            return;
        }
        if (!m_reads_frame_this) {
            frame.registers.data()[1] = std::move(this_value);
            return;
        }
        frame.this_value = std::move(this_value);
        if (m_preloads_this) {
            frame.registers.data()[1] = frame.this_value;
        }
    };

    // Arguments in slots stay there, and the parameters' registers null.
    if constexpr (!std::is_same_v<Arguments, ArgumentsInSlots>) {
        fill_parameters(frame, argument_count, arguments);
    }
    take_this();
}

template <class Arguments>
inline void Function::fill_parameters(FunFrame& frame, ui32 argument_count, const Arguments& arguments) {
    // Each parameter's register is inside the file and still null, so the argument is copied into it as into new
    // storage, unless an earlier parameter of the same register has filled it.
    Any* const registers = frame.registers.data();
    const Parameter* const parameters = m_definition.parameters.data();
    const ui32 parameter_count = m_parameter_count;
    if (m_parameters_apart) [[likely]] {
        const ui32 passed = std::min(argument_count, parameter_count);
        ui32 position = 0;
        for (; position < passed; ++position) {
            std::construct_at(&registers[parameters[position].register_index], arguments(position));
        }
        for (; position < parameter_count; ++position) {
            std::construct_at(&registers[parameters[position].register_index], Any::undefined());
        }
        return;
    }
    for (ui32 position = 0; position < parameter_count; ++position) {
        Any& parameter = registers[parameters[position].register_index];
        if (!parameter.is_null()) [[unlikely]] {
            parameter = position < argument_count ? arguments(position) : Any::undefined();
        } else if (position < argument_count) {
            std::construct_at(&parameter, arguments(position));
        } else {
            std::construct_at(&parameter, Any::undefined());
        }
    }
}

}  // namespace ostrel
