/*
 * Computes the left half of a car's skin from a style and its tyres. Body and Cabin share one
 * scheme: they shrink an Outline as `up` grows, take x and z from it at `around`, then draw x in
 * to the centre line and set the height from the deck line or the roof. GetStations and
 * GetLowerEdge choose where to sample so that the wheel arches are cut out. AroundAt inverts the
 * outline's straight side, so it and Body must agree on the corner lengths.
 */
#include "tools/Car/Hull.h"

#include <algorithm>
#include <cmath>

namespace tools::car {
namespace {

constexpr float kUsualTireDiameter = 6.6f;
constexpr float kGroundClearance = 1.5f;
constexpr float kArchGap = 0.42f;
constexpr float kNoseRounding = 5.2f;  ///< The lengths of the corners, seen from above.
constexpr float kTailRounding = 3.6f;
constexpr float kShoulderHeight = 1.0f;
constexpr float kShoulderWidth = 1.1f;
constexpr float kCrownHeight = 0.45f;

/// An oblong with rounded corners.
struct Outline {
    qoVector3 At(float around) const {
        if (around >= 1 && around <= 2) {
            return {halfWidth, 0, std::lerp(front - frontRounding, rear + rearRounding, around - 1)};
        }
        // Squarer than a circle.
        constexpr float kSquareness = 2.8f;
        const float angle = (around < 1 ? around : 3 - around) * kTurn / 4;
        const float across = std::sin(angle);
        const float along = std::cos(angle);
        // Pushes the corner outwards: at an eighth of a turn reach is about 1.10, so x is 0.78 of
        // the half width where a circle gives 0.71.
        const float reach = std::pow(std::pow(std::abs(across), kSquareness) + std::pow(std::abs(along), kSquareness),
                                     -1 / kSquareness);
        const float setBack = 1 - along * reach;
        return {halfWidth * across * reach, 0,
                around < 1 ? front - frontRounding * setBack : rear + rearRounding * setBack};
    }

    float halfWidth;
    float front;
    float rear;
    float frontRounding;
    float rearRounding;
};

float Square(float value) {
    return value * value;
}

/// How far `up` has come through the wall (0), the shoulder (1) or the top (2).
float Progress(float up, int stage) {
    // For up = 1.4 the three stages give 1, 0.4 and 0.
    return std::clamp(up - stage, 0.0f, 1.0f);
}

}  // namespace

// Tyres of 7.6 lift deck and roof by 1 and the floor by 0.5, while tyres under the usual size
// lower deck and roof but not the floor. m_fFloor reads m_fLift, so m_fLift must stay declared
// before it.
Hull::Hull(const BodyStyle& style, const ProCarParam& tires, float detail)
    : m_style(style),
      m_tires(tires),
      m_fLift(std::ranges::max(tires.tireDiameter) - kUsualTireDiameter),
      m_fFloor(kGroundClearance + std::max(m_fLift / 2, 0.0f)),
      m_fDetail(detail) {}

float Hull::GetDeckLine(float z) const {
    // A Catmull-Rom curve through the style's heights, carried straight on at its ends.
    const std::vector<float>& deck = m_style.deck;
    const int last = static_cast<int>(deck.size()) - 1;
    const float place = (m_style.nose - z) / (m_style.nose - m_style.tail) * last;
    const int index = std::clamp(static_cast<int>(place), 0, last - 1);
    // The index is clamped but t is not, so a z beyond either end continues the outermost piece of
    // the curve. At the tail itself, with seven heights, place is 6, index 5 and t 1.
    const float t = place - index;
    const float b = deck[index];
    const float c = deck[index + 1];
    const float a = index > 0 ? deck[index - 1] : 2 * b - c;
    const float d = index + 1 < last ? deck[index + 2] : 2 * c - b;
    return m_fLift + b + 0.5f * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a)));
}

float Hull::GetCrown(float x) const {
    return kCrownHeight * (1 - Square(2 * x / m_style.width));
}

qoVector3 Hull::Deck(float x, float z) const {
    return {x, GetDeckLine(z) + GetCrown(x), z};
}

qoVector3 Hull::Body(float around, float up) const {
    constexpr float kWidestAt = 0.55f;
    constexpr float kTuck = 1.5f;
    constexpr float kFlareLength = 5.5f;
    const float wall = Progress(up, 0);
    const float shoulder = Progress(up, 1) * kTurn / 4;
    const float inset = kTuck * Square(wall - kWidestAt) + kShoulderWidth * (1 - std::cos(shoulder));
    // Taking the inset off the roundings too keeps the ends of the straight side at nose - 5.2 and
    // tail + 3.6 for every `up`, which AroundAt relies on.
    const Outline outline = {m_style.width / 2 - inset, m_style.nose - inset, m_style.tail + inset,
                             kNoseRounding - inset, kTailRounding - inset};

    qoVector3 point = outline.At(around);
    const float swell = std::exp(-Square((point.z - m_style.frontAxle) / kFlareLength)) +
                        std::exp(-Square((point.z - m_style.rearAxle) / kFlareLength));
    // Dividing by the half width makes the side move out by flare times swell. x must be final
    // before the next step, as the crown's height depends on it.
    point.x *= (1 + m_style.flare * swell / outline.halfWidth) * (1 - Progress(up, 2));
    point.y =
        std::lerp(m_fFloor, Deck(point.x, point.z).y - kShoulderHeight, wall) + kShoulderHeight * std::sin(shoulder);
    return point;
}

qoVector3 Hull::Cabin(float around, float up) const {
    constexpr float kSill = 1.3f;  ///< From the body's side to the foot of the windows.
    constexpr float kLean = 1.3f;
    constexpr float kEdgeHeight = 0.45f;
    constexpr float kEdgeWidth = 0.9f;
    constexpr float kBow = 0.3f;  ///< The panes stand out from the straight line between foot and roof.
    constexpr float kRoofCamber = 0.35f;
    const float wall = Progress(up, 0);
    const float edge = Progress(up, 1) * kTurn / 4;
    // Half way up the wall this is 0.425, not 0.5, so the pane leans in late and bows outwards.
    const float lean = std::lerp(wall, Square(wall), kBow);
    const float inset = kEdgeWidth * (1 - std::cos(edge)) + kEdgeHeight * std::sin(edge);
    const float front = std::lerp(m_style.cowl, m_style.roofFront + 1, lean) - inset * 1.6f;
    const float rear = std::lerp(m_style.cabinRear, m_style.roofRear - 1, lean) + inset * 1.6f;
    // The corners of a short roof must not overlap.
    const float rounding = std::min(2.5f, (front - rear) * 0.4f);
    const Outline outline = {m_style.width / 2 - kSill - kLean * lean - inset * 0.7f, front, rear, rounding, rounding};

    qoVector3 point = outline.At(around);
    point.x *= 1 - Progress(up, 2);
    const float fromMiddle =
        (2 * point.z - m_style.roofFront - m_style.roofRear) / (m_style.roofFront - m_style.roofRear + 2);
    const float roof = GetRoof() + GetCrown(point.x) - kCrownHeight - kRoofCamber * std::min(Square(fromMiddle), 1.5f);
    // Starting 0.1 below the deck leaves no gap between cabin and body.
    point.y = std::lerp(Deck(point.x, point.z).y - 0.1f, roof - kEdgeHeight, wall) + kEdgeHeight * std::sin(edge);
    return point;
}

// Only the straight side can be answered: a z within a corner gives 1 or 2.
float Hull::AroundAt(float z) const {
    const float first = m_style.nose - kNoseRounding;
    return 1 + std::clamp((first - z) / (first - m_style.tail - kTailRounding), 0.0f, 1.0f);
}

int Hull::Scaled(int count, int fewest) const {
    return std::max(static_cast<int>(std::lround(static_cast<float>(count) * m_fDetail)), fewest);
}

Steps Hull::GetStations(float from, float to) const {
    constexpr int kCornerSteps = 8;
    constexpr int kArchSteps = 10;
    constexpr int kSideSteps = 10;
    constexpr int kFewestSteps = 2;
    constexpr float kHair = 0.02f;
    const auto count = [this](int steps) { return Scaled(steps, kFewestSteps); };
    Steps stations = {from, to};
    for (const Steps& steps :
         {Even(0, 1, count(kCornerSteps)), Even(1, 2, count(kSideSteps)), Even(2, 3, count(kCornerSteps))}) {
        stations.insert(stations.end(), steps.begin(), steps.end());
    }
    for (const int axle : {ProCarParam::kFront, ProCarParam::kRear}) {
        const float radius = GetArchRadius(axle);
        for (const float angle : Even(0, kTurn / 2, count(kArchSteps))) {
            // Steps even in angle crowd towards the ends of the arch, where its edge is steepest.
            // A hair inside here and a hair outside below put two stations close together at each
            // end, so the cut stays sharp.
            stations.push_back(AroundAt(GetWheel(axle).z + (radius - kHair) * std::cos(angle)));
        }
        stations.push_back(AroundAt(GetWheel(axle).z + radius + kHair));
        stations.push_back(AroundAt(GetWheel(axle).z - radius - kHair));
    }
    std::erase_if(stations, [&](float around) { return around < from || around > to; });
    std::ranges::sort(stations);
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    return stations;
}

float Hull::GetLowerEdge(float around) const {
    constexpr float kResolution = 0.01f;
    constexpr float kHighest = 1.6f;
    float up = 0;
    // `up` carries over from the front axle to the rear, so the result clears both arches unless
    // the limit near 1.6 stops it first.
    for (const int axle : {ProCarParam::kFront, ProCarParam::kRear}) {
        // Negative outside the arch, which ends the loop's test before the square root is taken.
        const float heightSquared = Square(GetArchRadius(axle)) - Square(Body(around, 0).z - GetWheel(axle).z);
        while (heightSquared > 0 && up < kHighest && Body(around, up).y < GetWheel(axle).y + std::sqrt(heightSquared)) {
            up += kResolution;
        }
    }
    return up;
}

Uv Hull::GetPaintUv(float up, const qoVector3& point) const {
    constexpr float kMargin = 0.01f;
    const float along = (m_style.nose - point.z) / (m_style.nose - m_style.tail);
    const float inwards = std::max(1 - point.x / (m_style.width / 2 - kShoulderWidth), 0.0f);
    // The top of the wall is at 0.4, the shoulder ends near 0.5 and the centre line is at 1.
    // Points on the nose's wall also have a small x, so inwards counts only once the shoulder
    // begins.
    const float across = 0.4f * Progress(up, 0) + Progress(up, 1) * (0.1f + 0.5f * inwards);
    return {std::clamp(along, kMargin, 1 - kMargin), std::clamp(across, kMargin, 1 - kMargin)};
}

// Half the diameter as height stands the tyre on y = 0. At a width scale of 1 its outer face is
// 0.15 inside the flared side.
qoVector3 Hull::GetWheel(int axle) const {
    constexpr float kRecess = 0.15f;
    return {m_style.width / 2 + m_style.flare - kTireHalfWidth - kRecess, m_tires.tireDiameter[axle] / 2,
            axle == ProCarParam::kFront ? m_style.frontAxle : m_style.rearAxle};
}

float Hull::GetArchRadius(int axle) const {
    return m_tires.tireDiameter[axle] / 2 + kArchGap;
}

}  // namespace tools::car
