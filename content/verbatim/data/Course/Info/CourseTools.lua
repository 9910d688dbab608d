-- Answers the course loader from the tables of a stage's two generated scripts:
--   STAGE     its name
--   SKY       the offsets of the sky domes in their file
--   SECTIONS  for each section its neighbours, then for each category the offsets of its models
-- A section's id is its index.
local tokens = {[0] = "LONG", "NEAR", "LODM", "ROAD", "ONRD", "BACK", "CAST", "REFC", "RFBG", "REFR"}

local function file(name) return "sim:" .. COURSE_DATA_PATH .. "Model/" .. STAGE .. "/" .. name end

function GetResidentTextureMember() return 1 end
function GetResidentTextureBank() return 100 end
function GetResidentTextureName() return file("Textures.qot") end

function GetSkydomeModelMember() return #SKY end
function GetSkydome() return file("Sky.qod") end
function GetSkydomeAdrs(number) return SKY[number / 2 + 1] end

function GetResidentModelMember() return 0 end
function GetStageTextureSet() return 0 end

function GetSectionMember() return #SECTIONS end
function GetSectionInfo(section) return file("Section" .. section .. ".qod") end
function GetRegMax(section) return #SECTIONS[section] end
function GetLoadingAdrs(section, category, model) return SECTIONS[section][category + 1][model] end
function GetRegName(section, category, model) return "S" .. section .. "_" .. tokens[category] .. "_" .. model end

function GetRegList(section)
    local counts = {}
    for category, offsets in ipairs(SECTIONS[section]) do
        counts[category] = #offsets
    end
    return table.concat(counts, ",")
end

function GetSectionBuffer(id, count)
    local list = id
    for place = 1, (count - 1) / 2 do
        list = list .. "," .. (SECTIONS[id].neighbours[place] or 0) .. ",0"
    end
    return list
end
