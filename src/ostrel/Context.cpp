/*
 * Sets up and takes down the state that all movies of a context share, and passes each input
 * event, update and drawing call on to the listed contents in list order. The symbol table and the
 * script machine are made before any content and outlive them all, since ending a content still
 * runs its pending scripts. Only m_contents is driven and destroyed from here, while text
 * collection goes through m_every_content, because unlisted movies hold symbols of the same table.
 * The static functions take the VM alone, so that a native can call them with what it was given.
 */
#include "ostrel/Context.h"

#include <algorithm>

#include "ostrel/Content.h"
#include "ostrel/Platform.h"
#include "ostrel/Script/VM.h"
#include "ostrel/Support/Text.h"

namespace ostrel {

// The context's own memory comes straight from the callbacks, and everything after it is taken
// through the context. When either the symbols or the VM cannot be made, the half-built context
// goes through the normal destruction, which is why the destructor tests both pointers.
Context* Context::create_context(const abstract::Alloc& callbacks) {
    if (callbacks.alloc == nullptr || callbacks.free == nullptr) {
        return nullptr;
    }
    auto* context = try_create<Context>(callbacks, callbacks);
    if (context == nullptr) {
        return nullptr;
    }
    context->m_symbols = try_create<SymbolTable>(*context, context);
    context->m_vm = try_create<VM>(*context, *context);
    if (context->m_symbols == nullptr || context->m_vm == nullptr) {
        destroy_context(context);
        return nullptr;
    }
    context->m_vm->setup_library(*context);
    return context;
}

bool Context::destroy_context(Context* context) {
    if (context == nullptr) {
        return false;
    }
    dispose(*context, context);
    return true;
}

Context::Context(const abstract::Alloc& callbacks) : Alloc(callbacks), m_contents(this), m_every_content(this) {}

// The contents go first, while the VM can still run their last scripts. After a failed creation
// the list is empty, so the missing VM is not needed.
Context::~Context() {
    destroy_contents();
    if (m_vm != nullptr) {
        dispose(*this, m_vm);
    }
    if (m_symbols != nullptr) {
        dispose(*this, m_symbols);
    }
}

// The library is set up last because its names must be made in the renewed symbol table. Unlisted
// contents are not destroyed here.
void Context::reset() {
    destroy_contents();
    m_vm->finalize();
    m_symbols->reset();
    m_vm->setup_library(*this);
}

void Context::destroy_contents() {
    // The front is read anew on each turn, as the last scripts of a content may change the list.
    // remove_content() unlinks before it destroys, so every turn shortens the list.
    while (!m_contents.empty()) {
        remove_content(m_contents.front());
    }
}

Content* Context::create_content(const ui8* data, size_type size, void* user) {
    Content* content = Content::create(*this, user);
    // A refused movie was never listed, so it is destroyed directly and not through
    // remove_content().
    if (content != nullptr && !content->setup(data, size)) {
        content->destroy();
        debug_write("Contentのセットアップに失敗しました。\n");
        return nullptr;
    }
    return content;
}

Content* Context::add_content(const ui8* data, size_type size, void* user) {
    Content* content = create_content(data, size, user);
    attach_content(content);
    return content;
}

bool Context::remove_content(Content* content) {
    // Unlinking comes before destroying, so scripts that run during destroy() no longer find the
    // content listed, and a second removal of it returns false.
    if (m_contents.remove(content) == 0) {
        return false;
    }
    content->destroy();
    return true;
}

void Context::attach_content(Content* content) {
    // A content listed twice would be updated and drawn twice a frame, so attaching it again
    // changes nothing. Null is let through for add_content(), whose movie may have been refused.
    if (content != nullptr && std::ranges::find(m_contents, content) == m_contents.end()) {
        m_contents.push_back(content);
    }
}

void Context::detach_content(Content* content) {
    m_contents.remove(content);
}

void Context::reset_contents() {
    std::ranges::for_each(m_contents, &Content::reset);
}

void Context::mouse_move(flt x, flt y) {
    for (Content* content : m_contents) {
        content->on_mouse_move(x, y);
    }
}

void Context::mouse_down() {
    std::ranges::for_each(m_contents, &Content::on_mouse_down);
}

void Context::mouse_up() {
    std::ranges::for_each(m_contents, &Content::on_mouse_up);
}

void Context::key_down() {
    std::ranges::for_each(m_contents, &Content::on_key_down);
}

void Context::key_up() {
    std::ranges::for_each(m_contents, &Content::on_key_up);
}

// A content that a native adds during this pass lands at the end of the std::list and still gets
// its update in the same pass.
void Context::update() {
    std::ranges::for_each(m_contents, &Content::update);
}

void Context::collect_texts() {
    if (m_vm->is_entered() || !m_symbols->collection_due()) {
        return;
    }
    // Marking must reach every holder before collect() runs, since a symbol left unmarked counts
    // as unused.
    m_vm->mark_texts();
    for (const Content* content : m_every_content) {
        content->mark_texts();
    }
    // A freed record may become another text at the same address, which the lookups' memories must not take for
    // the old one.
    if (m_symbols->collect() != 0) {
        m_vm->note_property_change();
    }
}

void Context::render() {
    std::ranges::for_each(m_contents, &Content::render);
}

void Context::register_native(VM& vm, const char* name, Native native, ui32 argument_count) {
    vm.add_native(name, native, argument_count);
}

void Context::register_fscommand(VM& vm, const char* name, Native native, ui32 argument_count) {
    vm.add_fscommand(name, native, argument_count);
}

void Context::register_global_function(VM& vm, const char* name, Native native, ui32 argument_count) {
    vm.add_global_native(name, native, argument_count);
}

void Context::set_global_object(VM& vm, const char* name, const NativeEntry* table) {
    vm.add_global_object(name, table);
}

void Context::set_global_variable(VM& vm, const char* name, const Value& value) {
    // With a null content in scope, no movie is the current one while the global object is
    // written.
    const VM::ContentScope scope(vm, nullptr);
    vm.global_object().put(name, vm.import_value(value));
}

Value Context::get_global_variable(VM& vm, const char* name) {
    const VM::ContentScope scope(vm, nullptr);
    return VM::export_value(vm.global_object().get_member(vm.intern(name)));
}

Value Context::get_argument(VM& vm, ui32 number) {
    return VM::export_value(vm.argument(number));
}

ui32 Context::get_argument_count(VM& vm) {
    return vm.argument_count();
}

ui32 Context::get_declared_argument_count(VM& vm) {
    return vm.declared_argument_count();
}

void Context::push_result(VM& vm, const Value& value) {
    vm.push(vm.import_value(value));
}

Content* Context::get_current_content(VM& vm) {
    return vm.current_content();
}

const Symbol* Context::get_symbol(const char* text) {
    return m_symbols->intern(text);
}

const Symbol* Context::format_symbol(const char* format, ...) {
    String text(this);
    std::va_list arguments;
    va_start(arguments, format);
    format_into(text, format, arguments);
    // The argument list is finished with before interning, which needs only the formatted text.
    va_end(arguments);
    return m_vm->intern(text);
}

void Context::set_render_content(Content* content) {
    m_render_content = content;
    // The renderer is told on every call, also when the content is null or the same as before.
    if (renderer != nullptr) {
        renderer->set_content(content);
    }
}

}  // namespace ostrel
