-- The game's own names, which no player may take. These are compared with their case.

Words = {
    "ＫＴＲ２",
    "ｋｔｒ２",
    "ＯＰＥＲＡＴＯＲ",
    "Ｏｐｅｒａｔｏｒ",
    "ｏｐｅｒａｔｏｒ",
}
