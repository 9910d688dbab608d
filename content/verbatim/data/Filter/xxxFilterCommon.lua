-- Runs before each dictionary of the word filter. A dictionary only fills Words.
--
-- Words are compared as they stand, so they are written in the filter's canonical form: full-width, upper-case and,
-- in Japanese, katakana with the prolonged sound mark as a full-width hyphen.

Words = {}

function GetTableSize()
    return #Words
end

function ReadTable_xxxFilter(dictionary)
    for _, word in ipairs(Words) do
        dictionary:Append(word)
    end
end
