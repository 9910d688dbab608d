// What the menu car tools share of the menus' scene: the two texture renders that it draws menu cars into, and the
// pose, camera and light of menu car 0 at a frame of a recorded movie. Main thread only.
#pragma once

#include <array>

#include "APP/Mode/Debug/Car/MenuCarMovies.h"
#include "engine/Math/Types.h"

namespace Mode {

/// 1024 by 512 pixels, their textures from 0x51000000 on; -1 for one that the scene could not make.
std::array<int, 2> CreateMenuCarRenders(float fov);

struct MenuCarLight {
    qoVector4 direction;  ///< Towards the light.
    float color = 0.0f;   ///< Of red, green and blue alike.
};

/// The render's camera and car slot 0 as the movie has them at that frame; a frame or a movie that is not there
/// places nothing. The light is set in every case.
void PoseMenuCarFromMovie(const MenuCarMovies& movies, int movie, int frame, int render, const MenuCarLight& light);

}  // namespace Mode
