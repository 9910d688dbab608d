-- The list sets FILES to the names of the distance effects, the default first, and each of those sets DISTANCES.
local order = {[0] = "ROAD", "ONRD", "LONG", "NEAR", "LODM", "CAST", "BACK", "REFC", "REFR", "RFBG"}

function GetClipListName() return "DistanceList.lua" end
function GetClipFileNum() return #FILES end
function GetClipFileName(number) return FILES[number] end
function GetClipDist(position) return DISTANCES[order[position]] or 500 end
