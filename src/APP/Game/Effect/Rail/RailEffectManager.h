// Models that travel along rails, polylines laid along the course: the rail runners, and the fireworks with their
// sound. Each manager loads the current stage's rails, textures, models and effect sets, then plays the effect sets
// that the race asks for at the camera: every parameter of a set sends one model (or a numbered sequence of models)
// down a rail. The two managers are twins and differ only in the rows of RailEffectKind.
//
// The race: Initialize; IsLoading each frame until false; each frame Update with the scene's time scale, and in the
// draw step RequestEffectSet for each active key and Draw; Finalize at the end. Main thread only; the draw callback
// runs in the render pass of the same frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "APP/Game/Effect/Set/EffectSetData.h"
#include "engine/Math/Types.h"

namespace Game {

/// One moving model.
struct RailRunner {
    static constexpr int kMaxFrames = EffectSetParam::kMaxModels;

    qoVector3 mPos;
    qoVector3 mDir;                           ///< A unit vector, or zero on a rail of one point.
    qoVector3 mTarget;                        ///< The rail point it steers to.
    qoMatrix mMatrix = qoMatrix::Identity();  ///< Rows right, up, forward, position.
    int mPoint = -1;                          ///< The rail point passed last.
    float mTimer = -1.0f;  ///< Above 0 the start delay still runs; exactly 0 moving and drawn; below 0 finished.
    int mDelay = 0;        ///< Frames.
    std::string mName;     ///< The rail's.
    std::string mModel;
    std::array<std::int32_t, kMaxFrames> mModelID{};  ///< Global model indexes, in frame order.
    int mModelNum = 0;
    int mRail = -1;
    float mSpeed = 0.0f;  ///< World units a frame.
    int mBillboard = 0;   ///< Non-zero: faces the camera.
    int mRepeat = 0;      ///< Runners: non-zero restarts at the rail's end. Fireworks: the second copy's angle.
    qoVector3 mScale;
    float mRate = 0.0f;  ///< Animation frames a frame, in sixtieths.
    int mPauseSec = 0;   ///< Seconds of pause after the loops.
    int mLoopNum = 0;    ///< Loops before a pause.
    int mFrame = 0;
    float mFrameAcc = 0.0f;    ///< The frame advances when it reaches 60.
    float mPauseTimer = 0.0f;  ///< Frames; the animation runs while it is below 0.
    int mLoop = 0;
};

struct RailRunnerSlot {
    static constexpr int kRunnerCount = 16;
    enum State : int { kFree = 0, kSetUp = 1, kRunning = 2 };

    std::string mName = "NONE";
    std::array<RailRunner, kRunnerCount> mRunner;
    State mState = kFree;
};

/// What differs between the twins.
struct RailEffectKind {
    /// The twin's own paths, each filled with the stage's folder name and then, where it has a second %s, a file's
    /// name; and its own lines.
    struct Texts {
        const char* railPattern;
        const char* railPath;
        const char* texturePattern;
        const char* modelPattern;
        const char* modelPath;  ///< Of textures and models alike.
        const char* setFolder;  ///< Without "sim:", which the effect sets add.

        const char* notFound;
        const char* loadPath;     ///< With the pattern.
        const char* loadTexture;  ///< With the pattern.
        const char* loadModel;    ///< With the pattern.
        const char* railsFull;
        const char* texturesOver;
        const char* modelsOver;
        const char* modelNotFound;
        const char* pathNotFound;   ///< With the set parameter's name.
        const char* tooManyFrames;  ///< With the model's name.
        const char* shortRail;      ///< With the point count.
        const char* performanceMode;
        const char* normalMode;
        const char* initialized;
        const char* constructFailed;
        const char* missingOnLoad;
        const char* missingOnFinalize;
    };

    Texts texts;
    int textureBank;
    int maxModels;
    std::uint32_t modelIndexBase;
    int modelsPerCall;  ///< Models loaded in one loading step.
    bool textureList;   ///< Textures one a call from a list of names; otherwise all at once.
    bool fireworks;     ///< mRepeat is an angle, runners always restart, slots end with their runners, sound.
};

class RailEffectManager {
public:
    static constexpr int kMaxRails = 256;
    static constexpr int kMaxTextures = 256;
    static constexpr int kSlotCount = 8;
    static constexpr int kMaxRequests = 8;
    static constexpr std::size_t kMaxKey = 63;
    static constexpr int kMainScene = 6;
    struct Rail {
        /// Logs a count below 2 with the manager's short-rail text, and keeps what it is given.
        void Set(int pointNum, std::vector<qoVector3> points, const char* shortRailText);

        int mPointNum = 0;
        std::vector<qoVector3> mPoints;
    };

    explicit RailEffectManager(const RailEffectKind& kind);
    virtual ~RailEffectManager();

    /// One loading step; false once everything has loaded.
    bool LoadStep();
    /// The requests against the slots, then a step of every slot.
    void Step(float timeStep);
    void AddRequest(std::string_view key);
    /// The draw callback: every running model.
    void DrawRunners() const;
    void SetSound(int enable) { m_niSoundEnable = enable; }

    /// Null when the rail or the point does not exist.
    const qoVector3* GetRailPoint(int rail, int index) const;
    int GetRailCount() const { return static_cast<int>(m_rails.size()); }
    const Rail& GetRail(int rail) const { return m_rails[rail]; }
    const std::string& GetRailName(int rail) const { return m_railNames[rail]; }
    int GetModelCount() const { return static_cast<int>(m_modelNames.size()); }
    const std::string& GetModelName(int model) const { return m_modelNames[model]; }
    std::uint32_t GetModelIndex(int model) const;
    const RailRunnerSlot& GetSlot(int slot) const { return m_slots[slot]; }
    EffectSetData& GetSets() { return m_sets; }
    bool IsLoaded() const { return m_niLoaded != 0; }
    int GetSoundCounter() const { return m_niSoundCounter; }

    /// The frame models that match a parameter, sorted by frame number, into its mModelID and mModelNum. 0 when none
    /// matched, 1 otherwise.
    int MatchModels(EffectSetParam& param) const;

    // The runner's rules, for both twins.
    void ResetRunner(RailRunner& runner) const;
    void StartRunner(RailRunner& runner) const;
    /// False when the runner has just reached the rail's end.
    bool StepRunner(RailRunner& runner, float timeStep) const;

protected:
    void Release();

private:
    void LoadRails(const std::string& stage);
    void ListTextures(const std::string& stage);
    void LoadAllTextures(const std::string& stage);
    void ListModels(const std::string& stage);
    void LoadTexture(const std::string& stage);
    bool LoadModels(const std::string& stage);
    void LoadSets(const std::string& stage);
    void BindSets();
    bool SetUpSlot(RailRunnerSlot& slot, const EffectSet& set);
    void StepSlot(RailRunnerSlot& slot, float timeStep);
    void PlaySound();

    const RailEffectKind& m_kind;
    int m_niLoaded = 0;
    int m_niStep = 0;
    int m_niModelLoad = 0;
    int m_niTextureLoad = 0;
    std::vector<std::string> m_textureNames;
    std::vector<Rail> m_rails;
    std::vector<std::string> m_railNames;
    std::vector<std::string> m_modelNames;
    std::vector<bool> m_modelLoaded;
    EffectSetData m_sets;
    std::array<RailRunnerSlot, kSlotCount> m_slots;
    std::array<std::string, kMaxRequests> m_requests;
    int m_niRequestCount = 0;
    int m_niSoundCounter = 0;
    int m_niSoundEnable = 0;
};

/// Models that travel the course's rails.
class RailRunnerManager final : public RailEffectManager {
public:
    static const RailEffectKind kKind;

    /// False only when it cannot be made. In the versus race it loads nothing and shows nothing.
    static bool Initialize();
    /// Null before Initialize and after Finalize.
    static RailRunnerManager* GetInstance();
    /// One loading step a call; true while loading goes on. False, after an error line, without Initialize.
    static bool IsLoading();
    static void Update(float timeStep);
    /// Kept for the next Update; at most eight a frame.
    static int RequestEffectSet(std::string_view key);
    /// Appends the draw callback to render scene 6.
    static void Draw();
    static void Finalize();

    RailRunnerManager();
    ~RailRunnerManager() override;
};

/// Fireworks that climb their rails, with their sound.
class FireworksManager final : public RailEffectManager {
public:
    static const RailEffectKind kKind;
    static constexpr int kSoundBank = 3;
    static constexpr int kLaunchTone = 14;
    static constexpr int kBurstTone = 15;

    static bool Initialize();
    static FireworksManager* GetInstance();
    /// 1 up to 13000 units from the camera, falling to 0 at 20000.
    static float GetVolume(float distance);
    static bool IsLoading();
    static void Update(float timeStep);
    static int RequestEffectSet(std::string_view key);
    static void Draw();
    static void Finalize();
    /// The sound plays only while it is 1.
    static void SetSoundEnable(int enable);

    FireworksManager();
    ~FireworksManager() override;
};

}  // namespace Game
