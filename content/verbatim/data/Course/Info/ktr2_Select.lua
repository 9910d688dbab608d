-- What the developers' course and demo selections offer: the play lines (a course data directory each), and the
-- maps and time-attack courses by name.
PLAY_LINES = {
    {menu = "Game data", user = 0, sdir = "data/Course/"},
}

COURSES = {"Metro", "Hakone", "Nagoya", "Osaka", "Fukuoka", "Western"}
STAGES = {"Course 1", "Course 2", "Course 3", "Course 4"}

function GetPlayLine() return #PLAY_LINES end
function GetUserPlayInfoMenu(line) return PLAY_LINES[line + 1].menu end
function GetUserPlayInfoUser(line) return PLAY_LINES[line + 1].user end
function GetUserPlayInfoSdir(line) return PLAY_LINES[line + 1].sdir end

function GetMenuMember(menu, language)
    if menu == "COURSE" then return #COURSES end
    if menu == "STAGE" then return #STAGES end
    return 0
end

function GetCourseJapanese(course) return COURSES[course] or "" end
function GetStageJapanese(stage) return STAGES[stage] or "" end

-- 1 when the map has data under the play line, else 0.
function CheckLoadData(course, stage)
    if course >= 0 and course < #COURSES and stage >= 0 and stage < #STAGES then return 1 end
    return 0
end
