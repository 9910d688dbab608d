/*
 * Judges a text in one language against the six lists of WordLists. IsAcceptable brings the text
 * to canonical form, refuses product names, mail addresses and phone numbers, lets permitted texts
 * through, and only then asks the two forbidden lists. Those are tried on the whole text and on
 * its segments, through several spellings that all end in MatchesFully, which looks for equality
 * and not for a word inside the text. Nothing is kept between calls.
 */
#include "APP/System/Filter/WordCheck.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "APP/System/Filter/Normalize.h"

namespace Sys::xxxFilter {
namespace {

constexpr wchar_t kAtSign = L'＠';
constexpr std::size_t kShortestPhoneNumber = 7;

/// The two letters that pass for each other.
constexpr std::wstring_view kLAndI = L"ＬＩ";
// Each varied letter doubles the number of variants. The bound also keeps the shift 1u << count
// within 32 bits.
constexpr std::size_t kMaxVariedLetters = 30;

bool IsListed(std::wstring_view text, WordList words) {
    // Trimming or dropping symbols can leave nothing; such a text matches no word, even if a list
    // holds an empty one.
    return !text.empty() && std::ranges::find(words, text) != words.end();
}

/// Compares the trimmed text with every word: with and without its symbols, and each of those folded.
bool MatchesFully(std::wstring_view text, WordList words, Language language) {
    const std::wstring trimmed = Trim(text, language);
    const std::wstring bare = RemoveSymbols(trimmed, language);
    return IsListed(trimmed, words) || IsListed(bare, words) || IsListed(Fold(bare, language), words) ||
           IsListed(Fold(trimmed, language), words);
}

/// Tries every way of reading the text's L's and I's as either letter, on the words that have one of them.
bool MatchesAnyVariant(std::wstring text, WordList words) {
    std::vector<std::size_t> positions;
    for (std::size_t at = text.find_first_of(kLAndI); at != text.npos; at = text.find_first_of(kLAndI, at + 1)) {
        positions.push_back(at);
    }
    // With none of these letters there is nothing to vary: HitsJapaneseList has just compared the
    // text as it stands.
    if (positions.empty() || positions.size() > kMaxVariedLetters) {
        return false;
    }

    // No step drops these letters, and no syllable takes more than two: a shorter word cannot match any variant.
    std::vector<std::wstring> candidates;
    // With seven positions, a word of three characters is left out (6 < 7) and one of four stays.
    std::ranges::copy_if(words, std::back_inserter(candidates), [&](const std::wstring& word) {
        return word.find_first_of(kLAndI) != word.npos && 2 * word.size() >= positions.size();
    });
    if (candidates.empty()) {
        return false;
    }

    // Bit n of the variant picks the letter at position n. With two positions, variants 0 to 3
    // read ＬＬ, ＩＬ, ＬＩ, ＩＩ. Each pass rewrites all positions, so the text can be changed in place.
    for (std::uint32_t variant = 0; variant < 1u << positions.size(); ++variant) {
        for (std::size_t bit = 0; bit < positions.size(); ++bit) {
            text[positions[bit]] = kLAndI[variant >> bit & 1];
        }
        if (MatchesFully(text, candidates, Language::Japanese) ||
            MatchesFully(RomajiToKatakana(text), candidates, Language::Japanese)) {
            return true;
        }
    }
    return false;
}

bool HitsJapaneseList(std::wstring_view text, WordList words) {
    const auto hits = [words](std::wstring_view spelling) {
        const std::wstring prepared = ReplaceLookAlikes(RemoveBlanks(spelling), Language::Japanese);
        return MatchesFully(prepared, words, Language::Japanese) || MatchesAnyVariant(prepared, words);
    };
    // This comes before the reading of romaji, so that Ｋ＠ counts as the syllable ＫＡ.
    const std::wstring letters = ReplaceAtSigns(text);
    return hits(letters) || hits(RomajiToKatakana(letters));
}

bool HitsEnglishList(std::wstring_view text, WordList words) {
    const std::wstring compact = RemoveBlanks(text);
    return MatchesFully(compact, words, Language::English) ||
           MatchesFully(ReplaceLookAlikes(compact, Language::English), words, Language::English);
}

bool HoldsForbiddenWord(std::wstring_view text, WordList words, Language language) {
    const auto hits = [=](std::wstring_view part) {
        return language == Language::Japanese ? HitsJapaneseList(part, words) : HitsEnglishList(part, words);
    };
    // The segments catch a word with other characters beside it: English splits ＡＢＣ１２ into ＡＢＣ and
    // １２.
    return hits(text) || std::ranges::any_of(SplitSegments(text, language), hits);
}

bool HoldsMailAddress(std::wstring_view text, WordList domains) {
    const std::wstring compact = RemoveBlanks(text);
    // The search starts at 1 because an address needs something before its at-sign.
    const std::size_t atSign = compact.find(kAtSign, 1);
    return atSign != compact.npos && std::ranges::any_of(domains, [&](const std::wstring& domain) {
               return !domain.empty() && compact.find(domain, atSign + 1) != compact.npos;
           });
}

bool HoldsPhoneNumber(std::wstring_view text, WordList prefixes, Language language) {
    const std::wstring digits = ExtractDigits(text, language);
    const auto isStart = [&digits](const std::wstring& prefix) {
        return !prefix.empty() && digits.starts_with(prefix);
    };
    // The digits are gathered across whatever stands between them: １２３－４５６７ has seven and counts,
    // one digit fewer does not.
    return digits.size() >= kShortestPhoneNumber && (prefixes.empty() || std::ranges::any_of(prefixes, isStart));
}

bool IsAcceptable(std::wstring_view text, const WordLists& lists, Language language) {
    const std::wstring canonical = ToCanonical(text, language);
    // Product names keep their case, so they are compared with the text only widened, not with the
    // canonical one. These refusals come first, so a permitted text cannot lift them.
    if (IsListed(RemoveBlanks(ToFullWidth(text)), lists.product) || HoldsMailAddress(canonical, lists.mail) ||
        HoldsPhoneNumber(canonical, lists.phone, language)) {
        return false;
    }
    if (IsListed(Trim(canonical, language), lists.permitted)) {
        return true;
    }
    return !HoldsForbiddenWord(canonical, lists.main, language) &&
           !HoldsForbiddenWord(canonical, lists.alphanumeric, language);
}

}  // namespace

bool CheckJp(std::wstring_view text, const WordLists& lists) {
    return IsAcceptable(text, lists, Language::Japanese);
}

bool CheckEng(std::wstring_view text, const WordLists& lists) {
    return IsAcceptable(text, lists, Language::English);
}

}  // namespace Sys::xxxFilter
