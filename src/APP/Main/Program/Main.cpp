/*
 * Runs the game as a cabinet and exits with RunCabinet's answer.
 */
#include "APP/Main/Game/GameLoop.h"

int main() {
    return Sys::RunCabinet(Sys::MakeGameParts());
}
