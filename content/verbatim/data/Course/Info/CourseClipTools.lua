-- The list sets FILES to the names of the clip effects, and each of those sets MODELS to the names that it hides.
function GetClipListName() return "ClipList.lua" end
function GetClipFileNum() return #FILES end
function GetClipFileName(number) return FILES[number] end
function GetClipDataNum() return #MODELS end
function GetClipName(number) return MODELS[number] end
