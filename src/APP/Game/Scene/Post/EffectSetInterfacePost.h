// Lets the picture's level follow the place on the course: it fades, over a second, to the value of an effect set that
// begins to be requested, and back to the default when the requests end. Main thread only.
#pragma once

#include <string_view>

namespace EffectSetInterfacePost {

void Initialize();
void Finalize();

/// The first call reads the stage's sets. Always false.
bool IsLoading();

/// For the next Update. False for a ninth key in one frame.
bool Request(std::string_view key);

/// Once a frame: hands the level to the post effect.
void Update();

}  // namespace EffectSetInterfacePost
