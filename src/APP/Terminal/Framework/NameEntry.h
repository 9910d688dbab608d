// The terminal's name keyboard: five places of one character each, which the keyboard movie keeps in
// "input_string00" to "input_string04" while its keys, character pages and delete keys change them. The page mirrors
// the places into the page texts "text_put_cha00" to "text_put_cha04", reads them back as the name (up to the first
// empty place), fills them through the movie's "setInputName", and has the name judged by the word filter before it is
// used. The car campaign's name page and the take-over's share it. Main thread only.
//
//     CNameEntry m_name{*this, keyboard, "CC181_9"};   // the page's class names its log lines
//     onInitImpl:   m_name.start(isJapaneseLocale());
//     onPressImpl:  if (!m_name.press(key)) { the page's own button }
//     onReleaseImpl: m_name.release(key);
//     onCtrlImpl:   switch (m_name.step()) { case NameStep::Refused: input again; case NameStep::Ready: use the name }
//     onTermImpl:   m_name.stop();
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Sys::xxxFilter {
class xxxFilter;
struct Result;
}  // namespace Sys::xxxFilter

namespace tlayout {

class CPageBase;
class CTLayoutSelectEventInOut;

/// The keyboard's button ids.
enum NameKey : int {
    kNameFirstCharacterKey = 1,
    kNameLastCharacterKey = 60,
    kNameDecideKey = 100,
    kNameDisabledKey = 101,  ///< Never offered.
    kNameDeleteKey = 102,
    kNameClearKey = 103,
    kNameFirstPageKey = 104,  ///< The four character pages: hiragana, katakana, capitals, digits and small letters.
    kNameLastPageKey = 107,
};

/// Where a name check stands.
enum class NameCheck : int {
    Input = 0,     ///< The player types.
    Checking = 1,  ///< The word filter judges the name.
    Accepted = 2,  ///< The name passed; it is shown as accepted next.
    Store = 3,     ///< The page takes the name next.
};

/// What one frame of the check did.
enum class NameStep : int {
    Input,    ///< Nothing to do.
    Waiting,  ///< The filter has not answered yet.
    Refused,  ///< Refused: refusal tone and "get_ng_word" 2; the page takes input and resumes its countdown.
    Shown,    ///< Accepted: decide tone and "get_ng_word" 1.
    Ready,    ///< The page uses the name now (getInputName), one frame after it was shown as accepted.
};

/// One word check at a time against the dictionaries of a language; the team name keyboard uses it too.
class CNameCheck {
public:
    CNameCheck();
    ~CNameCheck();
    CNameCheck(const CNameCheck&) = delete;
    CNameCheck& operator=(const CNameCheck&) = delete;

    /// A new filter: the Japanese dictionaries, or the English ones; a check still out is forgotten.
    void open(bool japanese);
    /// Drops the filter; a check still out completes on its own.
    void close();
    /// Judges the name, with the language last opened (English before any).
    void start(const std::string& name);
    bool isRunning() const { return m_pResult != nullptr; }
    /// Once the running check is done: true, with `accepted` set; it is then no longer running.
    bool poll(bool& accepted);

private:
    bool m_bJapanese = false;
    std::shared_ptr<Sys::xxxFilter::xxxFilter> m_pFilter;
    std::shared_ptr<Sys::xxxFilter::Result> m_pResult;
};

/// The characters of a UTF-8 name joined by ",", as the keyboards take them.
std::string joinNameCharacters(std::string_view name);

inline constexpr int kNamePlaces = 5;
/// The name of a car whose player gives none, as "setInputName" takes it.
inline constexpr std::string_view kDefaultNameList = "Ｇ,Ｕ,Ｅ,Ｓ,Ｔ";

class CNameEntry {
public:
    /// `owner` is the page's class, for the log.
    CNameEntry(CPageBase& page, CTLayoutSelectEventInOut& keyboard, const char* owner);
    ~CNameEntry();
    CNameEntry(const CNameEntry&) = delete;
    CNameEntry& operator=(const CNameEntry&) = delete;

    /// A new word filter of the edition's language (Japanese or English), the places' texts and the touched key's
    /// emptied, the check back at input.
    void start(bool japanese);
    /// Drops the filter; a check still out completes on its own.
    void stop();

    /// The places' characters up to the first empty one.
    std::string getInputName() const;
    /// `list` is characters joined by commas ("Ｇ,Ｕ,Ｅ,Ｓ,Ｔ"): the movie fills its places from it, and the places'
    /// texts take its first five pieces (empty for the places beyond them).
    void setInputName(std::string_view list);
    /// Puts a name's characters into the places.
    void setName(std::string_view name);
    /// After a key: the places' texts from the movie, and "text_key_button00" from the key just touched.
    void mirror();
    /// A character key let go: no key is shown as touched.
    void clearTouchedKey();
    /// A press of the keyboard's `key` while the player types: a character, delete or clear key changes the places
    /// with its tone, a character page key gives the decide tone, and the decide key stops the header countdown and
    /// the page's events and has the name judged. False for a key that is not the keyboard's own, which the page
    /// takes.
    bool press(int key);
    /// A release of `key`: a character key shows no key touched any more.
    void release(int key);

    /// The decide key: a name goes to the word filter; an empty one becomes ＧＵＥＳＴ, accepted without a check.
    void decide();
    /// The countdown ran out: as decide, but a refused name also becomes ＧＵＥＳＴ, so that the page goes on.
    void decideAtTimeUp();
    /// Once a frame.
    NameStep step();

    NameCheck getCheck() const { return m_check; }
    /// The countdown took the name.
    bool isTimeUp() const { return m_bTimeUp; }

private:
    void check(const std::string& name);

    CPageBase& m_page;
    CTLayoutSelectEventInOut& m_keyboard;
    const char* m_owner;
    NameCheck m_check = NameCheck::Input;
    bool m_bTimeUp = false;
    CNameCheck m_words;
};

}  // namespace tlayout
