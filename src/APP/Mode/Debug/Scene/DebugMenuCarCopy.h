// A tool that stages up to twelve cars in the menu scene along the camera and car motions of a shot, and steps
// through its frames for previews or runs it once while each frame's picture goes to the screen capture. Each shot is
// a folder under "sim:/data/pr_movie/" with its "MovieParam.xmlt". Main thread only.
#pragma once

#include <array>
#include <string>

#include "APP/Game/Event/Movie/SceneMovieData.h"
#include "APP/Mode/Debug/Input/DeveloperMode.h"
#include "APP/Mode/Debug/Scene/MovieFolders.h"
#include "APP/Mode/Debug/Scene/MovieParamFile.h"
#include "APP/System/File/File.h"
#include "APP/System/Protobuf/k529.pb.h"

namespace Mode {

class DebugMenuCarCopy final : public DeveloperMode {
public:
    enum Step : int {
        kFolderList = 90,
        kParse = 91,
        kLoadMotions = 100,
        kReadMotions = 101,
        kCreateRenders = 102,
        kCreateCars = 103,
        kWaitCars = 104,
        kPreview = 105,
        kOutput = 106,
        kLeaving = 107,
    };
    static constexpr int kLeaveFrames = 10;
    static constexpr int kRenderWidth = 1360;
    static constexpr int kRenderHeight = 768;
    static constexpr std::uint32_t kFirstRenderTexture = 0x51000000;
    static constexpr int kMenuTextureBank = 17;
    static constexpr const char* kOutputFolder = "sim:data/TEST/ScreenShot/";

    /// One motion file's records.
    struct Motion {
        SceneMovieData movie;
        SceneMovieCameraSet cameras;
        std::array<EventSceneCarData, kCarsPerMotion> cars;
        bool loaded = false;
    };

    DebugMenuCarCopy();
    ~DebugMenuCarCopy() override;

    void init() override;
    void term() override;
    bool wait() override;
    void draw() override;
    ModeId Step(const PadWords& words) override;

    int GetStep() const { return m_niStep; }
    int GetFramePosition() const { return m_niFrame; }
    const MovieFolderList& GetList() const { return m_list; }
    const MovieParamFile& GetParams() const { return m_params; }
    const k529::protobuf::Car& GetCar(int slot) const { return m_cars[static_cast<std::size_t>(slot)]; }
    /// The frames of the shot: those of the first motion's camera, 0 when it did not load.
    int GetFrameCount() const;
    /// The frames of a visible car's track, 0 without one.
    int GetCarFrames(int slot) const;
    /// The name under which the picture of frame `number` is captured, inside the capture folder.
    std::string OutputPath(int number) const;
    /// For the tests: a motion image as step 101 takes it.
    bool TakeMotion(int motion, std::span<const std::uint8_t> image);
    /// For the tests: the parameter text as step 91 reads it.
    void TakeParams(std::span<const std::uint8_t> text);
    /// What staging a frame would pose: the wrapped frame of each visible car's own track, or -1 when it is not
    /// posed.
    std::array<int, kShotCarCount> StagedFrames(int frame) const;

private:
    void StepFolderList(const PadWords& words);
    void StepParse(const PadWords& words);
    void StepReadMotions();
    void StepCreateRenders();
    void StepCreateCars();
    void StepWaitCars();
    void StepPreview(const PadWords& words);
    void StepOutput();
    void StageFrame(int frame);
    void ReleaseMotions();
    int WrapFrame(int frame) const;

    int m_niStep = kFolderList;
    int m_niLeave = 0;
    MovieFolderList m_list;
    MovieParamFile m_params;
    std::array<k529::protobuf::Car, kShotCarCount> m_cars;
    Sys::File::Handle m_paramHandle;
    std::array<Sys::File::Handle, kShotMotionCount> m_motionHandles;
    std::array<Motion, kShotMotionCount> m_motions;
    std::array<int, 2> m_renders{-1, -1};
    int m_niFrame = 0;
    bool m_bMenuScene = false;
};

}  // namespace Mode
