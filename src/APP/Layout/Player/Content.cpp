/*
 * Owns one content of the player and prints its key texts into the glyph cache for the renderer.
 * createContent makes one entry per symbol, so a symbol's id is also its index in m_textCache.
 * useText marks an entry as requested, updateTextCache prints the requested ones that are still
 * missing, and releaseTextCache gives their rectangles back and resets them. m_requests lists the
 * marked entries, and both useText and updateTextCache first compare the texture's generation, so
 * that entries of a lost texture are not drawn.
 */
#include "APP/Layout/Player/Content.h"

#include <algorithm>
#include <new>
#include <utility>

#include "APP/Layout/Player/GlyphCache.h"
#include "APP/Layout/Player/Work.h"
#include "APP/System/Font/Font.h"
#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Draw/Primitives.h"
#include "engine/Math/Math.h"
#include "ostrel/Content.h"
#include "ostrel/Context.h"
#include "ostrel/Format/Resource.h"

namespace Sys::Flash {
namespace {

constexpr int kBorder = 1;  ///< Empty texels around each text.

/// A text is measured by its advances, and the last letter's ink may reach beyond its own.
constexpr int kOverhangsPerCell = 8;

// A rectangle may have held an older text, and printing skips empty texels, so the old ink would
// show through. Blending is off because a clear sprite that is blended would change nothing.
void Erase(const Font::Cache::Rect& rect) {
    constexpr float kDepth = 100.0f;

    qoSprite sprite;
    sprite.position = {static_cast<float>(rect.x), static_cast<float>(rect.y), kDepth};
    sprite.width = static_cast<float>(rect.width);
    sprite.height = static_cast<float>(rect.height);
    sprite.color = {};
    sprite.flags = qoBlendNone | qoSpriteUseColor | qoSpriteNoDepthWrite | qoSpriteNoDepthTest;
    sprite.texture = Util::kWhiteTexture;
    const qoMatrixScope scope;
    qoMatrixIdentity();
    qoDrawSprite(&sprite);
}

}  // namespace

bool Content::createContent(ostrel::Context* context, const std::uint8_t* data, size_t size, bool own) {
    if (m_pContent != nullptr) {
        Printf(kLogInfo, "Sys::Flash::Content::createContent() error : already created ostrel::Content.\n");
        return false;
    }
    if (context != nullptr) {
        m_pContent = own ? context->create_content(data, size, nullptr) : context->add_content(data, size, nullptr);
    }
    if (m_pContent == nullptr) {
        Printf(kLogInfo, "Sys::Flash::Content::createContent() error : failed create ostrel::Content.\n");
        return false;
    }
    // Set before the reservation, since destroyContent reads it to choose the way of giving the
    // content up when memory runs out.
    m_bOwn = own;
    try {
        // Taking the memory here keeps the loop below from allocating. The vector does not grow
        // afterwards, so the pointers that useText hands out hold until destroyContent.
        m_textCache.reserve(m_pContent->get_symbol_count());
    } catch (const std::bad_alloc&) {
        Printf(kLogInfo, "Sys::Flash::Content::createContent() failed TextCache memory allocate.\n");
        destroyContent();
        return false;
    }
    for (const ostrel::SymbolData& symbol : m_pContent->get_symbols()) {
        m_textCache.push_back({.isKey = IsTextKey(symbol.text)});
    }
    return true;
}

bool Content::destroyContent() {
    if (m_pContent == nullptr) {
        return false;
    }
    // Has to come while the content still exists, because the rectangles are looked up by the
    // addresses of its strings.
    if (!m_requests.empty()) {
        releaseTextCache();
    }
    // Still needed after the release above, which leaves the requests alone when there is no
    // cache.
    m_requests.clear();
    m_textCache.clear();
    ostrel::Content* const content = std::exchange(m_pContent, nullptr);
    if (!m_bOwn) {
        return content->context().remove_content(content);
    }
    content->destroy();
    return true;
}

const char* Content::GetCharacters(size_t symbol) const {
    return m_pContent->get_symbols()[symbol].text;
}

const TextCacheEntry* Content::useText(std::uint32_t symbol, int font) {
    if (symbol >= m_textCache.size()) {
        return nullptr;
    }
    ForgetLostTexts();
    TextCacheEntry& entry = m_textCache[symbol];
    // The first request fixes the font; asking again with another one changes nothing until the
    // text is released. The caller must look at `printed`, as a new request has no texels yet.
    if (entry.isKey && !entry.requested) {
        entry.requested = true;
        entry.font = font;
        // With 2 and 7 in the list, symbol 5 goes in before 7. The requested flag keeps a symbol
        // from being entered twice.
        m_requests.insert(std::ranges::upper_bound(m_requests, symbol), symbol);
    }
    return &entry;
}

/// What was printed into an earlier texture has gone with it.
void Content::ForgetLostTexts() {
    // The exchange stores the current generation and yields the former one, so a change is acted
    // on once. Without requests there is nothing to give back, and the new number is merely noted.
    if (std::exchange(m_uiGeneration, GetTextCacheGeneration()) != GetTextCacheGeneration() && !m_requests.empty()) {
        releaseTextCache();
    }
}

bool Content::updateTextCache() {
    Font::Cache* const cache = GetFontCache();
    return cache != nullptr && updateTextCache(*cache);
}

bool Content::updateTextCache(Font::Cache& cache) {
    ForgetLostTexts();
    // Also true for an empty list. The font settings are then left untouched.
    if (std::ranges::all_of(m_requests, [this](size_t symbol) { return m_textCache[symbol].printed; })) {
        return false;
    }
    // Unblended, so that the texture keeps the glyphs' own alpha; but a glyph's box must not erase its neighbour's ink.
    Font::SetDrawMode(qoBlendNone | qoSpriteAlphaNotZero);
    Font::SetCharCode(Font::kUtf8);
    Font::SetMatrix(qoMatrix::Identity());
    Font::SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    Font::SetSecondColor({});
    bool printed = false;
    for (const size_t symbol : m_requests) {
        // Print stands to the left of `|| printed`; the other way round, the first success would
        // skip the remaining texts.
        printed = (!m_textCache[symbol].printed && Print(cache, symbol)) || printed;
    }
    Font::SetDrawMode(qoBlendAlpha);
    Font::SetFont(Font::kSystem);
    return printed;
}

/// A font that is still loading would leave an empty rectangle for good, so its texts wait.
bool Content::Print(Font::Cache& cache, size_t symbol) {
    TextCacheEntry& entry = m_textCache[symbol];
    // The string's address, together with the font, identifies the rectangle, so finding, holding
    // and releasing must all use this same pointer and not the resolved text.
    const char* const key = GetCharacters(symbol);
    Font::SetFont(entry.font);
    if (Font::GetCellSize() == 0 || cache.findRect(entry.font, key)) {
        return false;
    }
    const char* const text = ResolveText(key);
    const Font::TextRect extent = Font::GetTextRect(text);
    const int overhang = Font::GetCellSize() / kOverhangsPerCell;
    // A text 100 wide and 24 high in a font with cell size 24 asks for 100 + 2 + 3 = 105 by 26
    // texels.
    if (!cache.getRect(entry.font, key, static_cast<int>(extent.right - extent.left + 2 * kBorder) + overhang,
                       static_cast<int>(extent.bottom - extent.top + 2 * kBorder))) {
        return false;
    }
    const Font::Cache::Rect rect = cache.findRect(entry.font, key).value();
    Erase(rect);
    // The text is positioned by its base line, so subtracting its top brings its upper edge just
    // inside the border. With rect.y 40 and a top of -18 that is 41 + 18 = 59.
    Font::SetPos(rect.x + kBorder, static_cast<int>(static_cast<float>(rect.y + kBorder) - extent.top));
    Font::Print(text);
    Printf(kLogInfo, " str_cnv %s\n", text);

    // Keeps the rectangle from ageing in collect(). releaseTextCache undoes it once for each
    // printed entry, so the two must stay paired.
    cache.holdRect(entry.font, key);
    entry.printed = true;
    entry.top = extent.top;
    entry.u = rect.x + kBorder;
    // Turns the row around: in a cache 512 high, a rectangle at y 40 with height 26 gives 512 - 40
    // - 26 + 1 = 447.
    entry.v = cache.getHeight() - rect.y - rect.height + kBorder;
    entry.width = rect.width - 2 * kBorder;
    entry.height = rect.height - 2 * kBorder;
    return true;
}

void Content::releaseTextCache() {
    if (Font::Cache* const cache = GetFontCache()) {
        releaseTextCache(*cache);
    }
}

void Content::releaseTextCache(Font::Cache& cache) {
    for (const size_t symbol : m_requests) {
        TextCacheEntry& entry = m_textCache[symbol];
        if (entry.printed) {
            cache.releaseRect(entry.font, GetCharacters(symbol));
        }
        // Only keys are ever requested, so isKey is restored as true. The cleared flags let the
        // next useText request the text again, perhaps in another font.
        entry = {.isKey = true};
    }
    m_requests.clear();
    // Releasing just lowers the hold; the ageing and joining of rectangles happens here, for the
    // whole cache and not for this content alone.
    cache.collect();
}

}  // namespace Sys::Flash
