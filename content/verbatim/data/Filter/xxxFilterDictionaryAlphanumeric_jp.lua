-- Forbidden words of letters and digits.

Words = {
    "ＩＤＩＯＴ",
    "ＳＴＵＰＩＤ",
    "ＫＩＬＬ",
}
