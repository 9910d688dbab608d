// The event editor's title screen and its small status displays: the name of the current step, a panel describing
// the scene, the frame counter and the key time line bar. Main thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "APP/Mode/Debug/Input/DeveloperInput.h"

struct EventSceneInfo;
class ES2E_EED_CamDataController;
class ES2E_EED_EventDataController;

class EventSceneEditorTitle {
public:
    static constexpr const char* kSeventhLine = "DECIDE: START   E: INFO   E+Q: LEAVE";

    /// Once, when the editor is made: three start-up steps follow.
    void Init();
    /// At each start of the editor: back at the button wait.
    void Reset();
    void Step(const Mode::PadWords& pad);
    bool IsStarted() const { return m_bStarted; }
    bool IsInfoShown() const { return m_bInfoShown; }
    void Draw() const;

    /// The prompt blinks 32 draws on, 32 off; every title shares the counter.
    static bool IsPromptShown(int counter) { return counter < 32; }

private:
    using StepFn = void (EventSceneEditorTitle::*)(const Mode::PadWords&);
    void StepStartUp1(const Mode::PadWords& pad);
    void StepStartUp2(const Mode::PadWords& pad);
    void StepStartUp3(const Mode::PadWords& pad);
    void StepButtonWait(const Mode::PadWords& pad);
    void StepInfoPage(const Mode::PadWords& pad);

    StepFn m_step = &EventSceneEditorTitle::StepStartUp1;
    bool m_bStarted = false;
    bool m_bFirstFrame = false;
    bool m_bInfoShown = false;
};

inline constexpr int kStepTitleCount = 47;
inline constexpr int kNoStepTitle = -1;

/// The title of the step the editor is in; the steps set it every frame.
void SetStepTitle(int number);
int GetStepTitle();
/// The title of a number, or null outside the table.
const char* StepTitleText(int number);
void DrawStepTitle();
/// Nothing without the scene's settings.
void DrawSceneInfo(const EventSceneInfo* info);
/// The channel's key bar, then the timeline's frames.
void DrawFrameCounter(const ES2E_EED_CamDataController& timeline);
void DrawChannelTimeline(const ES2E_EED_CamDataController& timeline);
/// "CHANNEL_1" to "CHANNEL_4", or "NONE".
const char* ChannelName(int channel);
/// The lines of the scene panel.
std::string SceneInfoText(const EventSceneInfo& info);

/// A bar of the frames 480 before to 480 after the current one, with a tick and a marker for each key. Built for
/// each draw.
class KeyTimelineBar {
public:
    static constexpr int kMostKeys = 255;
    static constexpr float kLeft = 147.0f;  ///< Pixels.
    static constexpr int kHalfSpan = 480;   ///< Frames, and pixels.
    static constexpr int kSpan = 960;

    struct Key {
        float start = 0.0f;
        float length = 0.0f;
        bool wait = false;
    };
    /// One rectangle of the bar, in screen pixels.
    struct Shape {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float r = 0.0f;
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    /// Keys past the 255th are ignored. Start and length are whole frames.
    void AddKey(float start, float length, bool wait);
    void SetName(std::string name) { m_name = std::move(name); }
    void SetFrame(int frame) { m_niFrame = frame; }
    void SetTotal(int total) { m_niTotal = total; }
    void SetTextPosition(int column, int row) {
        m_niColumn = column;
        m_niRow = row;
    }
    int GetKeyCount() const { return m_niKeyCount; }

    /// The rectangles that Draw shows, in drawing order.
    std::vector<Shape> BuildShapes() const;
    /// The shapes, then the name and counter panels; the keys are dropped afterwards.
    void Draw();

private:
    std::string m_name = "NONE";
    int m_niFrame = 0;
    int m_niTotal = 960;
    std::array<Key, kMostKeys> m_keys{};
    int m_niKeyCount = 0;
    int m_niColumn = 5;
    int m_niRow = 30;
};

/// The selected event type's events as a bar over the frames of the camera keys: frames count from the first key.
KeyTimelineBar MakeTypeTimeline(const ES2E_EED_EventDataController& events, ES2E_EED_CamDataController& timeline);
void DrawTypeTimeline(const ES2E_EED_EventDataController& events, ES2E_EED_CamDataController& timeline);
