-- Each map's list sets FILES to the names of its clip effects, and each of those sets MODELS to the names that it hides.
-- A list serves both times of day.
dofile("data/Course/Info/CourseMaps.lua")

function GetClipListName(map) return MAP_CODES[map] .. "_ClipList.lua" end
function GetClipFileNum() return #FILES end
function GetClipFileName(number) return FILES[number] end
function GetClipDataNum() return #MODELS end
function GetClipName(number) return MODELS[number] end
