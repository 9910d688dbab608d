#include "APP/Terminal/Teams/TeamNameSlots.h"

#include <vector>

#include "APP/System/Version/VersionInfo.h"
#include "APP/Terminal/Framework/TerminalText.h"
#include "APP/Terminal/Framework/Widgets.h"

namespace tlayout {

std::string readTypedName(CTLayoutBasic& keyboard) {
    std::string name;
    bool started = false;
    for (int slot = 0; slot < kNameSlots; ++slot) {
        const std::string variable = "input_mozi_str" + std::to_string(slot);
        const ostrel::Value value = keyboard.getVar(variable.c_str());
        const char* text = value.as_text();
        const std::string character = text != nullptr ? text : "";
        if (character.empty()) {
            if (started) {
                break;
            }
            continue;
        }
        started = true;
        name += character;
    }
    return name;
}

void setInputName(CTLayoutBasic& keyboard, std::string_view characters) {
    std::vector<std::string> items;
    while (!characters.empty()) {
        const std::size_t comma = characters.find(',');
        items.emplace_back(characters.substr(0, comma));
        characters = comma == std::string_view::npos ? std::string_view() : characters.substr(comma + 1);
    }
    for (int slot = 0; slot < kNameSlots; ++slot) {
        const std::string variable = "auto_input_str" + std::to_string(slot);
        keyboard.setText(variable.c_str(), static_cast<std::size_t>(slot) < items.size() ? items[slot] : "");
    }
    keyboard.setInt("set_input_str", 1);
}

std::string joinNameCharacters(std::string_view name) {
    std::vector<std::string> characters;
    splitUtf8EncStr(name, characters);
    std::string joined;
    for (const std::string& character : characters) {
        joined += (joined.empty() ? "" : ",") + character;
    }
    return joined;
}

void CNameCheck::open() {
    const bool japanese = Sys::VersionInfo::GetInstance().GetLocale() == Sys::VersionInfo::KIND_JP;
    m_pFilter = Sys::xxxFilter::xxxFilter::Create(japanese ? Sys::xxxFilter::Language::Japanese
                                                           : Sys::xxxFilter::Language::English);
    m_pResult.reset();
}

void CNameCheck::close() {
    m_pResult.reset();
    m_pFilter.reset();
}

void CNameCheck::start(const std::string& name) {
    if (m_pFilter == nullptr) {
        open();
    }
    m_pResult = m_pFilter->CheckUtf8(name);
}

bool CNameCheck::poll(bool& accepted) {
    if (m_pResult == nullptr || !m_pResult->done) {
        return false;
    }
    accepted = m_pResult->acceptable;
    m_pResult.reset();
    return true;
}

}  // namespace tlayout
