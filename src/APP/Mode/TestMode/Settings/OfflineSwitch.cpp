/*
 * Matches presses of the service key, one row at a time, against a row sequence read from the site
 * settings at construction, with one position shared by both directions.
 */
#include "APP/Mode/TestMode/Settings/OfflineSwitch.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "APP/System/Log/Log.h"
#include "platform/Site/SiteSettings.h"

namespace Mode {
namespace {

std::vector<int> ReadSequence(const char* key, int length, std::span<const int> rows) {
    const std::string text = platform::SiteSetting(key);
    if (text.empty()) {
        return {};
    }
    std::istringstream words(text);
    std::vector<int> sequence;
    for (int row = 0; words >> row;) {
        sequence.push_back(row);
    }
    const bool namesRows = std::all_of(sequence.begin(), sequence.end(),
                                       [&](int row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); });
    // Extraction stops at the end of the text or at the first word that is no number, and eof
    // tells the two apart: 3 5 x stops at x and is refused.
    if (!words.eof() || std::ssize(sequence) != length || !namesRows) {
        Sys::Printf(Sys::kLogError, "[TestMode]the site setting %s is not a sequence of %d of this screen's rows\n",
                    key, length);
        return {};
    }
    return sequence;
}

}  // namespace

OfflineSwitch::OfflineSwitch(bool isTerminal, std::span<const int> rows)
    : m_switchOn(isTerminal ? ReadSequence("test_mode.offline_on_terminal", kTerminalOnLength, rows)
                            : ReadSequence("test_mode.offline_on_drive", kDriveOnLength, rows)),
      m_switchOff(isTerminal ? ReadSequence("test_mode.offline_off_terminal", kTerminalOffLength, rows)
                             : ReadSequence("test_mode.offline_off_drive", kDriveOffLength, rows)) {}

bool OfflineSwitch::Press(int row, bool isOffline) {
    const std::vector<int>& sequence = isOffline ? m_switchOff : m_switchOn;
    // A sequence that was left out is empty, and the index below would read past its end.
    if (sequence.empty()) {
        return false;
    }
    // A wrong row starts over and does not count as a first step: with 3, 3, 5 expected, pressing
    // 3, 3, 3 leaves the position at 0.
    if (row != sequence[m_niPosition]) {
        m_niPosition = 0;
        return false;
    }
    if (++m_niPosition < std::ssize(sequence)) {
        return false;
    }
    m_niPosition = 0;
    return true;
}

}  // namespace Mode
