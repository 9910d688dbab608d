-- The line parameters of the cabinet's serial devices. DeviceSetting.lua says which are fitted, and where.

local NO_PARITY, EVEN_PARITY = 0, 2

local lines = {
    JVIO     = { baud = 115200, parity = NO_PARITY },                    -- the I/O board
    STR2     = { baud = 9600,   parity = NO_PARITY },                    -- the force-feedback board
    MGCARD   = { baud = 38400,  parity = EVEN_PARITY, hardflow = true }, -- the magnetic card unit
    ["3MTS"] = { baud = 9600,   parity = NO_PARITY },                    -- the touch panel
    ICCARD   = { baud = 38400,  parity = NO_PARITY },                    -- the player's IC card reader
    ICCARDV  = { baud = 38400,  parity = NO_PARITY },                    -- the reader in the card vendor unit
}

-- Answers: valid, enabled, port, baud rate, character size, stop bits, parity, hardware flow control.
function GetDeviceParam(name)
    local line, port = lines[name], DevicePorts[name]
    if not line then
        return false, false, 0, 0, 0, 0, 0, false
    end
    return true, port ~= nil, port or 0, line.baud, 8, 1, line.parity, line.hardflow or false
end

function GetSerialPortPath(port)
    return PortPaths[port]
end
