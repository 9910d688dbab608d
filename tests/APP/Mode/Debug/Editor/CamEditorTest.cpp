#include <gtest/gtest.h>

#include "APP/Game/Event/Scene/EventSceneData.h"
#include "APP/Mode/Debug/Editor/CamEditor.h"
#include "APP/Mode/Debug/Panels/EditorKeys.h"
#include "tests/APP/System/Fixture/SystemFixture.h"

namespace {

using namespace EditorKeys;

constexpr int kEditChannel = 0;
constexpr int kBefore = 0;  ///< The slot of the key that ends where the edited one starts.
constexpr int kEdited = 1;
constexpr int kFirstStart = 0;
constexpr float kFirstLength = 9.0f;  ///< Its last frame is 9,
constexpr int kSecondStart = 10;      ///< and the edited key starts on the next.
constexpr float kSecondLength = 20.0f;

Mode::PadWords Press(std::uint32_t bits) {
    return {.held = bits, .pressed = bits, .repeat = bits};
}

/// Two look-at keys of an editing channel, the second joined to the first, and the key editor on the second.
class CamEditorConnection : public test::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
        timeline.SelectChannel(kEditChannel);
        EventSceneCamData& set = timeline.GetSet(kEditChannel);
        const auto place = [&](int slot, int start, float length) {
            EventScene2InfoCamera& key = set.keys[slot];
            key.m_CamType = ES2E_CamEditor::kLookAt;
            key.m_StratFrame = start;
            key.m_ActFrame = length;
            key.m_WiatMode = 0;
        };
        place(kBefore, kFirstStart, kFirstLength);
        place(kEdited, kSecondStart, kSecondLength);
        set.keys[kBefore].m_EndConnection = 1;
        set.keys[kEdited].m_StartConnection = 1;
        timeline.RebuildKeys();
        timeline.SetEnd(100.0f);
        timeline.SetCameraFrame(static_cast<float>(kSecondStart + 5));
        editor.Begin(scene);
    }

    void Tap(std::uint32_t bits) {
        editor.Step(Press(bits), scene);
        editor.Step({}, scene);
    }
    /// Opens an item of the parameter menu: a list or an edit step.
    void Open(ES2E_CamEditor::Parameter item) {
        for (int row = 0; row < ES2E_CamEditor::kParameterCount && editor.GetParameterCursor() != item; ++row) {
            Tap(kDown);
        }
        ASSERT_EQ(editor.GetParameterCursor(), item);
        Tap(kDecide);
        ASSERT_EQ(editor.GetParameterCursor(), -1) << "the item is open";
    }
    const EventScene2InfoCamera& InChannel(int frame) {
        ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
        const int slot = timeline.GetKeys().KeyAt(frame);
        EXPECT_GE(slot, 0) << "a key covers frame " << frame;
        return timeline.GetCurrentSet().keys[static_cast<std::size_t>(slot < 0 ? 0 : slot)];
    }

    EventSceneData scene;
    ES2E_CamEditor editor;
};

// "偽" clears the start mark of the key and the end mark of the key before it, in the channel both; "真" joins them
// again and leaves the key's start on the frame after the other's last.
TEST_F(CamEditorConnection, TheStartIsLooseAndJoinedInTheChannel) {
    ASSERT_EQ(editor.GetKey().m_StratFrame, kSecondStart);
    Open(ES2E_CamEditor::kStartConnection);
    Tap(kDecide);  // The list opens on the mark's own value: 1, "偽".
    EXPECT_EQ(editor.GetKey().m_StartConnection, 0);
    EXPECT_EQ(InChannel(kSecondStart).m_StartConnection, 0);
    EXPECT_EQ(InChannel(kFirstStart).m_EndConnection, 0);

    Open(ES2E_CamEditor::kStartConnection);
    Tap(kDecide);  // 0, "真".
    const EventScene2InfoCamera& joined = InChannel(kSecondStart);
    EXPECT_EQ(joined.m_StartConnection, 1);
    EXPECT_EQ(joined.m_StratFrame, kSecondStart);
    EXPECT_EQ(joined.m_ActFrame, kSecondLength) << "its end stays";
    EXPECT_EQ(InChannel(kFirstStart).m_EndConnection, 1);
}

// The end of the key before, edited from its own side: "偽" frees the next key's start mark too.
TEST_F(CamEditorConnection, TheEndIsLooseInTheChannel) {
    scene.CameraTimeline().SetCameraFrame(static_cast<float>(kFirstStart + 2));
    editor.Begin(scene);
    ASSERT_EQ(editor.GetKey().m_StratFrame, kFirstStart);
    Open(ES2E_CamEditor::kEndConnection);
    Tap(kDecide);
    EXPECT_EQ(InChannel(kFirstStart).m_EndConnection, 0);
    EXPECT_EQ(InChannel(kSecondStart).m_StartConnection, 0);
}

// "真" across a gap moves the end up to the next key and joins both marks, from either side.
TEST_F(CamEditorConnection, AJoinAcrossAGapMarksBothKeys) {
    constexpr float kShortLength = 5.0f;  ///< The first key's last frame is 5, and 6 to 9 lie between the keys.
    for (const bool fromEnd : {true, false}) {
        SCOPED_TRACE(fromEnd ? "the end of the key before" : "the start of the key after");
        ES2E_EED_CamDataController& timeline = scene.CameraTimeline();
        EventSceneCamData& set = timeline.GetSet(kEditChannel);
        set.keys[kBefore].m_ActFrame = kShortLength;
        set.keys[kBefore].m_EndConnection = 0;
        set.keys[kEdited].m_StratFrame = kSecondStart;
        set.keys[kEdited].m_ActFrame = kSecondLength;
        set.keys[kEdited].m_StartConnection = 0;
        timeline.RebuildKeys();
        timeline.SetCameraFrame(static_cast<float>(fromEnd ? kFirstStart + 2 : kSecondStart + 5));
        editor.Begin(scene);
        Open(fromEnd ? ES2E_CamEditor::kEndConnection : ES2E_CamEditor::kStartConnection);
        Tap(kDecide);  // 0, "真".
        const EventScene2InfoCamera& before = InChannel(kFirstStart);
        const int after = before.m_StratFrame + static_cast<int>(before.m_ActFrame) + 1;
        EXPECT_EQ(before.m_EndConnection, 1);
        EXPECT_EQ(InChannel(after).m_StartConnection, 1) << "the key from frame " << after;
    }
}

// Opening the start frame loosens the start; left again without a take, the pair stays loose in the channel both.
TEST_F(CamEditorConnection, AStartEditLeftWithoutATakeLeavesThePairLoose) {
    Open(ES2E_CamEditor::kStartFrame);
    Tap(kBack);
    ASSERT_EQ(editor.GetParameterCursor(), ES2E_CamEditor::kStartFrame) << "back on the parameter menu";
    EXPECT_EQ(InChannel(kSecondStart).m_StartConnection, 0);
    EXPECT_EQ(InChannel(kFirstStart).m_EndConnection, 0);
    EXPECT_EQ(InChannel(kSecondStart).m_StratFrame, kSecondStart) << "the key stays where it was";
}

}  // namespace
