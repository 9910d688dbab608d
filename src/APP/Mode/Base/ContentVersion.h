// How much of the game's content the menus offer: dress-up parts, areas and markers.
#pragma once

namespace Mode {

int GetContentVersion();        ///< 0 to 5.
int GetContentVersionCapped();  ///< 0 to 3.

}  // namespace Mode
