// The things that can be called: script functions, native function objects, `super`, and prepared event handlers.
#pragma once

#include <cstdint>
#include <span>

#include "ostrel/Format/ActionCodes.h"
#include "ostrel/Script/DecodedCode.h"
#include "ostrel/Script/FunFrame.h"
#include "ostrel/Script/SlotCode.h"

namespace ostrel {

/// What methods most often ask for: `this` in register 1 and nothing else.
inline constexpr ui16 kThisOnlyFlags = kPreloadThis | kSuppressArguments | kSuppressSuper;

/// A function's code as the fast paths run it. It is read once for all the function objects made from the same code,
/// such as the compare function that a loop makes again on every round, and lives as long as one of them.
class FunctionBody final : public RefCountingBase {
public:
    struct Key {
        const Resource* resource = nullptr;
        const ui8* code = nullptr;
        size_type size = 0;
        ui8 register_count = 0;  ///< The code is read for the registers that the function declares.
        bool operator==(const Key&) const = default;
    };

    FunctionBody(VM& vm, const Key& key);

    const DecodedCode& decoded() const { return m_decoded; }
    /// Not built where the code does not read as instructions on slots.
    const SlotCode& slots() const { return m_slots; }
    /// The code as slots with the parameters, whose registers these are in their order, in their arguments' slots
    /// (SlotCode::build()): read at the first request, for the calls that leave their arguments there. Null where
    /// the code does not read so.
    const SlotCode* slots_on_arguments(std::span<const ui8> parameters);

private:
    void destroy() override;

    VM& m_vm;
    const Key m_key;
    DecodedCode m_decoded;
    SlotCode m_slots;
    SlotCode* m_on_arguments = nullptr;
    bool m_read_on_arguments = false;
};

/// Makes the instance for `new`. It reads the arguments as a native does.
using Factory = ObjectPtr (*)(VM& vm);

/// The default factory: a plain object without prototype.
ObjectPtr make_plain_instance(VM& vm);

/// What `new` can be applied to.
class Constructor : public Object {
public:
    Factory factory() const { return m_factory; }
    void set_factory(Factory factory) { m_factory = factory; }

protected:
    using Object::Object;

private:
    Factory m_factory = make_plain_instance;
};

/// A built-in class, or a native that was registered with an argument count.
class NativeFunction2 final : public Constructor {
public:
    static constexpr TypeDescriptor kType{SOTYPE_NATIVE_FUNCTION, &Object::kType};

    NativeFunction2(VM& vm, Native call, ui32 declared_argument_count = 0)
        : Constructor(vm, kType), m_call(call), m_declared_argument_count(declared_argument_count) {}
    NativeFunction2(VM& vm, Native call, ObjectPtr instance_prototype)
        : Constructor(vm, kType), m_call(call), m_instance_prototype(std::move(instance_prototype)) {}

    Native call() const { return m_call; }
    /// Given to the instances that the factory leaves without a prototype.
    Object* instance_prototype() const { return m_instance_prototype.get(); }
    ui32 declared_argument_count() const { return m_declared_argument_count; }

    void finalise() override;

private:
    Native m_call;
    ObjectPtr m_instance_prototype;
    ui32 m_declared_argument_count = 0;
};

/// A function defined by a script.
class Function final : public Constructor {
public:
    static constexpr TypeDescriptor kType{SOTYPE_FUNCTION, &Object::kType};

    struct Parameter {
        ui8 register_index = 0;  ///< 0: a local variable called `name`.
        const Symbol* name = nullptr;
    };

    struct Definition {
        Ptr<Resource> resource;  ///< Owns the code, so a function may outlive its content.
        std::span<const ui8> code;
        ui16 flags = 0;  ///< FunctionFlag bits.
        ui8 register_count = 0;
        Vector<Parameter> parameters;
        WeakPtr<DisplayObject> target;  ///< On whose timeline it was defined.
        Ptr<EnvList> scope;             ///< The chain at its definition.
    };

    Function(VM& vm, Definition&& definition);
    ~Function() override;

    /// Lives as long as the function.
    const std::span<const ui8>& code() const { return m_definition.code; }
    /// The code as the fast paths run it, found or read at the first call.
    const FunctionBody& body() {
        if (!m_body) [[unlikely]] {
            find_body();
        }
        return *m_body;
    }
    ui32 parameter_count() const { return m_parameter_count; }
    /// Whether a lean call's body can run in the loop of a slot path that calls it: its frame is lean and its code
    /// runs as slots, in registers that the frame holds. False until a call has read the code.
    bool runs_in_callers_loop() const { return m_runs_in_callers_loop; }
    /// What a call with a lean frame takes of the budget: the call itself, the parameters and the code.
    std::int64_t lean_call_work() const { return m_lean_call_work; }

    /// Prepares a new frame for a call whose arguments lie on the stack, the first on top.
    void create_frame(FunFrame& frame, Any this_value, ui32 argument_count);

    /// Whether a call has to pass a `this` at all: not to a function with a lean frame whose code never calls a
    /// method, and which does not preload `this` into register 1.
    bool takes_this() const { return m_takes_this; }

    /// Whether a call can leave anything in its frame's registers: false only for a lean frame that takes no
    /// parameter and no `this` in a register, and whose code stores none, so that its registers stay null.
    bool stores_registers() const { return m_stores_registers; }
    /// The same for a call whose body runs on its arguments (slots_on_arguments()), which puts no parameter into a
    /// register.
    bool stores_registers_on_arguments() const { return m_stores_registers_on_arguments; }

    /// The body as slots that take the parameters from their arguments' slots, for a call that passes one argument for
    /// each parameter, all of them in their own slots: null where the body cannot run so. Where it can, a call
    /// leaves the parameters' registers null. Without parameters, the body's own slots.
    const SlotCode* slots_on_arguments() { return m_on_arguments != nullptr ? m_on_arguments : read_on_arguments(); }

    /// Whether the function's frame needs nothing but its registers, so that a used frame record can serve again.
    bool has_lean_frame() const { return m_lean_frame; }
    /// create_frame() for such a function, into a record that is new or that served an earlier call and has no
    /// registers; what that call left in it is replaced, and the references that it already has are kept. Inline in
    /// the VM's header, where the VM is complete.
    inline void create_lean_frame(FunFrame& frame, Any this_value, ui32 argument_count, const Any* arguments_end);
    /// What fill_lean_frame() takes for the arguments of a call whose body runs on them, where they lie already.
    struct ArgumentsInSlots {
        ui32 passed = 0;
        ui32 count() const { return passed; }
    };
    /// create_lean_frame() without taking the parameters' work from the budget, which the caller takes.
    /// `arguments(N)` gives argument N; with ArgumentsInSlots, the parameters' registers stay null.
    template <class Arguments>
    inline void fill_lean_frame(FunFrame& frame, Any&& this_value, ui32 argument_count, const Arguments& arguments);

    void finalise() override;

private:
    void preload(FunFrame& frame) const;
    /// The arguments into the parameters' registers, which are null.
    template <class Arguments>
    inline void fill_parameters(FunFrame& frame, ui32 argument_count, const Arguments& arguments);
    void find_body();
    [[gnu::noinline]] const SlotCode* read_on_arguments();

    Definition m_definition;
    /// A frame needs nothing but its registers: each parameter has one inside the file, and the flags ask at most for
    /// `this` in register 1.
    bool m_lean_frame = false;
    /// No two parameters share a register.
    bool m_parameters_apart = false;
    /// Something may read the frame's `this`, which only a method call does: false where the frame is lean and no
    /// record that the code can run is a CallMethod.
    bool m_reads_frame_this = true;
    /// The flags ask for `this` in register 1 and nothing else.
    bool m_preloads_this = false;
    /// Either of the two: what takes_this() gives, read by every call.
    bool m_takes_this = true;
    bool m_stores_registers = true;
    bool m_stores_registers_on_arguments = true;
    bool m_runs_in_callers_loop = false;
    /// Whether read_on_arguments() is still to look for the body on arguments.
    bool m_may_run_on_arguments = false;
    const SlotCode* m_on_arguments = nullptr;
    std::int64_t m_lean_call_work = 0;
    ui32 m_parameter_count = 0;  ///< Kept apart from the list, which a call would otherwise measure.
    Ptr<FunctionBody> m_body;
};

/// `super` inside a method or a constructor.
class SuperObject final : public Object {
public:
    static constexpr TypeDescriptor kType{SOTYPE_SUPER, &Object::kType};

    SuperObject(VM& vm, Object* home) : Object(vm, kType), m_home(home) {}

    /// The prototype in which the running function was found; may be null.
    Object* home() const { return m_home.get(); }
    /// The member as the superclass has it.
    Any get_inherited(const Symbol* key) const;

    void finalise() override;

private:
    ObjectPtr m_home;
};

/// An event handler bound to its `this`. Its frame is prepared once, so its locals last from one call to the next.
class Closure final : public Base {
public:
    static const TypeDescriptor kType;

    Closure(VM& vm, Any function, const Any& this_value, ui32 argument_count);

    const Any& function() const { return m_function; }
    FunFrame& frame() { return m_frame; }

    void mark_texts() const override { m_frame.mark_texts(); }

private:
    Any m_function;
    FunFrame m_frame;
};

}  // namespace ostrel
