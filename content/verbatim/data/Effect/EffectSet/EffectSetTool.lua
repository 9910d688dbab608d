-- A set's script assigns SET: its name, then one table for each parameter. Fields that are left out are empty or 0.
--   SET = {name = "SET_X", {name = "rail", model = "model", vec2 = {x, y, z}, vec3 = {x, y, z},
--                           int4 = 0, float5 = 0, int6 = 0, int7 = 0}}
local fields = {[0] = "name", "model", "vec2", "vec3", "int4", "float5", "int6", "int7"}

function GetEffSetName() return SET.name end
function GetEffSetParamNum() return #SET end
function GetEffSetParam(_, index, field) return SET[index + 1][fields[field]] or (field < 2 and "" or 0) end
function GetEffSetParamVec(_, index, field, axis) return (SET[index + 1][fields[field]] or {})[axis + 1] or 0 end
