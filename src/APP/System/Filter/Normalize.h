// The steps that bring the many spellings of a word to one form: full-width, upper-case, katakana. Pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Sys::xxxFilter {

enum class Language { Japanese = 0, English = 1 };

/// A half-width voicing mark joins the kana before it, or is dropped when it cannot.
std::wstring ToFullWidth(std::wstring_view text);
std::wstring ToUpperCase(std::wstring_view text);
std::wstring ToKatakana(std::wstring_view text);

/// Full-width and upper-case; in Japanese, katakana as well.
std::wstring ToCanonical(std::wstring_view text, Language language);

std::wstring RemoveBlanks(std::wstring_view text);

/// Japanese drops digits, symbols and blanks from both ends; English all that is no letter.
std::wstring Trim(std::wstring_view text, Language language);

/// English keeps only letters and digits.
std::wstring RemoveSymbols(std::wstring_view text, Language language);

/// Takes diacritics off and, in Japanese, makes small kana large.
std::wstring Fold(std::wstring_view text, Language language);

/// In Japanese, a run of hyphens then becomes one.
std::wstring ReplaceLookAlikes(std::wstring_view text, Language language);

/// An at-sign becomes the letter A.
std::wstring ReplaceAtSigns(std::wstring_view text);

/// Of full-width capitals. What spells no syllable stays.
std::wstring RomajiToKatakana(std::wstring_view text);

/// Only the digits, with numerals of other scripts turned into digits.
std::wstring ExtractDigits(std::wstring_view text, Language language);

/// The longest runs of characters of one class. English tells digits from the rest; Japanese tells katakana, digits,
/// letters and symbols from each other and from the rest.
std::vector<std::wstring_view> SplitSegments(std::wstring_view text, Language language);

}  // namespace Sys::xxxFilter
