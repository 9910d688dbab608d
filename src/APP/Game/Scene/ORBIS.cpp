/*
 * Compares the speed at fixed points of a course with a limit and remembers each passing speed.
 * Check follows the distance left from call to call and takes the points in table order;
 * IsEffectAllowed later judges the remembered speeds against the same table. One checker holds the
 * state from Initialize to Finalize; without it Check fails, the flash and the count read 0 and
 * reward effects stay locked.
 */
#include "APP/Game/Scene/ORBIS.h"

#include <array>
#include <optional>
#include <utility>

#include "APP/Game/Effect/Set/EffectSetData.h"
#include "APP/System/Log/Log.h"

namespace Game::ORBIS {
namespace {

// A shorter row is filled up with zeros, and GetPoint takes a limit of 0 as no point; a full row
// ends at its index test.
constexpr int kMaxPoints = 8;

/// By course, in the order in which they are reached; the unused points have no limit.
constexpr Point kPoints[][kMaxPoints] = {
    {{13052, 270}, {3963, 269}, {2933, 291}, {2701, 283}},
    {{12385, 277}, {2205, 288}, {2013, 307}},
    {{9060, 288}, {8863, 307}},
    {{21956, 269}, {20932, 291}, {20702, 283}, {15934, 294}},
    {{10306, 325}, {1471, 329}},
    {},
    {{8154, 313}, {2072, 265}},
    {{13171, 262}, {10510, 314}},
    {{12072, 286}},
    {{10676, 277}},
    {},
    {},
    {{12178, 321}, {4711, 321}},
    {{17327, 304}, {16111, 248}, {12575, 283}, {10698, 305}, {6205, 283}, {1930, 283}, {52, 305}},
    {},
    {{6820, 233}, {4718, 203}, {2108, 220}},
    {{6612, 220}, {4035, 210}, {2148, 221}},
    {{58244, 260}, {48070, 288}, {47869, 307}, {28952, 286}, {19862, 269}, {18832, 291}, {18600, 283}, {13833, 294}},
    {{42405, 313}, {36320, 265}, {10322, 325}},
};

constexpr float kFlashDecay = 0.8f;
constexpr float kFaintestFlash = 0.05f;

constexpr int kRewardCount = 3;
/// It shares its road with the next course, whose rewards are A to C, and so has D to F.
constexpr int kSecondLettersCourse = 15;

struct Checker {
    int course = 0;
    int nextPoint = 0;
    float lastPosition = 0.0f;
    int okCount = 0;
    std::array<float, kMaxPoints> passingSpeeds{};
    float flash = 0.0f;
};

std::optional<Checker> g_checker;

bool Exists() {
    if (!g_checker) {
        Sys::Printf(Sys::kLogError, "Game::ORBIS::Finalize() : It has not been generated yet\n");
    }
    return g_checker.has_value();
}

}  // namespace

bool Initialize(int course) {
    g_checker = Checker{.course = course};
    Sys::Printf(Sys::kLogInfo, "Game::ORBIS::Initialize() : finish\n");
    return true;
}

void Finalize() {
    if (Exists()) {
        g_checker.reset();
    }
}

bool Check(float position, float speed) {
    if (!Exists()) {
        return false;
    }
    Checker& checker = *g_checker;
    // Has to run on each call, also when nothing is passed. On the first call the previous
    // position is 0, so no point can count as just crossed.
    const float previous = std::exchange(checker.lastPosition, position);
    // Fades before the check, so that a pass in this call still shows the full 1. The calls after
    // it give 0.8, 0.64 and so on, until the fourteenth cuts 0.044 to 0.
    checker.flash *= kFlashDecay;
    if (checker.flash < kFaintestFlash) {
        checker.flash = 0.0f;
    }

    const Point* const point = GetPoint(checker.course, checker.nextPoint);
    if (point == nullptr || !(previous > point->position && point->position > position)) {
        return false;
    }
    // Moves on whether or not the speed is enough, so each point gets one try. A speed equal to
    // the limit passes, here and in IsEffectAllowed.
    checker.passingSpeeds[checker.nextPoint++] = speed;
    if (speed < point->limit) {
        Sys::Printf(Sys::kLogInfo, "Game::ORBIS::Check() : Through ORBIS - Check NG %f kmh / %f kmh\n", speed,
                    point->limit);
        return false;
    }
    Sys::Printf(Sys::kLogInfo, "Game::ORBIS::Check() : Through ORBIS - Check OK %f kmh / %f kmh\n", speed,
                point->limit);
    checker.flash = 1.0f;
    ++checker.okCount;
    return true;
}

float GetFlash() {
    return g_checker ? g_checker->flash : 0.0f;
}

int GetOkCount() {
    return g_checker ? g_checker->okCount : 0;
}

const Point* GetPoint(int course, int point) {
    const bool inTable = course >= 0 && course < std::ssize(kPoints) && point >= 0 && point < kMaxPoints;
    return inTable && kPoints[course][point].limit > 0.0f ? &kPoints[course][point] : nullptr;
}

bool IsEffectAllowed(std::string_view key, int course, bool night) {
    if (key.empty()) {
        return false;
    }
    const std::string_view reward = night ? "SET_FA_meteor" : "SET_PA_Bird";
    if (!EffectSetData::MatchKey(key, reward)) {
        return true;
    }
    const std::size_t letter = EffectSetData::kKeyPrefixLength + reward.size() + 1;
    if (!g_checker || letter >= key.size()) {
        return false;
    }
    // 'A' gives point 0 and 'C' point 2, or 'D' and 'F' on the course with the second letters.
    // Other letters give a negative number or one from 3 up, and both end in a null point.
    const int number = key[letter] - (course == kSecondLettersCourse ? 'D' : 'A');
    const Point* const point = number < kRewardCount ? GetPoint(g_checker->course, number) : nullptr;
    // A point not yet passed still has speed 0, which is below any limit that GetPoint returns.
    return point != nullptr && g_checker->passingSpeeds[number] >= point->limit;
}

}  // namespace Game::ORBIS
