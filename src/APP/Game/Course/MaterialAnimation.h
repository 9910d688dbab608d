// The clocks of the course's moving materials. Each Update, once a frame, steps them by the scene's time scale and
// sends them to the map programs. Main thread only.
#pragma once

#include <cstdint>

/// Scrolling textures.
namespace ScrollManager {

/// With the picture that a wet road mirrors.
void Initialize(std::uint32_t renderTexture);
void Finalize();
void Update(float timeScale);

/// In frames.
float GetScroll();

}  // namespace ScrollManager

/// Signboards, which step through their pictures at four different rates.
namespace KanbanManager {

void Initialize();
void Finalize();
void Update(float timeScale);

}  // namespace KanbanManager
