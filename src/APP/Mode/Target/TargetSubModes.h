// Makes the target battle's sub-modes for the flow command "run": the start ("FM_TARGET_START"), which is handed the
// challenger or the appointed ghost that the player's car data names, and the end ("FM_TARGET_END"). Main thread only.
#pragma once

#include <memory>

#include "APP/Mode/Base/Base.h"

namespace Mode {

struct SubMenuContext;

std::unique_ptr<Base> MakeTargetMenuStart(const SubMenuContext& context);
std::unique_ptr<Base> MakeTargetMenuEnd(const SubMenuContext& context);

}  // namespace Mode
