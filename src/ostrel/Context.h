// The root of the vector-animation player: it owns the playing movies and the script machine that they share.
//
//     Context* context = Context::create_context({malloc, free});
//     context->renderer = &renderer;
//     Content* movie = context->add_content(bytes, size, nullptr);
//     ...each frame: input events, context->update(), context->render()...
//     Context::destroy_context(context);
//
// A context takes no locks: one thread at a time may use it, and different contexts may run on different threads.
#pragma once

#include <list>

#include "ostrel/Support/Debug.h"
#include "ostrel/Support/Memory.h"
#include "ostrel/Value.h"

namespace ostrel {

namespace abstract {
class Clock;
class KeyInput;
class Loader;
class MouseInput;
class Renderer;
class SoundPlayer;
class TraceListener;
}  // namespace abstract

class Content;
class Symbol;
class SymbolTable;

/// It is also the allocator of everything in it.
class Context : public abstract::Alloc {
public:
    /// Null when a callback is missing or gives no memory.
    static Context* create_context(const abstract::Alloc& callbacks);
    /// Destroys the listed contents too; unlisted ones must have been destroyed before. False for null.
    static bool destroy_context(Context* context);

    /// Destroys the listed contents and starts afresh, with new symbols and a new built-in library.
    void reset();

    // The embedder's interfaces (Platform.h); not owned.
    abstract::Loader* loader = nullptr;
    abstract::Renderer* renderer = nullptr;
    abstract::SoundPlayer* sound_player = nullptr;
    abstract::MouseInput* mouse_input = nullptr;
    abstract::KeyInput* key_input = nullptr;
    abstract::Clock* clock = nullptr;
    abstract::TraceListener* trace_listener = nullptr;

    /// How much the scripts of one content may do in one update, input event or callback before they are stopped as
    /// runaways: about one unit for each byte of code run or of memory taken.
    std::int64_t work_per_entry = 1 << 26;

    // Contents. The movie's bytes stay the caller's and must outlive the content.

    /// A content that only its owner updates and destroys, or null when the movie is refused.
    Content* create_content(const ui8* data, size_type size, void* user);
    /// A listed content, or null when the movie is refused.
    Content* add_content(const ui8* data, size_type size, void* user);
    /// Destroys a listed content; false, destroying nothing, when it is not listed.
    bool remove_content(Content* content);
    void attach_content(Content* content);
    void detach_content(Content* content);
    void reset_contents();

    // Each frame, for the listed contents in the order of their adding.

    void mouse_move(flt x, flt y);
    void mouse_down();
    void mouse_up();
    void key_down();
    void key_up();
    void update();
    void render();

    // For every content of the context; to be used while no script runs.

    /// Reached through ExternalInterface.call.
    static void register_native(VM& vm, const char* name, Native native, ui32 argument_count);
    /// Reached through an "FSCommand:" URL.
    static void register_fscommand(VM& vm, const char* name, Native native, ui32 argument_count);
    /// Reached by its bare name.
    static void register_global_function(VM& vm, const char* name, Native native, ui32 argument_count);
    /// A global object whose methods are the table's natives.
    static void set_global_object(VM& vm, const char* name, const NativeEntry* table);
    static void set_global_variable(VM& vm, const char* name, const Value& value);
    static Value get_global_variable(VM& vm, const char* name);

    // Inside a native. It reports a wrong argument with report_argument_error() and returns.

    /// From 1; 0 is `this`.
    static Value get_argument(VM& vm, ui32 number);
    static ui32 get_argument_count(VM& vm);
    /// The count that the native was registered with.
    static ui32 get_declared_argument_count(VM& vm);
    static void push_result(VM& vm, const Value& value);
    /// Whose script is running, or null.
    static Content* get_current_content(VM& vm);

    VM& vm() const { return *m_vm; }
    SymbolTable& symbols() const { return *m_symbols; }
    const Symbol* get_symbol(const char* text);
    [[gnu::format(printf, 2, 3)]] const Symbol* format_symbol(const char* format, ...);

    /// Frees the transient symbols that nothing holds any more, once enough were made since the last time. Nothing
    /// while an entry from the embedder is open: code that it runs may hold symbols that only it can see.
    void collect_texts();

    /// The content being drawn; setting it tells the renderer.
    Content* get_render_content() const { return m_render_content; }
    void set_render_content(Content* content);

    /// By create_context() and destroy_context() only.
    explicit Context(const abstract::Alloc& callbacks);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

private:
    friend class Content;
    friend class DisplayObject;
    friend class Sprite;

    void destroy_contents();

    std::list<Content*, Allocator<Content*>> m_contents;
    Vector<Content*> m_every_content;  ///< Listed or not.
    SymbolTable* m_symbols = nullptr;
    VM* m_vm = nullptr;
    Content* m_render_content = nullptr;
    bool m_blending = false;   ///< A sprite's blend mode is in force.
    ui32 m_last_identity = 0;  ///< Of the newest display object.
};

}  // namespace ostrel
