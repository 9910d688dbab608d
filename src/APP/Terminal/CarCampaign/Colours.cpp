/*
 * Reads a car's colours through a callback into a compact list, writes that list as button text
 * and finds the colour behind a button. A button's number is its entry's place in the list plus
 * one, so the text and the lookups agree only if they are given the same list.
 */
#include "APP/Terminal/CarCampaign/Colours.h"

namespace tlayout::campaign {
namespace {

constexpr int kChosen = 3;
constexpr int kWithout = 2;

// Cuts the fraction off instead of rounding: 0.5 gives 127.5 and so 127.
std::string Channel(float value) {
    return std::to_string(static_cast<int>(value * 255.0f));
}

}  // namespace

std::vector<ColourEntry> ReadColours(int count, const ReadColour& read) {
    std::vector<ColourEntry> entries;
    for (int index = 0; index < count; ++index) {
        if (std::optional<ColourEntry> entry = read(index)) {
            // Set here whatever the reader filled in: if colour 1 of 0 to 2 cannot be read, button
            // 2 carries number 2.
            entry->index = index;
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

std::string ColourButtonsText(const std::vector<ColourEntry>& entries) {
    std::string text;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        const ColourEntry& entry = entries[j];
        const std::string material = std::to_string(entry.material + 1);
        text +=
            std::to_string(j + 1) + ':' + std::to_string(j == 0 ? kChosen : 0) + ":1:1:" + material + ':' + material;
        for (const auto* colour : {&entry.colour1, &entry.colour2}) {
            for (int channel = 0; channel < 3; ++channel) {
                text += ':' + Channel((*colour)[channel]);
            }
        }
        text += ',';
    }
    // With two entries this adds 3:2,4:2,5:2,6:2, before the closing 100:0.
    for (int button = static_cast<int>(entries.size()) + 1; button <= kColourButtons; ++button) {
        text += std::to_string(button) + ':' + std::to_string(kWithout) + ',';
    }
    return text + std::to_string(kDecideButton) + ":0";
}

// The pointer goes into the caller's vector, so it must not be used after that vector is changed
// or destroyed.
const ColourEntry* ColourOfButton(const std::vector<ColourEntry>& entries, int button) {
    if (button < 1 || button > static_cast<int>(entries.size())) {
        return nullptr;
    }
    return &entries[button - 1];
}

int ColourNumberOfButton(const std::vector<ColourEntry>& entries, int button) {
    const ColourEntry* entry = ColourOfButton(entries, button);
    return entry != nullptr ? entry->index : 0;
}

std::string ColourNameOfButton(const std::vector<ColourEntry>& entries, int button) {
    const ColourEntry* entry = ColourOfButton(entries, button);
    return entry != nullptr ? entry->name : std::string();
}

}  // namespace tlayout::campaign
