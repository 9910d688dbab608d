/*
 * Decides for each still sprite whether its children are drawn as they are, drawn into a texture,
 * or replaced by that texture. Take finds the slot by its key and moves it from prepared to filled
 * to known as drawn; a key without a slot takes over the least recently taken one through Prepare.
 * A slot's position fixes its texture number, which is how Forget finds the slot again.
 */
#include "APP/Layout/Player/StillPictures.h"

#include <algorithm>
#include <string_view>

#include "engine/Draw/DrawCommand.h"
#include "engine/Target/RenderTexture.h"

namespace Sys::Flash {

StillPictures& StillPictures::Get() {
    static StillPictures pictures;
    return pictures;
}

bool StillPictures::IsStill(const char* spriteName) {
    return std::string_view(spriteName).starts_with("_still_");
}

StillPictures::Answer StillPictures::Take(const Key& key, bool canFill) {
    ++m_uiTakes;
    for (std::size_t index = 0; index < kSlots; ++index) {
        Slot& slot = m_slots[index];
        if (!slot.created || slot.key != key) {
            continue;
        }
        slot.lastTake = m_uiTakes;
        const std::uint32_t texture = kFirstTexture + static_cast<std::uint32_t>(index);
        const std::uint64_t frame = qoDrawGetFrameNumber();
        // In the frame of the fill itself the answer is already Copy. From the next frame on, a
        // dropped fill clears `filled`, so the sprite is filled again or drawn as it is; a fill
        // that was drawn is not asked about again.
        if (slot.filled && !slot.drawn && frame != slot.fillFrame) {
            slot.filled = !qoDrawWasFrameDropped(slot.fillFrame);
            slot.drawn = slot.filled;
        }
        if (!slot.filled && !canFill) {
            return {};
        }
        if (!slot.filled) {
            slot.filled = true;
            slot.fillFrame = frame;
            return {Use::Fill, texture};
        }
        return {Use::Copy, texture};
    }
    // A texture made now is first drawn into in the next frame.
    const auto oldest =
        std::ranges::min_element(m_slots, {}, [](const Slot& slot) { return slot.created ? slot.lastTake : 0; });
    // A slot without a texture counts as 0, below the 1 of the first take, so empty slots go
    // before a picture is replaced.
    const auto index = static_cast<std::size_t>(oldest - m_slots.begin());
    if (Prepare(index, key)) {
        *oldest = {.key = key, .created = true, .lastTake = m_uiTakes};
    }
    return {};
}

bool StillPictures::Prepare(std::size_t index, const Key& key) {
    Slot& slot = m_slots[index];
    if (slot.created && slot.key.width == key.width && slot.key.height == key.height) {
        return true;
    }
    const std::uint32_t texture = kFirstTexture + static_cast<std::uint32_t>(index);
    if (slot.created) {
        qoRenderTextureRelease(texture);
        slot = {};
    }
    // On failure the slot stays empty, and a later take tries again.
    return qoRenderTextureCreate(texture, key.width, key.height, qoTargetRgba8, 0);
}

void StillPictures::Forget(std::uint32_t texture) {
    for (std::size_t index = 0; index < kSlots; ++index) {
        if (kFirstTexture + index == texture) {
            // `created` survives so that the texture is still released later.
            m_slots[index] = {.created = m_slots[index].created};
        }
    }
}

void StillPictures::Release() {
    for (std::size_t index = 0; index < kSlots; ++index) {
        if (m_slots[index].created) {
            qoRenderTextureRelease(kFirstTexture + static_cast<std::uint32_t>(index));
        }
        m_slots[index] = {};
    }
}

}  // namespace Sys::Flash
