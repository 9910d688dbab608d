-- The getters through which the game reads a scene file, "Scene.Lua", that has run in the same state.
function GetDataRoot()
	return S_DATA_ROOT
end

function GetEnvironmentDataName()
	return S_ENVIRONMENT_DATA
end

function GetEventNum()
	return I_EVENT_NUM
end
