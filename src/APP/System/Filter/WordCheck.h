// Decides whether a text that a player typed is acceptable. Pure functions.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Sys::xxxFilter {

/// Words are compared as they stand, so they must be in canonical form: full-width, upper-case, katakana.
using WordList = std::span<const std::wstring>;

struct WordLists {
    WordList main;          ///< Forbidden as the whole text, or as one run of a kind of characters in it.
    WordList alphanumeric;  ///< The same.
    WordList mail;          ///< Forbidden anywhere behind an at-sign.
    WordList phone;         ///< Forbidden starts of seven or more digits. With none listed, every start is forbidden.
    WordList permitted;     ///< Texts that the first two lists are not asked about.
    WordList product;       ///< The product's own names, forbidden as the whole text. These keep their case.
};

/// True when the text is acceptable.
bool CheckJp(std::wstring_view text, const WordLists& lists);
bool CheckEng(std::wstring_view text, const WordLists& lists);

}  // namespace Sys::xxxFilter
