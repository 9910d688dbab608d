// The start-up's screen: check lines on a grid of text cells, and the pictures that are laid over them.
#pragma once

#include <cstdint>

#include "APP/Mode/StartUp/StartUpStatus.h"

namespace Mode {

/// In the order of the calls; positions are screen pixels.
class StartUpCanvas {
public:
    enum class Color { White, Red };

    virtual ~StartUpCanvas() = default;
    virtual void DrawText(int x, int y, Color color, const char* text) = 0;
    virtual void DrawPicture(uint32_t textureIndex) = 0;  ///< In the middle of the screen.
};

void DrawStartUpScreen(const StartUpStatus& status, StartUpCanvas& canvas);

}  // namespace Mode
