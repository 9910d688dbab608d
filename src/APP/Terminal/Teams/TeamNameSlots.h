// The team name keyboard's eight character slots. The keyboard movie keeps one typed
// character (UTF-8) a slot in "input_mozi_str0" to "7", and takes a pre-filled name from "auto_input_str0" to "7" when
// "set_input_str" is 1; the page reads the slots, asks the word filter and keeps OK withdrawn while the name is empty.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "APP/System/Filter/xxxFilter.h"

namespace tlayout {

class CTLayoutBasic;

inline constexpr int kNameSlots = 8;

/// The name in the slots: from the first slot that holds a character up to the next empty one, eight at most.
std::string readTypedName(CTLayoutBasic& keyboard);
/// Writes the characters of a ","-joined list into the pre-fill slots, empty past its end, and has the keyboard take
/// them.
void setInputName(CTLayoutBasic& keyboard, std::string_view characters);
/// The characters of a UTF-8 name joined by ",", as the keyboard takes them.
std::string joinNameCharacters(std::string_view name);

/// One word check at a time against the dictionaries of the edition's language.
class CNameCheck {
public:
    /// Japanese dictionaries in the Japanese edition, else the English ones.
    void open();
    void close();
    void start(const std::string& name);
    bool isRunning() const { return m_pResult != nullptr; }
    /// Once the running check is done: true, with `accepted` set; it is then no longer running.
    bool poll(bool& accepted);

private:
    std::shared_ptr<Sys::xxxFilter::xxxFilter> m_pFilter;
    std::shared_ptr<Sys::xxxFilter::Result> m_pResult;
};

}  // namespace tlayout
