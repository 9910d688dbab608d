// What pages and modules hand to one another: named 16-bit numbers and texts. A flag is a number set to 1, tested with
// exists and consumed with takeInt. Its keys are declared in VisitKeys.h, each with the kind of value that it holds.
// Beside it, the logged-in flag and the page text table, from which the terminal's movies take their captions by key.
// Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "APP/Terminal/Framework/VisitKeys.h"

namespace tlayout {

class CPageValueStore {
public:
    /// A missing key is made, with 0.
    std::uint16_t getInt(NumberKey key) { return m_numbers[key.text()]; }
    void setInt(NumberKey key, std::uint16_t value) { m_numbers[key.text()] = value; }
    /// Removes the key; 0, changing nothing, for a key that is not there, which is logged once.
    std::uint16_t takeInt(NumberKey key);
    /// In either map; makes nothing.
    bool exists(AnyStoreKey key) const { return m_numbers.contains(key.text()) || m_texts.contains(key.text()); }

    /// A missing key is made, empty.
    std::string getStr(TextKey key) { return m_texts[key.text()]; }
    void setStr(TextKey key, const std::string& text) { m_texts[key.text()] = text; }
    /// Removes the key; empty, changing nothing, for a key that is not there, which is logged once.
    std::string takeStr(TextKey key);

    /// Removes the key, number or text, where it is there; nothing is logged.
    void erase(AnyStoreKey key);
    /// Removes the first of `keys` that is there.
    void eraseFirstOf(std::initializer_list<AnyStoreKey> keys);

    void clear();
    bool empty() const { return m_numbers.empty() && m_texts.empty(); }

private:
    void logMissing(const std::string& key);

    std::map<std::string, std::uint16_t> m_numbers;
    std::map<std::string, std::string> m_texts;
    std::set<std::string> m_missingLogged;  ///< Keys taken while absent, which a page should have tested first.
};

/// Movie texts by key: the captions that pages write before their movies show them.
using CPageTextMap = std::map<std::string, std::string>;

/// A player's data has been loaded or created here and the terminal result is not yet saved.
int isLoggedIn();
void setLoggedIn(int loggedIn);
void clearLoggedIn();

/// The text of `key` in the page text table, or `key` itself. Valid until that entry is written again.
const char* resolvePageText(const char* key);
/// The texts that movies take from the page text table: the list rows' keys, which begin "_s", and lower-case
/// identifiers such as "text_back" and "but_text00", the only texts of that form that the terminal's movies hold.
bool isPageTextKey(const char* text);

}  // namespace tlayout
