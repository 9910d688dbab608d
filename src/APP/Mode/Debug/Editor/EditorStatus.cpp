/*
 * Draws the event editor's title screen and status displays and builds the rectangles of the key
 * bars. The title is a small state machine: Step runs the current member function, the pad moves
 * it between button wait and info page, and Draw reads the flags they leave. The step title and
 * the blink counter are file-level state, so a title number set by one step is shown until another
 * replaces it. The bar functions copy key ranges from a controller into a KeyTimelineBar, which
 * clips them to its window in BuildShapes and shows them in Draw.
 */
#include "APP/Mode/Debug/Editor/EditorStatus.h"

#include <algorithm>
#include <cstdio>

#include "APP/Game/Event/Data/EventRecord.h"
#include "APP/Game/Event/Data/SceneNames.h"
#include "APP/Game/Event/Scene/EventSceneData.h"
#include "APP/Game/Event/Scene/EventSceneManager.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "APP/Mode/Debug/Panels/ShapeEffects.h"

namespace {

using namespace EditorKeys;

// Indexed by the number given to SetStepTitle, so inserting an entry in the middle renames those
// after it. Some texts stand at more than one number, so a title can't be mapped back to its step.
// Too many entries fail to compile; too few would leave null pointers at the end, which
// DrawStepTitle skips.
constexpr const char* kStepTitles[kStepTitleCount] = {
    "シーンエディット",
    "コース選択",
    "車両選択",
    "車両選択",
    "イベントエディット",
    "走行開始位置選択",
    "フリープレビュー",
    "エディットメニュー",
    "カメラタイプ選択",
    "始点カメラ編集",
    "ウェイトフレーム設定",
    "終点フレーム設定",
    "終点カメラ編集",
    "始点ロール編集",
    "終点ロール編集",
    "ズーム補完方式選択",
    "位置補完方式選択",
    "回転補完方式選択",
    "ロール補完方式選択",
    "カメラプレビュー",
    "フリープレビュー",
    "エディットメニュー",
    "●●●●●",
    "プリセットカメラ選択",
    "注視対象選択",
    "始点カメラフレーム編集",
    "終点カメラフレーム編集",
    "始点ズーム編集",
    "終点ズーム編集",
    "始点ロール編集",
    "終点ロール編集",
    "始点オフセット編集",
    "終点オフセット編集",
    "位置補完方式選択",
    "回転補完方式選択",
    "ズーム補完方式選択",
    "ロール補完方式選択",
    "シフト補完方式選択",
    "始点メニュー",
    "終点メニュー",
    "始点コネクションメニュー",
    "終点コネクションメニュー",
    "プリセットカメラメニュー",
    "汎用カメラメニュー",
    "始点カメラメニュー",
    "注視物回転ニュー",
    "被写界深度テスト",
};

constexpr const char* kChannelNames[] = {"CHANNEL_1", "CHANNEL_2", "CHANNEL_3", "CHANNEL_4", "NONE"};

int s_niStepTitle = kNoStepTitle;
int s_niBlink = 0;  ///< Shared by every title screen, 0 to 63.

// GetName can answer null, and a std::string must not be built from null; such an id becomes an
// empty text.
std::string NameOr(SceneNames::Table table, int id) {
    const char* name = SceneNames::GetName(table, id);
    return name != nullptr ? name : "";
}

void ShowColoredPanel(const std::string& text, int column, int row, qoColor fore, qoColor back, float scale) {
    DebugTextPanel panel;
    panel.SetPosition(column, row);
    panel.SetText(text);
    panel.SetScale(scale);
    panel.SetColor(fore.r, fore.g, fore.b, fore.a);
    panel.SetBackColor(back.r, back.g, back.b, back.a);
    ShowDebugPanel(panel);
}

}  // namespace

// Three steps pass before the pad is looked at, as the start-up states do nothing but move on to
// the next. The first-frame flag stays false here, so the title is already drawn during them.
void EventSceneEditorTitle::Init() {
    m_bStarted = false;
    m_bFirstFrame = false;
    m_bInfoShown = false;
    m_step = &EventSceneEditorTitle::StepStartUp1;
}

void EventSceneEditorTitle::Reset() {
    m_bStarted = false;
    // Keeps the title undrawn until StepButtonWait has run once and cleared the flag.
    m_bFirstFrame = true;
    m_step = &EventSceneEditorTitle::StepButtonWait;
}

void EventSceneEditorTitle::Step(const Mode::PadWords& pad) {
    (this->*m_step)(pad);
}

void EventSceneEditorTitle::StepStartUp1(const Mode::PadWords&) {
    m_step = &EventSceneEditorTitle::StepStartUp2;
}

void EventSceneEditorTitle::StepStartUp2(const Mode::PadWords&) {
    m_step = &EventSceneEditorTitle::StepStartUp3;
}

void EventSceneEditorTitle::StepStartUp3(const Mode::PadWords&) {
    m_step = &EventSceneEditorTitle::StepButtonWait;
}

void EventSceneEditorTitle::StepButtonWait(const Mode::PadWords& pad) {
    if (m_bStarted) {
        return;
    }
    m_bFirstFrame = false;
    if (Pressed(pad, kDecide)) {
        m_bStarted = true;
    } else if (Pressed(pad, kInfo)) {
        m_bInfoShown = true;
        m_step = &EventSceneEditorTitle::StepInfoPage;
    }
}

void EventSceneEditorTitle::StepInfoPage(const Mode::PadWords& pad) {
    if (Pressed(pad, kDecide | kInfo | kBack)) {
        m_bInfoShown = false;
        m_step = &EventSceneEditorTitle::StepButtonWait;
    }
}

void EventSceneEditorTitle::Draw() const {
    constexpr int kTitleWidth = 50;
    constexpr int kInfoWidth = 25;
    if (m_bStarted || m_bFirstFrame) {
        return;
    }
    // The mask wraps 63 to 0. The counter moves with draws, not steps, and holds while the title
    // is hidden. At 31 the prompt still shows; at 32 an empty line takes its place, so the panel
    // keeps its eight lines.
    s_niBlink = (s_niBlink + 1) & 63;
    const char* lines[] = {"",           "", "EventSceneEditor2",
                           "",           "", IsPromptShown(s_niBlink) ? "PRESS ANY BUTTON TO START" : "",
                           kSeventhLine, ""};
    std::string text;
    for (const char* line : lines) {
        AppendDebugLine(text, line, kTitleWidth, 1);
    }
    DrawDebugPanel(text, 35, 15);
    if (m_bInfoShown) {
        std::string info;
        for (const char* line : {"", "TITLE_TEST_INFO_1", "TITLE_TEST_INFO_2", "", ""}) {
            AppendDebugLine(info, line, kInfoWidth, 1);
        }
        DrawDebugPanel(info, 5, 1);
    }
}

void SetStepTitle(int number) {
    s_niStepTitle = number;
}

int GetStepTitle() {
    return s_niStepTitle;
}

const char* StepTitleText(int number) {
    return number >= 0 && number < kStepTitleCount ? kStepTitles[number] : nullptr;
}

void DrawStepTitle() {
    const char* title = StepTitleText(s_niStepTitle);
    if (title == nullptr) {
        return;
    }
    ShowColoredPanel(title, 90, 33, {0.8f, 0.8f, 0.8f, 0.9f}, {0.0f, 0.5f, 0.0f, 1.0f}, 1.0f);
}

const char* ChannelName(int channel) {
    // Channels count from 0 while the names count from 1: channel 0 gives CHANNEL_1, channel 3
    // CHANNEL_4, and 4 or -1 NONE.
    return channel >= 0 && channel < 4 ? kChannelNames[channel] : kChannelNames[4];
}

std::string SceneInfoText(const EventSceneInfo& info) {
    constexpr int kWidth = 30;
    using SceneNames::Table;
    char channel[32];
    std::snprintf(channel, sizeof channel, "CHANNEL_%d", info.channel);
    EventSceneManager* manager = EventSceneManager::GetInstance();
    const std::string scene = info.sceneNumber == -1 || manager == nullptr
                                  ? std::string("NONE")
                                  : std::string(manager->GetSceneDirName(info.sceneNumber));
    const std::string lines[] = {
        "カット:　Type",
        std::string("カメラ:　") + channel,
        "シーン:　" + scene,
        "コース:　" + NameOr(Table::Stage, info.stage),
        "ルート:　" + NameOr(Table::StageRoot, info.stageRoot) + " / " + NameOr(Table::StageDay, info.stageDay),
        "車両１:　" + NameOr(Table::Car, info.carIds[0]),
        "車両２:　" + NameOr(Table::Car, info.carIds[1]),
        "車両３:　" + NameOr(Table::Car, info.carIds[2]),
        "車両４:　" + NameOr(Table::Car, info.carIds[3]),
    };
    std::string text;
    for (const std::string& line : lines) {
        AppendDebugLine(text, line, kWidth, 0);
    }
    return text;
}

void DrawSceneInfo(const EventSceneInfo* info) {
    if (info != nullptr) {
        DrawDebugPanel(SceneInfoText(*info), 10, 5);
    }
}

// Takes the slots of the table's current channel that hold a key. A slot with a non-zero wait is
// added as a wait key, which the bar draws as a tick and marker without a length.
void DrawChannelTimeline(const ES2E_EED_CamDataController& timeline) {
    const KeyRangeTable& keys = timeline.GetKeys();
    KeyTimelineBar bar;
    for (int slot = 0; slot < kCameraKeyCount; ++slot) {
        if (!keys.IsEmpty(slot)) {
            bar.AddKey(keys.start[keys.channel][slot], keys.length[keys.channel][slot],
                       keys.wait[keys.channel][slot] != 0);
        }
    }
    bar.SetName(ChannelName(keys.channel));
    bar.SetFrame(static_cast<int>(timeline.GetCameraFrame()));
    bar.SetTotal(static_cast<int>(timeline.GetEnd()));
    bar.Draw();
}

// Shifts everything by the first camera frame so that the bar starts at 0. With camera keys from
// frame 100 to 400, an event at 130 is added at 30, frame 150 becomes 50 and the total 300.
// Starts, frame and total must be shifted alike, or the events slide against the cursor.
KeyTimelineBar MakeTypeTimeline(const ES2E_EED_EventDataController& events, ES2E_EED_CamDataController& timeline) {
    constexpr int kTypeBarColumn = 5;
    constexpr int kTypeBarRow = 27;
    const int first = timeline.GetStartFrame();
    const KeyRangeTable& keys = events.GetTypeKeys();
    KeyTimelineBar bar;
    for (int slot = 0; slot < kCameraKeyCount; ++slot) {
        if (!keys.IsEmpty(slot)) {
            bar.AddKey(keys.start[keys.channel][slot] - static_cast<float>(first), keys.length[keys.channel][slot],
                       false);
        }
    }
    bar.SetTextPosition(kTypeBarColumn, kTypeBarRow);
    bar.SetName(std::string(GetEventTypeLabel(events.GetType())));
    bar.SetFrame(static_cast<int>(timeline.GetFrame()) - first);
    bar.SetTotal(timeline.GetLastFrame() - first);
    return bar;
}

void DrawTypeTimeline(const ES2E_EED_EventDataController& events, ES2E_EED_CamDataController& timeline) {
    MakeTypeTimeline(events, timeline).Draw();
}

void DrawFrameCounter(const ES2E_EED_CamDataController& timeline) {
    constexpr int kWidth = 20;
    DrawChannelTimeline(timeline);
    char counter[48];
    std::snprintf(counter, sizeof counter, "T_Frame %4d/%4d", static_cast<int>(timeline.GetFrame()) + 1,
                  static_cast<int>(timeline.GetTotalFrames()));
    std::string text;
    AppendDebugLine(text, counter, kWidth, 1);
    ShowColoredPanel(text, 58, 32, {0.8f, 0.8f, 0.8f, 0.9f}, {0.3f, 0.3f, 0.3f, 1.0f}, 0.8f);
}

void KeyTimelineBar::AddKey(float start, float length, bool wait) {
    if (m_niKeyCount >= kMostKeys) {
        return;
    }
    m_keys[static_cast<std::size_t>(m_niKeyCount++)] = {start, length, wait};
}

// One frame is one pixel, and the current frame stands in the middle, at x 147 + 480 = 627,
// whatever its number. The shapes overlap and are drawn in list order: background, existing
// frames, keys, and the cursor last so that no key hides it.
std::vector<KeyTimelineBar::Shape> KeyTimelineBar::BuildShapes() const {
    constexpr float kRowPixels = 18.0f;
    const float y = 660.0f - static_cast<float>(30 - m_niRow) * kRowPixels;
    const int current = m_niFrame;
    std::vector<Shape> shapes;
    shapes.push_back({kLeft, y, static_cast<float>(kSpan), 5.0f, 0.8f, 0.8f, 0.8f, 0.9f});
    // The part of the frames 0 to total that lies in the window.
    const int first = std::max(0, current - kHalfSpan);
    // Near either end a part of the window has no frames. At frame 100 of 300 the range is 0 to
    // 300, so the dark bar is 300 wide and starts 380 pixels in, which puts frame 100 at 627. The
    // clamp gives zero width when the frame is more than 480 past the total.
    const int last = std::min(m_niTotal, current + kHalfSpan);
    const int extent = std::clamp(last - first, 0, kSpan);
    shapes.push_back({kLeft + static_cast<float>(std::max(0, kHalfSpan - current)), y, static_cast<float>(extent), 5.0f,
                      0.2f, 0.2f, 0.2f, 0.9f});
    for (int i = 0; i < m_niKeyCount; ++i) {
        const Key& key = m_keys[static_cast<std::size_t>(i)];
        const float frame = static_cast<float>(current);
        // Both ends are inclusive, and a wait key lights up on its own frame alone. The exact
        // comparison relies on whole frames.
        const bool covers = key.wait ? key.start == frame : key.start <= frame && frame <= key.start + key.length;
        const float r = covers ? 1.0f : 0.0f;
        const float g = covers ? 0.5f : 1.0f;
        // The key's start in window pixels: at frame 100 a key from 130 gets 510, 30 right of the
        // middle. Negative values lie left of the window, 960 and above right of it.
        const float t = key.start - frame + static_cast<float>(kHalfSpan);
        if (t >= 0.0f && t < static_cast<float>(kSpan)) {
            shapes.push_back({t + kLeft, y - 4.0f, 1.0f, 13.0f, r, g, 0.0f, 1.0f});
            shapes.push_back({t + kLeft, y - 16.0f, 8.0f, 8.0f, r, g, 0.0f, 1.0f});
        }
        if (key.wait || t + key.length < 0.0f) {
            continue;
        }
        float length = key.length;
        // The right end is cut first, against the unclipped start. With t -100 and length 1200
        // this gives 1060, and the left cut below takes off 100 more, leaving 960, the full
        // window.
        if (t + length > static_cast<float>(kSpan)) {
            length = static_cast<float>(kSpan) - t;
        }
        float x = 0.0f;
        if (t < 0.0f) {
            length += t;
            x = kLeft;
        } else if (t < static_cast<float>(kSpan)) {
            x = t + kLeft;
        } else {
            continue;
        }
        // One pixel more than the length, as the last frame belongs to the key: length 10 from
        // frame 20 covers 20 to 30, eleven frames.
        shapes.push_back({x, y, length + 1.0f, 5.0f, r, g, 0.0f, 1.0f});
    }
    shapes.push_back({626.0f, y - 10.0f, 3.0f, 24.0f, 0.0f, 0.0f, 1.0f, 1.0f});
    return shapes;
}

void KeyTimelineBar::Draw() {
    constexpr int kWidth = 10;
    for (const Shape& shape : BuildShapes()) {
        ShapeEffect2D rectangle;
        rectangle.SetPosition(shape.x, shape.y);
        rectangle.SetSize(shape.width, shape.height);
        rectangle.SetColor(shape.r, shape.g, shape.b, shape.a);
        rectangle.Draw();
    }
    std::string name;
    AppendDebugLine(name, m_name, kWidth, 1);
    ShowColoredPanel(name, m_niColumn, m_niRow, {0.3f, 0.3f, 0.3f, 1.0f}, {0.8f, 0.8f, 0.8f, 0.9f}, 0.8f);
    char counter[32];
    std::snprintf(counter, sizeof counter, "%4d/%4d", m_niFrame + 1, m_niTotal);
    std::string text;
    AppendDebugLine(text, counter, kWidth, 1);
    ShowColoredPanel(text, 63, m_niRow + 1, {0.8f, 0.8f, 0.8f, 0.9f}, {0.3f, 0.3f, 0.3f, 1.0f}, 0.8f);
    // Emptied so that the next fill starts at slot 0; name, frame and total stay as set.
    m_niKeyCount = 0;
}
