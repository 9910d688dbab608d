// Tyres, wheels and brakes, about the x axis and 245 mm wide. A wheel is a left one: it faces +x.
#pragma once

#include "tools/Car/Description.h"
#include "tools/Car/Shape.h"
#include "tools/Texture/Image.h"

namespace tools::car {

inline constexpr float kRimRadius = 2.286f;  ///< At a rim scale of 1.

/// A closed tyre has a disc in place of the wheel, for cars that are too far away to have one.
Shape MakeTire(float diameter, float rimRadius, bool isClosed);
/// A blurred wheel has a disc in place of its spokes.
Shape MakeWheel(const WheelStyle& style, float rimRadius, bool isBlurred);
/// The same on both sides.
Shape MakeBrake(float rimRadius);
Shape MakeHotDisc(float rimRadius);

// Their textures are strips of plain shades.

Image PaintTire();
Image PaintWheel(const qoVector3& color);
Image PaintBrake();

}  // namespace tools::car
