/*
 * Runs the name keyboard of a terminal page, from key presses to a name that the word filter has
 * judged. The movie's variables hold the typed characters; the page texts are only a copy, renewed
 * by mirror and setInputName. The decide key or the time-up hands the name to CNameCheck, and
 * step, called once a frame, polls for the answer and moves m_check on until it reports Ready.
 * start has to come before the first key and stop at the page's end.
 */
#include "APP/Terminal/Framework/NameEntry.h"

#include <array>
#include <vector>

#include "APP/System/Filter/xxxFilter.h"
#include "APP/System/Log/Log.h"
#include "APP/Terminal/Framework/PageBase.h"
#include "APP/Terminal/Framework/TerminalSound.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {
namespace {

using Sys::kLogInfoT;

struct Place {
    const char* variable;  ///< The movie's.
    const char* text;      ///< The page text that shows it.
};
// In the order of the name's characters; reading, filling and mirroring all walk it from the
// front.
constexpr std::array<Place, kNamePlaces> kPlaces = {{
    {"input_string00", "text_put_cha00"},
    {"input_string01", "text_put_cha01"},
    {"input_string02", "text_put_cha02"},
    {"input_string03", "text_put_cha03"},
    {"input_string04", "text_put_cha04"},
}};
constexpr const char* kTouchedKeyText = "text_key_button00";
constexpr const char* kTouchedKey = "touched_key";
constexpr const char* kWordVerdict = "get_ng_word";

/// Values of "get_ng_word".
enum WordVerdict : int { kWordAccepted = 1, kWordRefused = 2 };

// A null text becomes an empty string, since a std::string must not be built from a null pointer.
std::string TextOf(const ostrel::Value& value) {
    const char* text = value.as_text();
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

CNameCheck::CNameCheck() = default;

CNameCheck::~CNameCheck() = default;

void CNameCheck::open(bool japanese) {
    m_bJapanese = japanese;
    m_pResult.reset();
    m_pFilter = Sys::xxxFilter::xxxFilter::Create(japanese ? Sys::xxxFilter::Language::Japanese
                                                           : Sys::xxxFilter::Language::English);
}

// m_pResult stays, so a check still out can be polled after this; open is what forgets it.
void CNameCheck::close() {
    m_pFilter.reset();
}

// Opens a filter itself after close or before any open. A new check replaces the result of an
// earlier one, whose answer is then lost.
void CNameCheck::start(const std::string& name) {
    if (m_pFilter == nullptr) {
        open(m_bJapanese);
    }
    m_pResult = m_pFilter->CheckUtf8(name);
}

// Hands out each answer once: the result is dropped with it. While this returns false, accepted is
// left unchanged.
bool CNameCheck::poll(bool& accepted) {
    if (m_pResult == nullptr || !m_pResult->done) {
        return false;
    }
    accepted = m_pResult->acceptable;
    m_pResult.reset();
    return true;
}

std::string joinNameCharacters(std::string_view name) {
    std::vector<std::string> characters;
    splitUtf8EncStr(name, characters);
    std::string joined;
    for (const std::string& character : characters) {
        if (!joined.empty()) {
            joined += ',';
        }
        joined += character;
    }
    return joined;
}

// Keeps references and the bare owner pointer, so the page, the keyboard and the string must
// outlive this object.
CNameEntry::CNameEntry(CPageBase& page, CTLayoutSelectEventInOut& keyboard, const char* owner)
    : m_page(page), m_keyboard(keyboard), m_owner(owner) {}

CNameEntry::~CNameEntry() = default;

void CNameEntry::start(bool japanese) {
    for (const Place& place : kPlaces) {
        m_page.setPageText(place.text, "");
    }
    m_page.setPageText(kTouchedKeyText, "");
    m_check = NameCheck::Input;
    m_bTimeUp = false;
    m_words.open(japanese);
}

void CNameEntry::stop() {
    m_words.close();
}

// Reads the movie and not the page texts. A gap ends the name: A, B, empty, C gives AB.
std::string CNameEntry::getInputName() const {
    std::string name;
    for (const Place& place : kPlaces) {
        const std::string character = TextOf(m_keyboard.getVar(place.variable));
        if (character.empty()) {
            break;
        }
        name += character;
    }
    return name;
}

void CNameEntry::setInputName(std::string_view list) {
    const std::string text(list);
    Sys::Printf(kLogInfoT, "%s::setInputName [%s]\n", m_owner, text.c_str());
    m_keyboard.callFunc("setInputName", ostrel::Value(text.c_str()));
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // With "A,B" the first round takes A and sets from to 2, the second takes B and sets it to 4,
    // past the size of 3. The test is <= so that an empty list or a closing comma yields an empty
    // piece.
    while (from <= text.size()) {
        const std::size_t comma = text.find(',', from);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        pieces.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    for (std::size_t place = 0; place < kPlaces.size(); ++place) {
        m_page.setPageText(kPlaces[place].text, place < pieces.size() ? pieces[place] : std::string());
    }
}

void CNameEntry::setName(std::string_view name) {
    setInputName(joinNameCharacters(name));
}

void CNameEntry::mirror() {
    for (const Place& place : kPlaces) {
        m_page.setPageText(place.text, TextOf(m_keyboard.getVar(place.variable)));
    }
    const std::string touched = TextOf(m_keyboard.getVar(kTouchedKey));
    // Without a touched key the text stays as it was; clearTouchedKey empties it.
    if (!touched.empty()) {
        Sys::Printf(kLogInfoT, "%s touched_key [%s]\n", m_owner, touched.c_str());
        m_page.setPageText(kTouchedKeyText, touched);
    }
}

void CNameEntry::clearTouchedKey() {
    m_page.setPageText(kTouchedKeyText, "");
}

bool CNameEntry::press(int key) {
    if (key >= kNameFirstCharacterKey && key <= kNameLastCharacterKey) {
        playTerminalSe(kToneKey);
        mirror();
    } else if (key == kNameDeleteKey || key == kNameClearKey) {
        playTerminalSe(kToneBack);
        mirror();
    } else if (key >= kNameFirstPageKey && key <= kNameLastPageKey) {
        playTerminalSe(kToneDecide);
    } else if (key == kNameDecideKey) {
        if (CHeader* header = m_page.getHeader(); header != nullptr) {
            header->stopCountDown();
        }
        // Off before the check starts, so that no further key changes the name while it is judged.
        // The page turns them on again after a refusal.
        m_page.disableEvents();
        decide();
    } else {
        return false;
    }
    return true;
}

void CNameEntry::release(int key) {
    if (key >= kNameFirstCharacterKey && key <= kNameLastCharacterKey) {
        clearTouchedKey();
    }
}

void CNameEntry::decide() {
    m_bTimeUp = false;
    const std::string name = getInputName();
    if (name.empty()) {
        setInputName(kDefaultNameList);
        // Skips the filter; the next step plays the tone and shows the name as accepted.
        m_check = NameCheck::Accepted;
        return;
    }
    check(name);
}

void CNameEntry::decideAtTimeUp() {
    const std::string name = getInputName();
    if (name.empty()) {
        setInputName(kDefaultNameList);
    }
    // The empty name is judged too, and passes.
    check(name);
    // step looks at this only once the filter has answered, so setting it after check is in time.
    // decide clears it, which lets a refused name go back to input.
    m_bTimeUp = true;
}

void CNameEntry::check(const std::string& name) {
    m_words.start(name);
    m_check = NameCheck::Checking;
}

// An accepted name takes three calls: the one that gets the answer still returns Waiting, the next
// returns Shown and the one after it Ready.
NameStep CNameEntry::step() {
    switch (m_check) {
    case NameCheck::Input:
        return NameStep::Input;
    case NameCheck::Checking: {
        bool accepted = false;
        if (!m_words.poll(accepted)) {
            return NameStep::Waiting;
        }
        if (accepted) {
            m_check = NameCheck::Accepted;
            return NameStep::Waiting;
        }
        if (m_bTimeUp) {
            // No one is there to type another name: the car is a guest's.
            Sys::Printf(kLogInfoT, "%s refused at the time-up: the default name\n", m_owner);
            setInputName(kDefaultNameList);
            m_check = NameCheck::Accepted;
            return NameStep::Waiting;
        }
        playTerminalSe(kToneRefused);
        m_keyboard.setInt(kWordVerdict, kWordRefused);
        m_check = NameCheck::Input;
        return NameStep::Refused;
    }
    case NameCheck::Accepted:
        playTerminalSe(kToneDecide);
        m_keyboard.setInt(kWordVerdict, kWordAccepted);
        m_check = NameCheck::Store;
        return NameStep::Shown;
    case NameCheck::Store:
        // Set back before the page acts, so Ready is reported once for each accepted name.
        m_check = NameCheck::Input;
        return NameStep::Ready;
    }
    return NameStep::Input;
}

}  // namespace tlayout
