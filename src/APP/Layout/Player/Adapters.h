// What the player asks for besides drawing: further movies, sounds, keys and the pointer.
#pragma once

#include <memory>
#include <optional>

#include "engine/Input/Input.h"
#include "ostrel/Platform.h"

namespace Sys::Device {
class TouchInput;
}

namespace Sys::Flash {

class Document;

/// Passes requests on to the document. Pictures and sounds come from the instance's tables, and need no loading.
class Loader final : public ostrel::abstract::Loader {
public:
    void set_document(Document* document) { m_pDocument = document; }

    bool load_movie(ostrel::abstract::LoadEvent& event) override;
    bool unload_movie(ostrel::Content* loaded, ostrel::abstract::LoadEvent& event) override;
    bool is_available() const override { return true; }
    bool is_ready() const override { return true; }
    void image_loaded(ostrel::Content*, ostrel::ui32, const char*) override {}
    void image_released(ostrel::Content*, ostrel::ui32, const char*) override {}
    void sound_loaded(ostrel::Content*, ostrel::ui32, const char*) override {}
    void sound_released(ostrel::Content*, ostrel::ui32, const char*) override {}

private:
    Document* m_pDocument = nullptr;
};

/// Turns sound ids into banks and tones for the document. An id outside the instance's table is silent.
class SoundPlayer final : public ostrel::abstract::SoundPlayer {
public:
    void set_document(Document* document) { m_pDocument = document; }

    void set_content(ostrel::Content* content) override { m_pContent = content; }
    bool play(ostrel::ui32 sound_id, ostrel::ui16 loop_count) override;
    bool stop(ostrel::ui32 sound_id) override;
    bool stop_all() override;

private:
    struct Tone {
        int bank;
        int number;
    };

    std::optional<Tone> Find(ostrel::ui32 soundId) const;

    Document* m_pDocument = nullptr;
    ostrel::Content* m_pContent = nullptr;
};

/// Pad 0 as seven keys: Enter, Shift, Space and the arrows. A cabinet has no pad.
class KeyInput final : public ostrel::abstract::KeyInput {
public:
    /// Once a frame.
    void read();
    /// Takes this state in place of the pad's.
    void read(const std::optional<qoInputButtons>& pad);

    bool is_down(ostrel::ui16 key_code) override;
    bool is_toggled(ostrel::ui16) override { return false; }
    bool is_any_pressed() override { return m_pad && m_pad->pressed != 0; }
    bool is_any_released() override { return m_pad && m_pad->released != 0; }
    ostrel::ui16 get_ascii() override { return m_uiAscii; }
    ostrel::ui16 get_code() override { return m_uiCode; }

private:
    std::optional<qoInputButtons> m_pad;
    ostrel::ui16 m_uiCode = 0;
    ostrel::ui16 m_uiAscii = 0;
};

/// The touch panel as a mouse. Without one, nothing ever happens.
class MouseInput final : public ostrel::abstract::MouseInput {
public:
    MouseInput();

    bool is_moved() override;
    bool is_pressed() override;
    bool is_released() override;
    ostrel::flt get_x() override;
    ostrel::flt get_y() override;
    ostrel::si32 show() override { return 0; }
    ostrel::si32 hide() override { return 0; }

private:
    std::shared_ptr<Device::TouchInput> m_pTouch;
};

}  // namespace Sys::Flash
