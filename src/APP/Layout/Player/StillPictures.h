// Keeps the pictures of the movies' still sprites, so that each is drawn once and then shown as one copy.
//
// A sprite whose name begins with "_still_" promises that its children's picture stays the same for as long as the
// sprite keeps its place, and that the picture covers the whole screen without a transparent pixel: a backdrop. Its
// children are drawn into a render texture of the screen's size and the texture is copied over what lay beneath, which
// gives the same pixels as drawing them there. While the sprite fades in or out as a whole, the picture is blended at
// the fade's opacity, which differs from blending each child at it only where children overlap. A still sprite holds
// no mask: a render texture has no stencil. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ostrel/Support/Geometry.h"

namespace Sys::Flash {

class StillPictures {
public:
    static constexpr std::size_t kSlots = 2;
    /// Next to the glyph cache's, in a bank that no data file loads.
    static constexpr std::uint32_t kFirstTexture = 0x76543300;

    /// What tells one still sprite's picture from another's.
    struct Key {
        std::string movie;
        const void* sprite = nullptr;
        ostrel::Matrix matrix;
        int width = 0;  ///< Of the screen, in pixels.
        int height = 0;

        bool operator==(const Key&) const = default;
    };

    enum class Use {
        Draw,  ///< The children as they are: the sprite is new, or has just moved.
        Fill,  ///< The children into the texture, which is then copied.
        Copy,  ///< The texture alone.
    };

    struct Answer {
        Use use = Use::Draw;
        std::uint32_t texture = 0;
    };

    static StillPictures& Get();

    static bool IsStill(const char* spriteName);

    /// Once for each still sprite in each frame that draws it. A sprite is drawn as it is in the frame in which it is
    /// first seen at a place, so that a sprite that moves costs no more than before; its texture is made then, and
    /// filled in the next frame that `canFill`, and again while the frame of the fill turns out to have been dropped.
    /// A sprite that fades as a whole cannot fill: its picture is taken without the fade.
    Answer Take(const Key& key, bool canFill = true);

    /// A fill that could not begin its texture: the picture stays unkept.
    void Forget(std::uint32_t texture);

    /// Frees the textures.
    void Release();

private:
    struct Slot {
        Key key;
        bool created = false;
        bool filled = false;
        bool drawn = false;           ///< The fill's frame is known to have been drawn, not dropped.
        std::uint64_t fillFrame = 0;  ///< The engine's frame number of the fill.
        std::uint64_t lastTake = 0;
    };

    Slot& Choose(const Key& key);
    bool Prepare(std::size_t index, const Key& key);

    std::array<Slot, kSlots> m_slots;
    Key m_seen;  ///< The sprite and place of the last take that found no slot.
    std::uint64_t m_uiTakes = 0;
};

}  // namespace Sys::Flash
