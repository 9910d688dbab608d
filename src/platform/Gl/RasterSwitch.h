// Leaves frames unrasterised until one is looked at, so that several cabinets can run on a machine without a GPU.
//
// A frame that is left out is recorded and paced like any other and its callbacks run, but it draws nothing and the
// window keeps its last picture. Frames whose pixels outlive them (a read-back, a texture composed once) are always
// rasterised. Off unless switched on; any thread.
#pragma once

namespace platform::Gl::RasterSwitch {

void SetOnDemand(bool onDemand);

/// Asks for the next frames that the game hands over. More than one lets effects settle that feed on earlier frames.
void Look(int frames = 1);

/// True once every frame that was asked for has reached the window.
bool IsPictureReady();

// For the engine.

enum class Demand {
    Always,    ///< The switch is off.
    LookedAt,  ///< Rasterise the frame, then call ReportShown.
    Unwanted,
};

/// Once for every frame that is handed over.
Demand TakeDemand();
void ReportShown();

}  // namespace platform::Gl::RasterSwitch
