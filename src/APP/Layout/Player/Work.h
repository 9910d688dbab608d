// What all movies share: the glyph cache, and the two hooks through which the game turns their text keys into texts.
// Main thread only, but for IsTextKey.
#pragma once

#include <cstdint>

namespace Sys::Font {
class Cache;
}

namespace Sys::Flash {

struct WorkParam {
    std::uint32_t textureIndex = 0x76543210;  ///< Of the glyph cache's render texture, which the scenes provide.
    int width = 1024;
    int height = 1024;
};

/// Is asked once about each string of a movie, when that is created, possibly on the loading worker.
using TextKeyTest = bool (*)(const char* text);
/// The answer need only last until the next call.
using TextLookup = const char* (*)(const char* key);

bool Initialize(const WorkParam& param = {});
void Finalize();

/// Once a frame.
void Update();

/// A null hook is the default: every text is a key, and stands for itself.
void SetTextResolver(TextKeyTest isKey, TextLookup lookup);
bool IsTextKey(const char* text);
const char* ResolveText(const char* text);  ///< Never null.

/// Null outside Initialize and Finalize.
Font::Cache* GetFontCache();
std::uint32_t GetCacheTextureIndex();

/// For whoever makes the cache's texture anew: what was printed into the old one is printed again.
void InvalidateTextCache();
/// Changes with every invalidation, and when the texture is found missing.
unsigned GetTextCacheGeneration();

}  // namespace Sys::Flash
