-- Team sticker texts that the car viewer tries on a car. Entry 0 stands for no sticker.
local Stickers = {
	"",
	"NIGHT OWLS",
	"BAYSIDE RUN",
	"LAMP POST CLUB",
	"KILO 4",
	"MIDNIGHT LOOP",
	"RED LINE",
	"ゆうぐれ",
}

function GetTeamStickerListMax()
	return #Stickers
end

function GetTeamSticker(index)
	return Stickers[index + 1] or ""
end
