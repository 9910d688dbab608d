/*
 * Values pass from one page to another by being taken: the take functions remove what they return,
 * so a second take of the same key finds nothing. Numbers and texts lie in separate maps, and the
 * erase functions work on both. The logged-in flag and the page text table are kept in
 * CLocalShared, not in the store, so clear() leaves them alone. Page texts that are not UTF-8 are
 * converted in the table when they are first looked up.
 */
#include "APP/Terminal/Framework/PageValueStore.h"

#include <cctype>

#include "APP/System/Log/Log.h"
#include "APP/System/Text/Encoding.h"
#include "APP/Terminal/Framework/LocalShared.h"

namespace tlayout {

std::uint16_t CPageValueStore::takeInt(NumberKey key) {
    const auto found = m_numbers.find(key.text());
    if (found == m_numbers.end()) {
        logMissing(key.text());
        return 0;
    }
    const std::uint16_t value = found->second;
    m_numbers.erase(found);
    return value;
}

std::string CPageValueStore::takeStr(TextKey key) {
    const auto found = m_texts.find(key.text());
    if (found == m_texts.end()) {
        logMissing(key.text());
        return {};
    }
    // Moved out before the erase, which destroys the entry and would leave the iterator invalid.
    std::string text = std::move(found->second);
    m_texts.erase(found);
    return text;
}

void CPageValueStore::logMissing(const std::string& key) {
    // insert reports true only for a key new to the set, so a page that takes an absent key every
    // frame logs one line. clear() keeps this set.
    if (m_missingLogged.insert(key).second) {
        Sys::Printf(Sys::kLogErrorT, "CPageValueStore: \"%s\" is taken but not there\n", key.c_str());
    }
}

void CPageValueStore::erase(AnyStoreKey key) {
    m_numbers.erase(key.text());
    m_texts.erase(key.text());
}

void CPageValueStore::eraseFirstOf(std::initializer_list<AnyStoreKey> keys) {
    for (const AnyStoreKey key : keys) {
        if (exists(key)) {
            erase(key);
            return;
        }
    }
}

void CPageValueStore::clear() {
    m_numbers.clear();
    m_texts.clear();
}

int isLoggedIn() {
    return CLocalShared::Get().m_niLoggedIn;
}

void setLoggedIn(int loggedIn) {
    CLocalShared::Get().m_niLoggedIn = loggedIn;
}

void clearLoggedIn() {
    CLocalShared::Get().m_niLoggedIn = 0;
}

namespace {

/// Whether the bytes are whole UTF-8 sequences of one to four bytes.
bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte's top bits give the length: 0xE3 starts three bytes. A Shift-JIS lead such
        // as 0x83 fits no pattern, gets 0 and fails the text.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        for (std::size_t next = at + 1; next < at + length; ++next) {
            if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) {
                return false;
            }
        }
        at += length;
    }
    return true;
}

}  // namespace

const char* resolvePageText(const char* key) {
    if (key == nullptr || *key == '\0') {
        return key;
    }
    CPageTextMap& texts = CLocalShared::Get().m_pageTexts;
    const auto found = texts.find(key);
    if (found == texts.end()) {
        return key;
    }
    if (!IsUtf8(found->second)) {
        // Names that the server keeps as the older cabinets wrote them come in Shift-JIS; the movies draw UTF-8 only.
        Sys::Printf(Sys::kLogWarningT, "resolvePageText(): %s is no UTF-8, read as Shift-JIS\n", key);
        // Written back into the table, so later lookups pass the UTF-8 test and the returned
        // pointer refers to the stored string.
        found->second = Sys::Utility::WideToUtf8(Sys::Utility::SjisToWide(found->second));
    }
    return found->second.c_str();
}

bool isPageTextKey(const char* text) {
    if (text == nullptr) {
        return false;
    }
    // The rows of lists and rankings.
    if (text[0] == '_' && text[1] == 's') {
        return true;
    }
    // "text_back" passes; "Text_back" fails here, "text" fails for want of an underscore, and
    // "text back" fails at the space.
    if (std::islower(static_cast<unsigned char>(*text)) == 0) {
        return false;
    }
    bool underscore = false;
    for (const char* character = text; *character != '\0'; ++character) {
        const unsigned char c = static_cast<unsigned char>(*character);
        if (c == '_') {
            underscore = true;
        } else if (std::islower(c) == 0 && std::isdigit(c) == 0) {
            return false;
        }
    }
    return underscore;
}

}  // namespace tlayout
