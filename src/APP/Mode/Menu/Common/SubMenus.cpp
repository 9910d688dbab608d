/*
 * Turns the name given to the flow command "run" into a kind number, and that number into a new
 * sub-menu built from the host's context. Five kinds are constructed here; the rest come from
 * creators registered in SubMenuLinks. The caller owns the result.
 */
#include "APP/Mode/Menu/Common/SubMenus.h"

#include <cstring>

#include "APP/Mode/Entry/SubMode/MenuDSubModes.h"
#include "APP/Mode/Menu/Common/FlowSubMenus.h"
#include "APP/Mode/Menu/Common/MenuDComMenu.h"
#include "APP/Mode/Menu/Common/MenuLinks.h"

namespace Mode {
namespace {

// The position in this table is the kind number, so the order must follow the kinds of
// SubMenuLinks.
constexpr const char* kRunNames[SubMenuLinks::kKindCount] = {
    "FM_TA", "FM_GETTITLE", "FM_CONTINUE", "FM_TARGET_START", "FM_TARGET_END", "FM_STORY", "FM_STORY_END",
};

}  // namespace

int FindRunKind(const char* name) {
    for (int kind = 0; kind < SubMenuLinks::kKindCount; ++kind) {
        if (std::strcmp(kRunNames[kind], name) == 0) {
            return kind;
        }
    }
    return -1;
}

const char* GetRunName(int kind) {
    return kind >= 0 && kind < SubMenuLinks::kKindCount ? kRunNames[kind] : "";
}

std::unique_ptr<Base> CreateSubMenu(int kind, const SubMenuContext& context) {
    switch (kind) {
    case SubMenuLinks::kGetTitle:
        return std::make_unique<MenuDGetTitle>(context.commonMenu);
    case SubMenuLinks::kContinue:
        return std::make_unique<MenuDContinue>(context.commonMenu, context.menuScript, context.net, context.versus);
    case SubMenuLinks::kTimeAttack:
        return std::make_unique<MenuDTimeAttack>(context.commonMenu, context.menuScript, context.net);
    case SubMenuLinks::kStory:
        return std::make_unique<MenuDStoryStart>(context.commonMenu, context.menuScript);
    case SubMenuLinks::kStoryEnd:
        return std::make_unique<MenuDStoryEnd>(context.commonMenu, context.menuScript, context.flowScript);
    default:
        break;
    }
    // The kind indexes the creators below, so an out-of-range number, such as the -1 of
    // FindRunKind, must stop here and gives null.
    if (kind < 0 || kind >= SubMenuLinks::kKindCount) {
        return nullptr;
    }
    return SubMenuLinks::Get().creators[kind](context);
}

}  // namespace Mode
