/*
 * Keeps the state of an on-screen keyboard: a cursor over numbered keys, a page of labels and the
 * characters typed so far. MoveCursor moves the cursor; PushKey turns the key under it into an
 * index and types, voices, deletes, clears or changes page accordingly. InitKeyTable unpacks the
 * labels, and the locale decides the first page, the command row and whether the two marks voice.
 * CheckNameString steps through a small state of its own, apart from the keys. GetKeyString and
 * GetInputString share one text buffer.
 */
#include "APP/Layout/MenuUtil/Key/MenuKeyUtil.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include "APP/System/Filter/xxxFilter.h"
#include "APP/System/Frame/UpdateManager.h"
#include "APP/System/Version/VersionInfo.h"

namespace Mode {
namespace {

// The position in this list is the KeyIndex that PushKey acts on, so the order must match that
// enum: 39 gives 0 (voiced mark), 60 gives 3 (delete), 100 gives 4 (clear) and 105 gives 9 (end).
constexpr std::array<int, 10> kSpecialKeys = {39, 40, 49, 60, 100, 101, 102, 103, 104, 105};
constexpr int kVoicedKey = 39;
constexpr int kSemiVoicedKey = 40;

/// One label to a blank; "SP" stands for the space character itself.
constexpr std::string_view kTypingPages[4] = {
    "ア イ ウ エ オ カ キ ク ケ コ サ シ ス セ ソ タ チ ツ テ ト "
    "ナ ニ ヌ ネ ノ ハ ヒ フ ヘ ホ マ ミ ム メ モ ヤ ユ ヨ ゛ ゜ "
    "ラ リ ル レ ロ ワ ヲ ン \u3000 ッ ァ ィ ゥ ェ ォ ャ ュ ョ － SP",
    "あ い う え お か き く け こ さ し す せ そ た ち つ て と "
    "な に ぬ ね の は ひ ふ へ ほ ま み む め も や ゆ よ ゛ ゜ "
    "ら り る れ ろ わ を ん ＿ っ ぁ ぃ ぅ ぇ ぉ ゃ ゅ ょ － SP",
    "Ａ Ｂ Ｃ Ｄ Ｅ Ｆ Ｇ Ｈ Ｉ Ｊ Ｋ Ｌ Ｍ Ｎ Ｏ Ｐ Ｑ Ｒ Ｓ Ｔ "
    "Ｕ Ｖ Ｗ Ｘ Ｙ Ｚ １ ２ ３ ４ ５ ６ ７ ８ ９ ０ ＜ ＞ ＋ － "
    "＊ ÷ ＝ ； ： ／ ＼ \u3000 ｜ ・ ＠ ！ ？ ＆ ★ （ ） ＾ ◇ SP",
    "ａ ｂ ｃ ｄ ｅ ｆ ｇ ｈ ｉ ｊ ｋ ｌ ｍ ｎ ｏ ｐ ｑ ｒ ｓ ｔ "
    "ｕ ｖ ｗ ｘ ｙ ｚ １ ２ ３ ４ ５ ６ ７ ８ ９ ０ ＜ ＞ ＋ － "
    "＊ ÷ ＝ ； ： ／ ＼ ＿ ｜ ・ ＠ ！ ？ ＆ ★ （ ） ＾ ◇ SP",
};

/// Runs of voiced forms on the pages 4 to 7, from the key of the plain character.
struct VoicedRun {
    int page;
    int firstKey;
    std::string_view labels;
};
constexpr VoicedRun kVoicedRuns[] = {
    {MenuKeyUtil::kVoicedKana, 3, "ヴ"},
    {MenuKeyUtil::kVoicedKana, 6, "ガ ギ グ ゲ ゴ ザ ジ ズ ゼ ゾ ダ ヂ ヅ デ ド"},
    {MenuKeyUtil::kVoicedKana, 26, "バ ビ ブ ベ ボ"},
    {MenuKeyUtil::kSemiVoicedKana, 26, "パ ピ プ ペ ポ"},
    {MenuKeyUtil::kVoicedHiragana, 6, "が ぎ ぐ げ ご ざ じ ず ぜ ぞ だ ぢ づ で ど"},
    {MenuKeyUtil::kVoicedHiragana, 26, "ば び ぶ べ ぼ"},
    {MenuKeyUtil::kSemiVoicedHiragana, 26, "ぱ ぴ ぷ ぺ ぽ"},
};

/// A command key and its two columns' first key above and below, with its neighbours in the row.
struct CommandRow {
    int key;
    int left;
    int right;
    int above;  ///< Plus the column parity.
    int below;
};
// Each command key sits under two columns, and `above` and `below` name the left one: 100 lies
// between 49, 50 and 9, 10. The pairs must agree with commandBelow in MoveCharacterKey, or going
// into the row and back would change the column.
constexpr CommandRow kJapaneseCommands[] = {
    {100, 105, 101, 49, 9},  {101, 100, 102, 51, 11}, {102, 101, 103, 53, 13},
    {103, 102, 104, 55, 15}, {104, 103, 105, 57, 17}, {105, 104, 100, 59, 19},
};
constexpr CommandRow kOtherCommands[] = {
    {100, 105, 103, 53, 13},
    {103, 100, 104, 55, 15},
    {104, 103, 105, 57, 17},
    {105, 104, 100, 59, 19},
};

// Extraction skips blanks, so a space label cannot stand for itself in the line; "SP" is exchanged
// for it here.
std::vector<std::string> SplitLabels(std::string_view line) {
    std::vector<std::string> labels;
    std::istringstream words{std::string(line)};
    for (std::string word; words >> word;) {
        labels.push_back(word == "SP" ? " " : word);
    }
    return labels;
}

bool IsCommandKey(int key) {
    return key >= MenuKeyUtil::kClearKey && key <= MenuKeyUtil::kEndKey;
}

}  // namespace

MenuKeyUtil::MenuKeyUtil() {
    m_niPage = IsJapanese() ? kKatakana : kUpperLatin;
    InitKeyTable();
}

MenuKeyUtil::~MenuKeyUtil() = default;

bool MenuKeyUtil::IsJapanese() {
    return Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
}

void MenuKeyUtil::Reset() {
    m_niPage = IsJapanese() ? kKatakana : kUpperLatin;
    m_niCursor = 1;
    m_niCount = 0;
    m_niColumnParity = 0;
    m_niLengthLimit = kNameLength;
    m_niCheckState = 0;
    InitKeyTable();
}

void MenuKeyUtil::InitKeyTable() {
    m_specialKeys = kSpecialKeys;
    // Every page is emptied first, because Voice takes an empty label on the pages 4 to 7 to mean
    // that the character has no such form.
    for (auto& page : m_labels) {
        page.fill({});
    }
    for (int page = 0; page < 4; ++page) {
        const std::vector<std::string> labels = SplitLabels(kTypingPages[page]);
        for (std::size_t key = 0; key < labels.size() && key < kKeyCount; ++key) {
            m_labels[page][key] = labels[key];
        }
    }
    for (const VoicedRun& run : kVoicedRuns) {
        const std::vector<std::string> labels = SplitLabels(run.labels);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // Keys count from 1 and the array from 0: the run at key 6 puts "ガ" at index 5, the
            // place of "カ" on the plain page.
            m_labels[run.page][run.firstKey - 1 + i] = labels[i];
        }
    }
}

std::string MenuKeyUtil::GetKeyString(int page, int key) {
    page = page == -1 ? m_niPage : page;
    key = key == -1 ? m_niCursor : key;
    m_text.clear();
    if (page >= 0 && page < kPageCount && IsCharacterKey(key)) {
        m_text = m_labels[page][key - 1];
    }
    return m_text;
}

int MenuKeyUtil::GetSpecialKeyIndex() const {
    // On the Latin pages of the JP locale the two marks are plain keys, "＋" and "－".
    const bool marksArePlain = IsJapanese() && (m_niPage == kUpperLatin || m_niPage == kLowerLatin);
    for (int index = 0; index < static_cast<int>(m_specialKeys.size()); ++index) {
        const int key = m_specialKeys[index];
        if (marksArePlain && (key == kVoicedKey || key == kSemiVoicedKey)) {
            continue;
        }
        if (key == m_niCursor) {
            return index;
        }
    }
    return kCharacter;
}

// Writes at the count, then raises it up to the limit. With a limit of 5, the fifth character goes
// to slot 4 and sends the cursor to the end key; one more lands in slot 5, outside the joined
// name, and the count stays 5.
void MenuKeyUtil::Type() {
    m_typed[m_niCount] = GetKeyString(m_niPage, m_niCursor);
    ++m_niCount;
    if (m_niCount >= m_niLengthLimit) {
        m_niCount = m_niLengthLimit;
        m_niCursor = kEndKey;
    }
}

// Finds the last typed character on the plain page and takes the label of the same key on the
// voiced page. "カ" is key 6, where kVoicedKana has "ガ" but kSemiVoicedKana has nothing, so the
// semi-voiced mark answers false. A character that is already voiced is not on the plain page and
// answers false too.
bool MenuKeyUtil::Voice(int plainPage, int voicedPage) {
    if (m_niCount <= 0) {
        return false;
    }
    const std::string& last = m_typed[m_niCount - 1];
    int found = 0;
    for (int key = 1; key <= kKeyCount; ++key) {
        if (m_labels[plainPage][key - 1] == last) {
            found = key;
        }
    }
    if (found == 0 || m_labels[voicedPage][found - 1].empty()) {
        return false;
    }
    m_typed[m_niCount - 1] = m_labels[voicedPage][found - 1];
    return true;
}

int MenuKeyUtil::PushKey(int forced) {
    const int index = forced == -1 ? GetSpecialKeyIndex() : forced;
    if (index == kVoicedMark || index == kSemiVoicedMark) {
        bool voiced = false;
        if (!IsJapanese()) {
            Type();
            return index;
        }
        const bool semi = index == kSemiVoicedMark;
        const int kanaSource = semi ? kVoicedKana : kSemiVoicedKana;
        const int hiraganaSource = semi ? kVoicedHiragana : kSemiVoicedHiragana;
        if (m_niPage == kKatakana || m_niPage == kanaSource) {
            voiced = Voice(kKatakana, semi ? kSemiVoicedKana : kVoicedKana);
        } else if (m_niPage == kHiragana || m_niPage == hiraganaSource) {
            voiced = Voice(kHiragana, semi ? kSemiVoicedHiragana : kVoicedHiragana);
        } else {
            return index;
        }
        // A full name keeps the cursor on the end key.
        if (!voiced || m_niCount == kNameLength) {
            // Without a voiced form the mark itself is typed. After voicing in a full name, this
            // writes past the name's end, leaves the count as it was and puts the cursor on the
            // end key.
            Type();
        }
        return index;
    }
    if (index == kDelete || index == kClear) {
        m_typed[m_niCount].clear();
        // Delete takes one off the count and clear takes the whole limit, with 0 as the floor:
        // with 3 typed, clear gives max(3 - 5, 0) = 0.
        m_niCount = std::max(m_niCount - (index == kDelete ? 1 : m_niLengthLimit), 0);
        return index;
    }
    if (index >= kPageKatakana && index <= kPageLower) {
        m_niPage = index - kPageKatakana;
        return index;
    }
    // The end key's index 9 matches no branch, so a press of it changes nothing here and is left
    // to the caller.
    if (index == kTypedSpecial || index >= kCharacter) {
        Type();
    }
    return index;
}

std::string MenuKeyUtil::GetInputString(int position) {
    m_text.clear();
    if (position == -1) {
        for (int i = 0; i < m_niCount; ++i) {
            m_text += m_typed[i];
        }
    } else if (position >= 0 && position < kMaxTyped) {
        m_text = m_typed[position];
    }
    return m_text;
}

int MenuKeyUtil::MoveCharacterKey(int key, int direction) const {
    const bool japanese = IsJapanese();
    // The command key under each pair of columns; 0 where the grid wraps instead.
    const auto commandBelow = [&](int column) {
        // Two neighbouring columns, counted from 0, share a command key: in Japanese, columns 8
        // and 9 are pair 4 and give key 100, columns 18 and 19 give 105.
        const int pair = column / 2;
        if (japanese) {
            return pair >= 4 ? kClearKey + pair - 4 : 0;
        }
        constexpr int kOtherRow[] = {0, 0, 0, 0, 0, 0, kClearKey, kUpperKey, kLowerKey, kEndKey};
        return kOtherRow[pair];
    };
    const int column = (key - 1) % 20;
    switch (direction) {
    case kLeft:
        return key == 1 ? kKeyCount : key - 1;
    case kRight:
        return key == kKeyCount ? 1 : key + 1;
    case kUp:
        if (key > 20) {
            return key - 20;
        }
        // The top row leads up into the command row, or to the bottom row where no command key
        // lies: key 3 goes to 43.
        return commandBelow(column) != 0 ? commandBelow(column) : key + 40;
    case kDown:
        if (key <= 40) {
            return key + 20;
        }
        return commandBelow(column) != 0 ? commandBelow(column) : key - 40;
    default:
        return key;
    }
}

int MenuKeyUtil::MoveCommandKey(int key, int direction) const {
    const std::span<const CommandRow> rows =
        IsJapanese() ? std::span<const CommandRow>(kJapaneseCommands) : std::span<const CommandRow>(kOtherCommands);
    for (const CommandRow& row : rows) {
        if (row.key != key) {
            continue;
        }
        switch (direction) {
        case kLeft:
            return row.left;
        case kRight:
            return row.right;
        case kUp:
            return row.above;
        case kDown:
            return row.below;
        default:
            return key;
        }
    }
    return key;
}

bool MenuKeyUtil::MoveCursor(int direction) {
    const int old = m_niCursor;
    if (direction < kLeft || direction > kDown) {
        return false;
    }
    if (IsCharacterKey(old)) {
        m_niCursor = MoveCharacterKey(old, direction);
        if (IsCommandKey(m_niCursor)) {
            // Kept for the way back: going up from key 10 to key 100 stores 1, so going down from
            // there gives 9 + 1 = 10.
            m_niColumnParity = (old - 1) % 2;
        }
    } else if (IsCommandKey(old)) {
        const int next = MoveCommandKey(old, direction);
        if (IsCommandKey(next)) {
            m_niCursor = next;
            // A step along the row forgets the entry column, so the row is then left by the left
            // column of the pair.
            m_niColumnParity = 0;
        } else {
            // Back to the column from which the row was entered.
            m_niCursor = next + m_niColumnParity;
        }
    }
    return m_niCursor != old;
}

void MenuKeyUtil::SetDefaultName() {
    constexpr std::string_view kDefaultName[] = {"Ｇ", "Ｕ", "Ｅ", "Ｓ", "Ｔ"};
    for (int i = 0; i < kNameLength; ++i) {
        m_typed[i] = kDefaultName[i];
    }
    m_niCount = kNameLength;
}

// Takes at least three calls: the first starts the check, the next ones poll until it is done, and
// the one after that answers and returns to state 0. `text` is read in the first call alone, and
// `clean` is written only when the answer is true.
bool MenuKeyUtil::CheckNameString(const std::string& text, bool& clean) {
    switch (m_niCheckState) {
    case 0:
        m_pFilter = Sys::xxxFilter::xxxFilter::Create(IsJapanese() ? Sys::xxxFilter::Language::Japanese
                                                                   : Sys::xxxFilter::Language::English);
        m_pResult = m_pFilter->CheckUtf8(text);
        m_niCheckState = 1;
        return false;
    case 1:
        if (m_pResult->done) {
            m_niCheckState = 2;
        }
        return false;
    default:
        m_niCheckState = 0;
        // State 2 follows a `done` already seen, so this wait is normally passed over; a turn of
        // it sleeps a sixtieth of a second.
        while (!m_pResult->done) {
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            Sys::Utility::UpdateManager::Update();
        }
        clean = m_pResult->acceptable;
        return true;
    }
}

}  // namespace Mode
