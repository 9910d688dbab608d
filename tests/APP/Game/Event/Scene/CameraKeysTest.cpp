/*
 * Checks how a camera key is found for a frame, how values ease between a key's start and end, and
 * how the result becomes a camera matrix. RangeKey and SetOf build small sets whose other slots
 * stay empty. Slot order matters, because a later key that covers the frame wins over an earlier
 * one.
 */
#include "APP/Game/Event/Scene/CameraKeys.h"

#include <gtest/gtest.h>

#include <cmath>

#include "APP/Game/Event/Scene/CamDataController.h"

namespace {

EventScene2InfoCamera RangeKey(int start, float length) {
    EventScene2InfoCamera key;
    key.m_CamType = EventScene2InfoCamera::kOrbit;
    key.m_StratFrame = start;
    key.m_ActFrame = length;
    // An empty key is a wait key, so a key that should cover its whole length has to clear the
    // mode.
    key.m_WiatMode = 0;
    return key;
}

// Keys fill the slots from 0 in the order given. There is no check against the size of the set, so
// the list must not be longer than it.
EventSceneCamData SetOf(std::initializer_list<EventScene2InfoCamera> keys) {
    EventSceneCamData set;
    InitEventSceneCamData(set);
    int slot = 0;
    for (const EventScene2InfoCamera& key : keys) {
        set.keys[slot++] = key;
    }
    return set;
}

TEST(CameraKeys, TheLastCoveringKeyIsFound) {
    EventScene2InfoCamera wait = RangeKey(30, 5.0f);
    wait.m_WiatMode = 1;
    const EventSceneCamData set = SetOf({RangeKey(0, 100.0f), RangeKey(40, 20.0f), RangeKey(110, 5.5f), wait});
    // Keys 0 and 1 both cover 50, and the later slot wins; at 70 key 1 has ended at 60. Key 2 ends
    // at 115.5, so 115 is inside and 116 is not.
    EXPECT_EQ(findCameraKey(set, 50.0f), 1);
    EXPECT_EQ(findCameraKey(set, 70.0f), 0);
    EXPECT_EQ(findCameraKey(set, 115.0f), 2);
    EXPECT_EQ(findCameraKey(set, 116.0f), -1);
    // The wait covers just the one frame from 30 up to 31, whatever its length of 5.
    EXPECT_EQ(findCameraKey(set, 30.99f), 3);
    EXPECT_EQ(findCameraKey(set, 31.0f), 0);
    // Empty keys are wait keys at frame -1 and are never found.
    EXPECT_EQ(findCameraKey(set, -1.0f), -1);
}

TEST(CameraKeys, EasingCurves) {
    struct Case {
        int kind;
        float t;
        float d;
        float expected;
    };
    // Halfway, kind 1 gives 10 x 0.25 = 2.5 and kind 2 gives 10 x 0.75 = 7.5. At 4 of 9 frames
    // kinds 3 and 4 both stand at 4/9 of the way.
    const Case cases[] = {
        {0, 5.0f, 10.0f, 5.0f},        {1, 5.0f, 10.0f, 2.5f}, {2, 5.0f, 10.0f, 7.5f}, {3, 4.0f, 9.0f, 40.0f / 9.0f},
        {4, 4.0f, 9.0f, 40.0f / 9.0f}, {0, 3.0f, 0.0f, 0.0f},  // A key of no length stays at its start.
        {3, 1.0f, 1.0f, 10.0f},                                // Halves shorter than a frame ease linearly.
        {4, 0.0f, 1.5f, 0.0f},
    };
    for (const Case& one : cases) {
        const float value = easeCameraValue(one.kind, 0.0f, 10.0f, one.t, one.d);
        EXPECT_FALSE(std::isnan(value));
        EXPECT_NEAR(value, one.expected, 1e-4f) << one.kind << " " << one.t << " " << one.d;
    }
}

TEST(CameraKeys, RollsWrapByTheFilesTurn) {
    // A turn is 6.28 here, about 0.003 less than two pi, and the tolerance is tight enough to tell
    // them apart. The 10 needs two turns to come back into range: 10 - 12.56 = -2.56.
    EXPECT_NEAR(wrapCameraAngle(4.0f), 4.0f - 6.28f, 1e-5f);
    EXPECT_NEAR(wrapCameraAngle(-4.0f), -4.0f + 6.28f, 1e-5f);
    EXPECT_NEAR(wrapCameraAngle(10.0f), 10.0f - 2 * 6.28f, 1e-5f);
    EXPECT_EQ(wrapCameraAngle(1.0f), 1.0f);
}

TEST(CameraKeys, WithoutAKeyTheMatrixIsTheIdentity) {
    ES2E_EED_CamDataController timeline;
    timeline.Init();
    qoMatrix out;
    // Spoils the matrix first, so that one left unwritten would fail the check.
    out.m[0][0] = 7.0f;
    EXPECT_EQ(evaluateSceneCamera(out, timeline.GetSet(kPlayChannel), timeline, 10.0f, true), 0);
    EXPECT_EQ(out, qoMatrix::Identity());
    timeline.Term();
}

TEST(CameraKeys, AnOrbitAroundTheOriginLooksAtIt) {
    ES2E_EED_CamDataController timeline;
    timeline.Init();
    EventScene2InfoCamera key = RangeKey(0, 0.0f);
    key.m_LookAtId = -1;
    // Start and end distance are equal, so easing between them cannot change the expected 50.
    key.m_LookAtStartRenge = 50.0f;
    key.m_LookAtEndRenge = 50.0f;
    key.m_StratFieldAngle = 48.0f;
    timeline.GetSet(kPlayChannel).keys[0] = key;
    qoMatrix out;
    ASSERT_EQ(evaluateSceneCamera(out, timeline.GetSet(kPlayChannel), timeline, 0.0f, true), 1);
    // The shake is part of the camera's position, so it is read after the evaluation and added to
    // the expected z.
    const qoVector3 shake = timeline.GetShake().GetOffset();
    EXPECT_NEAR(out.m[3][2], -50.0f + shake.z, 1e-3f);
    // The camera looks along its -z, towards the origin.
    EXPECT_NEAR(out.m[2][2], -1.0f, 1e-3f);
    timeline.Term();
}

TEST(CameraKeys, TemplatesPlaceOnlyTheFirstTen) {
    EventScene2InfoCamera key = RangeKey(50, 30.0f);
    ApplyCameraTemplate(key, 14);
    // Template 14 sets the rotation but leaves the start at 50, while template 8 also replaces the
    // start and the length. The unknown 99 still sets a distance of 50 in place of the 592.
    EXPECT_EQ(key.m_StratFrame, 50);
    EXPECT_EQ(key.m_EndOpRotZ, 0.377f);
    ApplyCameraTemplate(key, 8);
    EXPECT_EQ(key.m_StratFrame, 0);
    EXPECT_EQ(key.m_ActFrame, 120.0f);
    EXPECT_EQ(key.m_EndConnection, 1);
    EXPECT_EQ(key.m_LookAtStartRenge, 592.0f);
    ApplyCameraTemplate(key, 99);
    EXPECT_EQ(key.m_LookAtStartRenge, 50.0f);
}

}  // namespace
