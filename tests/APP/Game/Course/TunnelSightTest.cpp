#include "APP/Game/Course/TunnelSight.h"

#include <gtest/gtest.h>

#include "APP/Game/Scene/SceneCamera.h"

namespace {

using Game::ScreenRect;
using Game::TunnelSight;

constexpr int kWidth = 1360;
constexpr int kHeight = 768;
constexpr float kHalfWidth = 60.0f;  ///< Of the footprint.
constexpr float kQuadLength = 100.0f;

/// The two triangles of a footprint quad from z to z + kQuadLength, as the tunnels' table lists them.
void AddQuad(std::vector<std::array<qoVector3, 3>>& triangles, std::vector<int>& sections, float z, int section,
             float x = 0.0f) {
    const qoVector3 nearLeft = {x - kHalfWidth, 0, z};
    const qoVector3 nearRight = {x + kHalfWidth, 0, z};
    const qoVector3 farLeft = {x - kHalfWidth, 0, z + kQuadLength};
    const qoVector3 farRight = {x + kHalfWidth, 0, z + kQuadLength};
    triangles.push_back({nearLeft, nearRight, farLeft});
    triangles.push_back({nearRight, farRight, farLeft});
    sections.insert(sections.end(), 2, section);
}

/// A straight tunnel from z 0 to 1000 in sections 1 and 2, whose fifth quad both list, and another beside it with a
/// quad missing after its second.
TunnelSight MakeTunnels() {
    std::vector<std::array<qoVector3, 3>> triangles;
    std::vector<int> sections;
    for (int quad = 0; quad < 10; ++quad) {
        AddQuad(triangles, sections, quad * kQuadLength, quad < 5 ? 1 : 2);
    }
    AddQuad(triangles, sections, 4 * kQuadLength, 2);
    for (const int quad : {0, 1, 3, 4}) {
        AddQuad(triangles, sections, quad * kQuadLength, 3, 1000.0f);
    }
    TunnelSight sight;
    sight.Build(triangles, sections);
    return sight;
}

qoMatrix LookFrom(const qoVector3& eye, const qoVector3& target) {
    Game::SceneView view;
    view.fov = 58.0f;
    view.aspect = static_cast<float>(kWidth) / kHeight;
    view.LookAt(eye, target);
    return view.GetViewProjection();
}

std::optional<ScreenRect> FindWholeRect(const TunnelSight& sight, const qoVector3& eye, const qoVector3& target) {
    TunnelSight::Path path;
    if (!sight.FindPath(eye, 0.0f, path)) {
        ADD_FAILURE() << "not inside";
        return std::nullopt;
    }
    const auto last = static_cast<int>(path.quads.size()) - 1;
    const std::optional<TunnelSight::Openings> openings = sight.GetOpenings(path, 0, last, eye);
    if (!openings) {
        return std::nullopt;
    }
    return TunnelSight::FindOpeningRect(*openings, LookFrom(eye, target), kWidth, kHeight);
}

TEST(TunnelSightTest, KeepsEachQuadOnceAndFollowsTheRoadToTheEnds) {
    const TunnelSight sight = MakeTunnels();
    ASSERT_EQ(sight.GetQuads().size(), 14u);
    TunnelSight::Path path;
    ASSERT_TRUE(sight.FindPath({0, 20, 450}, 0.0f, path));
    ASSERT_EQ(path.quads.size(), 10u);
    EXPECT_EQ(path.eye, 4);
    EXPECT_EQ(sight.GetQuads()[path.quads[path.eye]].corners[Game::TunnelQuad::kNearLeft].z, 400.0f);
    const TunnelSight::Openings openings = sight.GetOpenings(path, 0, 9, {0, 20, 450}).value();
    EXPECT_EQ(openings[0][0].z, TunnelSight::kEndInset);
    EXPECT_EQ(openings[1][0].z, 1000.0f - TunnelSight::kEndInset);
    EXPECT_EQ(openings[1][3].y, TunnelSight::kHeadroom);

    // A quad that is not there ends the tunnel as an opening would.
    ASSERT_TRUE(sight.FindPath({1000, 20, 50}, 0.0f, path));
    EXPECT_EQ(path.quads.size(), 2u);
    ASSERT_TRUE(sight.FindPath({1000, 20, 350}, 0.0f, path));
    EXPECT_EQ(path.quads.size(), 2u);
    EXPECT_EQ(path.eye, 0);
}

TEST(TunnelSightTest, AnEyeOutsideTheWallsOrOverTheCeilingIsNotInside) {
    const TunnelSight sight = MakeTunnels();
    TunnelSight::Path path;
    struct Case {
        qoVector3 eye;
        float reach;
        bool inside;
        const char* where;
    };
    const Case cases[] = {
        {{0, 20, 450}, 0, true, "in the middle"},
        {{50, 20, 450}, 0, true, "near the wall, which stands 5 inside the footprint"},
        {{56, 20, 450}, 0, false, "in the wall's margin"},
        {{-56, 20, 450}, 0, false, "in the other wall's margin"},
        {{200, 20, 450}, 0, false, "beside the tunnel"},
        {{0, 70, 450}, 0, false, "over the walls"},
        {{0, 3, 450}, 0, false, "under the road"},
        {{0, 20, -5}, 0, false, "before the tunnel"},
        {{0, 20, 1005}, 0, false, "after it"},
        {{46, 20, 450}, 8, true, "with the near plane's corners inside the walls"},
        {{50, 20, 450}, 8, false, "with the near plane's corners in the wall"},
        {{0, 12, 450}, 8, false, "with the near plane's corners under the road"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(sight.FindPath(each.eye, each.reach, path), each.inside) << each.where;
    }
}

TEST(TunnelSightTest, AnEyeInsideSeesOutOnlyThroughTheEndsRectangle) {
    const TunnelSight sight = MakeTunnels();
    // The far end, 500 ahead: 60 to either side, 20 below the eye and 60 above; 1.804 is 1 / tan(29 degrees).
    const std::optional<ScreenRect> ahead = FindWholeRect(sight, {0, 20, 500}, {0, 20, 600});
    ASSERT_TRUE(ahead);
    const float focal = 1.0f / std::tan(29.0f * std::numbers::pi_v<float> / 180.0f);
    const auto column = [&](float x) { return (1 + focal * kHeight / kWidth * x / 500) / 2 * kWidth; };
    // Rows count from the bottom, as the scissor's do: the floor's edge lies below the middle, the headroom above.
    const auto row = [&](float y) { return (1 + focal * y / 500) / 2 * kHeight; };
    EXPECT_NEAR(ahead->x, column(-kHalfWidth) - 1, 1.0);
    EXPECT_NEAR(ahead->x + ahead->width, column(kHalfWidth) + 1, 1.0);
    EXPECT_NEAR(ahead->y, row(-20) - 1, 1.0);
    EXPECT_NEAR(ahead->y + ahead->height, row(TunnelSight::kHeadroom - 20) + 1, 1.0);

    // Looking back, the other end; looking across at a wall, both ends reach from behind the eye to before it, but
    // what lies before it is far off the picture's sides.
    const std::optional<ScreenRect> behind = FindWholeRect(sight, {0, 20, 500}, {0, 20, 400});
    ASSERT_TRUE(behind);
    EXPECT_EQ(*behind, *ahead);
    const std::optional<ScreenRect> across = FindWholeRect(sight, {0, 20, 500}, {1, 20, 500});
    ASSERT_TRUE(across);
    EXPECT_TRUE(across->IsEmpty()) << across->x << ", " << across->y << ", " << across->width << " x "
                                   << across->height;
}

TEST(TunnelSightTest, AnEyeNearAnEndLookingAcrossSeesThePartOfTheOpeningBeforeIt) {
    const TunnelSight sight = MakeTunnels();
    // Out through the near end, a few units ahead: most of the picture, but a rectangle.
    const std::optional<ScreenRect> out = FindWholeRect(sight, {0, 20, 8}, {0, 20, -100});
    ASSERT_TRUE(out);
    EXPECT_GT(out->width * out->height, kWidth * kHeight / 2);

    // Across the road at the near end, whose opening stands 7 to the eye's left: the half of it towards the wall
    // looked at lies before the eye, and shows from the picture's left edge to that wall's corner, 60 ahead, over every
    // row.
    const qoVector3 eye = {0, 20, 8};
    const std::optional<ScreenRect> across = FindWholeRect(sight, eye, {100, 20, 8});
    ASSERT_TRUE(across);
    const float focal = 1.0f / std::tan(29.0f * std::numbers::pi_v<float> / 180.0f);
    EXPECT_EQ(across->x, 0);
    EXPECT_NEAR(across->x + across->width, (1 - focal * kHeight / kWidth * 7 / 60) / 2 * kWidth + 1, 1.0);
    EXPECT_EQ(across->y, 0);
    EXPECT_EQ(across->height, kHeight);
    // A wall, 5 inside the footprint's side, that ends as far short of the footprint's end as its rounding to whole
    // units may leave it: the world shows past its end, which lies inside the rectangle.
    const qoMatrix viewProjection = LookFrom(eye, {100, 20, 8});
    for (const float height : {0.0f, 30.0f, TunnelSight::kWallTop}) {
        const qoVector4 clip = qoVector4{kHalfWidth - 5, height, 0.9f * TunnelSight::kEndInset, 1} * viewProjection;
        EXPECT_LE((clip.x / clip.w + 1) / 2 * kWidth, static_cast<float>(across->x + across->width)) << height;
    }
    // The same at the far end, looking the other way across.
    const std::optional<ScreenRect> back = FindWholeRect(sight, {0, 20, 992}, {-100, 20, 992});
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *across);

    // An eye in the opening's plane sees through it along that plane only, at any row or column, and one between the
    // opening and the footprint's end sees out beside it.
    EXPECT_FALSE(FindWholeRect(sight, {0, 20, TunnelSight::kEndInset}, {100, 20, TunnelSight::kEndInset}));
    EXPECT_FALSE(FindWholeRect(sight, {0, 20, 0.5f * TunnelSight::kEndInset}, {0, 20, 100}));
    EXPECT_FALSE(FindWholeRect(sight, {0, 20, 1000 - 0.5f * TunnelSight::kEndInset}, {0, 20, 0}));
}

// Every point of an opening that lies on the picture lies in its rectangle, which from the tunnel's middle is no larger
// than those points ask, wherever the eye looks: ahead, back, across, up, down and slanting, near the tunnel's ends and
// in its middle.
TEST(TunnelSightTest, TheRectangleHoldsEveryPointOfTheOpeningsOnThePictureAndLittleMore) {
    const TunnelSight sight = MakeTunnels();
    constexpr int kSteps = 24;  ///< Points along each side of an opening, and turns of the eye around.
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float> / kSteps;
    int checked = 0;
    for (const qoVector3 eye : {qoVector3{0, 20, 500}, qoVector3{30, 40, 12}, qoVector3{-40, 15, 985}}) {
        for (int turn = 0; turn < kSteps; ++turn) {
            for (const float rise : {-0.9f, -0.3f, 0.0f, 0.4f, 1.2f}) {
                const qoVector3 target = eye + qoVector3{std::sin(turn * kTurn), rise, std::cos(turn * kTurn)};
                const qoMatrix viewProjection = LookFrom(eye, target);
                const std::optional<ScreenRect> rect = FindWholeRect(sight, eye, target);
                ASSERT_TRUE(rect);
                TunnelSight::Path path;
                ASSERT_TRUE(sight.FindPath(eye, 0.0f, path));
                float left = kWidth;
                float right = 0;
                float bottom = kHeight;
                float top = 0;
                const auto last = static_cast<int>(path.quads.size()) - 1;
                for (const auto& opening : sight.GetOpenings(path, 0, last, eye).value()) {
                    for (int across = 0; across <= kSteps; ++across) {
                        for (int up = 0; up <= kSteps; ++up) {
                            const float a = static_cast<float>(across) / kSteps;
                            const float b = static_cast<float>(up) / kSteps;
                            const qoVector3 point =
                                opening[0] + (opening[1] - opening[0]) * a + (opening[2] - opening[0]) * b;
                            const qoVector4 clip = qoVector4{point.x, point.y, point.z, 1.0f} * viewProjection;
                            if (clip.w <= 0 || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w) {
                                continue;
                            }
                            const float x = (clip.x / clip.w + 1) / 2 * kWidth;
                            const float y = (clip.y / clip.w + 1) / 2 * kHeight;
                            EXPECT_TRUE(x >= rect->x && x <= rect->x + rect->width && y >= rect->y &&
                                        y <= rect->y + rect->height)
                                << "eye " << eye.x << ", " << eye.y << ", " << eye.z << " turn " << turn << " rise "
                                << rise << ": " << x << ", " << y << " outside " << rect->x << ", " << rect->y << ", "
                                << rect->width << " x " << rect->height;
                            left = std::min(left, x);
                            right = std::max(right, x);
                            bottom = std::min(bottom, y);
                            top = std::max(top, y);
                            ++checked;
                        }
                    }
                }
                if (left > right) {
                    EXPECT_TRUE(rect->IsEmpty()) << "eye " << eye.x << ", " << eye.z << " turn " << turn;
                    continue;
                }
                // From the middle the openings lie far off and small, so that the sampled points fall within a few
                // pixels of their true extent.
                constexpr float kSlack = 12.0f;
                if (eye.z != 500) {
                    continue;
                }
                EXPECT_LE(rect->width, right - left + kSlack) << "eye " << eye.x << ", " << eye.z << " turn " << turn;
                EXPECT_LE(rect->height, top - bottom + kSlack) << "eye " << eye.x << ", " << eye.z << " turn " << turn;
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

TEST(TunnelSightTest, APartOfTheTunnelOpensWhereItsDrawnQuadsEnd) {
    const TunnelSight sight = MakeTunnels();
    TunnelSight::Path path;
    ASSERT_TRUE(sight.FindPath({0, 20, 500}, 0.0f, path));
    // Only quads 3 to 6 drawn: the world shows through z 700, nearer than the tunnel's end.
    const TunnelSight::Openings openings = sight.GetOpenings(path, 3, 6, {0, 20, 500}).value();
    EXPECT_EQ(openings[0][0].z, 300.0f + TunnelSight::kEndInset);
    EXPECT_EQ(openings[1][0].z, 700.0f - TunnelSight::kEndInset);
    const std::optional<ScreenRect> part =
        TunnelSight::FindOpeningRect(openings, LookFrom({0, 20, 500}, {0, 20, 600}), kWidth, kHeight);
    const std::optional<ScreenRect> whole = FindWholeRect(sight, {0, 20, 500}, {0, 20, 600});
    ASSERT_TRUE(part && whole);
    EXPECT_GT(part->width, 2 * whole->width);
}

}  // namespace

// The pyramid through a rectangle holds the points that project into it, and its sides are measured in world units.
TEST(TunnelSightTest, ThePyramidThroughARectangleHoldsWhatProjectsIntoIt) {
    const qoVector3 eye = {10, 20, 30};
    const qoMatrix viewProjection = LookFrom(eye, eye + qoVector3{0.3f, -0.1f, 1});
    const ScreenRect rect = {500, 300, 40, 20};
    const std::array<qoVector4, 4> sides = TunnelSight::GetRectSides(rect, viewProjection, kWidth, kHeight);
    const auto distances = [&](const qoVector3& point) {
        std::array<float, 4> each;
        for (int side = 0; side < 4; ++side) {
            each[side] = sides[side].x * point.x + sides[side].y * point.y + sides[side].z * point.z + sides[side].w;
        }
        return each;
    };
    int inside = 0;
    // Across the picture, some seven pixels apart.
    for (int x = -100; x < 100; ++x) {
        for (int y = -100; y < 100; ++y) {
            for (const float depth : {5.0f, 200.0f, 5000.0f}) {
                const qoVector3 point = eye + qoVector3{x * 0.008f * depth, y * 0.008f * depth, depth};
                const qoVector4 clip = qoVector4{point.x, point.y, point.z, 1.0f} * viewProjection;
                const float column = (clip.x / clip.w + 1) / 2 * kWidth;
                const float row = (clip.y / clip.w + 1) / 2 * kHeight;
                const bool inRect = clip.w > 0 && column >= rect.x && column <= rect.x + rect.width && row >= rect.y &&
                                    row <= rect.y + rect.height;
                const std::array<float, 4> each = distances(point);
                // Within a hundredth of a unit per thousand units away.
                const float slack = 1e-5f * depth;
                EXPECT_EQ(inRect, std::ranges::all_of(each, [&](float distance) { return distance >= -slack; }))
                    << column << ", " << row << " at " << depth;
                inside += inRect;
            }
        }
    }
    EXPECT_GT(inside, 20);
    // A point a unit to the side of the eye's line through the rectangle's left edge, across it.
    const qoVector3 along = {0.3f, -0.1f, 1};
    EXPECT_NEAR(distances(eye)[0], 0.0f, 1e-3f) << "the sides pass through the eye";
    EXPECT_LT(distances(eye - along)[0] + distances(eye - along)[1], 0.0f) << "behind the eye lies outside";
}
