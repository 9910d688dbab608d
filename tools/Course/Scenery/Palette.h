// What the scenery is made of: its surfaces, their textures, and the light that is painted into its vertices.
#pragma once

#include "tools/Model/ModelWriter.h"

namespace scenery {

/// Red, green and blue from 0 to 1.
using Rgb = qoVector3;

enum class Landscape { City, Mountains };

struct Look {
    Landscape landscape = Landscape::City;
    bool night = true;

    /// Of the horizon, and so of the fog.
    Rgb GetHaze() const;
};

enum class Surface {
    Lanes,    ///< u counts lanes.
    Asphalt,  ///< u runs from a wall (0) to the line at the lanes' edge (1).
    Barrier,  ///< u runs from the top to the foot.
    TunnelWall,
    Plain,
    Facade,
    Signs,  ///< Two columns of four boards.
    Light,
    Halo,
    Sky,
    SmallSky,
    Count
};

/// The boards of Surface::Signs.
enum Board { kLeftBranchBoard, kRightBranchBoard, kFirstPlaceBoard, kTollBoard = 6, kChevronBoard, kBoardCount };
inline constexpr int kBoardColumns = 2;
inline constexpr int kBoardRows = kBoardCount / kBoardColumns;

inline constexpr int kFacadeWindows = 16;  ///< Along each side of the texture.

/// The sky's texture covers these elevations, in degrees.
inline constexpr double kSkyBottom = -6.0;
inline constexpr double kSkyTop = 30.0;

tools::Material GetMaterial(Surface surface, const Look& look);
common::Bytes PaintTextures(const Look& look);

/// From 0 up to 1, and the same in every build.
float Noise(int a, int b = 0, int c = 0);

}  // namespace scenery
