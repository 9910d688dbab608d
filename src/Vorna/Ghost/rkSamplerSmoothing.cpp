// A replay has other neighbours than the recorded run had, so the jolts of that run's contacts would come from nowhere.
#include "Vorna/Base/rkCurves.h"
#include "Vorna/Base/rkPrint.h"
#include "Vorna/Ghost/rkSampler.h"

namespace rk {
namespace {

// A hit above kLightHit joins a cluster and gets its heading smoothed; from kHardHit up its path
// is rebuilt as well. The reach of both grows between kHardHit and kHardestHit.
constexpr float kLightHit = 400.0f;
constexpr float kHardHit = 3000.0f;
constexpr float kHardestHit = 30000.0f;

/// Sample indices, both included.
struct SSpan {
    int nFirst = 0;
    int nLast = 0;
};

enum class EPartner { Racer, Traffic };

bool IsHit(const SSampleInfo& sample, float strength, EPartner partner) {
    return sample.fHit > strength && (sample.nHitId >= kFirstTrafficIndex) == (partner == EPartner::Traffic);
}

// Runs from the midpoint of p0 and p1 at x = 0 to the midpoint of p1 and p2 at x = 1. Two pieces
// that share two control points therefore join without a gap or a kink.
Vec2 QuadSpline(Vec2 p0, Vec2 p1, Vec2 p2, float x) {
    // Relative to the middle point, since an odometer has few digits to spare.
    return p1 + (p0 - p1) * (0.5f * (1.0f - x) * (1.0f - x)) + (p2 - p1) * (0.5f * x * x);
}

class CHitSmoother {
public:
    CHitSmoother(std::span<SSampleInfo> samples, int framesPerSample, std::vector<Vec2> worldPoints)
        : m_samples(samples), m_nFramesPerSample(framesPerSample), m_worldPoints(std::move(worldPoints)) {}

    // Racer hits go first, in spans that also end at hard traffic hits, so that this pass moves
    // nothing across such a hit. With wallPass the traffic hits follow, in the longer wall spans
    // and on top of the path that the first pass wrote.
    void Run(bool wallPass) {
        const std::vector<SSpan> wallSpans = SplitAtWalls();
        const std::vector<SSpan> otherSpans = SplitAtTraffic(wallSpans);
        RememberHeadings();
        for (int i = 0; const SSpan& span : otherSpans) {
            Print("<OtherHit %d> (%d - %d)-----------\n", i++, span.nFirst, span.nLast);
            SmoothSpan(span, EPartner::Racer);
        }
        if (!wallPass) {
            return;
        }
        // The first pass has changed rot.y. Without a fresh copy SmoothHeading would blend from
        // the old headings and undo that work wherever the windows overlap.
        RememberHeadings();
        for (int i = 0; const SSpan& span : wallSpans) {
            Print("<Ot-WallHit %d> (%d - %d)-----------\n", i++, span.nFirst, span.nLast);
            SmoothSpan(span, EPartner::Traffic);
        }
    }

private:
    // Rounds down: 40 frames at 3 frames a sample are 13 samples.
    int ToSamples(int frames) const { return frames / m_nFramesPerSample; }
    Vec2 GetPlace(int index) const { return {m_samples[index].fOdo, m_samples[index].fPX}; }

    /// The samples to either side of a hit that its strength calls for.
    int GetReach(int index, float least, float most) const {
        return static_cast<int>(MapClamped(m_samples[index].fHit, kHardHit, kHardestHit, least, most));
    }

    void RememberHeadings() {
        m_headings.resize(m_samples.size());
        std::ranges::transform(m_samples, m_headings.begin(), [](const SSampleInfo& sample) { return sample.rot.y; });
    }

    /// The walls are still there in a replay, so no smoothing reaches across a hard wall hit.
    std::vector<SSpan> SplitAtWalls() const {
        constexpr float kHardWallHit = 4000.0f;
        constexpr int kWallSeriesFrames = 40;
        std::vector<SSpan> spans;
        const int last = static_cast<int>(m_samples.size()) - 1;
        for (int i = 0, first = 0, previousHit = 0; i <= last; ++i) {
            if (m_samples[i].fWall <= kHardWallHit && i != last) {
                continue;
            }
            if (i - previousHit > ToSamples(kWallSeriesFrames)) {
                Print("[Wall] : %4d - %4d \n", first, i);
                spans.push_back({first, i});
                first = i;
            }
            previousHit = i;
        }
        return spans;
    }

    // Neighbouring spans share the sample of the hit: 0-200 with a hit at 80 becomes 0-80 and
    // 80-200. FindClusters looks strictly inside a span, so the shared sample is not treated as a
    // hit in this pass. A hit on the first sample gives a span of one sample, which SmoothSpan
    // leaves alone.
    std::vector<SSpan> SplitAtTraffic(std::span<const SSpan> wallSpans) const {
        std::vector<SSpan> spans;
        for (const SSpan& whole : wallSpans) {
            for (int i = whole.nFirst, first = whole.nFirst; i <= whole.nLast; ++i) {
                if (i == whole.nLast || IsHit(m_samples[i], kHardHit, EPartner::Traffic)) {
                    Print("[OtherHit] : %4d - %4d \n", first, i);
                    spans.push_back({first, i});
                    first = i;
                }
            }
        }
        return spans;
    }

    /// The runs of hits inside a span, between two empty ones that mark its ends.
    std::vector<SSpan> FindClusters(SSpan span, EPartner partner) const {
        constexpr int kClusterGapFrames = 20;
        std::vector<SSpan> clusters{{span.nFirst, span.nFirst}};
        for (int i = span.nFirst + 1; i < span.nLast; ++i) {
            if (!IsHit(m_samples[i], kLightHit, partner)) {
                continue;
            }
            // The size test keeps the first hit from being merged into the marker at the span's
            // start, however close it is.
            if (clusters.size() == 1 || i - clusters.back().nLast > ToSamples(kClusterGapFrames)) {
                clusters.push_back({i, i});
            }
            clusters.back().nLast = i;
        }
        clusters.push_back({span.nLast, span.nLast});
        return clusters;
    }

    void SmoothSpan(SSpan span, EPartner partner) {
        constexpr float kLeastPathReach = 2.0f;
        constexpr float kMostPathReach = 16.0f;
        constexpr float kLeastHeadingReach = 1.0f;
        constexpr float kMostHeadingReach = 11.0f;

        const std::vector<SSpan> clusters = FindClusters(span, partner);
        std::vector<int> ends;
        for (const SSpan& cluster : clusters) {
            ends.push_back(cluster.nFirst);
            if (cluster.nLast != cluster.nFirst) {
                ends.push_back(cluster.nLast);
            }
        }
        // Only the first and last hit of a cluster are rebuilt, and no window passes the
        // neighbouring end. The windows of two neighbours may still overlap; the later one then
        // starts from places that the earlier one has already moved.
        for (std::size_t i = 1; i + 1 < ends.size(); ++i) {
            if (m_samples[ends[i]].fHit >= kHardHit) {
                const int reach = GetReach(ends[i], kLeastPathReach, kMostPathReach);
                RebuildPath(std::max(ends[i] - reach, ends[i - 1]), ends[i], std::min(ends[i] + reach, ends[i + 1]));
            }
        }
        // Light clusters are included here. Windows stop halfway to the next cluster: between
        // 50-53 and 60-60 both stop at sample 56, where the weight is 0 for either, so their order
        // does not matter.
        for (std::size_t i = 1; i + 1 < clusters.size(); ++i) {
            const auto [first, last] = clusters[i];
            SmoothHeading({std::max(first - GetReach(first, kLeastHeadingReach, kMostHeadingReach),
                                    (clusters[i - 1].nLast + first) / 2),
                           std::min(last + GetReach(last, kLeastHeadingReach, kMostHeadingReach),
                                    (clusters[i + 1].nFirst + last) / 2)});
        }
    }

    float PathLength(int from, int to) const {
        float length = 0.0f;
        for (int i = from; i < to; ++i) {
            length += Length(GetPlace(i + 1) - GetPlace(i));
        }
        return length;
    }

    /// Two spline pieces that leave and rejoin the run in its old directions, with evenly changing steps.
    void RebuildPath(int start, int hit, int stop) {
        // Both sides need at least one step, since their counts are divisors below.
        if (start >= hit || hit >= stop) {
            return;
        }
        const Vec2 leaving = Normalize(GetPlace(start + 1) - GetPlace(start)) * (0.5f * PathLength(start, hit));
        const Vec2 arriving = Normalize(GetPlace(stop) - GetPlace(stop - 1)) * (0.5f * PathLength(hit, stop));
        // The outer pairs lie evenly about start and stop, which puts the spline's ends exactly on
        // those samples and its tangents along the old directions.
        const Vec2 control[] = {GetPlace(start) - leaving, GetPlace(start) + leaving, GetPlace(stop) - arriving,
                                GetPlace(stop) + arriving};

        // The step of the spline's parameter where the pieces meet, such that they share out all the samples.
        const float before = hit - start;
        const float after = stop - hit;
        const float unevenness = (after - before) * (after - before);
        const float product = (after + before) * after * before;
        // The positive root of product * s * s + unevenness * s - (after + before) = 0, which
        // makes both pieces' samples add up to before + after. With 8 and 8 it is 1/8, and each
        // piece takes 8 samples. With 4 and 12 it is about 0.109, and the pieces take about 5.58
        // and 10.42.
        const float middleStep =
            (std::sqrt(unevenness * unevenness + 4.0f * (after + before) * product) - unevenness) / (2.0f * product);
        const auto getPieceSamples = [&](float count) { return 2.0f * count / (middleStep * count + 1.0f); };
        // Counts n from the outer end of a piece. The steps change evenly from about 1 / count
        // there to middleStep at the joint, so the second piece is evaluated backwards from stop.
        const auto getParameter = [&](float n, float count) {
            return 0.5f * n * (n + 1.0f) * (middleStep - 1.0f / count) / getPieceSamples(count) + n / count;
        };

        for (int i = start; i <= stop; ++i) {
            const Vec2 place =
                i - start <= getPieceSamples(before)
                    ? QuadSpline(control[0], control[1], control[2], getParameter(i - start, before))
                    : QuadSpline(control[1], control[2], control[3], 1.0f - getParameter(stop - i, after));
            m_samples[i].fOdo = place.z;
            m_samples[i].fPX = place.x;
        }
    }

    /// The way the car went next; a car that hardly moved keeps its heading.
    Angle HeadingTarget(SSpan window, int index) const {
        constexpr int kLookFrames = 24;
        constexpr float kLeastSquaredDistance = 19290.127f;
        const int from = std::max(std::min(index, window.nLast - ToSamples(kLookFrames)), window.nFirst);
        const int to = std::min(from + ToSamples(kLookFrames), window.nLast);
        const Vec2 way = m_worldPoints[to] - m_worldPoints[from];
        return Dot(way, way) > kLeastSquaredDistance ? HeadingOf(-way) : m_headings[index];
    }

    // Zero at both edges of the window, so the heading joins its surroundings without a jump. At 4
    // frames a sample, the second sample from an edge gets 8 / 18, or 0.44, and the fifth is the
    // first to get the full weight.
    float HeadingWeight(SSpan window, int index) const {
        constexpr float kRampFrames = 18.0f;
        return Clamp01(std::min(index - window.nFirst, window.nLast - index) * m_nFramesPerSample / kRampFrames);
    }

    void SmoothHeading(SSpan window) {
        for (int i = window.nFirst; i <= window.nLast; ++i) {
            m_samples[i].rot.y = LerpAngle(m_headings[i], HeadingTarget(window, i), HeadingWeight(window, i));
        }
    }

    std::span<SSampleInfo> m_samples;
    int m_nFramesPerSample;
    std::vector<Vec2> m_worldPoints;  ///< As recorded.
    std::vector<Angle> m_headings;    ///< As they were before the running pass.
};

}  // namespace

// Changes the samples in place but leaves fHit as it was, so a second call would find the same
// hits and smooth the result again. Short recordings stay as they are.
void CSampler::SmoothHits(bool wallPass) {
    constexpr int kLeastCount = 100;
    if (GetCount() < kLeastCount) {
        return;
    }
    CAreaProcessorStraight route;
    CCourseTracker tracker;
    PlaceAtStart(route, tracker);
    std::vector<Vec2> worldPoints;
    worldPoints.reserve(m_samples.size());
    // The world points must be gathered before Run, which overwrites the fOdo and fPX they come
    // from.
    for (const SSampleInfo& sample : m_samples) {
        WalkTracker(tracker, sample.fOdo, sample.fPX);
        worldPoints.push_back(tracker.GetWorldPoint());
    }
    CHitSmoother(m_samples, m_nFramesPerSample, std::move(worldPoints)).Run(wallPass);
}

}  // namespace rk
