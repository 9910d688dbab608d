-- The ghost competitions. Each awards the six name plates of one group: four in the qualifying, two in the final.

local CONVENTIONS = 8
local GROUPS = 4
local PLATES_PER_GROUP = 6
local MENU, RACE = 0, 1
local NAME_PLATE = 0

function GetConventionInfo(index)
    local before = index % GROUPS * PLATES_PER_GROUP
    return {
        ConventionID = index + 1,
        ConventionMaxNum = CONVENTIONS,

        -- The qualifying's title, the final's title and the race's banner.
        ConventionTextureNum = 3,
        TextureUsedSegment = { MENU, MENU, RACE },
        isTexture = { 1, 1, 1 },

        RaceTypeID = 0,
        LimitTypeID = 0,

        EliminationAwardMaxNum = 4,
        EliminationAwardConditionType = 0,
        EliminationAwardTypeID = { NAME_PLATE, NAME_PLATE, NAME_PLATE, NAME_PLATE },
        EliminationAwardPatternID = { before + 1, before + 2, before + 3, before + 4 },

        FinalAwardMaxNum = 2,
        FinalAwardConditionType = 0,
        FinalAwardTypeID = { NAME_PLATE, NAME_PLATE },
        FinalAwardPatternID = { before + 5, before + 6 },
    }
end
