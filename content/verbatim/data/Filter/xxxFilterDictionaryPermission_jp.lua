-- Harmless texts that the forbidden words would catch.

Words = {
    "バカ正直",
}
