/*
 * Runs one movie: Impl holds its parsed resource, display objects, actions and script globals.
 * setup reads the data, tells the loader of the assets and builds the root sprite; after that,
 * update plays as many frames as the credit allows and render draws from the root down. Input,
 * updates and callbacks open a ContentScope first, so that the VM works on this content. create
 * registers the object with the context, and destroy undoes that and frees it.
 */
#include "ostrel/Content.h"

#include <cmath>

#include "ostrel/Context.h"
#include "ostrel/Display/ActionPlayer.h"
#include "ostrel/Display/ObjectList.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Format/MovieReader.h"
#include "ostrel/Script/VM.h"

namespace ostrel {
namespace {

constexpr flt kDefaultFramePeriod = 60;

using LoaderHook = void (abstract::Loader::*)(Content*, ui32, const char*);

/// Tells the Loader, if there is one, of each of the movie's pictures and sounds.
void announce_assets(Content& content, LoaderHook image_hook, LoaderHook sound_hook) {
    abstract::Loader* loader = content.context().loader;
    if (loader == nullptr) {
        return;
    }
    for (const ImageResource& image : content.get_image_resources()) {
        (loader->*image_hook)(&content, image.id, content.get_symbol2(image.name)->text());
    }
    for (const SoundResource& sound : content.get_sound_resources()) {
        (loader->*sound_hook)(&content, sound.id, content.get_symbol2(sound.name)->text());
    }
}

/// Hands an input event to the display objects, then to the script's listeners.
template <class... Arguments>
void deliver(Content& content, void (VM::*to_listeners)(), void (DisplayObject::*to_objects)(Arguments...),
             Arguments... arguments) {
    // The scope spans both steps, so objects and listeners alike run with this content as the VM's
    // current one.
    VM& vm = content.context().vm();
    const VM::ContentScope scope(vm, &content);
    content.get_object_list().walk(to_objects, arguments...);
    (vm.*to_listeners)();
}

}  // namespace

// Members are destroyed in reverse order, so the reference to the resource goes last, after the
// script scope, the actions and the display objects.
struct Content::Impl {
    explicit Impl(Context& context) : objects(context), actions(context), scope(context) {}

    Ptr<Resource> resource;
    Sprite* root = nullptr;  ///< Owned by `objects`.
    WeakPtr<Content> parent;
    ObjectList objects;
    ActionPlayer actions;
    GlobalScope scope;
    flt frame_rate = 0;
    flt frame_period = kDefaultFramePeriod;
    flt frame_credit = kDefaultFramePeriod;  ///< Gains the frame rate in each update; a frame costs the period.
};

// The allocation of Impl can fail and a constructor cannot answer that, so create checks m_pimpl
// afterwards. The other methods count on it being there.
Content::Content(Context* context) : m_context(context), m_pimpl(try_create<Impl>(*context, *context)) {
    if (verify(m_pimpl != nullptr, "m_pimpl")) {
        context->vm().create_content_global(m_pimpl->scope);
    }
}

Content::~Content() {
    if (m_pimpl != nullptr) {
        dispose(alloc(), m_pimpl);
    }
}

Content* Content::create(Context& context, void* user) {
    auto* content = try_create<Content>(context, &context);
    if (content != nullptr && content->m_pimpl != nullptr) {
        content->m_user = user;
        context.m_every_content.push_back(content);
        return content;
    }
    // Reached with an object only when its Impl is missing. It was not yet registered with the
    // context, so disposing of it is all the clean-up needed.
    if (content != nullptr) {
        dispose(context, content);
    }
    debug_write("ContentのAllocateに失敗しました。\n");
    return nullptr;
}

bool Content::setup(const ui8* data, size_type size) {
    m_data = data;
    // Null data is passed on as an empty span, whatever size the caller gave.
    m_pimpl->resource = read_movie(*m_context, {data, data != nullptr ? size : 0});
    // On this path the root stays null, which is how destroy knows that there is no display to
    // tear down.
    if (!m_pimpl->resource) {
        return false;
    }
    // The loader hears of the pictures and sounds before start creates the root sprite.
    announce_assets(*this, &abstract::Loader::image_loaded, &abstract::Loader::sound_loaded);
    start();
    m_context->symbols().reserve_transients();
    return true;
}

Content* Content::duplicate_content(void* user) {
    Content* twin = verify(m_data != nullptr, "m_data != nullptr") ? create(*m_context, user) : nullptr;
    if (twin != nullptr) {
        twin->m_data = m_data;
        // Both contents refer to the same parsed resource, so the data is not read a second time.
        // Display objects, actions and script globals are the twin's own.
        twin->m_pimpl->resource = m_pimpl->resource;
        twin->start();
    }
    return twin;
}

// Shared by setup, duplicate_content and reset. The resource must be in place, since get_resource
// dereferences it unchecked.
void Content::start() {
    m_pimpl->root = Sprite::create_root(*this, get_resource());
    m_pimpl->frame_rate = get_resource().properties().frame_rate;
}

// Callers must have a ContentScope open, because actions run here, and the root must exist. The
// order matters: the actions run after the unload but before destroy_removed, and the root pointer
// is cleared before the objects it may point to are destroyed.
void Content::tear_down_display() {
    m_context->vm().stack().release_unused();
    m_pimpl->root->unload();
    m_pimpl->actions.run();
    m_pimpl->root = nullptr;
    m_pimpl->objects.destroy_removed();
}

void Content::reset() {
    const VM::ContentScope scope(m_context->vm(), this);
    tear_down_display();
    // Cleared after the tear-down, so that listeners which its last actions add are dropped as
    // well. The content's global object is not replaced here.
    m_pimpl->scope.key_listeners.clear();
    m_pimpl->scope.mouse_listeners.clear();
    start();
}

void Content::destroy() {
    m_context->detach_content(this);
    if (m_pimpl->root != nullptr) {
        VM& vm = m_context->vm();
        // While the parent lives, the VM stays with the content that is current at the call.
        // Without a parent, or once it has gone, this content becomes current for its own last
        // actions.
        const VM::ContentScope scope(vm, m_pimpl->parent.get() != nullptr ? vm.current_content() : this);
        tear_down_display();
        // The loader is told of the release only after the display has been torn down.
        announce_assets(*this, &abstract::Loader::image_released, &abstract::Loader::sound_released);
    }
    // The context must not keep a pointer to a content that is about to be freed.
    if (m_context->m_render_content == this) {
        m_context->m_render_content = nullptr;
    }
    std::erase(m_context->m_every_content, this);
    // The object ends here, so nothing may touch a member afterwards. The ContentScope above has
    // already closed with its block.
    dispose(alloc(), this);
}

void Content::set_variable(const char* name, const Value& value) {
    get_variables().put(m_context->get_symbol(name), m_context->vm().import_value(value));
}

Value Content::get_variable(const char* name) {
    const VM::ContentScope scope(m_context->vm(), this);
    return VM::export_value(get_variables().get_member(m_context->get_symbol(name)));
}

Value Content::call_callback(const char* name, std::initializer_list<Value> arguments) {
    VM& vm = m_context->vm();
    const VM::ContentScope scope(vm, this);
    // Pushed from last to first, so that the first argument ends on top: for (a, b, c) the pushes
    // are c, b, a.
    for (auto argument = std::rbegin(arguments); argument != std::rend(arguments); ++argument) {
        vm.push(vm.import_value(*argument));
    }
    return VM::export_value(vm.call_callback(m_context->get_symbol(name), static_cast<ui32>(arguments.size())));
}

void Content::register_native(const char* name, Native native, ui32 argument_count) {
    m_context->vm().add_native(name, native, argument_count, this);
}

void Content::register_fscommand(const char* name, Native native, ui32 argument_count) {
    m_context->vm().add_fscommand(name, native, argument_count, this);
}

void Content::register_global_function(const char* name, Native native, ui32 argument_count) {
    m_context->vm().add_global_native(name, native, argument_count, this);
}

void Content::set_object(const char* name, const NativeEntry* table) {
    m_context->vm().add_global_object(name, table, this);
}

void Content::on_mouse_move(flt x, flt y) {
    // Without a mouse input in the context the event is dropped, for objects and listeners alike.
    // The key events depend on key_input in the same way.
    if (m_context->mouse_input != nullptr) {
        deliver(*this, &VM::mouse_move, &DisplayObject::on_mouse_move, x, y);
    }
}

void Content::on_mouse_down() {
    if (m_context->mouse_input != nullptr) {
        deliver(*this, &VM::mouse_down, &DisplayObject::on_mouse_down);
    }
}

void Content::on_mouse_up() {
    if (m_context->mouse_input != nullptr) {
        deliver(*this, &VM::mouse_up, &DisplayObject::on_mouse_up);
    }
}

void Content::on_key_down() {
    if (m_context->key_input != nullptr) {
        deliver(*this, &VM::key_down, &DisplayObject::on_key_down);
    }
}

void Content::on_key_up() {
    if (m_context->key_input != nullptr) {
        deliver(*this, &VM::key_up, &DisplayObject::on_key_up);
    }
}

// Turns updates into movie frames by credit. With the default period of 60 and a frame rate of 30,
// the first update spends the initial 60 and gains 30, the second plays nothing and reaches 60,
// and the third plays again: one frame in two updates. At a rate of 120, each update after the
// first plays two frames.
void Content::update() {
    {
        const VM::ContentScope scope(m_context->vm(), this);
        Impl& state = *m_pimpl;
        // Runs even when no frame is due, so actions queued since the last update do not wait for
        // the next frame.
        state.actions.run();
        while (state.frame_credit >= state.frame_period) {
            state.frame_credit -= state.frame_period;
            // Objects removed earlier are destroyed before update_all goes over the list.
            state.objects.destroy_removed();
            state.objects.update_all();
            state.actions.run();
        }
        // Added after the loop, so a new rate or remainder first counts in the next update.
        state.frame_credit += state.frame_rate;
    }
    m_context->collect_texts();
}

void Content::mark_texts() const {
    m_pimpl->objects.mark_texts();
}

void Content::render() {
    m_context->set_render_content(this);
    // Done even without a renderer, so the transforms are brought up to date whether or not
    // anything is drawn.
    m_pimpl->root->update_transform();
    if (m_context->renderer != nullptr) {
        m_pimpl->root->render(*m_context->renderer);
    }
}

// Runs the queued actions between updates, without playing a frame or touching the credit.
void Content::run_actions() {
    const VM::ContentScope scope(m_context->vm(), this);
    m_pimpl->actions.run();
}

flt Content::get_frame_rate() const {
    return m_pimpl->frame_rate;
}

flt Content::get_frame_period() const {
    return m_pimpl->frame_period;
}

void Content::set_frame_period(flt period) {
    // The loop in update subtracts the period until the credit falls below it, so a zero or
    // negative period would never let it end. NaN fails the comparison, and a refused value leaves
    // the old period in force.
    if (period >= 1 && std::isfinite(period)) {
        m_pimpl->frame_period = period;
        // A full period of credit makes the next update play a frame at once, whatever had been
        // saved up before.
        m_pimpl->frame_credit = period;
    }
}

const char* Content::get_name() const {
    return get_symbol2(get_resource().properties().name)->text();
}

flt Content::get_properties_float(size_type index) const {
    const auto& extra = get_resource().properties().extra;
    // An index past the movie's extra values answers 0 instead of failing.
    return index < extra.size() ? extra[index] : 0;
}

// This and the following lookups forward to the resource, so they need a setup that succeeded, and
// duplicates get the same answers as their source.
ui32 Content::get_symbol_count() const {
    return get_resource().get_symbol_count();
}

std::span<const SymbolData> Content::get_symbols() const {
    return get_resource().get_symbols();
}

const SymbolData& Content::get_symbol(ui32 index) const {
    return get_resource().get_symbol(index);
}

// Unlike get_symbol, which gives the movie's SymbolData, this gives a Symbol, whose text the
// loader hooks and get_name use.
const Symbol* Content::get_symbol2(ui32 index) const {
    return get_resource().get_symbol2(index);
}

ui32 Content::get_image_count() const {
    return get_resource().get_image_count();
}

std::span<const ImageResource> Content::get_image_resources() const {
    return get_resource().get_image_resources();
}

const ImageResource& Content::get_image_resource(ui32 index) const {
    return get_resource().get_image_resource(index);
}

ui32 Content::get_sound_count() const {
    return get_resource().get_sound_count();
}

std::span<const SoundResource> Content::get_sound_resources() const {
    return get_resource().get_sound_resources();
}

const SoundResource& Content::get_sound_resource(ui32 index) const {
    return get_resource().get_sound_resource(index);
}

ui32 Content::get_text_count() const {
    return get_resource().get_text_count();
}

std::span<const TextResource> Content::get_text_resources() const {
    return get_resource().get_text_resources();
}

const TextResource& Content::get_text_resource(ui32 index) const {
    return get_resource().get_text_resource(index);
}

ui32 Content::get_font_count() const {
    return get_resource().get_font_count();
}

std::span<const FontResource> Content::get_font_resources() const {
    return get_resource().get_font_resources();
}

const FontResource& Content::get_font_resource(ui32 index) const {
    return get_resource().get_font_resource(index);
}

const SoundResource* Content::find_sound_resource(const Symbol* name) const {
    return get_resource().find_sound_resource(name);
}

Sprite* Content::get_root_object() const {
    // Null until start has run, and for a moment during a reset, between the tear-down and the new
    // root.
    return m_pimpl->root;
}

const abstract::Alloc& Content::alloc() const {
    return *m_context;
}

Resource& Content::get_resource() const {
    return *m_pimpl->resource;
}

ObjectList& Content::get_object_list() const {
    return m_pimpl->objects;
}

ActionPlayer& Content::get_action_player() const {
    return m_pimpl->actions;
}

GlobalScope& Content::get_global_scope() const {
    return m_pimpl->scope;
}

Object& Content::get_variables() const {
    // These are the script's globals, the object that set_variable writes to and get_variable
    // reads from.
    return *m_pimpl->scope.global;
}

void Content::set_parent_content(Content* parent) {
    // Held weakly, so the parent may be destroyed first; destroy then finds null and treats this
    // content as having no parent.
    m_pimpl->parent = parent;
}

}  // namespace ostrel
