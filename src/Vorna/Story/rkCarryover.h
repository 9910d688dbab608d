// The state of a suspended story race, kept in a text file until the episode's next race resumes it.
#pragma once

#include <array>

#include "Vorna/Course/rkCourseTracker.h"

namespace rk {

constexpr const char* GetCarryoverPath() {
    return "data/Vorna/rkCarryover.txt";
}

struct SCarryover {
    void Reset() { *this = {}; }
    /// True when the file opened and every line scanned; see CanResume for what the lines say.
    bool Load(const char* path);
    bool Save(const char* path) const;
    /// Whether the record holds the player, and only places on this route and numbers that a race can have left.
    bool CanResume(const CAreaProcessorBase& route) const;

    int eStage = 0;
    float TravelDist = 0.0f;  ///< Driven so far, mm.
    float RemainDist = 0.0f;  ///< Left to the goal, mm.
    float RestTime = 210.0f;  ///< s.
    float TotalTime = 0.0f;   ///< s.
    EView eView = EView::First;
    // By car index.
    std::array<bool, kMaxRacers> bExist{};
    std::array<SCoursePos, kMaxRacers> pos{};
    std::array<float, kMaxRacers> fRate{1.0f, 1.0f, 1.0f, 1.0f};  ///< The car's speed, mm/s.
};

}  // namespace rk
