// The sub-menus that the flow command "run" starts in the drive menu and the warning, by run name.
#pragma once

#include <memory>

#include "APP/Mode/Base/Base.h"

class LayoutScript;

namespace Mode {

class MenuDComMenu;
class MenuNetUtil;
class MenuVS;

/// What a host hands the sub-menus that it runs; a sub-menu goes without a part that the host lacks.
struct SubMenuContext {
    MenuDComMenu* commonMenu = nullptr;
    LayoutScript* menuScript = nullptr;
    LayoutScript* flowScript = nullptr;
    MenuNetUtil* net = nullptr;      ///< The entry hub's network steps; the warning has none.
    const MenuVS* versus = nullptr;  ///< The host's versus menu, which the continue screen asks whether it ran.
};

/// The run names, in the order of their kinds; -1 for what is none.
int FindRunKind(const char* name);
const char* GetRunName(int kind);

/// Null for a kind that is none of the run names.
std::unique_ptr<Base> CreateSubMenu(int kind, const SubMenuContext& context);

}  // namespace Mode
