// Names that a settings text may use in place of numbers, as in SettingConst.State.Enable.
#pragma once

namespace Sys::Lua {
class State;
}

namespace Sys::Setting {

void RegisterSettingConst(Lua::State& state);

}  // namespace Sys::Setting
