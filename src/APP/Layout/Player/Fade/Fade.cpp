/*
 * Keeps a single fade in a file-wide optional state and paints it as a sprite over the given size.
 * Initialize fills the state and Finalize empties it; StartFade and SetFade both replace it
 * through Put. Draw is the clock: it paints the present count, then moves on, and IsEnd reports
 * what Draw or SetFade has recorded.
 */
#include "APP/Layout/Player/Fade/Fade.h"

#include <optional>

#include "APP/System/Log/Log.h"
#include "APP/System/Render/Resources.h"
#include "engine/Draw/Primitives.h"

namespace Sys {
namespace {

constexpr int kLastCount = 29;
constexpr float kDepth = 9.9f;

struct State {
    // Together with black-in this is a fully transparent overlay, so nothing shows after
    // Initialize until a fade is started.
    int count = kLastCount;
    Fade::Type type = Fade::kBlackIn;
    bool finished = false;
};

std::optional<State> g_fade;

bool Put(unsigned type, int count, bool finished) {
    // The parameter is unsigned, so a negative number passed by a caller arrives as a huge one and
    // is refused as well.
    if (type >= Fade::kTypeCount) {
        Printf(kLogError, "Sys::Fade::StartFade() : Fade type error!! %d\n", static_cast<int>(type));
        return false;
    }
    if (g_fade) {
        *g_fade = {count, static_cast<Fade::Type>(type), finished};
    }
    return g_fade.has_value();
}

qoColor GetColor(const State& fade) {
    const float level = fade.type == Fade::kWhiteOut || fade.type == Fade::kWhiteIn ? 1.0f : 0.0f;
    const float progress = static_cast<float>(fade.count) / kLastCount;
    const bool out = fade.type == Fade::kWhiteOut || fade.type == Fade::kBlackOut;
    // At count 10 an "out" fade has alpha 10/29, about 0.34, and an "in" fade the remaining 0.66.
    return {level, level, level, out ? progress : 1.0f - progress};
}

}  // namespace

bool Fade::Initialize() {
    g_fade = State();
    Printf(kLogInfo, "Sys::Fade::Initialize() : finish\n");
    return true;
}

void Fade::Finalize() {
    if (!g_fade) {
        Printf(kLogError, "Sys::Fade::Finalize() : It has not been generated yet\n");
    }
    g_fade.reset();
}

bool Fade::StartFade(unsigned type) {
    return Put(type, 0, false);
}

bool Fade::SetFade(unsigned type) {
    // Finished from the outset, so IsEnd() is true without waiting for a draw.
    return Put(type, kLastCount, true);
}

bool Fade::IsEnd() {
    return !g_fade || g_fade->finished;
}

Fade::Type Fade::GetType() {
    return g_fade ? g_fade->type : kBlackIn;
}

void Fade::Draw(unsigned width, unsigned height) {
    if (!g_fade) {
        return;
    }
    qoSprite sprite;
    sprite.position.z = kDepth;
    sprite.width = 1.0f;
    sprite.height = 1.0f;
    sprite.scaleX = static_cast<float>(width);
    sprite.scaleY = static_cast<float>(height);
    sprite.color = GetColor(*g_fade);
    sprite.flags = qoBlendAlpha | qoSpriteUseColor | qoSpriteNoDepthTest;
    sprite.texture = Util::kWhiteTexture;
    // A fully transparent overlay is not drawn, but the count below still advances.
    if (sprite.color.a > 0.0f) {
        qoDrawSprite(&sprite);
    }

    // Counting after painting lets the first draw show count 0. The 29th shows 28 and steps to 29;
    // the 30th shows 29 and marks the end.
    if (g_fade->count < kLastCount) {
        ++g_fade->count;
    } else {
        g_fade->finished = true;
    }
}

}  // namespace Sys
