// A content's queue of scripts: frames and events add to it, and the content's update runs it.
#pragma once

#include <map>

#include "ostrel/Display/LoadEventImpl.h"
#include "ostrel/Format/Resource.h"
#include "ostrel/Script/Function.h"

namespace ostrel {

/// A queued script is dropped when its target has been removed by its turn, unless it was added with `force`.
class ActionPlayer {
public:
    class Action;

    explicit ActionPlayer(Context& context);
    ActionPlayer(const ActionPlayer&) = delete;
    ActionPlayer& operator=(const ActionPlayer&) = delete;
    ~ActionPlayer();

    /// `target` is a sprite, or a button, whose actions run on its parent.
    void add_movie_action(Resource& resource, ui32 action, DisplayObject& target, bool force);
    void add_event_action(Closure& handler, DisplayObject& target, bool force);
    /// Joins the queue at the start of the next run().
    void add_load_init_action(LoadListener& loader, Sprite& target);

    void run_now(Resource& resource, ui32 action, DisplayObject& target);
    /// At once, but only the first time that this content meets `script`.
    void run_once(Resource& resource, const ChunkFrameContentDoAction& script, DisplayObject& target);
    void call_now(Closure& handler);

    /// Runs the queue until it is empty, so also what its scripts add.
    void run();
    /// Forgets which scripts have run once.
    void clear() { m_ran_once.clear(); }

private:
    struct Queue {
        Action* first = nullptr;
        Action** end = &first;  ///< Where the next one is linked in.

        void push(Action* action);
        /// Null when the queue is empty.
        Action* pop();
    };

    /// The movie is held so that no other can come to lie at the same address.
    using RanOnce =
        std::map<const void*, Ptr<Resource>, std::less<>, Allocator<std::pair<const void* const, Ptr<Resource>>>>;

    template <class T, class... Args>
    void add(Queue& queue, Args&&... args);
    /// Ends a run or dropped action and keeps its block for the next one: a movie queues its frame scripts and events
    /// anew every frame, and so needs no new memory once it has run a frame or two.
    void recycle(Action* action);

    /// A block that any kind of action fits in, kept for reuse.
    struct FreeBlock {
        FreeBlock* next;
    };

    Context* m_context;
    Queue m_main;
    Queue m_deferred;
    RanOnce m_ran_once;
    FreeBlock* m_free = nullptr;
    size_type m_free_count = 0;
};

}  // namespace ostrel
