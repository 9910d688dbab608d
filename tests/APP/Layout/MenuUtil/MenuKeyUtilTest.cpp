/*
 * Drives a name-entry keyboard through its cursor and key codes and checks the text, cursor and
 * return values that come back. A press is two steps, placing the cursor and then pushing code -1,
 * which acts on the key under the cursor; commands such as clear and delete are pushed by their
 * own codes. The name, page and cursor carry over from one push to the next, so the order of steps
 * within a test matters. The locale changes both the starting page and the cursor's routes.
 */
#include "APP/Layout/MenuUtil/Key/MenuKeyUtil.h"

#include <gtest/gtest.h>

#include "tests/APP/Layout/MenuUtil/MenuFixture.h"

namespace test {
namespace {

using Key = Mode::MenuKeyUtil;

class MenuKeyUtilTest : public MenuFixture {
protected:
    void Press(int key) {
        keys.SetCursor(key);
        keys.PushKey(-1);
    }
    void Spell(std::initializer_list<int> presses) {
        for (const int key : presses) {
            Press(key);
        }
    }

    // Made anew with the fixture for each test, before the test body runs, so a locale set in the
    // body comes too late for its starting page.
    Key keys;
};

TEST_F(MenuKeyUtilTest, VoicingMarksConvertTheLastKana) {
    constexpr int kVoiced = 39;
    constexpr int kSemiVoiced = 40;
    struct Case {
        int page;
        std::initializer_list<int> presses;
        const char* expected;
    };
    // A mark replaces the last kana if that has such a form and otherwise becomes a character
    // itself: key 6 is カ and turns into ガ, while ア keeps its mark beside it. ウ has a voiced form
    // in katakana alone, and バ, already voiced, takes a second mark as a new character.
    const Case cases[] = {
        {Key::kKatakana, {6, kVoiced}, "ガ"},
        {Key::kKatakana, {1, kVoiced}, "ア゛"},
        {Key::kKatakana, {3, kVoiced}, "ヴ"},
        {Key::kHiragana, {3, kVoiced}, "う゛"},
        {Key::kHiragana, {26, kSemiVoiced}, "ぱ"},
        {Key::kKatakana, {kVoiced}, "゛"},
        {Key::kKatakana, {26, kVoiced, kVoiced}, "バ゛"},
        {Key::kHiragana, {6, kSemiVoiced}, "か゜"},
    };
    for (const Case& c : cases) {
        keys.Reset();
        keys.PushKey(Key::kClear);
        keys.PushKey(Key::kPageKatakana + c.page);
        Spell(c.presses);
        EXPECT_EQ(keys.GetInputString(-1), c.expected);
    }
}

TEST_F(MenuKeyUtilTest, AFullNameLeavesTheCursorOnTheEndKey) {
    Spell({1, 2, 3, 4, 6});
    EXPECT_EQ(keys.GetCount(), 5);
    EXPECT_EQ(keys.GetCursor(), Key::kEndKey);
    Press(39);  // The fifth becomes voiced, and the cursor goes back to the end key.
    EXPECT_EQ(keys.GetInputString(-1), "アイウエガ");
    EXPECT_EQ(keys.GetCursor(), Key::kEndKey);
    EXPECT_EQ(keys.GetCount(), 5);

    keys.SetCursor(Key::kEndKey);
    EXPECT_EQ(keys.PushKey(-1), Key::kEnd);
    EXPECT_EQ(keys.GetInputString(-1), "アイウエガ");
    // The count stays at five, which is why the delete below removes ガ and not this コ.
    Press(10);  // Beyond the name: stored, but not part of it.
    EXPECT_EQ(keys.GetInputString(5), "コ");
    EXPECT_EQ(keys.GetInputString(-1), "アイウエガ");
    EXPECT_EQ(keys.GetCursor(), Key::kEndKey);

    keys.PushKey(Key::kDelete);
    EXPECT_EQ(keys.GetInputString(-1), "アイウエ");
    // Delete shortens the name but leaves the character in its slot, where it can still be read by
    // index.
    EXPECT_EQ(keys.GetInputString(4), "ガ");
    keys.PushKey(Key::kClear);
    EXPECT_EQ(keys.GetCount(), 0);
    keys.PushKey(Key::kDelete);
    EXPECT_EQ(keys.GetCount(), 0);

    keys.SetDefaultName();
    EXPECT_EQ(keys.GetInputString(-1), "ＧＵＥＳＴ");
}

TEST_F(MenuKeyUtilTest, TheMarkKeysArePlainOnTheLatinPages) {
    keys.PushKey(Key::kPageKatakana + int{Key::kUpperLatin});
    keys.SetCursor(39);
    EXPECT_EQ(keys.GetSpecialKeyIndex(), Key::kCharacter);
    EXPECT_EQ(keys.PushKey(-1), Key::kCharacter);
    Press(40);
    Press(49);
    EXPECT_EQ(keys.GetInputString(-1), "＋－｜");

    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    // Constructed after the locale is set, since it is the new object that starts on the Latin
    // page.
    Key english;
    EXPECT_EQ(english.GetPage(), Key::kUpperLatin);
    english.SetCursor(39);
    // Here the key still reports itself as the voiced mark although it enters a plus sign; on the
    // Latin page above it reported a character.
    EXPECT_EQ(english.PushKey(-1), Key::kVoicedMark);
    EXPECT_EQ(english.GetInputString(-1), "＋");
    EXPECT_EQ(english.GetKeyString(-1, Key::kEndKey), "");
}

TEST_F(MenuKeyUtilTest, CursorMovesFollowTheRowsAndTheCommandColumns) {
    struct Move {
        int from;
        int direction;
        int to;
    };
    const auto run = [&](std::initializer_list<Move> moves) {
        for (const Move& move : moves) {
            keys.SetCursor(move.from);
            // The result tells whether the cursor moved, so a row whose two ends are equal expects
            // false.
            EXPECT_EQ(keys.MoveCursor(move.direction), move.from != move.to);
            EXPECT_EQ(keys.GetCursor(), move.to) << move.from << " " << move.direction;
        }
    };
    // Character keys lie in rows of twenty: up from 30 is 10, and up from 5 wraps to 45. Further
    // right the command keys from 100 on lie between bottom and top row, so 9 goes up to 100. The
    // way back can differ: 100 goes up to 50, not 49.
    run({{1, Key::kLeft, 60},
         {60, Key::kRight, 1},
         {5, Key::kUp, 45},
         {45, Key::kDown, 5},
         {30, Key::kUp, 10},
         {9, Key::kUp, 100},
         {20, Key::kUp, 105},
         {50, Key::kDown, 100},
         {100, Key::kUp, 50},
         {49, Key::kDown, 100},
         {100, Key::kRight, 101},
         {101, Key::kUp, 51},
         {105, Key::kRight, 100},
         {100, Key::kLeft, 105},
         {104, Key::kDown, 17}});
    keys.SetCursor(3);
    EXPECT_FALSE(keys.MoveCursor(4));

    Sys::VersionInfo::GetInstance().SetLocaleKind(Sys::VersionInfo::KIND_EN);
    // The command columns begin four keys further right than before: 100 goes up to 54 instead of
    // 50, and 12 now wraps to 52. Right from 100 skips to 103.
    run({{100, Key::kRight, 103},
         {103, Key::kUp, 55},
         {12, Key::kUp, 52},
         {13, Key::kUp, 100},
         {54, Key::kDown, 100},
         {100, Key::kUp, 54},
         {101, Key::kUp, 101}});
}

TEST_F(MenuKeyUtilTest, TheWordCheckTakesFramesAndRefusesDictionaryWords) {
    const auto check = [&](const std::string& name) {
        bool clean = false;
        int calls = 0;
        EXPECT_TRUE(RunFramesUntil([&] {
            ++calls;
            // Polled once a frame until it returns true; the verdict is in the second argument,
            // and is read after that.
            return keys.CheckNameString(name, clean);
        }));
        EXPECT_GE(calls, 3);
        return clean;
    };
    EXPECT_TRUE(check("くるま"));
    EXPECT_FALSE(check("あほ"));
    EXPECT_TRUE(check("ＧＵＥＳＴ"));
}

}  // namespace
}  // namespace test
