// One content of the player, and what of its static texts has been printed into the glyph cache.
//
// A text that is a key is requested when it is first drawn, printed by the next updateTextCache, and from then on drawn
// from the cache, whatever its key stands for by then, until releaseTextCache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel {
class Content;
class Context;
}  // namespace ostrel

namespace Sys::Font {
class Cache;
}

namespace Sys::Flash {

/// One for each string of the movie.
struct TextCacheEntry {
    bool isKey = false;
    bool requested = false;
    bool printed = false;
    int font = 0;
    float top = 0.0f;  ///< Of the printed text, from its base line.

    // Its texels, without the rectangle's border. A render texture's rows count from the bottom.
    int u = 0;
    int v = 0;
    int width = 0;
    int height = 0;
};

class Content {
public:
    Content() = default;
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;
    ~Content() { destroyContent(); }

    bool createContent(ostrel::Context* context, const std::uint8_t* data, size_t size, bool own);
    bool destroyContent();

    ostrel::Content* get() const { return m_pContent; }

    /// Inside a pass onto the cache's texture. True when it has printed a text.
    bool updateTextCache(Font::Cache& cache);
    bool updateTextCache();
    void releaseTextCache(Font::Cache& cache);
    void releaseTextCache();

    /// For the renderer: requests the string in that font, if it is a key and has not been requested yet.
    /// Null for what is no string of the movie.
    const TextCacheEntry* useText(std::uint32_t symbol, int font);

private:
    const char* GetCharacters(size_t symbol) const;
    bool Print(Font::Cache& cache, size_t symbol);
    void ForgetLostTexts();

    ostrel::Content* m_pContent = nullptr;
    bool m_bOwn = false;
    std::vector<TextCacheEntry> m_textCache;
    std::vector<std::uint32_t> m_requests;  ///< The strings that are requested, in ascending order.
    unsigned m_uiGeneration = 0;            ///< Of the texture that they were requested for.
};

}  // namespace Sys::Flash
