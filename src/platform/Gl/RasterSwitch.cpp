/*
 * Counts frames through two stages, wanted and under way, with one mutex over all the state. Look
 * raises the first count, TakeDemand moves a frame to the second, and ReportShown takes it out.
 */
#include "platform/Gl/RasterSwitch.h"

#include <algorithm>
#include <mutex>

namespace platform::Gl::RasterSwitch {
namespace {

std::mutex g_mutex;
bool g_onDemand = false;
int g_framesWanted = 0;    ///< Asked for and not handed over yet.
int g_framesUnderWay = 0;  ///< Handed over and not shown yet.

}  // namespace

void SetOnDemand(bool onDemand) {
    const std::lock_guard lock(g_mutex);
    g_onDemand = onDemand;
}

void Look(int frames) {
    const std::lock_guard lock(g_mutex);
    // Requests overlap instead of adding up: Look(3) with 2 still wanted leaves 3, not 5.
    g_framesWanted = std::max(g_framesWanted, frames);
}

bool IsPictureReady() {
    const std::lock_guard lock(g_mutex);
    return g_framesWanted == 0 && g_framesUnderWay == 0;
}

Demand TakeDemand() {
    const std::lock_guard lock(g_mutex);
    if (g_framesWanted > 0) {
        --g_framesWanted;
        ++g_framesUnderWay;
        return Demand::LookedAt;
    }
    return g_onDemand ? Demand::Unwanted : Demand::Always;
}

void ReportShown() {
    const std::lock_guard lock(g_mutex);
    // Must answer exactly one LookedAt, or the count never returns to 0.
    --g_framesUnderWay;
}

}  // namespace platform::Gl::RasterSwitch
