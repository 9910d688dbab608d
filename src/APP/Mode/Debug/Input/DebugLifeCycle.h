// What every developer mode shares besides its input: the lines that trace its life in the log, and the draw of a
// screen that shows nothing.
#pragma once

namespace Mode {

enum class LifeStep { Create, Init, Wait, Term, Delete };

/// "MODE INIT   :: [ name ]" at the information level; the step words are padded to one width.
void LogLifeCycle(LifeStep step, const char* name);

/// Opens the frame's draw list, clears colour, depth and stencil, and closes it.
void DrawCleared();

}  // namespace Mode
