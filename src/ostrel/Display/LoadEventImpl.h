// A sprite's request for another movie, and the script object that wants to hear how it goes.
#pragma once

#include "ostrel/Platform.h"
#include "ostrel/Script/Object.h"

namespace ostrel {

class Sprite;

/// The base of the script class that loads clips. `target` is the sprite being loaded into.
class LoadListener : public Object {
public:
    virtual void on_load_progress(Sprite& target, si32 loaded, si32 total) = 0;
    virtual void on_load_complete(Sprite& target) = 0;
    /// The loaded movie has taken the sprite over.
    virtual void on_load_init(Sprite& target) = 0;
    virtual void on_load_error(Sprite& target, const char* error_code) = 0;

protected:
    using Object::Object;
};

/// Counted, because a listener may cancel the load from inside one of its reports.
class LoadEventImpl final : public abstract::LoadEvent, public RefCountingBase {
public:
    LoadEventImpl(Sprite& target, const char* url, LoadListener* listener);
    ~LoadEventImpl() override;

    const char* get_url() const override { return m_url.c_str(); }
    Content* get_content() const override { return m_content; }
    void on_loaded(Content* content, si32 loaded, si32 total) override;
    void on_error() override;

    /// Null until the whole movie has arrived.
    Content* loaded_content() const;
    LoadListener* listener() const { return m_listener.get(); }

    /// Tells the Loader that the request is over, and ignores its reports from then on.
    void cancel();

private:
    void destroy() override;

    Content* m_content;
    Sprite* m_target;  ///< Null once cancelled, which a sprite does before it is destroyed.
    WeakPtr<Content> m_loaded_content;
    String m_url;
    Ptr<LoadListener> m_listener;
};

}  // namespace ostrel
