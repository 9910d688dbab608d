// What pages and modules hand to one another: named 16-bit numbers and texts. A flag is a number set to 1, tested with
// exists and consumed with takeInt; keys carry the name of their page, module or request ("C051_3_1timeup",
// "createcar_C181", "resT052"). Beside it, the logged-in flag and the page text table, from which the terminal's movies
// take their captions by key. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

namespace tlayout {

class CPageValueStore {
public:
    /// A missing key is made, with 0.
    std::uint16_t getInt(const std::string& key);
    void setInt(const std::string& key, std::uint16_t value) { m_numbers[key] = value; }
    /// Removes the key; 0, changing nothing, for a key that is not there, which is logged once.
    std::uint16_t takeInt(const std::string& key);
    /// In either map; makes nothing.
    bool exists(const std::string& key) const { return m_numbers.contains(key) || m_texts.contains(key); }

    /// A missing key is made, empty.
    std::string getStr(const std::string& key) { return m_texts[key]; }
    void setStr(const std::string& key, const std::string& text) { m_texts[key] = text; }
    /// Removes the key; empty, changing nothing, for a key that is not there, which is logged once.
    std::string takeStr(const std::string& key);

    /// Removes the key, number or text, where it is there; nothing is logged.
    void erase(const std::string& key);
    /// Removes the first of `keys` that is there.
    void eraseFirstOf(std::initializer_list<const char*> keys);

    void clear();
    bool empty() const { return m_numbers.empty() && m_texts.empty(); }

private:
    void logMissing(const std::string& key);

    std::map<std::string, std::uint16_t> m_numbers;
    std::map<std::string, std::string> m_texts;
    std::set<std::string> m_missingLogged;  ///< Keys taken while absent, which a page should have tested first.
};

/// The header countdown carried from page to page, in frames.
inline constexpr const char* kKeyHeaderCount = "hcount";
/// The player leaves by the finish button or a time-out; set only while logged in.
inline constexpr const char* kKeyTimeoutFinish = "timeoutfinish";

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
