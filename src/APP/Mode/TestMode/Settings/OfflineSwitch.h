// The hidden switch of the offline mode on the game settings screen: a sequence of rows on which the operator presses
// the service key, one for each role and direction. The sequences are the site's access codes (site.conf); without
// them the switch cannot be worked.
#pragma once

#include <span>
#include <vector>

namespace Mode {

class OfflineSwitch {
public:
    /// The rows of a sequence, before its end.
    static constexpr int kDriveOnLength = 29;
    static constexpr int kDriveOffLength = 23;
    static constexpr int kTerminalOnLength = 25;
    static constexpr int kTerminalOffLength = 22;

    /// Reads the site's sequences for this role; one of the wrong length, or that names a row which `rows` lacks,
    /// is logged and left out.
    OfflineSwitch(bool isTerminal, std::span<const int> rows);

    /// A press of the service key with the cursor on `row`; true when it completes the sequence for the direction
    /// away from `isOffline`, which then starts again.
    bool Press(int row, bool isOffline);
    void Reset() { m_niPosition = 0; }

private:
    std::vector<int> m_switchOn;
    std::vector<int> m_switchOff;
    int m_niPosition = 0;
};

}  // namespace Mode
