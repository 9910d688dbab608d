#include "APP/Setting/SettingConst.h"

#include "APP/System/Lua/Binding.h"

namespace Sys::Setting {

void RegisterSettingConst(Lua::State& state) {
    Lua::Value tables = state.NewTable();
    tables.Set("State", state.NewTable({{"Disable", 0}, {"Enable", 1}}));
    tables.Set("ForceFeedBackLevel", state.NewTable({{"Disable", 0}, {"TorqueLevel2", 1}, {"TorqueLevel3", 2}}));
    tables.Set("NetworkID", state.NewTable({{"NetworkID_0", 0},
                                            {"NetworkID_1", 1},
                                            {"NetworkID_2", 2},
                                            {"NetworkID_3", 3},
                                            {"NetworkID_4", 4},
                                            {"NetworkID_5", 5},
                                            {"NetworkID_6", 6},
                                            {"NetworkID_7", 7}}));
    tables.Set("NetworkMode",
               state.NewTable({{"Network_Enable", 1}, {"Network_Disable", 0}, {"Enable", 1}, {"Disable", 0}}));
    tables.Set("Difficult",
               state.NewTable({{"VeryHard", 4}, {"Hard", 3}, {"Normal", 2}, {"Easy", 1}, {"VeryEasy", 0}}));
    tables.Set("Language", state.NewTable({{"English", 1}, {"Japanese", 0}}));
    tables.Set("Locale", state.NewTable({{"Euro", 4}, {"Korea", 3}, {"China", 2}, {"Usa", 1}, {"Japan", 0}}));
    state.Globals().Set("SettingConst", tables);
}

}  // namespace Sys::Setting
