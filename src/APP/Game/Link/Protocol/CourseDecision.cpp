/*
 * Turns the wishes of the joined cabinets into one course for a versus race. The Decide functions
 * read each joined cabinet's latest message and write the result into the given course, and the
 * Copy functions take over what a leader has already decided. The draws come from the caller's
 * generator, so their order and number determine what later draws give.
 */
#include "APP/Game/Link/Protocol/CourseDecision.h"

#include <array>

#include "APP/Game/PlayState/GameInfo.h"

namespace Mode::Link {
namespace {

constexpr std::uint64_t kTuningForLongRace = 21;

/// From 0 to `count` - 1. A choice of one takes no draw.
int Draw(Sys::Utility::Random& random, size_t count) {
    // The remainder is taken unsigned and so lies within 0 to count - 1 even for a negative draw.
    // A count of 0 gives 0 without a division.
    return count > 1 ? static_cast<int>(static_cast<unsigned>(random.Next()) % count) : 0;
}

int ElectRunArea(const Shop& shop, const std::set<int>& joined, Sys::Utility::Random& random) {
    std::array<int, kAreaCount> votes{};
    for (const int pcbId : joined) {
        const pb::Course& wish = shop[pcbId].course();
        // The area becomes an array index, and RemoveBadValues lets -1 through, so the range is
        // checked here again.
        if (wish.has_run_area_id() && IsWithin(wish.run_area_id(), 0, kAreaCount - 1)) {
            ++votes[wish.run_area_id()];
        }
    }
    const int most = std::ranges::max(votes);
    // Without this, areas that all have zero votes would tie and one would be drawn at random.
    if (most == 0) {
        return 0;
    }
    std::vector<int> candidates;
    // Votes of 2, 0 and 2 leave areas 0 and 2 to draw from.
    for (int area = 0; area < kAreaCount; ++area) {
        if (votes[area] == most) {
            candidates.push_back(area);
        }
    }
    return candidates[Draw(random, candidates.size())];
}

int ElectTimezone(const Shop& shop, const std::set<int>& joined) {
    const auto countVotes = [&](int timezone) {
        return std::ranges::count_if(joined, [&](int pcbId) {
            return shop[pcbId].course().has_timezone() && shop[pcbId].course().timezone() == timezone;
        });
    };
    // Timezone 1 needs strictly more votes; a tie, or no wish at all, gives 0.
    return countVotes(1) > countVotes(0) ? 1 : 0;
}

float GetDistanceBase(const pb::Car& car) {
    // Widened to 64 bits so that the sum cannot wrap. Tunings of 10 and 11 reach the limit, 10 and
    // 10 do not.
    if (std::uint64_t{car.tune_power()} + car.tune_handling() >= kTuningForLongRace) {
        return kTunedDistance;
    }
    return car.car_id() != 0 ? kCardDistance : kGuestDistance;
}

}  // namespace

void DecideRunArea(const Shop& shop, const std::set<int>& joined, Sys::Utility::Random& random, pb::Course& course) {
    const int runArea = ElectRunArea(shop, joined, random);
    const AreaEntry entry = GameInfo::GetAreaEntry(runArea);
    course.set_run_area_id(runArea);
    // Both ramps are included, hence the + 1: for ramps 4 to 6 the draw is 0 to 2.
    course.set_start_ramp_id(entry.firstRamp + Draw(random, entry.lastRamp - entry.firstRamp + 1));
}

void CopyRunArea(const pb::Course& leader, pb::Course& course) {
    // A field that the leader has not sent leaves the value already in the course.
    if (leader.has_run_area_id()) {
        course.set_run_area_id(leader.run_area_id());
    }
    if (leader.has_start_ramp_id()) {
        course.set_start_ramp_id(leader.start_ramp_id());
    }
}

void DecideConditions(const Shop& shop, const std::set<int>& joined, Sys::Utility::Random& random, pb::Course& course) {
    bool assist = true;
    float distance = kGuestDistance;
    for (const int pcbId : joined) {
        const pb::Message& message = shop[pcbId];
        // One joined cabinet whose course has the assist at zero turns it off for all; one that
        // has sent no course has no say.
        assist = assist && (!message.has_course() || message.course().assist() != 0);
        // The longest base wins: a guest's 8 km and a card holder's 10 km give 10 km.
        distance = std::max(distance, GetDistanceBase(message.car()));
    }
    course.set_timezone(ElectTimezone(shop, joined));
    course.set_assist(assist);
    course.set_dist_base(distance);
    course.set_dist_num(static_cast<float>(joined.size()));
    // Draws of 0 to 5 become 0.5 to 3.0 km, which is also the upper bound that RemoveBadValues
    // accepts.
    course.set_dist_rnd(static_cast<float>(Draw(random, kRandomDistanceSteps) + 1) * kRandomDistanceStep);
    course.set_random_seed(random.Next());
}

void CopyConditions(const pb::Course& leader, pb::Course& course) {
    if (leader.has_timezone()) {
        course.set_timezone(leader.timezone());
    }
    if (leader.has_assist()) {
        course.set_assist(leader.assist());
    }
    if (leader.has_dist_base()) {
        course.set_dist_base(leader.dist_base());
    }
    if (leader.has_dist_num()) {
        course.set_dist_num(leader.dist_num());
    }
    if (leader.has_dist_rnd()) {
        course.set_dist_rnd(leader.dist_rnd());
    }
    if (leader.has_random_seed()) {
        course.set_random_seed(leader.random_seed());
    }
}

}  // namespace Mode::Link
