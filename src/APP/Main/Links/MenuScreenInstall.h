// Hands the drive menu's sub-menus the menu screens that they drive: the time-attack start, the continue screen and
// the title awards. The start-up code calls it once.
#pragma once

void InstallMenuScreens();
