/*
 * Records a run at fixed intervals and answers questions about any time in it. Record fills
 * storage that Allocate reserved, and BuildAreaList then derives the areas driven from the
 * samples. Playback goes through GetIndexAt, which turns a time in frames into a pair of
 * neighbouring samples for GetSampleAt, the rates and FindTimeAtOdo. PlaceAtStart and WalkTracker
 * bring a course tracker onto the run, for ShiftSamples and for users of the class.
 */
#include "Vorna/Ghost/rkSampler.h"

#include <algorithm>
#include <functional>

#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Interface/rkNames.h"

namespace rk {
namespace {

constexpr float kFramesPerSecond = 60.0f;
constexpr int kLeastPlayableCount = 3;

bool LeadsInto(const SArea* from, const SArea* to) {
    return from->next[0] == to || from->next[1] == to;
}

}  // namespace

void WalkTracker(CCourseTracker& tracker, float odo, float px) {
    constexpr float kLongestStep = 8000.0f;
    const float from = tracker.GetOdo();
    // The tracker follows at most two sections in a move, so long ways are cut up: 20000 mm
    // becomes stops at 8000 and 16000, then the target itself. Each stop is reckoned from the
    // starting odometer, so rounding does not add up.
    const int steps = static_cast<int>(std::abs(odo - from) / kLongestStep);
    for (int step = 1; step <= steps; ++step) {
        tracker.SetOdoPx(from + Sign(odo - from) * kLongestStep * step, px);
    }
    tracker.SetOdoPx(odo, px);
}

void CSampler::FreeSamples() {
    // Assigning a new vector gives the memory back, which clear() would not.
    m_samples = std::vector<SSampleInfo>();
    m_nCapacity = 0;
}

void CSampler::Allocate(float seconds, int step, int multiplier) {
    m_nStep = std::max(step, 1);
    m_nFramesPerSample = m_nStep * std::max(multiplier, 1);
    // Ten seconds at 3 frames a sample need 60 / 3 * 10 + 1 = 201 samples, the extra one being
    // that of frame 0. Reserving them here lets Record append without allocating.
    m_nCapacity = static_cast<int>(kFramesPerSecond / m_nFramesPerSample * std::max(seconds, 0.0f)) + 1;
    m_samples.clear();
    m_samples.reserve(m_nCapacity);
}

void CSampler::Start(int ramp, std::uint32_t seed) {
    m_nRamp = ramp;
    m_nSeed = seed;
    // A call during a recording changes only the ramp and the seed; the samples gathered so far
    // stay.
    if (!m_bRecording) {
        m_bRecording = true;
        SampleAccumulatorReset(m_accumulator);
        m_nFrame = 0;
        m_samples.clear();
        m_areas.clear();
    }
}

bool CSampler::Record(const SSampleInfo& frame) {
    if (GetCount() >= m_nCapacity) {
        return false;
    }
    // Gathering comes before storing, so a sample includes its own frame: with a step of 3, the
    // sample of frame 3 holds the contacts of frames 1 to 3.
    SampleAccumulate(m_accumulator, frame);
    if (m_nFrame % m_nStep == 0) {
        SampleAccumulatorStore(m_samples.emplace_back(frame), m_accumulator);
        SampleAccumulatorReset(m_accumulator);
    }
    ++m_nFrame;
    return true;
}

void CSampler::BuildAreaList() {
    m_areas.clear();
    // A car that backs over a border and crosses it again must not list the area twice.
    int depth = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (i > 0 && m_samples[i].eAreaId != m_samples[i - 1].eAreaId) {
            // depth is the place in the list of the area the car is in. Driving A, B, A, B gives
            // 0, 1, 0, 1, so B is added once; backing out of the first area gives -1, which adds
            // nothing.
            depth += m_samples[i].fOdo > m_samples[i - 1].fOdo ? 1 : -1;
        }
        if (depth == std::ssize(m_areas)) {
            const SArea* area = GetAreaById(m_samples[i].eAreaId);
            if (area == nullptr) {
                return;
            }
            m_areas.push_back(area);
        }
    }
}

bool CSampler::IsPlayable() const {
    constexpr float kStartSlack = 100000.0f;
    constexpr float kFurthestInAFrame = 10000.0f;  // Over 2000 km/h.

    if (GetCount() < kLeastPlayableCount) {
        return false;
    }
    const SSampleInfo& first = m_samples.front();
    const SArea* start = GetAreaById(first.eAreaId);
    const auto isJump = [&](const SSampleInfo& a, const SSampleInfo& b) {
        return std::abs(b.fOdo - a.fOdo) > kFurthestInAFrame * m_nFramesPerSample;
    };
    // The search for the start comes first, so its length is read only when it is in the list.
    // After that, neighbouring areas must be linked and no two neighbouring samples may lie too
    // far apart.
    return std::ranges::find(m_areas, start) != m_areas.end() && first.fOdo > -kStartSlack &&
           first.fOdo < start->length + kStartSlack &&
           std::ranges::adjacent_find(m_areas, std::not_fn(LeadsInto)) == m_areas.end() &&
           std::ranges::adjacent_find(m_samples, isJump) == m_samples.end();
}

CSampler::SIndex CSampler::GetIndexAt(float time) const {
    // Sample 0 is never played: the rates need the sample before.
    const float position = time / m_nFramesPerSample;
    // Written as a negation so that NaN also ends up here. The index stays between 1 and count -
    // 2, so with three samples or more both its neighbours exist. At 3 frames a sample, time 10
    // gives index 3 and a third of the way.
    if (!(position >= 1.0f)) {
        return {1, 0.0f};
    }
    if (position >= GetCount() - 1) {
        return {GetCount() - 2, 1.0f};
    }
    return {static_cast<int>(position), Frac(position)};
}

SSampleInfo CSampler::GetSampleAt(float time) const {
    const auto [index, fraction] = GetIndexAt(time);
    return SampleLerp(m_samples[index], m_samples[index + 1], fraction);
}

float CSampler::GetRate(float time, float SSampleInfo::*field) const {
    const auto [index, fraction] = GetIndexAt(time);
    // Blending the differences on both sides of the sample keeps the rate from jumping where the
    // index changes. A steady 1500 mm a sample at 3 frames is 1500 * 60 / 3 = 30000 mm/s.
    const float before = m_samples[index].*field - m_samples[index - 1].*field;
    const float after = m_samples[index + 1].*field - m_samples[index].*field;
    return Lerp(before, after, fraction) * kFramesPerSecond / m_nFramesPerSample;
}

float CSampler::GetOdoRate(float time) const {
    return GetRate(time, &SSampleInfo::fOdo);
}

float CSampler::GetPxRate(float time) const {
    return GetRate(time, &SSampleInfo::fPX);
}

float CSampler::GetMaxSpeed() const {
    float speed = 0.0f;
    for (const SSampleInfo& sample : m_samples) {
        speed = std::max(speed, sample.fSpeed);
    }
    return speed;
}

float CSampler::FindTimeAtOdo(std::span<const SSampleInfo> other, float blend, float odo, float startTime) const {
    // Where the car crawled, a short way is a long time: better to stay put.
    constexpr float kLeastDistanceInAFrame = 138.889f;
    const int start = GetIndexAt(startTime).nSample;
    if (m_samples[start].fOdo - m_samples[start - 1].fOdo < m_nFramesPerSample * kLeastDistanceInAFrame) {
        return startTime;
    }
    const auto odoAt = [&](int index) { return Lerp(m_samples[index].fOdo, other[index].fOdo, blend); };
    const int step = odo > odoAt(start) ? 1 : -1;
    // Going back begins with the stretch that ends at the start sample. The first stretch that
    // contains the odometer wins, and one driven in reverse never matches.
    for (int index = step > 0 ? start : start - 1; index >= 0 && index < GetCount() - 1; index += step) {
        const float from = odoAt(index);
        const float to = odoAt(index + 1);
        if (from <= odo && odo <= to) {
            // With 1000 mm at index 10, 3000 at 11 and 2500 wanted, the time is 3 * 10.75 = 32.25
            // frames. Equal ends would divide zero by zero.
            return m_nFramesPerSample * (index + (from == to ? 0.0f : (odo - from) / (to - from)));
        }
    }
    return startTime;
}

void CSampler::PlaceAtStart(CAreaProcessorStraight& route, CCourseTracker& tracker) const {
    const SSampleInfo& first = m_samples.front();
    route.Init(m_areas, 0);
    tracker.SetProcessor(&route);
    // Entry 0 of the route is the area before the run's.
    tracker.Place({.index = 1, .area = GetAreaById(first.eAreaId), .px = first.fPX});
    // Placed at the area's beginning, the tracker counts from the same zero as the samples; only
    // then is it walked to the first one.
    WalkTracker(tracker, first.fOdo, first.fPX);
}

void CSampler::ShiftSamples(float distance) {
    CAreaProcessorStraight route;
    CCourseTracker tracker;
    PlaceAtStart(route, tracker);
    for (SSampleInfo& sample : m_samples) {
        WalkTracker(tracker, sample.fOdo, sample.fPX);
        // Ahead is -z, so a positive distance moves the sample forward.
        const Vec3 point = tracker.GetRoadPoint() + kUp * sample.fHeight - EulerToMtx(sample.rot).z * distance;
        tracker.SetWorldPoint(ToPlane(point));
        sample.fOdo = tracker.GetOdo();
        sample.fPX = tracker.GetPx();
        sample.eAreaId = tracker.GetArea().id;
        // The tracker now stands at the new point, so on a slope the car keeps its line through
        // space instead of following the road.
        sample.fHeight = point.y - tracker.GetRoadHeight();
    }
}

void CSampler::PrintSamples() const {
    if (m_samples.empty()) {
        Print("----- NO SAMPLE DATA. ------\n");
        return;
    }
    Print(" --------\n");
    std::ranges::for_each(m_samples, PrintSample);
    Print(" --------\n");
}

void CSampler::PrintAreas() const {
    if (m_areas.empty()) {
        // The messages differ by a leading space, which tells whether the samples are missing too.
        Print(m_samples.empty() ? "----- NO SampleArea DATA. ------\n" : " ----- NO SampleArea DATA. ------\n");
        return;
    }
    Print(" --------\n");
    for (const SArea* area : m_areas) {
        Print("%s\n", rkGetAreaName(area->id));
    }
    Print("\n --------\n");
}

}  // namespace rk
