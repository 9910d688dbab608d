-- The word filter's test words for the Japanese dictionaries, each with whether the filter is to catch it.
-- ReadTable is given a reader; reader:Append(word, expected) adds one word, in the order in which they are judged.

local Words = {
    {"バカ", true},
    {"ﾊﾞｶ", true},
    {"ばか", true},
    {"バカ正直", false},
    {"アホウドリ", false},
    {"ハンバーグ", false},
    {"イヨマンテ", false},
    {"０９０３３３３４４４４", true},
    {"090-3333-4444", true},
    {"０３１２", false},
    {"ＫＴＲ２", true},
    {"運営", true},
    {"ｈｏｇｅ＠ｆｕｇａ．ｃｏｍ", true},
    {"ナイトハイウェイ", false},
    {"ＩＤＩＯＴ", true},
}

function ReadTable(reader)
    for _, entry in ipairs(Words) do
        reader:Append(entry[1], entry[2])
    end
end
