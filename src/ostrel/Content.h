// One playing movie, and everything that the game does with it.
#pragma once

#include <initializer_list>
#include <span>

#include "ostrel/Support/Ptr.h"
#include "ostrel/Value.h"

namespace ostrel {

class ActionPlayer;
class Context;
class Object;
class ObjectList;
class Resource;
class Sprite;
class Symbol;
struct FontResource;
struct GlobalScope;
struct ImageResource;
struct SoundResource;
struct SymbolData;
struct TextResource;

/// Made by Context::create_content() or Context::add_content(). A native must not reset, destroy or update the content
/// whose script called it.
class Content : public WeakTarget {
public:
    static constexpr size_type kMaxCallArguments = 4;

    /// A second, unlisted content that shares this one's movie; null without memory.
    Content* duplicate_content(void* user);
    /// Starts the movie again from its first frame. Its variables and callbacks stay.
    void reset();
    /// Runs the scripts that are still pending and frees the content. A listed one leaves its context's list.
    void destroy();

    // Variables live in the content's global object, which scripts call `_global`. A name is never a path.

    void set_variable(const char* name, const Value& value);
    Value get_variable(const char* name);

    /// Calls what the movie has published under `name` with ExternalInterface.addCallback, if anything.
    template <class... Arguments>
    Value call_variable(const char* name, const Arguments&... arguments) {
        static_assert(sizeof...(Arguments) <= kMaxCallArguments);
        return call_callback(name, {Value(arguments)...});
    }

    // As the Context's operations of the same names, but for this content alone, where they hide those.

    void register_native(const char* name, Native native, ui32 argument_count);
    void register_fscommand(const char* name, Native native, ui32 argument_count);
    void register_global_function(const char* name, Native native, ui32 argument_count);
    /// A global object whose methods are the table's natives.
    void set_object(const char* name, const NativeEntry* table);

    /// Has every display object of the content, the removed ones too, mark its texts.
    void mark_texts() const;

    /// For a DisplayObjectRef. A reset makes a new one.
    Sprite* get_root_object() const;

    // Each frame; the context calls these for its listed contents.

    void on_mouse_move(flt x, flt y);
    void on_mouse_down();
    void on_mouse_up();
    void on_key_down();
    void on_key_up();
    /// Plays as many movie frames as are due, with their scripts.
    void update();
    void render();
    /// Runs the queued scripts without playing a frame.
    void run_actions();

    flt get_frame_rate() const;
    /// Updates a second; 60 unless set. Anything below 1, or not finite, is ignored.
    flt get_frame_period() const;
    void set_frame_period(flt period);

    /// While hit tests are off, bounds are not kept up to date either.
    bool is_hit_test_enabled() const { return m_hit_test_enabled; }
    void enable_hit_test() { m_hit_test_enabled = true; }
    void disable_hit_test() { m_hit_test_enabled = false; }

    const ui8* get_data() const { return m_data; }
    void* get_user_data() const { return m_user; }
    void set_user_data(void* user) { m_user = user; }
    const char* get_name() const;
    /// One of the four floats that the movie carries for the embedder; 0 for any other index.
    flt get_properties_float(size_type index) const;

    // The movie's tables; see Resource.

    ui32 get_symbol_count() const;
    std::span<const SymbolData> get_symbols() const;
    const SymbolData& get_symbol(ui32 index) const;
    const Symbol* get_symbol2(ui32 index) const;
    ui32 get_image_count() const;
    std::span<const ImageResource> get_image_resources() const;
    const ImageResource& get_image_resource(ui32 index) const;
    ui32 get_sound_count() const;
    std::span<const SoundResource> get_sound_resources() const;
    const SoundResource& get_sound_resource(ui32 index) const;
    const SoundResource* find_sound_resource(const Symbol* name) const;
    ui32 get_text_count() const;
    std::span<const TextResource> get_text_resources() const;
    const TextResource& get_text_resource(ui32 index) const;
    ui32 get_font_count() const;
    std::span<const FontResource> get_font_resources() const;
    const FontResource& get_font_resource(ui32 index) const;

    // For the rest of the player.

    Context& context() const { return *m_context; }
    const abstract::Alloc& alloc() const;
    Resource& get_resource() const;
    ObjectList& get_object_list() const;
    ActionPlayer& get_action_player() const;
    GlobalScope& get_global_scope() const;
    Object& get_variables() const;
    /// The content into one of whose sprites this one has been loaded.
    void set_parent_content(Content* parent);

    /// By create() and destroy() only.
    explicit Content(Context* context);
    ~Content();

private:
    friend class Context;
    struct Impl;

    static Content* create(Context& context, void* user);
    bool setup(const ui8* data, size_type size);
    void start();
    void tear_down_display();
    Value call_callback(const char* name, std::initializer_list<Value> arguments);

    Context* m_context;
    const ui8* m_data = nullptr;
    void* m_user = nullptr;
    bool m_hit_test_enabled = true;
    Impl* m_pimpl = nullptr;
};

}  // namespace ostrel
