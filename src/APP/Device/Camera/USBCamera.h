// The drive cabinet's camera, which is opened and read on a thread of its own.
#pragma once

#include <memory>

#include "APP/Device/Camera/VideoSource.h"

namespace Sys::Device {

class USBCamera {
public:
    /// Without a source, the device of the site setting `camera.device`.
    static void Create(std::unique_ptr<VideoSource> source = nullptr);
    static void Finalize();

    /// Opens it again.
    static void Restart();
    static void Update();

    static bool IsInitialized();  ///< It is open.
    static bool IsFailed();       ///< It did not open.
    static bool IsError();        ///< It did not open, or has stopped delivering: Error::CameraError.

    static void RequestStart();
    static void RequestStop();

    /// The latest picture; null until there has been one.
    static std::shared_ptr<const CameraFrame> GetFrame();

private:
    class impl;
};

}  // namespace Sys::Device
