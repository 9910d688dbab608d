// The text form of an actor file. One statement to a line; `#` begins a comment. Things are numbered as they appear.
//
//   node PARENT                          -1 for a root; then, each optional, for that node:
//     translation X Y Z | rotation X Y Z (degrees) | scale X Y Z
//   material PROGRAM                     a global index, or -1; then for that material:
//     scalars A B C D | color NUMBER R G B | mappings NUMBER...
//   mapping OFFSET_U OFFSET_V REPEAT_U REPEAT_V
//   palette NODE...
//   motion transform|material|mapping START END SPEED
//     target NUMBER                      the node, material or mapping above that the next channels drive
//       channel PROPERTY KIND            such as `rotation.y linear`, `color0.r step`, `offset.u hermite`
//         key TIME VALUE [TANGENT...]
//
// The kinds are step, linear, and, with one tangent, bezier and hermite; split-bezier and split-hermite take two.
#pragma once

#include <string>

#include "tools/Motion/MotionWriter.h"

namespace tools {

/// Throws std::runtime_error, with the line's number, at the first mistake.
ActorDescription ParseMotionSource(const std::string& text);

}  // namespace tools
