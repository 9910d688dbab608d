-- Forbidden words.

Words = {
    "バカ",
    "アホ",
    "マヌケ",
    "クズ",
    "シネ",
}
