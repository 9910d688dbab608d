-- Harmless texts that the forbidden words would catch.

Words = {
    "ＪＥＲＫ２ＧＯ",
}
