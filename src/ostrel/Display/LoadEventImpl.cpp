/*
 * Passes the Loader's reports on one movie request to the target sprite and to an optional script
 * listener. on_loaded() keeps the finished content, which the sprite takes over later in its own
 * update. cancel() cuts the ties to both and hands the content back to the Loader; an event that
 * still holds content must be cancelled before it is destroyed.
 */
#include "ostrel/Display/LoadEventImpl.h"

#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Display/Sprite.h"
#include "ostrel/Script/VM.h"

namespace ostrel {

LoadEventImpl::LoadEventImpl(Sprite& target, const char* url, LoadListener* listener)
    : m_content(&target.content()), m_target(&target), m_url(url, &target.alloc()), m_listener(listener) {}

LoadEventImpl::~LoadEventImpl() {
    verify(loaded_content() == nullptr, "m_loaded_content == nullptr");
}

void LoadEventImpl::on_loaded(Content* content, si32 loaded, si32 total) {
    // A listener may cancel the load from inside its report, which drops the sprite's reference
    // and m_listener. These two copies keep both objects alive until the function returns.
    const Ptr<LoadEventImpl> self = this;
    const Ptr<LoadListener> listener = m_listener;
    const VM::ContentScope scope(m_content->context().vm(), m_content);
    Sprite* const target = m_target;
    if (target == nullptr) {
        return;
    }

    // The content is kept first, so that the Loader gets it back when a listener cancels.
    const bool complete = loaded == total;
    // A report of 500 out of 1000 only moves the progress; the content is kept at 1000 out of
    // 1000.
    if (complete && content != nullptr) {
        m_loaded_content = content;
        content->set_parent_content(m_content);
    }
    target->set_load_progress(loaded, total);
    if (listener) {
        listener->on_load_progress(*target, loaded, total);
    }
    // Tests the member and not the local copy, because the progress report may just have cancelled
    // the request. Data is run here for partial progress only; after the last report the sprite
    // raises it when it takes the movie over.
    if (m_target != nullptr && !complete) {
        target->do_clip_action(ClipEvent::Data, Sprite::When::Now);
    } else if (m_target != nullptr && listener) {
        listener->on_load_complete(*target);
    }
}

void LoadEventImpl::on_error() {
    // cancel() clears target and listener together, so while there is a listener the target is set
    // too.
    if (const Ptr<LoadListener> listener = m_listener) {
        const VM::ContentScope scope(m_content->context().vm(), m_content);
        listener->on_load_error(*m_target, "LoadNeverCompleted");
    }
}

Content* LoadEventImpl::loaded_content() const {
    return m_loaded_content.get();
}

void LoadEventImpl::cancel() {
    // Both are cleared before the Loader is called, so a report it makes during that call finds
    // nobody to tell.
    m_target = nullptr;
    m_listener = nullptr;
    if (abstract::Loader* loader = m_content->context().loader) {
        loader->unload_movie(loaded_content(), *this);
    }
    m_loaded_content = nullptr;
}

void LoadEventImpl::destroy() {
    dispose(m_content->alloc(), this);
}

}  // namespace ostrel
