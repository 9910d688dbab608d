/*
 * Moves a name between the keyboard movie's numbered text slots and a string. Reading joins the
 * typed characters into one name, while writing splits a comma-joined list over the pre-fill slots
 * and then raises the movie's flag.
 */
#include "APP/Terminal/Teams/TeamNameSlots.h"

#include <vector>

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
        // Empty slots before the first character are skipped, but one after it ends the name: "",
        // "A", "B", "", "C" reads as "AB".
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
    // Every slot is written, so a shorter name leaves no characters of an earlier one; items past
    // the eighth are dropped.
    for (int slot = 0; slot < kNameSlots; ++slot) {
        const std::string variable = "auto_input_str" + std::to_string(slot);
        keyboard.setText(variable.c_str(), static_cast<std::size_t>(slot) < items.size() ? items[slot] : "");
    }
    keyboard.setInt("set_input_str", 1);
}

}  // namespace tlayout
