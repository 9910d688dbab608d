// The script machine beside Lua 5.1, shape by shape of script work.
#pragma once

namespace bench {

/// Reports script_vs_lua_<shape> for each shape, the CPU time of the movie's script over that of the same work in Lua
/// in the same process, and script_vs_lua, their geometric mean.
void ReportScriptShapes();

}  // namespace bench
