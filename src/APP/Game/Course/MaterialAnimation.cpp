/*
 * Keeps two independent clocks, a scroll position and the picture numbers of the signboards, and
 * sends them to the map programs on every Update. Each namespace holds its state in an optional
 * that Initialize fills and Finalize empties; while it is empty, Update sends nothing.
 */
#include "APP/Game/Course/MaterialAnimation.h"

#include <optional>

#include "APP/Shader/Shader.h"
#include "APP/System/Log/Log.h"

using namespace Sys::Shader;

namespace ScrollManager {
namespace {

constexpr float kScrollPeriod = 1048560.0f;
constexpr qoVector4 kReflectivity = {0.7f, 1.0f, 1.0f, 1.0f};

struct State {
    float scroll = 0.0f;
    std::uint32_t renderTexture = kNoTexture;
};

std::optional<State> g_state;

}  // namespace

void Initialize(std::uint32_t renderTexture) {
    Sys::Printf(Sys::kLogInfo, "ScrollManager::Initialize() : start\n");
    g_state = State{.renderTexture = renderTexture};
    Sys::Printf(Sys::kLogInfo, "ScrollManager::Initialize() : finish\n");
}

void Finalize() {
    Sys::Printf(Sys::kLogInfo, "ScrollManager::Finalize() : start\n");
    g_state.reset();
    Sys::Printf(Sys::kLogInfo, "ScrollManager::Finalize() : finish\n");
}

void Update(float timeScale) {
    if (!g_state) {
        return;
    }
    float& scroll = g_state->scroll;
    scroll += timeScale;
    // Both ends restart at 0 and drop the excess: 1048559.5 plus 1 gives 0, not 0.5. A negative
    // time scale that takes the scroll below 0 also gives 0.
    if (scroll < 0.0f || scroll >= kScrollPeriod) {
        scroll = 0.0f;
    }

    const qoVector4 key = {scroll};
    // These programs take the scroll alone; the normal-mapped ones below need a second argument
    // and so stand outside the loop.
    for (const auto send : {SendMapVtxColorSC, SendMapVtxColorSCBright, SendMapVtxColorMTSC, SendMapVtxColorMTSCBright,
                            SendMapRefCubeSC, SendMapRefCubeSCBright, SendMapRefCubeMTSC, SendMapRefCubeMTSCBright}) {
        send(key);
    }
    SendMapRefCubeNormalMap(key, kReflectivity);
    SendMapRefCubeNormalMapBright(key, kReflectivity);
    const Projection projection = {.reflectMap = g_state->renderTexture};
    SendMapRefProjNormalMap(key, projection);
    SendMapRefProjNormalMapBright(key, projection);
}

float GetScroll() {
    return g_state ? g_state->scroll : 0.0f;
}

}  // namespace ScrollManager

namespace KanbanManager {
namespace {

struct Animation {
    int frameCount;
    float interval;  ///< Frames of the game to one of its own.
    int frame = 0;
    float timer = 0.0f;
};

using Animations = std::array<Animation, kKanbanCount>;
// Frame count, then interval, in the order of the signboard numbers that Update sends. At time
// scale 1 the last one changes every 2 updates and is round after 96; the first holds each picture
// for 600.
constexpr Animations kAtStart = {{{48, 600}, {48, 20}, {256, 10}, {48, 2}}};

std::optional<Animations> g_animations;

}  // namespace

void Initialize() {
    Sys::Printf(Sys::kLogInfo, "KanbanManager::Initialize() : start\n");
    g_animations = kAtStart;
    Sys::Printf(Sys::kLogInfo, "KanbanManager::Initialize() : finish\n");
}

void Finalize() {
    Sys::Printf(Sys::kLogInfo, "KanbanManager::Finalize() : start\n");
    g_animations.reset();
    Sys::Printf(Sys::kLogInfo, "KanbanManager::Finalize() : finish\n");
}

void Update(float timeScale) {
    for (int signboard = 0; g_animations && signboard < kKanbanCount; ++signboard) {
        Animation& animation = (*g_animations)[signboard];
        animation.timer += timeScale;
        // At most one picture a call, and the excess is dropped: with interval 2 and time scale
        // 1.5 the timer reaches 3 on the second call and returns to 0.
        if (animation.timer >= animation.interval) {
            animation.timer = 0.0f;
            animation.frame = (animation.frame + 1) % animation.frameCount;
        }
        const qoVector4 key = {static_cast<float>(animation.frame)};
        SendMapMapKanban(key, signboard);
        SendMapMapKanbanBright(key, signboard);
    }
}

}  // namespace KanbanManager
