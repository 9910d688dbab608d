/*
 * Answers the player's requests by passing them to the document, pad 0 and the touch panel. Loader
 * and SoundPlayer hold a document pointer that may be null, and go from a content to its instance
 * through Instance::of. KeyInput works on a snapshot: read() has to run before the player asks
 * about keys, and the answers stay the same until the next read(). MouseInput keeps no snapshot
 * and asks the touch panel at each call.
 */
#include "APP/Layout/Player/Adapters.h"

#include <algorithm>
#include <cstring>

#include "APP/Device/Input/TouchInput.h"
#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Layout/Player/Document.h"
#include "APP/System/Log/Log.h"
#include "engine/Core/Text.h"

namespace Sys::Flash {
namespace {

struct PadKey {
    std::uint32_t button;
    ostrel::ui16 code;
    // Stays zero for a key that yields no character. Enter is left at zero too, so Space is the
    // one key that sets it.
    ostrel::ui16 ascii = 0;
};

/// Of several that are held, the last one is the current key.
constexpr PadKey kPadKeys[] = {
    {QO::Input::kPadUp, 38},
    {QO::Input::kPadDown, 40},
    {QO::Input::kPadLeft, 37},
    {QO::Input::kPadRight, 39},
    {1 << 1, 13},       // Enter
    {1 << 2, 32, ' '},  // Space
    {1 << 0, 16},       // Shift
};

}  // namespace

bool Loader::load_movie(ostrel::abstract::LoadEvent& event) {
    constexpr size_t kMaxUrlBytes = 1022;

    const char* const url = event.get_url();
    Printf(kLogInfo, "Loader::load_movie() url=%s\n", url);
    if (event.get_content() == nullptr || m_pDocument == nullptr) {
        return false;
    }
    // Zeroed and one byte longer than the limit given to the converter, so a URL that fills all
    // 1022 bytes still ends in a zero.
    char converted[kMaxUrlBytes + 1] = {};
    qoUtf8ToSjis(converted, kMaxUrlBytes, url, std::strlen(url));
    return m_pDocument->load_movie(Instance::of(event.get_content()), converted, event);
}

bool Loader::unload_movie(ostrel::Content* loaded, ostrel::abstract::LoadEvent&) {
    if (m_pDocument != nullptr) {
        m_pDocument->unload_movie(Instance::of(loaded));
    }
    return true;
}

std::optional<SoundPlayer::Tone> SoundPlayer::Find(ostrel::ui32 soundId) const {
    constexpr int kBankShift = 16;

    const Instance* const instance = Instance::of(m_pContent);
    // An instance that does not override getSoundTable has an empty table, so all its ids end
    // here.
    if (m_pDocument == nullptr || instance == nullptr || soundId >= instance->getSoundTable().size()) {
        return std::nullopt;
    }
    // A reference of 0x0003000A, for example, splits into bank 3 and tone 10.
    const std::uint32_t reference = instance->getSoundTable()[soundId];
    return Tone{static_cast<int>(reference >> kBankShift), static_cast<std::uint16_t>(reference)};
}

bool SoundPlayer::play(ostrel::ui32 sound_id, ostrel::ui16 loop_count) {
    Printf(kLogInfo, "SoundPlayer::play() id=%d : loop=%d\n", static_cast<int>(sound_id), loop_count);
    const std::optional<Tone> tone = Find(sound_id);
    // Find gives no tone without a document, so the pointer needs no test of its own here.
    return tone && m_pDocument->play_sound(tone->bank, tone->number, loop_count);
}

bool SoundPlayer::stop(ostrel::ui32 sound_id) {
    Printf(kLogInfo, "SoundPlayer::stop() id=%d\n", static_cast<int>(sound_id));
    const std::optional<Tone> tone = Find(sound_id);
    return tone && m_pDocument->stop_sound(tone->bank, tone->number);
}

bool SoundPlayer::stop_all() {
    return m_pDocument != nullptr && m_pDocument->stop_all_sounds();
}

void KeyInput::read() {
    qoInputPadState pad;
    const int slot = qoInputGetDeviceIndex(QO::Input::kPad, 0);
    // A missing pad or a failed read becomes an empty state, which makes is_down answer false
    // instead of repeating the last frame's buttons.
    read(slot >= 0 && qoInputGetState(slot, &pad) ? std::optional<qoInputButtons>(pad) : std::nullopt);
}

// Code and character are left as they were when no key is held, so get_code() names the latest key
// even after its release; is_down() tells whether it is still held. With Up and Enter held
// together, Enter stands later in the table and the code is 13.
void KeyInput::read(const std::optional<qoInputButtons>& pad) {
    m_pad = pad;
    for (const PadKey& key : kPadKeys) {
        if (pad && (pad->held & key.button) != 0) {
            m_uiCode = key.code;
            m_uiAscii = key.ascii;
        }
    }
}

bool KeyInput::is_down(ostrel::ui16 key_code) {
    if (!m_pad) {
        return false;
    }
    const PadKey* const key = std::ranges::find(kPadKeys, key_code, &PadKey::code);
    if (key == std::end(kPadKeys)) {
        Printf(kLogInfo, "KeyInput::is_down() %d\n", key_code);
        return false;
    }
    return (m_pad->held & key->button) != 0;
}

// Fetched once and kept: the shared pointer holds the object alive as long as this adapter, and a
// touch input that is set up later is not noticed.
MouseInput::MouseInput() : m_pTouch(Mode::GameInfo::GetInstance().GetTouchInput()) {}

bool MouseInput::is_moved() {
    return m_pTouch != nullptr && (m_pTouch->GetMoveX() != 0 || m_pTouch->GetMoveY() != 0);
}

bool MouseInput::is_pressed() {
    return m_pTouch != nullptr && m_pTouch->IsTouchTrigger();
}

bool MouseInput::is_released() {
    return m_pTouch != nullptr && m_pTouch->IsTouchRelease();
}

ostrel::flt MouseInput::get_x() {
    return m_pTouch != nullptr ? static_cast<float>(m_pTouch->GetX()) : 0.0f;
}

ostrel::flt MouseInput::get_y() {
    return m_pTouch != nullptr ? static_cast<float>(m_pTouch->GetY()) : 0.0f;
}

}  // namespace Sys::Flash
