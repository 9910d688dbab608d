// Shares out the texture into which the movies' texts are printed once, to be drawn as single sprites afterwards.
//
// The texture is cut into bands from the top, each for one font, and a band into rectangles from the left. A rectangle
// that nobody holds or asks for is freed by the second collection. Main thread only; it allocates nothing.
#pragma once

#include <boost/container/static_vector.hpp>
#include <cstdint>
#include <optional>

namespace Sys::Font {

class Cache {
public:
    static constexpr size_t kMaxBands = 32;        ///< Free ones included,
    static constexpr size_t kMaxRectangles = 512;  ///< here too.

    /// In texels, from the top left.
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;

        bool operator==(const Rect&) const = default;
    };

    /// The texture itself is not made here.
    bool create(std::uint32_t textureIndex, int width, int height);
    void destroy() { m_bCreated = false; }

    std::uint32_t getTextureIndex() const { return m_uiTexture; }
    int getHeight() const { return m_niHeight; }

    // A rectangle is named by its font and by an owner, which is only compared.

    /// Makes a new rectangle; false when there is no room.
    bool getRect(int font, const void* owner, int width, int height);
    /// Counts as a use.
    std::optional<Rect> findRect(int font, const void* owner);
    void holdRect(int font, const void* owner);
    void releaseRect(int font, const void* owner);

    void collect();

private:
    /// Every holder adds one to kUsed.
    enum State : int { kFree, kStale, kUsed, kMostHeld = 65534 };

    struct Cell {
        const void* owner = nullptr;
        int state = kFree;
        Rect rect;
    };

    /// A band without cells is free space.
    struct Band {
        int font = 0;
        int y = 0;
        int height = 0;
        size_t cellCount = 0;
    };

    struct Lookup {
        int font;
        size_t cell;
    };

    using Bands = boost::container::static_vector<Band, kMaxBands>;
    using Cells = boost::container::static_vector<Cell, kMaxRectangles>;

    bool OpenBand(int font, const void* owner, int width, int height);
    bool Carve(Band& band, size_t freeCell, const void* owner, int width, int height);
    Cell* Find(int font, const void* owner);
    size_t CollectCells(size_t first, size_t count, size_t kept);

    Bands m_bands;  ///< From the top.
    Cells m_cells;  ///< Band by band, from the left.
    std::optional<Lookup> m_lastLookup;
    std::uint32_t m_uiTexture = 0;
    int m_niWidth = 0;
    int m_niHeight = 0;
    bool m_bCreated = false;
};

}  // namespace Sys::Font
