#include "APP/Layout/Menu/MenuScreenLinks.h"

#include "APP/System/Log/Log.h"

MenuScreenLinks& MenuScreenLinks::Get() {
    static MenuScreenLinks links;
    return links;
}

namespace menu {
namespace {

void SayMissing(bool& said, const char* what) {
    if (!said) {
        said = true;
        Sys::Printf(Sys::kLogInfo, "MenuScreenLinks: no %s in this build\n", what);
    }
}

}  // namespace

int GetLinkedCabinetCount(int kind) {
    static bool said = false;
    const auto& link = MenuScreenLinks::Get().getLinkedCabinetCount;
    if (!link) {
        SayMissing(said, "attract information: this cabinet counts alone");
        return 1;
    }
    return link(kind);
}

int GetSeatStatus(int cabinet) {
    static bool said = false;
    const auto& link = MenuScreenLinks::Get().getSeatStatus;
    if (!link) {
        SayMissing(said, "attract information: every seat is free");
        return 0;
    }
    return link(cabinet);
}

int GetFinalClearAward() {
    static bool said = false;
    const auto& link = MenuScreenLinks::Get().getFinalClearAward;
    if (!link) {
        SayMissing(said, "story record: no music is awarded");
        return -1;
    }
    return link();
}

}  // namespace menu
