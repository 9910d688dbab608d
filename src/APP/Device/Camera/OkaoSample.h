// Looks for the player's face in the camera's pictures, on a thread of its own.
#pragma once

#include "platform/Face/FaceLibrary.h"

namespace Sys::Device {

class OkaoSample {
public:
    /// Since the last ResetRecognize.
    struct Recognition {
        int pictures = 0;            ///< Analysed.
        int faces = 0;               ///< Pictures whose largest face passed the checks.
        platform::Face::Estimate a;  ///< The most confident so far.
        platform::Face::Estimate b;
    };

    static void Create();
    static void Finalize();
    static bool IsCreated();

    /// Sets the detection up again.
    static void Restart();
    static void Update();

    static bool IsReady();
    static bool IsFailed();  ///< Its set-up failed.

    /// Both start or stop the camera's capture too.
    static void StartRecognize();
    static void StopRecognize();
    static void ResetRecognize();

    static Recognition GetRecognition();

private:
    class impl;
};

}  // namespace Sys::Device
