-- The scripts that the course loader runs before it knows the map.
local files = {[0] = "data/Course/Info/CourseMaps.lua", "data/Course/Info/CourseTools.lua"}

function GetStartupFiles(number) return files[number] end
