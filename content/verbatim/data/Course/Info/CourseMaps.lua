-- Where the course's data lies, and what the files of each map are called.
COURSE_DATA_PATH = "data/Course/"
MAP_CODES = {[0] = "TKY", "HKN", "TKI", "OSK", "KKS", "STR"}

function StageName(map, night) return MAP_CODES[map] .. (night == 1 and "N" or "D") end

function GetAreaRef(map, night, number)
    return StageName(map, night) .. (number == 0 and "_Area.lua" or "_Sections.lua")
end
