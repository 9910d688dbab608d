// The terminal's page table gives every layout its buttons: a layout that has no movie of its own yet gets a stand-in
// made from that, which plays in and out, shows its name and offers the buttons that its pages expect.
#pragma once

#include <set>
#include <string>

namespace tools::movie {

/// The text form of a stand-in for every terminal layout that is not in `existing`.
std::string MakeTerminalStandIns(const std::set<std::string>& existing);

}  // namespace tools::movie
