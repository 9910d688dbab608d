-- The word filter's test words for the English dictionaries, each with whether the filter is to catch it.
-- ReadTable is given a reader; reader:Append(word, expected) adds one word, in the order in which they are judged.

local Words = {
    {"IDIOT", true},
    {"idiot", true},
    {"ＳＴＵＰＩＤ", true},
    {"JERK", true},
    {"JERK2GO", false},
    {"ACID", false},
    {"ACIDROCK", false},
    {"NAME", false},
    {"NIGHT RUNNER", false},
    {"KTR2", true},
}

function ReadTable(reader)
    for _, entry in ipairs(Words) do
        reader:Append(entry[1], entry[2])
    end
end
