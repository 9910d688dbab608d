/*
 * Keeps two request flags and a running count, which Control raises by one for a frame with either
 * flag set. Without Initialize, requests answer false and the count reads 0.
 */
#include "APP/System/Render/Capture.h"

#include <optional>
#include <utility>

#include "APP/System/Log/Log.h"

namespace Sys::Capture {
namespace {

struct State {
    int count = 0;
    bool single = false;
    bool continuous = false;
};

std::optional<State> g_state;

}  // namespace

bool Initialize() {
    g_state.emplace();
    Printf(kLogInfo, "Sys::Capture::Initialize() : finish\n");
    return true;
}

void Finalize() {
    if (!g_state) {
        Printf(kLogError, "Sys::Capture::Finalize() : It has not been generated yet\n");
    }
    g_state.reset();
}

bool RequestCapture() {
    // The exchange sets the flag and yields its old value, so a repeated request before the next
    // Control answers false.
    return g_state && !std::exchange(g_state->single, true);
}

bool StartCapture() {
    return g_state && !std::exchange(g_state->continuous, true);
}

bool StopCapture() {
    return g_state && std::exchange(g_state->continuous, false);
}

void Control() {
    if (!g_state || !(g_state->single || g_state->continuous)) {
        return;
    }
    if (g_state->count < kMaxCount) {
        ++g_state->count;
    } else {
        Printf(kLogWarning, "Sys::Capture::Control():over CAPTURE MAX\n");
    }
    // Cleared at the limit too, so a later request is accepted again.
    g_state->single = false;
}

int GetCount() {
    return g_state ? g_state->count : 0;
}

}  // namespace Sys::Capture
