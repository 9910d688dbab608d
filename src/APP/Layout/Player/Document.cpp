/*
 * Joins the player to the game: an Instance is reachable from its content, and a Context owns the
 * player context and the adapters it calls. Instance::create stores the instance as the content's
 * user data, and Instance::of reads it back for the adapters. Context::update hands over input
 * before it lets the movies advance, and Context::render encloses the player's drawing in the
 * renderer's frame. Requests for movies and sounds come back through the adapters to the Document.
 */
#include "APP/Layout/Player/Document.h"

#include <cstdlib>
#include <utility>

#include "APP/Layout/Player/Adapters.h"
#include "APP/Layout/Player/MovieMemory.h"
#include "APP/Layout/Player/Renderer.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Sound/Sound.h"
#include "ostrel/Content.h"
#include "ostrel/Context.h"

namespace Sys::Flash {

bool Instance::create(ostrel::Context* context, size_t size, bool own) {
    if (!m_content.createContent(context, getMovieData(), size, own)) {
        return false;
    }
    // The player keeps a bare pointer, so the instance must stay at its address while the content
    // lives. Content cannot be copied, which rules out copying or moving an Instance too.
    m_content.get()->set_user_data(this);
    return true;
}

Instance* Instance::of(const ostrel::Content* content) {
    return content != nullptr ? static_cast<Instance*>(content->get_user_data()) : nullptr;
}

struct Context::Adapters {
    Renderer renderer;
    Loader loader;
    KeyInput keys;
    MouseInput mouse;
    SoundPlayer sounds;
};

Context::Context() : m_pAdapters(std::make_unique<Adapters>()) {}

Context::~Context() {
    // The document is half destroyed by now, so the last scripts must not reach it.
    m_pAdapters->loader.set_document(nullptr);
    m_pAdapters->sounds.set_document(nullptr);
    // Called here and not left to the members, because the player holds raw pointers to the
    // adapters and they must outlive it.
    destroy();
}

bool Context::create(Document* document) {
    // Lets create be called again: the former context goes first, and the same adapters serve the
    // new one.
    destroy();
    m_pContext = ostrel::Context::create_context({MovieMemory::Allocate, MovieMemory::Free});
    if (m_pContext == nullptr) {
        Printf(kLogInfo, "Sys::Flash::Context::create() failed ostrel::Context::create_context()\n");
        return false;
    }
    m_pAdapters->loader.set_document(document);
    m_pAdapters->sounds.set_document(document);
    m_pContext->loader = &m_pAdapters->loader;
    m_pContext->renderer = &m_pAdapters->renderer;
    m_pContext->sound_player = &m_pAdapters->sounds;
    m_pContext->mouse_input = &m_pAdapters->mouse;
    m_pContext->key_input = &m_pAdapters->keys;
    return true;
}

bool Context::destroy() {
    // The member is null before the context goes, so update() and render() do nothing from then
    // on.
    return ostrel::Context::destroy_context(std::exchange(m_pContext, nullptr));
}

void Context::update() {
    if (m_pContext == nullptr) {
        return;
    }
    // Comes before the key events below, whose handlers ask is_down() and would otherwise see the
    // previous frame's pad.
    m_pAdapters->keys.read();
    MouseInput& mouse = m_pAdapters->mouse;
    if (mouse.is_pressed()) {
        // A touch can begin anywhere, so the pointer is moved there first; otherwise the press
        // would count at its former position. The release does the same.
        m_pContext->mouse_move(mouse.get_x(), mouse.get_y());
        m_pContext->mouse_down();
    }
    if (mouse.is_released()) {
        m_pContext->mouse_move(mouse.get_x(), mouse.get_y());
        m_pContext->mouse_up();
    }
    if (mouse.is_moved()) {
        m_pContext->mouse_move(mouse.get_x(), mouse.get_y());
    }
    // In every frame: the movies' handlers test the keys themselves.
    m_pContext->key_down();
    m_pContext->key_up();
    m_pContext->update();
}

void Context::render() {
    if (m_pContext != nullptr) {
        m_pAdapters->renderer.begin_frame();
        m_pContext->render();
        m_pAdapters->renderer.end_frame();
    }
}

bool Document::play_sound(int bank, int tone, int loop) {
    Printf(kLogInfo, "Document bank_id=%d : tone_no=%d loop_count=%d\n", bank, tone, loop);
    Sound* const sound = Sound::GetInstance();
    if (sound != nullptr) {
        // Loop 0 is stopped before the new tone starts, so a tone played with loop count 0
        // replaces the one before it. The result tells whether there is a sound service, not
        // whether the tone was found.
        sound->stopSeLoop(0);
        sound->playSeLoop(bank, tone, loop);
    }
    return sound != nullptr;
}

}  // namespace Sys::Flash
