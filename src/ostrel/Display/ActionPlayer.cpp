/*
 * Queues scripts against display objects and runs them later, in the order they came in. Each add
 * function builds an action in a block from the free list, or in a new one when that is empty, and
 * links it into the main or the deferred queue. run() joins the deferred queue to the main one,
 * then pops, executes and recycles until nothing is left. The *_now functions bypass the queues.
 * Whatever an action needs is held by the action itself, except its target, which it only watches.
 */
#include "ostrel/Display/ActionPlayer.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>

#include "ostrel/Context.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/VM.h"

namespace ostrel {

// The target is held weakly, so a waiting action does not keep a display object alive. With
// `force` the script runs on an object that has been removed but still exists; once the object is
// gone, nothing can make it run.
class ActionPlayer::Action {
public:
    Action(DisplayObject& target, bool force) : m_target(&target), m_force(force) {}
    virtual ~Action() = default;

    void execute(ActionPlayer& player) {
        DisplayObject* target = m_target.get();
        if (target != nullptr && (m_force || !target->is_removed())) {
            execute_on(player, *target);
        }
    }

    Action* next = nullptr;

private:
    virtual void execute_on(ActionPlayer& player, DisplayObject& target) = 0;

    WeakPtr<DisplayObject> m_target;
    bool m_force;
};

namespace {

// Keeps the movie alive while it waits, because the action is only an index into that movie's
// tables.
class MovieAction final : public ActionPlayer::Action {
public:
    MovieAction(Resource& resource, ui32 action, DisplayObject& target, bool force)
        : Action(target, force), m_resource(&resource), m_action(action) {}

private:
    void execute_on(ActionPlayer& player, DisplayObject& target) override {
        player.run_now(*m_resource, m_action, target);
    }

    Ptr<Resource> m_resource;
    ui32 m_action;
};

// The target decides only whether the call is still made; the handler does not receive it.
class EventAction final : public ActionPlayer::Action {
public:
    EventAction(Closure& handler, DisplayObject& target, bool force) : Action(target, force), m_handler(&handler) {}

private:
    void execute_on(ActionPlayer& player, DisplayObject& /*target*/) override { player.call_now(*m_handler); }

    Ptr<Closure> m_handler;
};

class LoadInitAction final : public ActionPlayer::Action {
public:
    LoadInitAction(LoadListener& loader, Sprite& target) : Action(target, false), m_loader(&loader) {}

private:
    void execute_on(ActionPlayer& /*player*/, DisplayObject& target) override {
        // The constructor accepts nothing but a Sprite, so the cast back always finds one.
        m_loader->on_load_init(*target.as<Sprite>());
    }

    Ptr<LoadListener> m_loader;
};

/// Every kind of action is made in a block of this size, so that any freed block serves the next action of any kind.
constexpr size_type kActionBlock = std::max({sizeof(MovieAction), sizeof(EventAction), sizeof(LoadInitAction)});
constexpr size_type kActionAlignment = std::max({alignof(MovieAction), alignof(EventAction), alignof(LoadInitAction)});
static_assert(kActionAlignment <= alignof(std::max_align_t), "the embedder's blocks are aligned as malloc's are");
/// Blocks kept beyond this many are given back: a burst of scripts does not hold its memory for ever.
constexpr size_type kMostFreeBlocks = 256;

/// The sprite whose variables and timeline an object's actions use, or null.
Sprite* sprite_for_actions(DisplayObject& object) {
    if (object.type() != TYPE_BUTTON) {
        verify(object.type() == TYPE_SPRITE, "(32 == -1)");
        return object.as<Sprite>();
    }
    // A button without a parent has no timeline to act on. The null makes run_now() skip the
    // script.
    if (!verify(object.parent() != nullptr, "target")) {
        return nullptr;
    }
    verify(object.parent()->type() == TYPE_SPRITE, "obj->parent()->type() == TYPE_SPRITE");
    return object.parent()->as<Sprite>();
}

}  // namespace

// `end` points at the link that the next action goes into, so an empty queue needs no special
// case. Pushing A on an empty queue writes `first` and moves `end` to A's `next`; pushing B then
// writes A's `next`.
void ActionPlayer::Queue::push(Action* action) {
    action->next = nullptr;
    *std::exchange(end, &action->next) = action;
}

ActionPlayer::Action* ActionPlayer::Queue::pop() {
    Action* action = first;
    if (action != nullptr) {
        first = action->next;
    }
    // After the last action is popped, `end` would still point into it, and its block is about to
    // be reused. As `end` may point at the queue's own `first`, a queue must not be copied or
    // moved.
    if (first == nullptr) {
        end = &first;
    }
    return action;
}

ActionPlayer::ActionPlayer(Context& context) : m_context(&context), m_ran_once(&context) {}

ActionPlayer::~ActionPlayer() {
    // What is still queued is dropped without running. This must come before the free list is
    // emptied, because recycle() adds blocks to that list.
    for (Queue* queue : {&m_main, &m_deferred}) {
        while (Action* action = queue->pop()) {
            recycle(action);
        }
    }
    const abstract::Alloc& alloc = *m_context;
    while (FreeBlock* block = m_free) {
        ASAN_UNPOISON_MEMORY_REGION(block, kActionBlock);
        m_free = block->next;
        alloc.free(block);
    }
}

template <class T, class... Args>
void ActionPlayer::add(Queue& queue, Args&&... args) {
    static_assert(sizeof(T) <= kActionBlock && sizeof(FreeBlock) <= kActionBlock);
    // Once the scripts are stopped nothing more is queued, which ends frames that jump to each other for ever.
    if (!m_context->vm().spend(sizeof(T))) {
        return;
    }
    void* block = m_free;
    if (block != nullptr) {
        // The link to the next free block lies inside the block, which recycle() has poisoned, so
        // it must be made readable before the link is read.
        ASAN_UNPOISON_MEMORY_REGION(block, kActionBlock);
        m_free = m_free->next;
        --m_free_count;
    } else {
        block = allocate(*m_context, kActionBlock);
    }
    queue.push(new (block) T(std::forward<Args>(args)...));
}

void ActionPlayer::recycle(Action* action) {
    // The block begins where the complete object begins, and that address can be asked for only
    // while the object still lives.
    void* const block = dynamic_cast<void*>(action);
    action->~Action();
    // When 300 actions end in a row and the list was empty, 256 blocks are kept and 44 are given
    // back.
    if (m_free_count == kMostFreeBlocks) {
        static_cast<const abstract::Alloc&>(*m_context).free(block);
        return;
    }
    m_free = new (block) FreeBlock{m_free};
    ++m_free_count;
    // Under the address sanitizer a kept block reads as freed, so that a use of a run action is still caught.
    ASAN_POISON_MEMORY_REGION(block, kActionBlock);
}

void ActionPlayer::add_movie_action(Resource& resource, ui32 action, DisplayObject& target, bool force) {
    add<MovieAction>(m_main, resource, action, target, force);
}

void ActionPlayer::add_event_action(Closure& handler, DisplayObject& target, bool force) {
    add<EventAction>(m_main, handler, target, force);
}

void ActionPlayer::add_load_init_action(LoadListener& loader, Sprite& target) {
    add<LoadInitAction>(m_deferred, loader, target);
}

void ActionPlayer::run_now(Resource& resource, ui32 action, DisplayObject& target) {
    if (Sprite* sprite = sprite_for_actions(target)) {
        const ActionData& block = resource.get_action(action);
        m_context->vm().execute(block.code, block.length, resource, *sprite);
    }
}

void ActionPlayer::run_once(Resource& resource, const ChunkFrameContentDoAction& script, DisplayObject& target) {
    // The script is entered in the map before it runs, so if it leads back to itself it is not
    // started a second time. The key is the chunk's address, and the map's value keeps that
    // address from being reused.
    if (m_ran_once.try_emplace(&script, &resource).second) {
        run_now(resource, script.action, target);
    }
}

void ActionPlayer::call_now(Closure& handler) {
    m_context->vm().call_closure(handler);
}

void ActionPlayer::run() {
    // Load notices line up behind what is already waiting. With A and B queued and L deferred, the
    // order is A, B, L, and a script that A adds comes after L. A notice added while the main
    // queue runs stays deferred until the next run().
    while (Action* action = m_deferred.pop()) {
        m_main.push(action);
    }
    // The action leaves the queue before it executes, so its script may add others freely, but its
    // block is recycled only afterwards because the action is still in use.
    while (Action* action = m_main.pop()) {
        action->execute(*this);
        recycle(action);
    }
}

}  // namespace ostrel
