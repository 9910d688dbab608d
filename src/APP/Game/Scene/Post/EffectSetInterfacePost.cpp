/*
 * Turns the keys requested during a frame into one level that fades between effect sets. Request
 * only queues; Update then matches the queue with the slots of running sets, ends what was not
 * asked for again, starts what is new and moves the fade one step. A set therefore keeps its slot
 * only while its key is requested for every Update.
 */
#include "APP/Game/Scene/Post/EffectSetInterfacePost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "APP/Game/Course/Environment/StageName.h"
#include "APP/Game/Effect/Set/EffectSetData.h"
#include "APP/Game/Scene/Post/PostEffect.h"

namespace EffectSetInterfacePost {
namespace {

constexpr std::size_t kSlotCount = 8;
constexpr float kFadeStep = 0.016666f;
constexpr std::size_t kKeyRoom = 64;  ///< Of a request's key, before it must grow; the keys are requested in the race.

struct Slot {
    std::string_view name;  ///< Of its set; empty while it is free.
    bool requested = false;
};

struct Holder {
    // Starts from the level reached so far, so a fade broken off halfway goes on without a jump.
    void FadeTo(float target) {
        startLevel = level;
        targetLevel = target;
        fadeTime = 0.0f;
    }

    bool loaded = false;
    EffectSetData sets;
    std::array<Slot, kSlotCount> slots;
    std::array<std::string, kSlotCount> requests;  ///< They keep their memory from frame to frame.
    std::size_t requestCount = 0;
    float level = PostEffect::kDefaultLevel;
    float startLevel = level;
    float targetLevel = level;
    float fadeTime = 0.0f;
};

std::optional<Holder> g_holder;

/// Marks the slot that runs the key's set; false when there is none that is not marked yet.
bool Renew(Holder& holder, std::string_view key) {
    // A marked slot is passed over, so two requests for one set in a frame need a slot each.
    for (Slot& slot : holder.slots) {
        // A free slot has no name, and an empty name would begin every key.
        if (!slot.requested && !slot.name.empty() && EffectSetData::MatchKey(key, slot.name)) {
            slot.requested = true;
            return true;
        }
    }
    return false;
}

void EndUnrequested(Holder& holder) {
    for (Slot& slot : holder.slots) {
        if (!slot.requested && !slot.name.empty()) {
            holder.FadeTo(PostEffect::GetDefaultLevel());
        }
        // Clears the mark for the next frame, and the name too where the set has ended, which
        // frees the slot.
        slot = {.name = slot.requested ? slot.name : std::string_view()};
    }
}

void Start(Holder& holder, std::string_view key) {
    const auto free = std::ranges::find(holder.slots, std::string_view(), &Slot::name);
    EffectSet set;
    // A key that fails here takes no slot, so it is tried again whenever it is requested.
    if (free != holder.slots.end() && holder.sets.GetEffectSetByKey(key, &set) && !set.mParam.empty()) {
        *free = {.name = set.mName};
        holder.FadeTo(set.mParam.front().mFloat5);
    }
}

}  // namespace

void Initialize() {
    g_holder = Holder{};
    for (std::string& request : g_holder->requests) {
        request.reserve(kKeyRoom);
    }
}

void Finalize() {
    g_holder.reset();
}

bool IsLoading() {
    // Marked as loaded before the load itself, so it is tried once whatever comes of it; the stage
    // must be settled by then, as its name makes the path.
    if (g_holder && !std::exchange(g_holder->loaded, true)) {
        char path[256];
        std::snprintf(path, sizeof path, "data/Effect/PostEffect/%s/Info", Game::GetStageName().c_str());
        g_holder->sets.Load(path);
    }
    return false;
}

bool Request(std::string_view key) {
    if (!g_holder || g_holder->requestCount == kSlotCount) {
        return false;
    }
    g_holder->requests[g_holder->requestCount++] = key;
    return true;
}

void Update() {
    if (!g_holder) {
        return;
    }
    Holder& holder = *g_holder;
    const std::size_t count = std::exchange(holder.requestCount, 0);
    std::array<bool, kSlotCount> running{};
    for (std::size_t i = 0; i < count; ++i) {
        running[i] = Renew(holder, holder.requests[i]);
    }
    // After all renewals, or running sets would be ended; before the starts, which can use the
    // freed slots and whose fade must replace the one to the default.
    EndUnrequested(holder);
    for (std::size_t i = 0; i < count; ++i) {
        if (!running[i]) {
            Start(holder, holder.requests[i]);
        }
    }

    if (holder.fadeTime < 1.0f) {
        // Sixty steps give 0.99996, so the sixty-first ends the fade, with the time clamped to 1.
        holder.fadeTime += kFadeStep;
        holder.level = std::lerp(holder.startLevel, holder.targetLevel, std::min(holder.fadeTime, 1.0f));
    }
    if (PostEffect* const post = PostEffect::GetInstance()) {
        post->SetLevel(holder.level);
    }
}

}  // namespace EffectSetInterfacePost
