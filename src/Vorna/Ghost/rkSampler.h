// A recorded run: records it, keeps it in a ghost file and answers where the car was at any time.
// Times are frames of the recording. docs/ghost-file.md has the file's layout.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "Vorna/Course/rkCourseTracker.h"
#include "Vorna/Ghost/rkSampleInfo.h"

namespace rk {

inline constexpr int kSampleStep = 3;  ///< Frames from one sample to the next.

class CSampler {
public:
    static constexpr std::uint32_t kVersion = 0x0120123A;
    static constexpr std::uint32_t kPreviousVersion = 0x0110121A;

    void SetPath(const char* path) { m_path = path; }
    void CopyFrom(const CSampler& other) { *this = other; }
    void FreeSamples();

    // Recording: Allocate, Start, Record every frame, then Stop, BuildAreaList and Save.
    void Allocate(float seconds, int step, int multiplier);
    void Start(int ramp, std::uint32_t seed);
    bool Record(const SSampleInfo& frame);  ///< False once it is full. Does not allocate.
    void Stop() { m_bRecording = false; }
    bool IsRecording() const { return m_bRecording; }
    void BuildAreaList();
    bool Save();

    /// Takes any bytes. A file of the previous version is converted. On failure the sampler is left empty.
    bool Load();
    /// Whether a car can follow the run: three samples or more, along joined areas, starting in one of them.
    bool IsPlayable() const;

    // These need a playable run.
    struct SIndex {
        int nSample = 0;
        float fFraction = 0.0f;
    };
    SIndex GetIndexAt(float time) const;
    SSampleInfo GetSampleAt(float time) const;
    float GetOdoRate(float time) const;  ///< mm/s.
    float GetPxRate(float time) const;
    /// When the run, blended with another of the same length, passed an odometer; searched from `startTime`.
    float FindTimeAtOdo(std::span<const SSampleInfo> other, float blend, float odo, float startTime) const;
    /// Irons out the jolts of hard contacts with racers and, with the wall pass, with the traffic.
    void SmoothHits(bool wallPass);
    /// Moves every sample along the way its car faces.
    void ShiftSamples(float distance);
    /// Lays the route over the run's areas and puts the tracker on its first sample.
    void PlaceAtStart(CAreaProcessorStraight& route, CCourseTracker& tracker) const;

    float GetMaxSpeed() const;
    float GetEndTime() const { return static_cast<float>(GetCount() - 1) * static_cast<float>(m_nFramesPerSample); }
    bool IsRamp(int ramp) const { return m_nRamp == ramp; }
    int GetRamp() const { return m_nRamp; }
    std::uint32_t GetSeed() const { return m_nSeed; }
    std::uint32_t GetVersion() const { return m_nVersion; }
    int GetCount() const { return static_cast<int>(m_samples.size()); }
    std::span<const SSampleInfo> GetSamples() const { return m_samples; }
    AreaList GetAreaList() const { return m_areas; }

    void PrintSamples() const;
    void PrintAreas() const;

private:
    /// The field at which a file operation failed, and how much of it was transferred.
    struct SFileError {
        int nNumber = 0;
        std::size_t nSize = 0;
    };

    SFileError WriteFields(std::FILE* file) const;
    SFileError ReadFields(std::FILE* file);
    SFileError ReadRoute(std::FILE* file, std::uint32_t& sum);
    SFileError ReadSamples(std::FILE* file, std::uint32_t& sum);
    bool HasSoundValues() const;
    void Conv_110121To120123();
    void Conv_AreaPtAry110121To120123();
    void Conv_SampleInfo110121To120123();
    float GetRate(float time, float SSampleInfo::*field) const;

    std::string m_path;
    std::uint32_t m_nVersion = kVersion;
    std::vector<SSampleInfo> m_samples;
    int m_nCapacity = 0;
    std::vector<const SArea*> m_areas;
    int m_nRamp = 0;
    std::uint32_t m_nSeed = 0;
    int m_nStep = kSampleStep;
    int m_nFramesPerSample = kSampleStep;
    int m_nFrame = 0;
    bool m_bRecording = false;
    SSampleInfo m_accumulator;
};

/// Moves a tracker by any distance, in steps short enough for it to follow.
void WalkTracker(CCourseTracker& tracker, float odo, float px);

}  // namespace rk
