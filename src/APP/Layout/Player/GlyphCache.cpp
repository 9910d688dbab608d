/*
 * Shares out one texture among printed texts. The height is split into bands of one font each, and
 * a band is cut from left to right into cells. All cells lie in one array in band order, so a
 * band's first cell is found by adding up the cell counts before it, and counts and array must
 * change together. getRect takes a free cell or opens a band, holdRect and releaseRect count
 * users, and collect ages what is not held and joins free space.
 */
#include "APP/Layout/Player/GlyphCache.h"

#include "APP/System/Log/Log.h"

namespace Sys::Font {

bool Cache::create(std::uint32_t textureIndex, int width, int height) {
    if (m_bCreated) {
        Printf(kLogInfo, "Sys::Font::Cache::create() already created.\n");
        return false;
    }
    m_uiTexture = textureIndex;
    m_niWidth = width;
    m_niHeight = height;
    // A band without cells is unused height, so an empty cache is one such band over the whole
    // texture.
    m_bands.assign(1, Band{.height = height});
    m_cells.clear();
    m_lastLookup.reset();
    m_bCreated = true;
    return true;
}

bool Cache::getRect(int font, const void* owner, int width, int height) {
    if (width < 0 || height < 0 || width > m_niWidth || height > m_niHeight) {
        Printf(kLogInfo, "Sys::Font::Cache::getRect() request size over(%d:%d).\n", width, height);
        return false;
    }
    size_t first = 0;
    for (Band& band : m_bands) {
        const size_t end = first + band.cellCount;
        // Font and height belong to the band, so a mismatch ends the loop before its first cell.
        // The first cell wide enough is taken, not the best fit.
        for (size_t i = first; i < end && band.font == font && band.height >= height; ++i) {
            if (m_cells[i].state == kFree && m_cells[i].rect.width >= width) {
                return Carve(band, i, owner, width, height);
            }
        }
        first = end;
    }
    return OpenBand(font, owner, width, height);
}

/// A band keeps the height of its first text.
bool Cache::OpenBand(int font, const void* owner, int width, int height) {
    size_t firstCell = 0;
    auto space = m_bands.begin();
    // firstCell adds up the cells passed on the way, which is where the new band's cell has to be
    // inserted.
    while (space != m_bands.end() && (space->cellCount != 0 || space->height < height)) {
        firstCell += space->cellCount;
        ++space;
    }
    if (space == m_bands.end() || m_bands.size() == kMaxBands || m_cells.size() == kMaxRectangles) {
        Printf(kLogInfo, "Sys::Font::Cache::getRect() BAND buffer over.\n");
        return false;
    }
    const int y = space->y;
    // The new band takes the top of the unused one: 26 rows out of y 0, height 512 leave y 26,
    // height 486. This must precede the insertion, which invalidates the iterator.
    space->y += height;
    space->height -= height;
    Band& band = *m_bands.insert(space, Band{font, y, height, 1});
    // The band starts as one free cell over the full width, from which Carve cuts the text's part.
    m_cells.insert(m_cells.begin() + firstCell, Cell{.rect = {0, y, m_niWidth, height}});
    m_lastLookup.reset();
    return Carve(band, firstCell, owner, width, height);
}

/// Takes the new rectangle off the left end of a free one.
bool Cache::Carve(Band& band, size_t freeCell, const void* owner, int width, int height) {
    if (m_cells.size() == kMaxRectangles) {
        Printf(kLogInfo, "Sys::Font::Cache::getRect() RECT buffer over.\n");
        return false;
    }
    Rect& space = m_cells[freeCell].rect;
    // Built before the insertion, which may move the array and leave `space` dangling. Taking 105
    // from a free cell at x 0, width 512 leaves it at x 105, width 407; one that is used up
    // remains with width 0.
    const Cell cell = {owner, kUsed, {space.x, band.y, width, height}};
    space.x += width;
    space.width -= width;
    m_cells.insert(m_cells.begin() + freeCell, cell);
    ++band.cellCount;
    // The new cell now has the free one's index, and the free one follows it. The caller's
    // findRect right after getRect is answered from here.
    m_lastLookup = {band.font, freeCell};
    return true;
}

Cache::Cell* Cache::Find(int font, const void* owner) {
    // Owners are compared by address, not by content. The index would point at another cell once
    // cells move, so whatever shifts them must reset or replace it.
    if (m_lastLookup && m_lastLookup->font == font && m_cells[m_lastLookup->cell].owner == owner) {
        return &m_cells[m_lastLookup->cell];
    }
    size_t first = 0;
    for (const Band& band : m_bands) {
        const size_t end = first + band.cellCount;
        for (size_t i = first; i < end && band.font == font; ++i) {
            Cell& cell = m_cells[i];
            if (cell.state != kFree && cell.owner == owner) {
                // Being looked up makes a stale cell used again, while a held cell keeps its
                // higher count.
                cell.state = std::max<int>(cell.state, kUsed);
                m_lastLookup = {font, i};
                return &cell;
            }
        }
        first = end;
    }
    return nullptr;
}

std::optional<Cache::Rect> Cache::findRect(int font, const void* owner) {
    const Cell* cell = Find(font, owner);
    return cell != nullptr ? std::optional(cell->rect) : std::nullopt;
}

void Cache::holdRect(int font, const void* owner) {
    if (Cell* cell = Find(font, owner); cell != nullptr && cell->state < kMostHeld) {
        ++cell->state;
    }
}

void Cache::releaseRect(int font, const void* owner) {
    // Stops at kUsed, so a release does not free the cell; that is left to later calls of
    // collect().
    if (Cell* cell = Find(font, owner); cell != nullptr && cell->state > kUsed) {
        --cell->state;
    }
}

void Cache::collect() {
    if (!m_bCreated) {
        return;
    }
    size_t nextCell = 0;
    size_t keptCells = 0;
    size_t keptBands = 0;
    // Bands and cells are compacted in place. The band is copied because its slot may be
    // overwritten, and the write positions never pass the read positions.
    for (Band band : m_bands) {
        const size_t oldCount = band.cellCount;
        band.cellCount = CollectCells(nextCell, oldCount, keptCells);
        nextCell += oldCount;
        keptCells += band.cellCount;
        if (band.cellCount == 0 && keptBands > 0 && m_bands[keptBands - 1].cellCount == 0) {
            // Neighbouring unused heights become one: a band at y 26, height 24 and the one below
            // with height 462 give y 26, height 486.
            m_bands[keptBands - 1].height += band.height;
        } else {
            m_bands[keptBands++] = band;
        }
    }
    m_cells.resize(keptCells);
    m_bands.resize(keptBands);
    m_lastLookup.reset();
}

/// Ages one band's cells, joins free neighbours and moves them down to `kept`. Answers how many remain: none when all
/// are free.
size_t Cache::CollectCells(size_t first, size_t count, size_t kept) {
    size_t end = kept;
    bool inUse = false;
    for (size_t i = first; i < first + count; ++i) {
        Cell cell = m_cells[i];
        // Held cells stand above kUsed and do not age. One that is not held steps down at each
        // collect until it is free, unless a lookup raises it in between.
        if (cell.state == kUsed || cell.state == kStale) {
            --cell.state;
        }
        inUse = inUse || cell.state != kFree;
        // The test against `kept` confines joining to this band; without it a free cell could be
        // merged into the last one of the band before.
        if (cell.state == kFree && end > kept && m_cells[end - 1].state == kFree) {
            m_cells[end - 1].rect.width += cell.rect.width;
        } else {
            m_cells[end++] = cell;
        }
    }
    // Zero makes the caller reuse the slots just written for the next band, and turns this band
    // back into unused height.
    return inUse ? end - kept : 0;
}

}  // namespace Sys::Font
