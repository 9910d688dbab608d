// The global object "ostrel", through which a movie's scripts play sound effects and music.
#pragma once

namespace ostrel {
class Context;
}

void InstallMovieHostFunctions(ostrel::Context& context);

/// One switch for the sound effects that scripts ask for, in all movies. It does not touch their music.
bool IsMovieSEEnable();
void SetMovieSEEnable(bool enable);
