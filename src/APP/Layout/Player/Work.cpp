/*
 * Owns the one glyph cache and the text hooks that the movies share. Initialize makes the Work
 * object, Update checks its texture once a frame, and Finalize takes everything down. Printed
 * texts are tied to a generation count, which rises when the cache's texture is lost or declared
 * invalid.
 */
#include "APP/Layout/Player/Work.h"

#include <atomic>
#include <memory>

#include "APP/Layout/Player/GlyphCache.h"
#include "APP/Layout/Player/StillPictures.h"
#include "APP/System/Log/Log.h"
#include "engine/Texture/Texture.h"

namespace Sys::Flash {
namespace {

class Work {
public:
    bool create(const WorkParam& param) {
        if (!m_cache.create(param.textureIndex, param.width, param.height)) {
            Printf(kLogInfo, "Sys::Flash::Work::create() failed Sys::Font::Cache::create()\n");
            return false;
        }
        return true;
    }

    void update() {
        m_cache.collect();
        const bool hasTexture = qoTextureGetSize(m_cache.getTextureIndex(), nullptr, nullptr) != 0;
        // Only the change from present to missing counts, so a lost texture raises the generation
        // once, and waiting for the first texture does not raise it.
        if (m_bHadTexture && !hasTexture) {
            InvalidateTextCache();
        }
        m_bHadTexture = hasTexture;
    }

    Font::Cache& getCache() { return m_cache; }

private:
    Font::Cache m_cache;
    bool m_bHadTexture = false;
};

std::unique_ptr<Work> g_pWork;
std::atomic<TextKeyTest> g_isKey = nullptr;
TextLookup g_lookup = nullptr;
unsigned g_uiGeneration = 0;

}  // namespace

bool Initialize(const WorkParam& param) {
    if (g_pWork == nullptr) {
        g_pWork = std::make_unique<Work>();
    }
    // Hooks from an earlier Initialize are cleared here, so the game sets its own afterwards.
    SetTextResolver(nullptr, nullptr);
    return g_pWork->create(param);
}

void Finalize() {
    // Must come before the reset below, since without a Work object SetTextResolver changes
    // nothing and the old hooks would stay.
    SetTextResolver(nullptr, nullptr);
    InvalidateTextCache();
    StillPictures::Get().Release();
    g_pWork.reset();
}

void Update() {
    if (g_pWork != nullptr) {
        g_pWork->update();
    }
}

void SetTextResolver(TextKeyTest isKey, TextLookup lookup) {
    if (g_pWork != nullptr) {
        g_isKey = isKey;
        g_lookup = lookup;
    }
}

bool IsTextKey(const char* text) {
    // Read once, so that the null test and the call see the same hook even if another thread
    // changes it in between.
    const TextKeyTest isKey = g_isKey;
    return isKey == nullptr || isKey(text);
}

const char* ResolveText(const char* text) {
    const char* resolved = g_lookup != nullptr ? g_lookup(text) : text;
    return resolved != nullptr ? resolved : "";
}

Font::Cache* GetFontCache() {
    return g_pWork != nullptr ? &g_pWork->getCache() : nullptr;
}

std::uint32_t GetCacheTextureIndex() {
    return g_pWork != nullptr ? g_pWork->getCache().getTextureIndex() : QO::Resource::kNoIndex;
}

void InvalidateTextCache() {
    ++g_uiGeneration;
}

unsigned GetTextCacheGeneration() {
    return g_uiGeneration;
}

}  // namespace Sys::Flash
