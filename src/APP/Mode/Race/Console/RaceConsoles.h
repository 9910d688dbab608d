// Gives the race modes their race consoles and the challenger notice: each race mode gets the console manager with the
// console of its kind. For the start-up code, before the first race mode is made. Main thread only.
#pragma once

namespace Mode {

void InstallRaceConsoles();

}  // namespace Mode
