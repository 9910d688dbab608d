-- The tuning capture: appends one line to the list for each uniform, its name followed by its numbers.

local function append(list, ...)
    local file = assert(io.open(list, "a"))
    file:write(table.concat({...}, " "), "\n")
    file:close()
end

SaveFloat4 = append
SaveFloat4x4 = append
SaveName = append
