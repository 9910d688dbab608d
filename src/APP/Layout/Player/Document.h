// The player of the layout movies as the game embeds it. A Document owns a player context; an Instance is one movie in
// it, and answers the player's questions about that movie's data, pictures, sounds and fonts.
//
//     document.create();
//     instance.create(document.getContext().get(), size, false);
//     ...each frame: update() the context; in the glyph cache's pass updateTextCache(); in a draw list render()...
//
// One thread at a time may use a document. Any thread may create it; everything else is for the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "APP/Layout/Player/Content.h"

namespace ostrel::abstract {
class LoadEvent;
}

namespace Sys::Flash {

class Document;

class Instance {
public:
    Instance() = default;
    virtual ~Instance() = default;

    /// Of the first `size` bytes of the movie data. An `own` content is left out of the context's update and render.
    bool create(ostrel::Context* context, size_t size, bool own);
    /// Comes before the document's destroy, and before a derived class gives up its tables.
    bool destroy() { return m_content.destroyContent(); }

    Content& getContent() { return m_content; }
    const Content& getContent() const { return m_content; }

    /// Whose content it is; null for a content that no instance has finished creating.
    static Instance* of(const ostrel::Content* content);

    virtual const std::uint8_t* getMovieData() const { return nullptr; }
    /// Global texture indices, by image id.
    virtual std::span<std::uint32_t> getImageTable() const { return {}; }
    /// Whether the image id still shows the texture that the movie's own package gave it, which is what the marks of
    /// the movie's fills describe; the game may have put another picture in its place.
    virtual bool isOwnImage(std::uint32_t /*imageId*/) const { return false; }
    /// By sound id: the bank in the upper 16 bits, the tone in the lower.
    virtual std::span<const std::uint32_t> getSoundTable() const { return {}; }
    /// Which of the team fonts a text that is named "_TS..." takes.
    virtual int getUserValue(int /*index*/) const { return 0; }
    virtual const char* getName() const { return nullptr; }

private:
    Content m_content;
};

/// The player context with the adapters that tie it to the engine, the sound service, pad 0 and the touch panel.
class Context {
public:
    /// Takes the touch input that the play state holds at this moment.
    Context();
    ~Context();

    bool create(Document* document);
    bool destroy();

    /// Delivers this frame's input, and plays the listed contents on.
    void update();
    /// Inside a draw list. It leaves the camera set for the screen.
    void render();

    ostrel::Context* get() const { return m_pContext; }

private:
    struct Adapters;

    ostrel::Context* m_pContext = nullptr;
    std::unique_ptr<Adapters> m_pAdapters;
};

class Document {
public:
    Document() = default;
    virtual ~Document() = default;

    bool create() { return m_context.create(this); }
    bool destroy() { return m_context.destroy(); }

    Context& getContext() { return m_context; }

    /// A script asks for a further movie. The URL is in Shift-JIS.
    virtual bool load_movie(Instance* /*instance*/, const char* /*url*/, ostrel::abstract::LoadEvent&) { return false; }
    /// The instance is null when the request was never answered with a movie.
    virtual void unload_movie(Instance* /*instance*/) {}

    /// Ends loop 0, and plays the tone under the loop count as its request id.
    virtual bool play_sound(int bank, int tone, int loop);
    virtual bool stop_sound(int /*bank*/, int /*tone*/) { return false; }
    virtual bool stop_all_sounds() { return false; }

private:
    Context m_context;
};

}  // namespace Sys::Flash
