-- The getters through which the game reads an environment file, "Environment.Lua", that has run in the same state.
function GetActor0()
	return ACTOR_0
end

function GetActor1()
	return ACTOR_1
end

function GetActor2()
	return ACTOR_2
end

function GetActor3()
	return ACTOR_3
end

function GetStageId()
	return STAGE
end

function GetStageRootId()
	return STAGE_ROOT
end

function GetStageDay()
	return STAGE_DAY
end

-- The file writes the number in quotes; the game wants a number.
function GetCamid()
	return tonumber(CAM_ID)
end
