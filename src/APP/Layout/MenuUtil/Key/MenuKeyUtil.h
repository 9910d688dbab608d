// The on-screen keyboard of every name entry: three rows of twenty character keys over a row of command keys, with
// four pages of labels, the name typed so far, the Japanese voicing marks and the word check of the finished name.
// It draws nothing: screens show the cursor key, the typed characters and the key's label. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace Sys::xxxFilter {
class xxxFilter;
struct Result;
}  // namespace Sys::xxxFilter

namespace Mode {

class MenuKeyUtil {
public:
    static constexpr int kPageCount = 8;  ///< 0 to 3 are typed from, 4 to 7 hold the voiced forms.
    static constexpr int kKeyCount = 60;  ///< Character keys 1 to 60.
    static constexpr int kMaxTyped = 32;
    static constexpr int kNameLength = 5;

    enum Page : int {
        kKatakana,
        kHiragana,
        kUpperLatin,
        kLowerLatin,
        kVoicedKana,
        kSemiVoicedKana,
        kVoicedHiragana,
        kSemiVoicedHiragana
    };

    // The command keys, below the grid. Outside the JP locale there is no page key for the kana.
    enum CommandKey : int { kClearKey = 100, kKatakanaKey, kHiraganaKey, kUpperKey, kLowerKey, kEndKey };

    /// What a press does, as PushKey answers it.
    enum KeyIndex : int {
        kVoicedMark = 0,
        kSemiVoicedMark = 1,
        kTypedSpecial = 2,
        kDelete = 3,
        kClear = 4,
        kPageKatakana = 5,  ///< Up to kPageLower: the pages 0 to 3.
        kPageLower = 8,
        kEnd = 9,
        kCharacter = 10,
    };

    enum Direction : int { kLeft, kRight, kUp, kDown };

    MenuKeyUtil();
    virtual ~MenuKeyUtil();

    /// The first page, the first key and an empty name. The typed strings stay stored.
    void Reset();
    void InitKeyTable();

    /// The label of a character key on a page; -1 is the current page, or the cursor key. Empty for any other key.
    std::string GetKeyString(int page, int key);
    int GetSpecialKeyIndex() const;
    /// Presses the cursor key, or does what `forced` stands for. Answers the index acted on.
    int PushKey(int forced);
    /// -1 joins the name; a position answers what is stored there, also beyond the name.
    std::string GetInputString(int position);
    /// True when the cursor moved.
    bool MoveCursor(int direction);
    void SetCursor(int key) { m_niCursor = key; }
    void SetDefaultName();

    /// One step of the word check a call; true once it has finished, with `clean` set when no word was refused.
    bool CheckNameString(const std::string& text, bool& clean);

    int GetCursor() const { return m_niCursor; }
    int GetPage() const { return m_niPage; }
    int GetCount() const { return m_niCount; }
    /// The Japanese edition's keyboard has the kana pages, and the two command keys that choose them.
    static bool IsJapanese();

private:
    static bool IsCharacterKey(int key) { return key >= 1 && key <= kKeyCount; }

    void Type();
    /// Replaces the last typed character by its voiced form; false when there is none.
    bool Voice(int plainPage, int voicedPage);
    int MoveCharacterKey(int key, int direction) const;
    int MoveCommandKey(int key, int direction) const;

    std::shared_ptr<Sys::xxxFilter::xxxFilter> m_pFilter;
    std::shared_ptr<Sys::xxxFilter::Result> m_pResult;
    int m_niCursor = 1;
    int m_niPage = kKatakana;
    int m_niCount = 0;
    int m_niColumnParity = 0;  ///< Which of a command key's two columns the cursor came from.
    std::array<int, 10> m_specialKeys{};
    int m_niLengthLimit = kNameLength;
    int m_niCheckState = 0;  ///< 0 idle, 1 checking, 2 answered.
    std::array<std::array<std::string, kKeyCount>, kPageCount> m_labels;
    std::string m_text;
    std::array<std::string, kMaxTyped> m_typed;
};

}  // namespace Mode
