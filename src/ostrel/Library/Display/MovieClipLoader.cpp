// The script class MovieClipLoader: loads a movie into a clip and tells its listeners how that goes.
#include "ostrel/Display/Sprite.h"
#include "ostrel/Library/Binding.h"
#include "ostrel/Library/Library.h"
#include "ostrel/Script/Wrappers.h"

namespace ostrel::as20 {

// Starts loads into clips and passes their progress on to script listeners. load_clip() gives the
// loader itself to the sprite as its LoadListener, and the sprite's later callbacks arrive in the
// on_load_* methods. Those all end in dispatch(), which calls the method named after the event on
// the listeners. The functions below the class check script arguments before they reach it, so the
// class works with a listener that is not null and a live target.
class MovieClipLoader final : public LoadListener {
public:
    static const TypeDescriptor kType;
    static constexpr const char* kTypeText = "as20::MovieClipLoader*";

    explicit MovieClipLoader(VM& vm) : LoadListener(vm, kType), m_listeners(&vm.alloc()) {}

    bool add_listener(const ObjectPtr& listener) {
        // The length is spent before the search, which may have to walk the whole list.
        vm().spend(m_listeners.size());
        const bool is_new = std::ranges::find(m_listeners, listener) == m_listeners.end();
        if (is_new) {
            m_listeners.push_back(listener);
        }
        // Each listener is held once, so adding it again returns false and does not make it hear
        // events twice.
        return is_new;
    }

    bool remove_listener(const ObjectPtr& listener) {
        vm().spend(m_listeners.size());
        // As add_listener() keeps out duplicates, this removes one entry at most; false means that
        // it was not there.
        return std::erase(m_listeners, listener) > 0;
    }

    bool load_clip(const char* url, Sprite& target) {
        // Passing `this` is what brings the later callbacks here. If the load does not start,
        // listeners get onLoadError and no onLoadStart, and the script gets false.
        const bool started = target.load_movie(url, this);
        if (started) {
            dispatch("onLoadStart", target, {});
        } else {
            on_load_error(target, "URLNotFound");
        }
        return started;
    }

    void on_load_progress(Sprite& target, si32 loaded, si32 total) override {
        dispatch("onLoadProgress", target, {loaded, total});
    }
    void on_load_complete(Sprite& target) override { dispatch("onLoadComplete", target, {0}); }
    void on_load_init(Sprite& target) override { dispatch("onLoadInit", target, {}); }
    void on_load_error(Sprite& target, const char* error_code) override {
        dispatch("onLoadError", target, {vm().intern(error_code), 0});
    }

    void finalise() override {
        Object::finalise();
        // Gives up the references to the listeners, which could otherwise keep them alive through
        // this list.
        m_listeners.clear();
    }

private:
    /// The clip is the first argument of every event. Handlers may add and remove listeners.
    void dispatch(const char* event, Sprite& target, std::initializer_list<Any> further) {
        VM& machine = vm();
        const Symbol* name = machine.intern(event);
        const Any clip = machine.script_object(target);
        // Pays for the copy of the list made in the next line.
        machine.spend(m_listeners.size() * sizeof(Any));
        // A handler that adds or removes a listener would invalidate iterators into m_listeners,
        // hence the copy. One removed during the event is still called this time, and one added
        // waits for the next event.
        for (const ObjectPtr& listener : Vector<ObjectPtr>(m_listeners)) {
            // Arguments are pushed last to first. For onLoadProgress the order is total, loaded,
            // clip, which makes the clip argument 1 of 3.
            std::for_each(std::rbegin(further), std::rend(further), [&](const Any& value) { machine.push(value); });
            machine.push(clip);
            machine.call_method(listener, name, static_cast<ui32>(further.size() + 1));
        }
    }

    Vector<ObjectPtr> m_listeners;
};

const TypeDescriptor MovieClipLoader::kType = TypeDescriptor::draw();

}  // namespace ostrel::as20

namespace ostrel::library {
namespace {

using as20::MovieClipLoader;

template <auto Change>
Any change_listeners(MovieClipLoader& loader, Call& call) {
    const ObjectPtr listener = call.object<Object>(1, "listener");
    // A missing or unsuitable listener gives false without touching the list. Change is
    // add_listener or remove_listener.
    return listener && (loader.*Change)(listener);
}

Sprite* target_argument(Call& call, ui32 number) {
    const Ptr<MovieClip> clip = call.object<MovieClip>(number, "target");
    // Null both for an argument that is no clip and for a clip whose sprite has gone, so callers
    // need a single test.
    return clip ? clip->display_object() : nullptr;
}

Any load_clip(MovieClipLoader& loader, Call& call) {
    const Symbol* url = call.string(1);
    Sprite* target = target_argument(call, 2);
    // False means either that there was no target, in which case no event is sent, or that the
    // load did not start.
    return target != nullptr && loader.load_clip(url->text(), *target);
}

Any unload_clip(MovieClipLoader& /*loader*/, Call& call) {
    Sprite* target = target_argument(call, 1);
    if (target != nullptr) {
        target->unload_movie();
    }
    // The pointer is only compared here, not followed. True means that there was a clip to unload,
    // whatever came of it.
    return target != nullptr;
}

ObjectPtr make_loader(VM& vm) {
    return vm.make<MovieClipLoader>();
}

constexpr Member kMembers[] = {
    method("addListener",
           bind_self<change_listeners<&MovieClipLoader::add_listener>, "MovieClipLoader_addListener", "mcl">),
    method("removeListener",
           bind_self<change_listeners<&MovieClipLoader::remove_listener>, "MovieClipLoader_removeListener", "mcl">),
    method("loadClip", bind_self<load_clip, "MovieClipLoader_loadClip", "mcl">),
    method("unloadClip", bind_self<unload_clip, "MovieClipLoader_unloadClip", "mcl">),
};

}  // namespace

void install_clip_loader(Object& global) {
    // The type id must match the objects make_loader() creates, as the members are bound to that
    // class.
    define_class(
        global,
        {.name = "MovieClipLoader", .type = MovieClipLoader::kType.id, .members = kMembers, .factory = make_loader});
}

}  // namespace ostrel::library
