/*
 * Brings text into comparable forms for the word filter, through small steps that each take a view
 * and return a new string. Most steps run the text through a table of CharacterTables.h or drop
 * the characters of a set, and the language selects the table or set. The steps keep no state, but
 * their order matters: the tables for look-alikes and romaji expect full-width text, romaji also
 * in capitals, which is what ToCanonical produces. SplitSegments differs in that it returns views
 * into its argument.
 */
#include "APP/System/Filter/Normalize.h"

#include <algorithm>
#include <iterator>

#include "APP/System/Filter/CharacterTables.h"

namespace Sys::xxxFilter {
namespace {

using namespace Tables;

// The half-width mark, which is a character of its own after its kana. The full-width marks are
// not merged.
constexpr wchar_t kVoicedMark = L'ﾞ';
constexpr wchar_t kSemiVoicedMark = L'ﾟ';
// A named constant and not a temporary, because ReadSyllable returns a view of it.
constexpr wchar_t kDoubledConsonant = L'ッ';
// Vowels and Ｎ repeat as themselves: ＡＡ gives アア and ＮＮ gives ンン, without a ッ.
constexpr std::wstring_view kNeverDoubled = L"ＩＡＵＥＯＮ";
// Each width keeps its own partner, so this works before or after widening.
constexpr Mapping kAtSigns = {L"@＠", L"AＡ"};

enum class CharacterClass { Other, Katakana, Digit, Letter, Symbol };

bool IsBlank(wchar_t character) {
    return kBlanks.find(character) != kBlanks.npos;
}

bool IsEnglishDigit(wchar_t character) {
    return Contains(kArabicDigits, character) || Contains(kRomanOneToTwelve, character);
}

CharacterClass Classify(wchar_t character, Language language) {
    if (language == Language::English) {
        return IsEnglishDigit(character) ? CharacterClass::Digit : CharacterClass::Other;
    }
    // Has to come before the symbols: the voicing and repeat marks are in both sets, and here they
    // stay with their katakana word.
    if (Contains(kKatakana, character)) {
        return CharacterClass::Katakana;
    }
    if (Contains(kArabicDigits, character)) {
        return CharacterClass::Digit;
    }
    if (Contains(kLetters, character)) {
        return CharacterClass::Letter;
    }
    return Contains(kSymbols, character) ? CharacterClass::Symbol : CharacterClass::Other;
}

// English strips whatever is not a letter, digits included. Japanese strips only the listed sets,
// which through kSymbols include the repeat marks that Classify counts as katakana.
bool IsTrimmed(wchar_t character, Language language) {
    if (language == Language::English) {
        return !Contains(kLetters, character);
    }
    return Contains(kArabicDigits, character) || Contains(kRomanOneToNine, character) ||
           Contains(kSymbols, character) || IsBlank(character);
}

std::wstring Map(std::wstring_view text, const Mapping& mapping) {
    std::wstring result(text);
    std::ranges::transform(result, result.begin(), mapping);
    return result;
}

std::wstring Drop(std::wstring_view text, auto isDropped) {
    std::wstring result(text);
    std::erase_if(result, isDropped);
    return result;
}

// The size test guards text[1]. Vowels are exempt only as full-width capitals, so half-width "aa"
// would count as doubled.
bool StartsWithDoubledConsonant(std::wstring_view text) {
    return text.size() > 1 && text[0] == text[1] && Contains(kLetters, text[0]) &&
           kNeverDoubled.find(text[0]) == kNeverDoubled.npos;
}

/// What the text begins with, and how that is written.
Syllable ReadSyllable(std::wstring_view text) {
    const std::wstring_view first = text.substr(0, 1);
    if (StartsWithDoubledConsonant(text)) {
        // Consumes just the first of the two letters; the second begins the next syllable, so ＫＫＡ
        // becomes ッ and then カ.
        return {first, {&kDoubledConsonant, 1}};
    }
    const auto* const syllable =
        std::ranges::find_if(kSyllables, [text](const Syllable& row) { return text.starts_with(row.romaji); });
    // Text that no row matches passes through one character at a time.
    return syllable != std::end(kSyllables) ? *syllable : Syllable{first, first};
}

}  // namespace

std::wstring ToFullWidth(std::wstring_view text) {
    std::wstring result;
    for (const wchar_t character : text) {
        // The mark changes the character already written, which is in full width by then: ｶﾞ gives
        // カ, then ガ. After a character that takes no mark, it disappears. At the very start there
        // is nothing to change, so it is widened instead.
        if (character == kVoicedMark && !result.empty()) {
            result.back() = kVoiced(result.back());
        } else if (character == kSemiVoicedMark && !result.empty()) {
            result.back() = kSemiVoiced(result.back());
        } else {
            result += kHalfToFull(character);
        }
    }
    return result;
}

std::wstring ToUpperCase(std::wstring_view text) {
    return Map(text, kLowerToUpper);
}

std::wstring ToKatakana(std::wstring_view text) {
    return Map(text, kHiraganaToKatakana);
}

std::wstring ToCanonical(std::wstring_view text, Language language) {
    const std::wstring upper = ToUpperCase(ToFullWidth(text));
    return language == Language::Japanese ? ToKatakana(upper) : upper;
}

std::wstring RemoveBlanks(std::wstring_view text) {
    return Drop(text, IsBlank);
}

std::wstring Trim(std::wstring_view text, Language language) {
    // The emptiness test comes first because front() needs a character; text made up of trimmed
    // characters ends as an empty string. In Japanese, １２カ３キ！ becomes カ３キ, as the inside is not
    // touched.
    while (!text.empty() && IsTrimmed(text.front(), language)) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmed(text.back(), language)) {
        text.remove_suffix(1);
    }
    return std::wstring(text);
}

std::wstring RemoveSymbols(std::wstring_view text, Language language) {
    // English keeps nothing but letters and digits, so blanks go too; in Japanese they stay.
    if (language == Language::English) {
        return Drop(text,
                    [](wchar_t character) { return !Contains(kLetters, character) && !IsEnglishDigit(character); });
    }
    return Drop(text, [](wchar_t character) { return Contains(kSymbols, character); });
}

std::wstring Fold(std::wstring_view text, Language language) {
    const std::wstring letters = Map(text, kLetterFold);
    // The fold table yields half-width letters in either case, so capitals and width come after
    // it: é becomes e, E and then Ｅ.
    return ToFullWidth(ToUpperCase(language == Language::Japanese ? Map(letters, kKanaFold) : letters));
}

std::wstring ReplaceLookAlikes(std::wstring_view text, Language language) {
    using Rows = std::span<const LookAlike>;
    std::wstring result(text);
    // The span gives the two arrays, which differ in length, one type to choose between.
    for (const LookAlike& row : language == Language::Japanese ? Rows(kJapaneseLookAlikes) : Rows(kEnglishLookAlikes)) {
        const auto isAlike = [&row](wchar_t character) { return row.set.find(character) != row.set.npos; };
        std::ranges::replace_if(result, isAlike, row.target);
    }
    if (language == Language::Japanese) {
        // Only neighbouring hyphens count as equal, so カーー shrinks to カ－ while ササ stays.
        const auto areHyphens = [](wchar_t a, wchar_t b) { return a == kHyphens.target && b == kHyphens.target; };
        result.erase(std::unique(result.begin(), result.end(), areHyphens), result.end());
    }
    return result;
}

std::wstring ReplaceAtSigns(std::wstring_view text) {
    return Map(text, kAtSigns);
}

std::wstring RomajiToKatakana(std::wstring_view text) {
    std::wstring result;
    while (!text.empty()) {
        // At least one character is consumed each time, so the loop ends. ＫＩＴＴＥ is read as ＫＩ, Ｔ,
        // ＴＥ and gives キッテ.
        const Syllable syllable = ReadSyllable(text);
        result += syllable.katakana;
        text.remove_prefix(syllable.romaji.size());
    }
    return result;
}

std::wstring ExtractDigits(std::wstring_view text, Language language) {
    // Numerals must become digits before the rest is dropped: 三Ａ５ gives ３５. In English, Ⅻ gives
    // only its last digit, ２.
    return Drop(Map(text, language == Language::Japanese ? kJapaneseDigits : kEnglishDigits),
                [](wchar_t character) { return !Contains(kArabicDigits, character); });
}

std::vector<std::wstring_view> SplitSegments(std::wstring_view text, Language language) {
    std::vector<std::wstring_view> segments;
    while (!text.empty()) {
        const CharacterClass first = Classify(text.front(), language);
        const auto end =
            std::ranges::find_if(text, [=](wchar_t character) { return Classify(character, language) != first; });
        // The segments point into the caller's text, which must outlive them. None is empty, and
        // joined they give the text again: in Japanese, カメＡＢ１２ splits into カメ, ＡＢ and １２.
        segments.emplace_back(text.begin(), end);
        text.remove_prefix(segments.back().size());
    }
    return segments;
}

}  // namespace Sys::xxxFilter
