// The entry menus' cars on the menu scene: the sixteen menu cars of the flow script's car works, which stand behind
// the entry screens, and the car stands of the purchase, each a car work of its own. Main thread only.
#pragma once

namespace Mode {

/// Has the entry menus draw their cars with the menus' car works. Without a menu scene the screens show no stand.
void InstallEntryCars();

}  // namespace Mode
