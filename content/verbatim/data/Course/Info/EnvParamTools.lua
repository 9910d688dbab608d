-- Answers the environment's questions from the tables of a map's six generated scripts. A polygon is a list of nine
-- numbers, its three corners; PLAN, FOG and each entry of TUNNELS, SHADOWS and EFFECTS are lists of polygons.
dofile("data/Course/Info/CourseMaps.lua")

function GetPolyMap(map) return COURSE_DATA_PATH .. "EnvParam/" .. MAP_CODES[map - 1] .. "_Plan.lua" end
function GetPolyInfo(map) return COURSE_DATA_PATH .. "EnvParam/" .. MAP_CODES[map - 1] .. "_Stages.lua" end
function GetEffectData(map) return MAP_CODES[map - 1] .. "_Effects.lua" end
function GetFogData(map, time) return StageName(map - 1, time - 1) .. "_Fog.lua" end
function GetShadowData(map) return MAP_CODES[map - 1] .. "_Shadows.lua" end
function GetTunnelData(map) return MAP_CODES[map - 1] .. "_Tunnels.lua" end

-- The numbers 0 to 2 of a vertex are its position, 3 to 5 the edge to the next one.
local function number(polygon, vertex, k)
    if k < 3 then
        return polygon[vertex * 3 + k + 1]
    end
    return number(polygon, (vertex + 1) % 3, k - 3) - number(polygon, vertex, k - 3)
end

function CalcMember()
    local count = 0
    for _, polygons in ipairs(PLAN) do
        count = count + #polygons
    end
    return count
end
function GetDataSize(section) return #PLAN[section] end
function GetSectID(section) return section end
function GetData(section, polygon, vertex, k) return number(PLAN[section][polygon], vertex, k) end

function GetStageMember() return #STAGES end
function GetStageSectionMember(stage) return #STAGES[stage] end
function GetStageSectionID(stage, member) return STAGES[stage][member] end

-- Each entry holds one effect; a section with several has several entries.
function EffectGetTotalSect() return #EFFECTS end
function EffectGetTotalParam() return #EFFECTS end
function EffectGetTotalParamSect() return 1 end
function EffectGetGlobalSectID(entry) return EFFECTS[entry].id end
function EffectGetFname(entry) return EFFECTS[entry].name end
function EffectCalcMemberParam(entry) return #EFFECTS[entry] end
function EffectGetData(entry, _, polygon, vertex, k) return number(EFFECTS[entry][polygon], vertex, k) end

function FogGetNear() return FOG.near end
function FogGetFar() return FOG.far end
function FogCalcMemberAll() return #FOG end
function FogGetData(polygon, vertex, k)
    if k < 6 then
        return number(FOG[polygon], vertex, k)
    end
    return FOG.color[k - 5] or (k == 9 and FOG.nearValue or FOG.farValue)
end

for kind, name in pairs({Shadow = "SHADOWS", Tunnel = "TUNNELS"}) do
    _G[kind .. "GetTotalSect"] = function() return #_G[name] end
    _G[kind .. "CalcMemberSect"] = function(entry) return #_G[name][entry] end
    _G[kind .. "GetGlobalSectID"] = function(entry) return _G[name][entry].id end
    _G[kind .. "GetData"] = function(entry, polygon, vertex, k) return number(_G[name][entry][polygon], vertex, k) end
end
