// The VM's life, its limits, and what the game and the library register with it.
#include "ostrel/Script/VM.h"

#include <algorithm>

#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Platform.h"

namespace ostrel {

// Keeps a VM's run state: which content is current, how much work its scripts may still do, and
// the tables in which natives, classes and callbacks are published. The outermost content scope
// refills the budget as it opens and again as it closes, while inner ones share what is left. The
// current content decides the scope that registrations, table look-ups and input events use, with
// the VM's own scope as the fallback. A refill reads the context's limit, so a context must be set
// before a scope is opened.
VM::ContentScope::ContentScope(VM& vm, Content* content) : m_vm(vm), m_previous(vm.m_content) {
    if (vm.m_open_scopes++ == 0) {
        vm.refill_budget();
    }
    vm.make_current(content);
}

VM::ContentScope::~ContentScope() {
    m_vm.make_current(m_previous);
    if (--m_vm.m_open_scopes == 0) {
        // Also clears the stopped flag, so a script stopped in this entry does not leave the VM
        // stopped once the entry is over.
        m_vm.refill_budget();
        m_vm.release_frame_pool();
    }
}

VM::VM(const abstract::Alloc& alloc)
    : m_alloc(&alloc),
      m_stack(alloc),
      m_target_stack(&alloc),
      m_own_scope(alloc),
      m_class_prototypes(&alloc),
      m_frame_pool(&alloc),
      m_entry_paths(&alloc),
      m_direct_getters(&alloc),
      m_direct_setters(&alloc) {}

VM::~VM() {
    // Runs while the pool's records still exist, since it makes them let go of what they hold;
    // only then are they destroyed.
    finalize();
    for (FunFrame* frame : m_frame_pool) {
        // A path holds nothing of its own.
        if (frame->slot_path != nullptr) {
            m_alloc->free(frame->slot_path);
        }
        std::destroy_at(frame);
        m_alloc->free(frame);
    }
    m_frame_pool.clear();
    for (SlotPath* path : m_entry_paths) {
        m_alloc->free(path);
    }
    m_entry_paths.clear();
}

// Drops the VM's own references first, so that the heap's pass at the end is left with objects in
// cycles or held from outside. The context and symbol pointers are cleared after that pass, since
// dying objects may reach back into the VM.
void VM::finalize() {
    m_declared_argument_count = 0;
    release_frame_pool();
    m_class_prototypes.clear();
    m_own_scope = GlobalScope(alloc());
    m_target_stack.clear();
    m_stack.resize(0);
    m_stack.release_unused();
    m_heap.finalise_all();
    m_scope = nullptr;
    m_frame = nullptr;
    m_content = nullptr;
    m_symbols = nullptr;
    m_context = nullptr;
}

void VM::make_current(Content* content) {
    m_content = content;
    m_scope = content != nullptr ? &content->get_global_scope() : &m_own_scope;
}

void VM::refill_budget() {
    m_work_left = m_context->work_per_entry;
    m_scripts_stopped = false;
}

// The first direct form registered for a native stays; a later one for the same native is ignored.
void VM::add_direct_getter(Native getter, DirectGetter direct) {
    if (direct_getter(getter) == nullptr) {
        m_direct_getters.push_back({getter, direct});
    }
}

void VM::add_direct_setter(Native setter, DirectSetter direct) {
    if (direct_setter(setter) == nullptr) {
        m_direct_setters.push_back({setter, direct});
    }
}

DirectGetter VM::direct_getter(Native getter) const {
    const auto found = std::ranges::find(m_direct_getters, getter, &std::pair<Native, DirectGetter>::first);
    return found != m_direct_getters.end() ? found->second : nullptr;
}

DirectSetter VM::direct_setter(Native setter) const {
    const auto found = std::ranges::find(m_direct_setters, setter, &std::pair<Native, DirectSetter>::first);
    return found != m_direct_setters.end() ? found->second : nullptr;
}

void VM::stop_scripts(const char* reason) {
    // Below zero, so that the next spend() fails whatever it asks for, even 0. Setting it again at
    // each call also keeps the count from sinking further.
    m_work_left = -1;
    // The exchange lets one report through until the next refill, however many calls fail after
    // it.
    if (!std::exchange(m_scripts_stopped, true)) {
        report_error("Script stopped in \"%s\": %s.\n", m_content != nullptr ? m_content->get_name() : "", reason);
    }
}

Object* VM::global_table(ObjectPtr GlobalScope::*field) const {
    return (m_scope->*field ? m_scope->*field : m_own_scope.*field).get();
}

const Symbol* VM::intern(std::string_view text) {
    if (text.size() > kMaxStringLength) {
        stop_scripts("a string grows too long");
        text = {};
    }
    // The result is ignored: a text that uses up the budget stops the scripts but is still
    // interned, so callers get a symbol either way.
    spend(text.size());
    return m_symbols->intern_transient(text);
}

void VM::mark_texts() const {
    m_heap.mark_texts();
    for (const Any& value : m_stack.storage()) {
        mark_text(value);
    }
    for (const FunFrame* frame : m_frame_pool) {
        frame->mark_texts();
    }
}

// Charges the full joined length, even where the join is already known. With 1,000,000 and 100,000
// bytes the sum exceeds 1,048,576, so the scripts are stopped, spend() then fails on the negative
// budget, and the empty string is returned. A join of exactly 1,048,576 bytes passes this limit.
const Symbol* VM::concat(const Symbol* head, const Symbol* tail) {
    const size_type length = size_type{head->length()} + tail->length();
    if (length > kMaxStringLength) {
        stop_scripts("a string grows too long");
    }
    return spend(length) ? m_symbols->concat(*head, *tail) : intern("");
}

void VM::add_native(const char* name, Native native, ui32 declared_count, Content* content) {
    add_to_table(&GlobalScope::externals, name, wrap_native(native, declared_count), content);
}

void VM::add_fscommand(const char* name, Native native, ui32 declared_count, Content* content) {
    add_to_table(&GlobalScope::fscommands, name, wrap_native(native, declared_count), content);
}

void VM::add_global_native(const char* name, Native native, ui32 declared_count, Content* content) {
    add_to_table(&GlobalScope::global, name, wrap_native(native, declared_count), content);
}

void VM::add_global_object(const char* name, const NativeEntry* table, Content* content) {
    const ObjectPtr object = make_object();
    add_to_table(&GlobalScope::global, name, object, content);
    // The table ends at the entry whose function is null. Its natives are put in bare, without a
    // declared count.
    for (; table->function != nullptr; ++table) {
        object->put(table->name, table->function);
    }
}

// Unlike the tables that ensure_table() makes, this one gets no prototype, so it does not fall
// back on the VM's own callbacks.
void VM::add_callback(const Symbol* name, Any callback) {
    if (!m_scope->callbacks) {
        m_scope->callbacks = make_object();
    }
    m_scope->callbacks->put(name, std::move(callback));
}

void VM::register_class(const Symbol* name, Any constructor) {
    ensure_table(*m_scope, &GlobalScope::classes).put(name, std::move(constructor));
}

void VM::create_content_global(GlobalScope& scope) {
    ensure_table(scope, &GlobalScope::global);
}

Object& VM::ensure_table(GlobalScope& scope, ObjectPtr GlobalScope::*field) {
    if (!(scope.*field)) {
        // The VM's own table of the same kind becomes the prototype, so a content's table adds to
        // it or hides its members without changing it. For the VM's own scope the field is still
        // null here, and so is the prototype.
        scope.*field = make_object((m_own_scope.*field).get());
    }
    return *(scope.*field);
}

void VM::add_to_table(ObjectPtr GlobalScope::*field, const char* name, Any member, Content* content) {
    ensure_table(content != nullptr ? content->get_global_scope() : *m_scope, field).put(name, std::move(member));
}

Any VM::wrap_native(Native native, ui32 declared_count) {
    return declared_count == 0 ? Any(native) : Any(make<NativeFunction2>(native, declared_count));
}

void VM::mouse_down() {
    notify_listeners(m_scope->mouse_listeners, SymbolId::OnMouseDown);
}

void VM::mouse_up() {
    notify_listeners(m_scope->mouse_listeners, SymbolId::OnMouseUp);
}

void VM::mouse_move() {
    notify_listeners(m_scope->mouse_listeners, SymbolId::OnMouseMove);
}

void VM::key_down() {
    notify_listeners(m_scope->key_listeners, SymbolId::OnKeyDown);
}

void VM::key_up() {
    notify_listeners(m_scope->key_listeners, SymbolId::OnKeyUp);
}

void VM::notify_listeners(const Vector<ObjectPtr>& listeners, SymbolId event) {
    // A copy, since handlers may add and remove listeners.
    for (const ObjectPtr& listener : Vector<ObjectPtr>(listeners)) {
        // The handler is looked up just before its call, so one that an earlier listener replaced
        // is seen, while a listener removed meanwhile still gets this event.
        call_no_args(listener->get_member(symbol(event)), listener);
    }
}

void VM::trace(const Any& value) {
    const Symbol* text = to_string(value);
    // Tracing a 5-byte text costs 1,029 units, so a budget of 100,000 covers 97 of them. The one
    // that exceeds it is still printed.
    spend(kReportWork + text->length());
    debug_print("TRACE: %s\n", text->text());
    if (m_context->trace_listener != nullptr) {
        m_context->trace_listener->receive(text->text());
    }
}

}  // namespace ostrel
