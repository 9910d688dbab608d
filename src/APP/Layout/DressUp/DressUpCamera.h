// The recorded camera flights of the dress-up screens: a close-up of the part being chosen, a fitting motion after the
// choice, and a fixed end view. Each flight is read once per screen run, and the screens then place the menu scene's
// camera and the player's car (menu car 2) from one of its frames. Main thread only; the files load on the file
// threads.
//
//     camera.Load(files);  ... each frame until !camera.IsLoading() ...
//     camera.Apply(slot, frame, render, visualModel);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/System/File/File.h"

namespace dressup {

inline constexpr int kDressedMenuCar = 2;    ///< The menu car that the dress-up screens show and dress.
inline constexpr float kDefaultFov = 48.0f;  ///< Degrees, for a flight without any focal length.

/// The display models 59 and 60, whose close-ups are flights of their own.
bool IsVan(int visualModel);
/// The flights of the dress-up screen.
std::vector<std::string> GetDressUpCameraFiles(int visualModel);
/// The number-plate frame screen's close-up and fitting motion.
std::vector<std::string> GetPlateCameraFiles();
/// The challenge result screen's close-up and fitting motion.
std::vector<std::string> GetWholeStickerCameraFiles(int visualModel);

/// How a screen poses its car in the flights: which menu car, and how far some display models sit lower than their
/// flight says (units of the scene).
struct DressUpPose {
    int menuCar = kDressedMenuCar;
    float lowCarDrop = 1.5f;   ///< Display model 39.
    float vanDrop = 5.0f;      ///< The vans, display models 59 and 60.
    bool stillWheels = false;  ///< The wheels do not spin: their rates are zeroed.

    float GetDrop(int visualModel) const;
};

/// How far a car of this display model sits lower than the dress-up screens' flights say; units of the scene.
float GetPoseDrop(int visualModel);

class DressUpCamera {
public:
    DressUpCamera();
    ~DressUpCamera();
    DressUpCamera(const DressUpCamera&) = delete;
    DressUpCamera& operator=(const DressUpCamera&) = delete;

    /// Forgets the flights read before and starts reading these.
    void Load(const std::vector<std::string>& files);
    /// True while a file is still being read; the first call after that parses the files that came.
    bool IsLoading();
    void Release();

    /// 0 for a slot whose file did not come.
    int GetFrameCount(int slot) const;

    /// The car that Apply poses, and how; the dress-up screens' own by default.
    void SetPose(const DressUpPose& pose) { m_pose = pose; }

    /// Places the camera of texture render `render` and the pose's menu car in it from a frame of a slot. An empty
    /// slot, or a frame outside the flight, leaves the last camera and pose in place.
    void Apply(int slot, int frame, int render, int visualModel) const;
    /// The car alone, as Apply poses it.
    void ApplyCarPose(int slot, int frame, int render, int visualModel) const;
    /// The camera's placement at a frame of a slot; null outside the flight.
    const qoMatrix* GetCameraMatrix(int slot, int frame) const;

    /// The field of view of one frame, in degrees; kDefaultFov when neither the frame nor the flight has a lens.
    float GetFov(int slot, int frame) const;

private:
    struct Slot;

    /// One file handle a slot: the handles may not move while they load.
    std::vector<std::unique_ptr<Slot>> m_slots;
    DressUpPose m_pose;
};

/// One frame of a fitting motion: counts on, and holds the last frame once the flight has ended.
struct FittingMotion {
    int slot = 0;
    int frame = 0;
    bool ended = false;

    void Restart() {
        frame = 0;
        ended = false;
    }
    /// Counts the frame on; the first call after Restart shows frame 1.
    void Step(int frameCount);
};

}  // namespace dressup
