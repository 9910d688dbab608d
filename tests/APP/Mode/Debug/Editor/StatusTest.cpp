/*
 * Builds the bar for one event type from a camera timeline and an event list, then checks it
 * twice: by the shapes it would draw and by the text that reaches the debug panels. Two events of
 * different types go in, so the bar has to pick one. The panel texts are gathered through a sink
 * that is set only around the draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "APP/Game/Event/Scene/EventSceneData.h"
#include "APP/Mode/Debug/Editor/EditorStatus.h"
#include "APP/Mode/Debug/Panels/DebugTextPanel.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

std::vector<std::string>& SeenPanels() {
    static std::vector<std::string> panels;
    return panels;
}

class TypeTimeline : public test::SystemFixture {};

// The effect viewer's bar of the selected event type counts its frames from the camera timeline's first key.
TEST_F(TypeTimeline, CountsFromTheFirstCameraKey) {
    EventSceneData scene;
    ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
    timeline.SelectChannel(kPlayChannel);
    EventScene2InfoCamera& key = timeline.GetSet(kPlayChannel).keys[0];
    key.m_CamType = EventScene2InfoCamera::kOrbit;
    key.m_StratFrame = 10;
    key.m_ActFrame = 90.0f;
    key.m_WiatMode = 0;
    timeline.RebuildKeys();
    timeline.SetEnd(200.0f);
    timeline.SetCameraFrame(40.0f);

    ES2E_EED_EventDataController& events = scene.EventDataController();
    EventRecord poem;
    poem.type = 0;
    poem.startFrame = 30;
    poem.length = 20.0f;
    events.GetRecords().push_back(poem);
    EventRecord sound;
    sound.type = 6;
    sound.startFrame = 50;
    events.GetRecords().push_back(sound);
    events.Rebuild();

    KeyTimelineBar bar = MakeTypeTimeline(events, timeline);
    EXPECT_EQ(bar.GetKeyCount(), 1) << "only the selected type's events";
    // The tick of the event 20 frames after the first key, 30 frames behind the current frame 30.
    const std::vector<KeyTimelineBar::Shape> shapes = bar.BuildShapes();
    // From the key at 10, the event at 30 counts as 20 and the current frame 40 as 30, so the tick
    // lies 10 left of the bar's middle.
    const bool tick = std::ranges::any_of(shapes, [](const KeyTimelineBar::Shape& shape) {
        return shape.x == KeyTimelineBar::kLeft + KeyTimelineBar::kHalfSpan - 10.0f && shape.width == 1.0f;
    });
    EXPECT_TRUE(tick);

    SetDebugPanelSink([](const DebugTextPanel& panel) { SeenPanels().push_back(panel.GetText()); });
    SeenPanels().clear();
    bar.Draw();
    // Taken off before the next assertion, which may end the test early and would leave the sink
    // set.
    SetDebugPanelSink(nullptr);
    ASSERT_EQ(SeenPanels().size(), 2u);
    EXPECT_NE(SeenPanels()[0].find("POEM_1"), std::string::npos);
    // Frame 40 less 10 is 30, shown from one as 31.
    EXPECT_NE(SeenPanels()[1].find("  31/  90"), std::string::npos) << "frame and total from the first key";
}

}  // namespace
