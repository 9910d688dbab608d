// Lets the course's data hide models, and change the clip distances, by where the viewer is: a clip effect applies
// while the environment has an effect of the same name under the viewer. Main thread only.
#pragma once

#include "engine/Math/Types.h"

namespace CourseClipManager {

/// After the loader's Initialize. False when it exists already.
bool Initialize();
void Finalize();

/// Reads a few scripts in each call, and answers true when all are read.
bool Setup(int map, bool night);

void SetPosition(const qoVector3& viewer);

/// Once a frame, before the course is drawn.
void Update();

}  // namespace CourseClipManager
