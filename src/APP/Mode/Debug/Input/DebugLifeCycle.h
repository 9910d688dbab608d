// What every developer mode shares besides its input: the lines that trace its life in the log, the screen's size,
// and the draw of a screen that shows nothing.
#pragma once

namespace Mode {

enum class LifeStep { Create, Init, Wait, Term, Delete };

/// "MODE INIT   :: [ name ]" at the information level; the step words are padded to one width.
void LogLifeCycle(LifeStep step, const char* name);

/// The renderer's picture, in pixels; 0 by 0 before there is a renderer.
struct ScreenSize {
    float width = 0.0f;
    float height = 0.0f;
};
ScreenSize GetScreenSize();

/// Opens the frame's draw list, clears colour, depth and stencil, and closes it.
void DrawCleared();

}  // namespace Mode
