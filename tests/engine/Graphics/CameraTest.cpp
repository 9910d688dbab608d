/*
 * Checks the camera's view and projection matrices, the culling built on them, draw depths and the
 * way from points to pixels and back. Points go through the current object matrix, the view and
 * the projection, and the expected values are worked out by hand from simple cameras. A cull
 * context takes its planes from the current state when it is built or initialised, so the tests
 * set up camera, matrix and portal first. The fixture brings that shared state back to a known
 * start before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <semaphore>
#include <thread>

#include "engine/Camera/CameraState.h"
#include "engine/Camera/CullContext.h"
#include "engine/qo.h"

namespace {

// The default tolerance is wide enough for results that rest on estimates; the projection test
// asks for 1e-5 instead.
constexpr float kEstimateError = 2e-3f;

void ExpectNear(const qoVector3& actual, const qoVector3& expected, float tolerance = kEstimateError) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

qoVector3 ToView(const qoVector3& point) {
    // Points are row vectors multiplied from the left, so a translation sits in the fourth row of
    // a matrix.
    return (qoVector4{point.x, point.y, point.z, 1.0f} * QO::Camera::GetView()).Xyz();
}

qoVector3 ToDevice(const qoVector3& point) {
    const qoVector4 clip = qoVector4{point.x, point.y, point.z, 1.0f} * QO::Camera::GetProjection();
    return clip.Xyz() * (1.0f / clip.w);
}

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        QO::Camera::Reset();
        qoMatrixIdentity();
        qoCameraSetViewIdentity();
        qoCameraSetPerspective(QO::kQuarterTurn, 1.0f, 1.0f, 100.0f);
    }
};

TEST_F(CameraTest, ViewsPutTheCameraWhereTheySay) {
    const qoVector3 eye = {5, 1, 0};
    const qoVector3 target = {0, 1, 0};
    const qoVector3 up = {0, 3, 0};
    // The camera looks along -x, so world -z is to its right and (5, 2, -1) lies one unit right
    // and one up. The up vector has length 3 and must be normalised, or the result would be
    // scaled.
    qoCameraLookAt(&eye, &target, &up);
    ExpectNear(ToView(target), {0, 0, -5}, 0.01f);
    ExpectNear(ToView({5, 2, -1}), {1, 1, 0}, 0.01f);

    // The second half builds the same camera from a turn and a move. The scale on the object
    // matrix must neither leak into the view nor be changed by the camera calls.
    qoMatrixScale(3, 3, 3);
    const qoMatrix current = qoMatrixCurrent();
    qoCameraSetViewIdentity();
    qoCameraRotateY(QO::kQuarterTurn);
    qoCameraTranslate(5, 1, 0);
    ExpectNear(ToView({5, 2, -1}), {1, 1, 0});
    EXPECT_EQ(qoMatrixCurrent(), current);
}

TEST_F(CameraTest, ProjectionsTakeTheirCornersToTheCornersOfClipSpace) {
    constexpr float kRightAngle = QO::kTwoPi / 4;
    const struct {
        const char* name;
        void (*set)();
        qoVector3 nearBottomLeft;
        qoVector3 farTopRight;
    } cases[] = {
        {"vertical", [] { qoCameraSetPerspective(16385, 2, 1, 10); }, {-2, -1, -1}, {20, 10, -10}},
        {"horizontal", [] { qoCameraSetPerspectiveHorizontal(16384, 2, 1, 10); }, {-1, -0.5f, -1}, {10, 5, -10}},
        {"radians", [] { qoCameraSetPerspectiveRad(kRightAngle, 2, 1, 10); }, {-2, -1, -1}, {20, 10, -10}},
        {"top right tile", [] { qoCameraSetPerspectiveTile(16384, 2, 2, 1, 2, 0, 1, 10); }, {0, 0, -1}, {20, 10, -10}},
        {"bottom left tile",
         [] { qoCameraSetPerspectiveTileHorizontalRad(kRightAngle, 2, 2, 0, 2, 1, 1, 10); },
         {-1, -0.5f, -1},
         {0, 0, -10}},
        {"frustum", [] { qoCameraSetFrustum(-1, 3, 1, 2, 2, 10); }, {-1, 1, -2}, {15, 10, -10}},
        {"orthographic", [] { qoCameraSetOrtho(-1, 3, 1, 2, 2, 10); }, {-1, 1, -2}, {3, 2, -10}},
    };
    for (const bool zeroToOne : {false, true}) {
        for (const auto& each : cases) {
            SCOPED_TRACE(each.name);
            // The depth mode is chosen before the projection is set. It moves the near plane
            // between -1 and 0; the far plane stays at 1 in both modes.
            qoCameraSetDepthRangeMode(zeroToOne);
            each.set();
            ExpectNear(ToDevice(each.nearBottomLeft), {-1, -1, zeroToOne ? 0.0f : -1.0f}, 1e-5f);
            ExpectNear(ToDevice(each.farTopRight), {1, 1, 1}, 1e-5f);

            // The culling planes meet in the same corners.
            QO::CullContext cull;
            EXPECT_NEAR(cull.NearDistance(each.nearBottomLeft), 0, kEstimateError);
            // The four distances are left, right, bottom and top, positive on the inner side. The
            // low corner therefore has zeros in x and z, and the high one in y and w.
            const qoVector4 low = cull.SideDistances(each.nearBottomLeft);
            const qoVector4 high = cull.SideDistances(each.farTopRight);
            ExpectNear({low.x, low.z, 0}, {});
            ExpectNear({high.y, high.w, 0}, {});
            EXPECT_TRUE(low.y > 0 && low.w > 0 && high.x > 0 && high.z > 0);
        }
    }
}

TEST_F(CameraTest, ATranslatedPerspectiveCullsLikeAMovedCamera) {
    const qoVector3 point = {1, -2, -9};
    const qoMatrix projection = QO::Camera::GetProjection();
    qoCameraTranslate(3, 1, 0);
    QO::CullContext moved;
    const qoVector4 expected = moved.SideDistances(point);

    // The moved view goes into the projection, in row vector order, and is read before the next
    // line resets it. The planes must come out the same although the view is now the identity.
    QO::Camera::SetProjection(QO::Camera::GetView() * projection);
    qoCameraSetViewIdentity();
    QO::CullContext translated;
    const qoVector4 actual = translated.SideDistances(point);
    ExpectNear(actual.Xyz(), expected.Xyz(), 0.01f);
    EXPECT_NEAR(actual.w, expected.w, 0.01f);
    // The point is at z -9 and the near plane at -1; the camera moved only sideways and up, which
    // leaves 8.
    EXPECT_NEAR(translated.NearDistance(point), 8, 0.01f);
}

TEST_F(CameraTest, CullingWorksInTheObjectsUnitsAndHasNoFarPlane) {
    qoMatrixScale(2, 2, 2);
    QO::CullContext cull;
    // The scale puts the point at z -5, four world units behind the near plane, which is 2 in the
    // object's own units. Radii are measured in those units too: the centre at z 1 lies 1.5
    // outside, so a radius of 1 is culled and one of 2 is not.
    EXPECT_NEAR(cull.NearDistance({0, 0, -2.5f}), 2, kEstimateError);
    EXPECT_FALSE(cull.IsCulled({0, 0, -1e6f}, 1));
    EXPECT_TRUE(cull.IsCulled({0, 0, 1}, 1));
    EXPECT_FALSE(cull.IsCulled({0, 0, 1}, 2));
    EXPECT_TRUE(cull.IsCulled({7, 0, -5}, 1));
    EXPECT_FALSE(cull.IsCulled({6, 0, -5}, 1));

    qoCameraSetOrtho(-2, 2, -2, 2, 0, 10);
    EXPECT_FALSE(cull.IsCulled({6, 0, -5}, 1)) << "planes are kept until Init";
    cull.Init();
    EXPECT_TRUE(cull.IsCulled({6, 0, -5}, 1));
    // The radius is taken from the computed distance itself, so the sphere touches the plane
    // exactly, whatever error the planes carry.
    EXPECT_FALSE(cull.IsCulled({2, 0, -5}, -cull.SideDistances({2, 0, -5}).y)) << "a sphere that touches is drawn";
}

// A box is culled by its corners: it may lie behind a plane where the sphere round it would not. A portal narrows the
// view for what lies outside its room alone, and a portal without sides shows nothing outside the room.
TEST_F(CameraTest, BoxesAreCulledByTheirCornersAndAPortalByItsRoomAndSides) {
    qoCameraSetOrtho(-2, 2, -2, 2, 0, 10);
    QO::CullContext cull;
    const QO::Box beside = {{2.1f, -1, -60}, {2.5f, 1, -40}};
    EXPECT_TRUE(cull.IsCulled(beside));
    EXPECT_FALSE(cull.IsCulled({2.3f, 0, -50}, 10.0f)) << "the sphere round it reaches into sight";
    EXPECT_FALSE(cull.IsCulled(QO::Box{{2, -1, -60}, {2.5f, 1, -40}})) << "a box that touches a side is drawn";
    EXPECT_TRUE(cull.IsCulled(QO::Box{{-1, -1, 0.5f}, {1, 1, 2}})) << "behind the near plane";

    // The portal's pyramid: x at most 0, in the world, which the object's matrix moves by half a unit.
    qoCameraSetPerspective(QO::kQuarterTurn, 1.0f, 1.0f, 100.0f);
    qoMatrixTranslate(0.5f, 0, 0);
    // Each column holds one plane and the rows its factors for x, y, z and a constant. The columns
    // left at zero give a distance of 0 everywhere and so cull nothing.
    qoPlaneSet sides = {};
    sides.m[0][0] = -1.0f;
    const QO::Box room[] = {{{2, -1, -20}, {3, 1, -10}}};
    const QO::CullPortal portal = {sides, room};
    const QO::Box left = {{-2, -1, -12}, {-1, 1, -11}};
    // Moved by half a unit it spans x 1.5 to 1.9: outside the pyramid and just short of the room,
    // which begins at 2.
    const QO::Box right = {{1, -1, -12}, {1.4f, 1, -11}};
    const QO::Box inRoom = {{1.8f, -1, -12}, {3, 1, -11}};
    QO::SetCullPortal(&portal);
    cull.Init();
    EXPECT_FALSE(cull.IsCulled(left));
    EXPECT_TRUE(cull.IsCulled(right));
    EXPECT_FALSE(cull.IsCulled(QO::Box{{-0.8f, -1, -12}, {1, 1, -11}})) << "reaching over the pyramid's side";
    EXPECT_FALSE(cull.IsCulled(inRoom));
    EXPECT_TRUE(cull.IsCulled({0.8f, 0, -11}, 0.5f));
    // The centre is at world x 1.3. A radius of 0.5 reaches from 0.8 to 1.8 and misses both the
    // pyramid and the room; 1.1 reaches 2.4 and so enters the room, though it still misses the
    // pyramid.
    EXPECT_FALSE(cull.IsCulled({0.8f, 0, -11}, 1.1f)) << "a sphere that reaches the room is drawn";

    const QO::CullPortal shut = {std::nullopt, room};
    QO::SetCullPortal(&shut);
    // A new portal takes effect for this context on Init, just as a new projection does.
    cull.Init();
    EXPECT_TRUE(cull.IsCulled(left));
    EXPECT_FALSE(cull.IsCulled(inRoom));
    QO::SetCullPortal(nullptr);
    cull.Init();
    EXPECT_FALSE(cull.IsCulled(right));
}

// Under a matrix that mirrors, scales and turns it, a box is culled as the box of the world that it becomes, by the
// camera's planes and by a portal alike: along a mirrored axis its corners swap ends, and its sizes change with the
// scale and the turn.
TEST_F(CameraTest, ABoxUnderAMirroringMatrixIsCulledAsTheWorldBoxThatItBecomes) {
    qoPlaneSet sides = {};
    sides.m[0][0] = -1.0f;  // x at most 1.
    sides.m[3][0] = 1.0f;
    const QO::Box room[] = {{{3, -1, -20}, {6, 1, -10}}};
    const QO::CullPortal portal = {sides, room};
    // Carries all eight corners through the current matrix and takes the bounds of the results.
    // The three bits of the corner number pick the least or most value on each axis. It must run
    // while the box's own matrix is still set.
    const auto toWorld = [](const QO::Box& box) {
        QO::Box world = {{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
        for (int corner = 0; corner < 8; ++corner) {
            const qoVector3 point = {(corner & 1) ? box.most.x : box.least.x, (corner & 2) ? box.most.y : box.least.y,
                                     (corner & 4) ? box.most.z : box.least.z};
            const qoVector3 placed = qoVectorTransformFast(&point).Xyz();
            world.least = {std::min(world.least.x, placed.x), std::min(world.least.y, placed.y),
                           std::min(world.least.z, placed.z)};
            world.most = {std::max(world.most.x, placed.x), std::max(world.most.y, placed.y),
                          std::max(world.most.z, placed.z)};
        }
        return world;
    };
    int culledByPortal = 0;
    int keptByRoom = 0;
    // Turned either way, so that the matrix's entries take either sign; some boxes straddle the near plane.
    for (const qoAngle turn : {QO::kQuarterTurn, -QO::kQuarterTurn}) {
        for (const QO::CullPortal* set : {static_cast<const QO::CullPortal*>(nullptr), &portal}) {
            for (float x = -7.73f; x < 7; x += 1.13f) {
                for (float z = -7.31f; z < 7; z += 0.91f) {
                    const QO::Box box = {{x, -0.4f, z}, {x + 0.6f, 0.4f, z + 1.7f}};
                    qoMatrixIdentity();
                    qoMatrixTranslate(1.5f, 0.25f, -11.8f);
                    qoMatrixRotateY(turn);
                    // The negative factor mirrors x, and the unequal sizes show up if extents are
                    // mixed between axes after the turn.
                    qoMatrixScale(-2, 1, 0.5f);
                    const QO::Box world = toWorld(box);
                    QO::SetCullPortal(set);
                    const bool culled = QO::CullContext().IsCulled(box);
                    // The world box is already in place, so it is tested under the identity, with
                    // the same portal still set. Each temporary context picks up the state of that
                    // moment.
                    qoMatrixIdentity();
                    EXPECT_EQ(culled, QO::CullContext().IsCulled(world)) << x << ", " << z << " " << (set != nullptr);
                    QO::SetCullPortal(nullptr);
                    if (set != nullptr) {
                        // The portal is gone by now, so this asks the camera's planes alone: a box
                        // that they keep was culled by the portal. In the next line, a kept box
                        // wholly beyond x 1 can only owe that to the room.
                        culledByPortal += culled && !QO::CullContext().IsCulled(world);
                        keptByRoom += !culled && world.least.x > 1;
                    }
                }
            }
        }
    }
    // Without these counts the comparison could pass on a grid where neither the portal's sides
    // nor its room ever decided anything.
    EXPECT_GT(culledByPortal, 5);
    EXPECT_GT(keptByRoom, 2);
}

TEST_F(CameraTest, ADrawItemKeepsItsFirstDepth) {
    qoMatrixTranslate(0, 0, -3);
    qoCameraTranslate(0, 0, 2);
    QO::DrawItem item({0, 0, -1}, 0.5f);
    // The centre is at world z -4 and the camera at 2, so it lies at -6 in the view; the radius of
    // 0.5 brings the nearest point to -5.5. With the view reset the sum would be -3.5, but the
    // first answer is kept.
    EXPECT_FLOAT_EQ(item.GetViewDepth(), -5.5f);
    qoCameraSetViewIdentity();
    EXPECT_FLOAT_EQ(item.GetViewDepth(), -5.5f);
}

TEST_F(CameraTest, AThreadSeesTheCameraAsItIsNow) {
    // The semaphores place this thread's changes between the reader's two looks. The reader has
    // then already used the old view and must still see the new one.
    std::binary_semaphore asked(0);
    std::binary_semaphore moved(0);
    std::jthread reader([&] {
        EXPECT_FLOAT_EQ(QO::Camera::GetView().m[3][2], 0.0f);
        asked.release();
        moved.acquire();
        EXPECT_FLOAT_EQ(QO::Camera::GetView().m[3][2], -2.0f);
        // A width of 640 pixels spans the two units from -1 to 1, hence 2 / 640.
        EXPECT_FLOAT_EQ(QO::Camera::GetPixelProjection().m[0][0], 1.0f / 320.0f);
    });
    asked.acquire();
    qoCameraTranslate(0, 0, 2);
    QO::Camera::SetViewportTransform(0, 0, 640, 480, 0, 1);
    moved.release();
    reader.join();
    EXPECT_FLOAT_EQ(QO::Camera::GetView().m[3][2], -2.0f);
}

TEST_F(CameraTest, PointsProjectToPixelsAndBack) {
    QO::Camera::SetViewportTransform(10, 20, 640, 480, 0, 1);
    qoMatrixTranslate(0, 0, -1);
    const qoVector3 corner = {-1, 1, 0};
    qoVector3 result;
    // With the matrix applied, the point sits in the top left corner of the near plane. It lands
    // on the viewport's origin with depth 0, so pixel rows count downwards.
    ExpectNear(*qoCameraProjectPoint(&result, &corner), {10, 20, 0});

    const qoVector3 point = {2, -1, -4};
    qoCameraProjectPoint(&result, &point);
    // The same vector is input and output, so the function must read its source before it writes
    // the result.
    ExpectNear(*qoCameraUnprojectPoint(&result, &result), point);
    // A push left behind by either call would show up here.
    EXPECT_EQ(qoMatrixStackDepth(), 0);
}

}  // namespace
