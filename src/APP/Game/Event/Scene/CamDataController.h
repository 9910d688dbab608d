// The camera timeline of a scene: its five camera sets, a table of where each key lies, the shake, and two frame
// counts. The camera frame places the camera keys and the recorded cars; the timeline frame, which drives the events,
// runs on while a wait key holds the camera. Sets 0-3 are the editing channels, set 4 the one the game plays.
// Main thread; only the file reads run elsewhere.
#pragma once

#include <array>
#include <cstdint>

#include "APP/Game/Event/Data/EventSceneCamData.h"
#include "APP/Game/Event/Scene/CameraShake.h"
#include "APP/System/File/File.h"

inline constexpr int kCameraChannelCount = 5;
inline constexpr int kPlayChannel = 4;
inline constexpr int kEditChannelCount = 4;

/// Where each key of each channel lies. A start of -1 marks an empty slot.
struct KeyRangeTable {
    int channel = 0;
    std::array<float, kCameraChannelCount> cameraFrame{};  ///< Every operation writes all five alike.
    std::array<float, kCameraChannelCount> end{};
    float start[kCameraChannelCount][kCameraKeyCount];
    float length[kCameraChannelCount][kCameraKeyCount];  ///< Range keys: frames after the start; wait keys: the wait.
    std::uint8_t wait[kCameraChannelCount][kCameraKeyCount];

    void Reset();
    bool IsEmpty(int slot) const { return start[channel][slot] == -1.0f; }
    /// The first slot that covers the frame, or -1.
    int KeyAt(int frame) const;
};

class ES2E_EED_CamDataController {
public:
    void Init();
    void Term();

    void RebuildKeys();
    void RefreshChannelKeys();
    void AddKey(const EventScene2InfoCamera& key);
    void ClearKey(int slot);
    /// Empties a slot of the current channel's key table (start and length -1, no wait).
    void ClearKeyRange(int slot);
    /// After a save, or when the editor leaves its changes in memory.
    void ClearModified() { m_bModified = false; }
    void SetEnd(float frame);

    float GetCameraFrame() const { return m_keys.cameraFrame[m_keys.channel]; }
    float GetEnd() const { return m_keys.end[m_keys.channel]; }
    float GetFrame() const { return m_fTimelineFrame; }
    float GetTotalFrames() const { return m_fTimelineLength; }
    float GetWaited() const { return m_fWaited; }
    float GetStep() const { return m_fStep; }
    void SetStep(float step) { m_fStep = step; }
    int GetChannel() const { return m_keys.channel; }
    /// Out-of-range channels are refused.
    void SelectChannel(int channel);
    bool IsModified() const { return m_bModified; }

    void UpdateShake() { m_shake.Update(); }
    CSC_Shake& GetShake() { return m_shake; }
    const CSC_Shake& GetShake() const { return m_shake; }

    EventSceneCamData& GetSet(int channel) { return m_sets[channel]; }
    const EventSceneCamData& GetSet(int channel) const { return m_sets[channel]; }
    const EventSceneCamData& GetCurrentSet() const { return m_sets[m_keys.channel]; }
    const KeyRangeTable& GetKeys() const { return m_keys; }

    /// Starts reading the five files of a scene folder ("sim:data/Scene/" + folder name).
    void StartLoad(const char* root, const char* folder);
    /// Reads them synchronously.
    void LoadSync(const char* root, const char* folder);
    bool IsLoading() const { return m_bLoading; }
    void UpdateLoad();
    /// The editor's save: the set it has chosen as "CamData.EES", and the four editing sets. False when one failed.
    bool SaveAll(const char* root, const char* folder, int chosen);

    void StepForward();
    void StepBackward();
    void StepForwardClamped();
    void StepBackwardClamped();
    bool StepForwardInKey();
    bool StepBackwardInKey();
    void SetCameraFrame(float frame);
    void Resync();
    void PrevChannel();
    void NextChannel();
    bool JumpToNextKey();
    bool JumpToPrevKey();
    void JumpToPrevKeyClamped();
    void JumpToNextKeyClamped();
    int GetStartFrame();
    int GetLastFrame() const;
    int GetLastTimelineFrame() const;

    ~ES2E_EED_CamDataController();

private:
    void SetAllCameraFrames(float frame);
    void ClearWait();
    int NextKey() const;
    int PrevKey() const;
    float WaitLengthsBefore(int frame, bool inclusive) const;

    float m_fStep = 1.0f;
    float m_fTimelineFrame = 0.0f;
    float m_fTimelineLength = 0.0f;
    float m_fWaited = 0.0f;
    float m_fWait = 0.0f;
    int m_niWaitKey = -1;
    bool m_bModified = false;
    CSC_Shake m_shake;
    KeyRangeTable m_keys;
    std::array<EventSceneCamData, kCameraChannelCount> m_sets;
    std::array<Sys::File::Handle, kCameraChannelCount> m_handles;
    bool m_bLoading = false;
};
