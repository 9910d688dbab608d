-- Forbidden words of letters and digits.

Words = {
    "Ｌ０ＳＥＲ",
    "ＳＴ００ＰＩＤ",
    "Ｎ００Ｂ",
}
