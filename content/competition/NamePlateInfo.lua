-- The name plates: four groups of six patterns, each in four colours. Flags are numbers.

local PATTERNS = 24
local PLATES_PER_GROUP = 6
local MENU, RACE = 0, 1

function GetNamePlateInfo(index)
    local everySize = { 1, 1, 1, 1, 1, 1 }
    return {
        PatternID = index + 1,
        GroupID = math.floor(index / PLATES_PER_GROUP) + 1,
        ColorNum = 4,
        PatternMaxNum = PATTERNS,
        ColorMaxNum = 4,

        -- The race's size; small, medium and large; the award's icon; the colour swatch.
        SizeMaxNum = 6,
        TextureUsedSegment = { RACE, MENU, MENU, MENU, MENU, MENU },
        isSize = { everySize, everySize, everySize, everySize },
    }
end
