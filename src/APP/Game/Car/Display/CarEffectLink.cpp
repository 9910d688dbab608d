/*
 * Holds a non-owning pointer to the installed link; the log flag is never cleared, so at most one
 * absence is logged, even across later installs.
 */
#include "APP/Game/Car/Display/CarEffectLink.h"

#include <utility>

#include "APP/System/Log/Log.h"

namespace {

CarEffectLink* g_link = nullptr;
bool g_isAbsenceLogged = false;

}  // namespace

void CarEffectLink::Install(CarEffectLink* link) {
    g_link = link;
}

CarEffectLink* CarEffectLink::Get() {
    if (g_link == nullptr && !std::exchange(g_isAbsenceLogged, true)) {
        Sys::Printf(Sys::kLogError, "CarDispManager::Update() : no effect manager, the cars have no effects\n");
    }
    return g_link;
}
