-- Forbidden behind an at-sign, so that no mail address is shown.

Words = {
    "．ＣＯＭ",
    "．ＮＥＴ",
    "．ＯＲＧ",
    "．ＥＤＵ",
}
