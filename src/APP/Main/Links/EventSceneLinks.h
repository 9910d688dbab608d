// Hands the event scenes to the story race, its console and the race scenes, which reach them through small
// interfaces of their own. Installed once at start-up.
#pragma once

namespace EventSceneLinks {

void Install();
/// Withdraws them again, for tests.
void Withdraw();

}  // namespace EventSceneLinks
