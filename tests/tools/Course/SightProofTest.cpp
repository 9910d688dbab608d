// A tunnel of four walls, open at both ends, with models beyond its ends and beside it.
#include "tools/Course/Sight/SightProof.h"

#include <gtest/gtest.h>

namespace sight {
namespace {

/// Two faces, turned so that their fronts face `towards`.
std::vector<Triangle> Quad(Vec a, Vec b, Vec c, Vec d, Vec towards) {
    // Both triangles share the diagonal from a to c, so the corners must go round the quad in
    // order; a crossed order would leave a hole and an overlap.
    std::vector<Triangle> faces = {{a, b, c}, {a, c, d}};
    for (Triangle& face : faces) {
        if (!Proof::IsFront(face, towards)) {
            // Swapping two corners reverses the winding, which turns the face over without moving
            // it.
            std::swap(face[1], face[2]);
        }
    }
    return faces;
}

/// A closed box, every face seen from outside.
std::vector<Triangle> Box(Vec low, Vec high) {
    const Vec middle = (low + high) * 0.5;
    std::vector<Triangle> faces;
    for (int axis = 0; axis < 3; ++axis) {
        for (const double side : {-1.0, 1.0}) {
            // Slot 0 holds the side along `axis`, slots 1 and 2 the next two axes in cyclic order.
            // With axis 1, y takes `side`, z takes s and x takes t, so each face gets its four
            // corners from the same code.
            const auto corner = [&](double s, double t) {
                const double values[3] = {side, s, t};
                const auto pick = [&](int k) {
                    const double value = values[(k - axis + 3) % 3];
                    const double lowOf[3] = {low.x, low.y, low.z};
                    const double highOf[3] = {high.x, high.y, high.z};
                    return value < 0 ? lowOf[k] : highOf[k];
                };
                return Vec{pick(0), pick(1), pick(2)};
            };
            // A point far out along the face's own axis is in front of that face alone, provided
            // the box is small against a million units.
            Vec outside = middle;
            (axis == 0 ? outside.x : axis == 1 ? outside.y : outside.z) += side * 1e6;
            for (const Triangle& face : Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), outside)) {
                faces.push_back(face);
            }
        }
    }
    return faces;
}

/// Along z from 0 to 1000, 100 wide and 60 high, its faces seen from inside.
std::vector<Triangle> Tunnel() {
    const Vec inside = {0, 30, 500};
    std::vector<Triangle> faces;
    const auto add = [&](const std::vector<Triangle>& quad) { faces.insert(faces.end(), quad.begin(), quad.end()); };
    add(Quad({-50, 0, 0}, {50, 0, 0}, {50, 0, 1000}, {-50, 0, 1000}, inside));
    add(Quad({-50, 60, 0}, {50, 60, 0}, {50, 60, 1000}, {-50, 60, 1000}, inside));
    add(Quad({-50, 0, 0}, {-50, 60, 0}, {-50, 60, 1000}, {-50, 0, 1000}, inside));
    add(Quad({50, 0, 0}, {50, 60, 0}, {50, 60, 1000}, {50, 0, 1000}, inside));
    return faces;
}

// What has been seen stays seen over all later looks. From the last eye, 300 short of the far end,
// the opening spreads 1 sideways for every 6 ahead: about 63 at z 1080, far less than the 150
// where `nearEnd` starts.
TEST(SightProof, ListsOnlyWhatNoEyeSees) {
    Proof proof;
    proof.AddOccluder(1, Tunnel());
    const int ahead = proof.AddCandidate(Box({-20, 10, 1500}, {20, 50, 1540}));
    const int beside = proof.AddCandidate(Box({200, 0, 400}, {260, 80, 600}));
    const int nearEnd = proof.AddCandidate(Box({150, 0, 1040}, {190, 40, 1080}));
    const int ofAnotherGroup = proof.AddCandidate(Box({-20, 10, -540}, {20, 50, -500}));
    for (double z = 300; z <= 700; z += 20) {
        proof.Look({0, 20, z}, {1});
    }
    EXPECT_TRUE(proof.IsSeen(ahead));
    EXPECT_FALSE(proof.IsSeen(beside));
    EXPECT_TRUE(proof.IsSeen(ofAnotherGroup));  // Through the end behind the eyes.
    EXPECT_FALSE(proof.IsSeen(nearEnd)) << "off to the side beyond the far end: only an eye near the end sees it";

    // Just outside the end but still on the inner side of the wall's plane at x 50: lines to
    // `beside` cross that plane before z 1000, so the wall still hides it.
    proof.Look({40, 30, 1010}, {1});
    EXPECT_TRUE(proof.IsSeen(nearEnd)) << "one sample that sees it keeps it";
    EXPECT_FALSE(proof.IsSeen(beside));
}

TEST(SightProof, OnlyDrawnFrontsHide) {
    // Each case gets a proof of its own, since a candidate once seen would spoil the cases after
    // it.
    const auto proveBeside = [](Vec eye, std::vector<int> groups) {
        Proof proof;
        proof.AddOccluder(1, Tunnel());
        const int beside = proof.AddCandidate(Box({200, 0, 400}, {260, 80, 600}));
        proof.Look(eye, groups);
        return proof.IsSeen(beside);
    };
    EXPECT_FALSE(proveBeside({0, 20, 500}, {1}));
    EXPECT_TRUE(proveBeside({0, 20, 500}, {2})) << "the tunnel's section is not drawn there";
    EXPECT_TRUE(proveBeside({60, 20, 500}, {1})) << "beyond the wall, which shows its back";
    EXPECT_TRUE(proveBeside({45, 20, 500}, {1})) << "the wall lies within the near plane's reach";
}

TEST(SightProof, OccludersOutOfTheirDrawDistanceDoNotHide) {
    Proof proof({.occluderReach = 100});
    // A wall in front of the eye whose nearest corner lies beyond the reach.
    proof.AddOccluder(1,
                      Quad({-5000, -5000, 150}, {5000, -5000, 150}, {5000, 5000, 150}, {-5000, 5000, 150}, {0, 0, 0}));
    // The wall would cover this box completely if it counted, so only the reach can make it seen.
    const int behind = proof.AddCandidate(Box({-10, -10, 300}, {10, 10, 320}));
    proof.Look({0, 0, 0}, {1});
    EXPECT_TRUE(proof.IsSeen(behind));
}

}  // namespace
}  // namespace sight
