// Camera flights round a car that stands still at the centre, as the menus show their cars, and the carousel's ring,
// on which the car drives round before a camera that stands still.
#pragma once

#include "APP/Game/Event/Movie/Format/SceneMovieFile.h"

namespace tools {

/// Lengths in units of 0.1 m.
struct CameraFlight {
    int frames = 240;
    float radius = 95.0f;        ///< From the car's centre to the camera, along the ground.
    float height = 24.0f;        ///< Of the camera.
    float look = 6.0f;           ///< The height it looks at, above the car's centre.
    float turns = 1.0f;          ///< Round the car over the whole flight; the first frame looks at the car's nose.
    float focalLength = 35.0f;   ///< Millimetres.
    float filmAperture = 0.98f;  ///< Inches, of the film's height.
    float tireRadius = 3.2f;     ///< The height of the wheels' centres.
    int cars = 1;                ///< That stand side by side across x, centred on the centre; 1 to four.
    float spacing = 30.0f;       ///< Between the centres of two cars that stand side by side.
    /// Above 0, the radius of a ring on which the car goes once round over the flight, nose outwards: frame 0 stands at
    /// the centre, before the camera's first frame, and the ring lies behind it.
    float ring = 0.0f;
};

/// Car track N holds car N, facing +z (or going round the ring), with wheels that turn as if it rolled slowly; the
/// tracks beyond the cars hold the last car.
SceneMovieFile::Movie MakeCameraFlight(const CameraFlight& flight);

}  // namespace tools
