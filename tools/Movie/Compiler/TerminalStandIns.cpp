/*
 * Writes the text form of placeholder movies in two passes. The first goes over every widget of
 * every page class and keeps the highest button id per layout; the second goes over the layout
 * names and emits an entry for each that has no movie.
 */
#include "tools/Movie/Compiler/TerminalStandIns.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "APP/Terminal/Pages/Table/PageTable.h"

namespace tools::movie {
namespace {

/// The highest button id of a button-state text such as "1:0,2:2".
int HighestButton(std::string_view states) {
    int highest = 0;
    std::size_t start = 0;
    while (start < states.size()) {
        const std::size_t colon = states.find(':', start);
        if (colon == std::string_view::npos) {
            break;
        }
        // Only the number before each colon counts: "1:0,2:2" reads 1 and 2 and gives 2.
        highest = std::max(highest, std::stoi(std::string(states.substr(start, colon - start))));
        const std::size_t comma = states.find(',', colon);
        start = comma == std::string_view::npos ? states.size() : comma + 1;
    }
    return highest;
}

}  // namespace

std::string MakeTerminalStandIns(const std::set<std::string>& existing) {
    std::map<std::string_view, int> buttons;
    for (const tlayout::PageClassRow& row : tlayout::PageClasses()) {
        for (const tlayout::WidgetRow& widget : row.Widgets()) {
            // A new entry starts at 0, and widgets that share a layout raise it to their common
            // maximum.
            int& count = buttons[widget.layout];
            count = std::max(count, HighestButton(widget.buttons));
        }
    }
    std::ostringstream text;
    std::set<std::string_view> written;
    for (const std::string_view layout : tlayout::kLayoutNames) {
        const std::string name = std::string(tlayout::kLayoutPrefix) + std::string(layout);
        // The insertion also guards against a layout that is listed twice.
        if (existing.contains(name) || !written.insert(layout).second) {
            continue;
        }
        const auto found = buttons.find(layout);
        text << "movie " << name << "\n    terminal_stand_in \"" << layout << "\" "
             << (found != buttons.end() ? found->second : 0) << "\n";
    }
    return text.str();
}

}  // namespace tools::movie
