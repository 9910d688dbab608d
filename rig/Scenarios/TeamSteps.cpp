/*
 * Walks a terminal from its attract to the team screen with a card, and types a team's name on the
 * touch keyboard.
 */
#include "rig/Scenarios/TeamSteps.h"

namespace rig {
namespace {

constexpr int kKeyFrames = 15;  ///< Between two keys: the cabinet takes one panel change a frame.

// Takes capitals A to Z, in rows of 20 keys: A is at (73, 355), T ends the row at (1289, 355) and
// U starts the next at (73, 417).
Point KeyOf(char letter) {
    const int key = letter - 'A' + 1;
    return {73 + (key - 1) % 20 * 64, 355 + (key - 1) / 20 * 62};
}

}  // namespace

void ToTeam(Visit& visit, Cabinet& terminal, const IcCard& card, const std::string& first) {
    TouchAttract(visit, terminal);
    visit.WaitForScreen(terminal, "C051/11");
    terminal.Hardware().Reader()->Present(card);
    visit.WaitForScreen(terminal, "C051/19");
    terminal.Hardware().Reader()->Withdraw();
    WaitSettled(visit, terminal, "C051/19");
    Tap(visit, terminal, team::kTeamDoor, first);
}

void TypeName(Visit& visit, Cabinet& terminal, const std::string& name) {
    for (const char letter : name) {
        TouchOnce(terminal, KeyOf(letter));
        const int touched = terminal.Report().frame;
        visit.shop.WaitFor("the key " + std::string(1, letter), [&] {
            terminal.Attend();
            return terminal.Report().frame > touched + kKeyFrames;
        });
    }
    TouchOnce(terminal, team::kKeyboardOk);
}

// Turns capitals into their full-width forms, three UTF-8 bytes each: A becomes U+FF21, written EF
// BC A1. An empty name stays empty.
std::string FullWidth(const std::string& name) {
    std::string wide;
    for (const char letter : name) {
        const unsigned code = 0xFF21 + static_cast<unsigned>(letter - 'A');
        wide += static_cast<char>(0xE0 | (code >> 12));
        wide += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        wide += static_cast<char>(0x80 | (code & 0x3F));
    }
    return wide;
}

}  // namespace rig
