// What the game needs of a face-analysis library. The one built in takes every setting and finds no face; a real one
// derives from it and is installed at start-up. One thread at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::Face {

/// An object of the library's. It lives in the library's memory, and goes with it.
using Handle = void*;

enum class Kind { Detector, DetectionResult, PartsDetector, PartsResult, EstimatorA, ResultA, EstimatorB, ResultB };

inline constexpr int kUnknown = -1;

struct GreyPicture {
    std::span<const std::uint8_t> pixels;  ///< A byte each, the top row first.
    int width = 0;
    int height = 0;
};

struct Point {
    int x = 0;
    int y = 0;
};

struct Info {
    int id = 0;
    std::array<Point, 4> corners;  ///< The first two are the ends of the upper edge.
    int pose = 0;
    int confidence = kUnknown;
};

struct Parts {
    static constexpr int kPointCount = 12;

    std::array<Point, kPointCount> points;
    std::array<int, kPointCount> confidences{};
    int yaw = 0;  ///< Degrees, like the next two.
    int pitch = 0;
    int roll = 0;
};

struct Estimate {
    int value = kUnknown;
    int confidence = kUnknown;
};

struct ClockHooks {
    std::uint32_t (*getTime)();
    std::uint32_t (*getElapsed)(std::uint32_t start);
};

/// False, or null, means that the call failed.
class Library {
public:
    virtual ~Library() = default;

    virtual bool SetWorkMemory(std::span<std::byte> /*memory*/) { return true; }
    virtual bool SetSecondMemory(std::span<std::byte> /*memory*/) { return true; }
    virtual void ReleaseWorkMemory() {}
    virtual void ReleaseSecondMemory() {}

    /// The two numbers are for a DetectionResult.
    virtual Handle Create(Kind /*kind*/, int /*faceLimit*/, int /*mode*/) { return this; }
    virtual bool Delete(Handle /*object*/) { return true; }

    virtual bool SetFaceSizeRange(Handle /*detector*/, int /*smallest*/, int /*largest*/) { return true; }
    virtual bool SetAngles(Handle /*detector*/, std::span<const std::uint32_t> /*words*/) { return true; }
    virtual bool SetDetectionSetting1(Handle /*detector*/, int /*first*/, int /*second*/) { return true; }
    virtual bool SetDetectionSetting2(Handle /*detector*/, int /*first*/, int /*second*/) { return true; }
    virtual bool SetTimeLimit(Handle /*detector*/, int /*first*/, int /*second*/, ClockHooks /*clock*/) { return true; }
    virtual bool SetPartsMode1(Handle /*partsDetector*/, int /*mode*/) { return true; }
    virtual bool SetPartsMode2(Handle /*partsDetector*/, int /*mode*/) { return true; }

    virtual bool Detect(Handle /*detector*/, const GreyPicture& /*picture*/, Handle /*result*/) { return true; }
    virtual bool GetFaceCount(Handle result, int& count);
    virtual bool GetFaceInfo(Handle /*result*/, int /*face*/, Info& /*info*/) { return false; }

    virtual bool SetFace(Handle /*partsDetector*/, Handle /*detectionResult*/, int /*face*/) { return false; }
    virtual bool DetectParts(Handle /*partsDetector*/, const GreyPicture& /*picture*/, Handle /*result*/) {
        return false;
    }
    virtual bool GetPoints(Handle /*partsResult*/, Parts& /*parts*/) { return false; }
    virtual bool GetDirection(Handle /*partsResult*/, Parts& /*parts*/) { return false; }

    virtual bool SetParts(Handle /*estimator*/, Handle /*partsResult*/) { return false; }
    virtual bool RunEstimate(Handle /*estimator*/, const GreyPicture& /*picture*/, Handle /*result*/) { return false; }
    virtual bool GetEstimate(Handle /*result*/, Estimate& /*estimate*/) { return false; }

    /// From red, green and blue, without padding.
    virtual bool ConvertToGrey(std::span<const std::uint8_t> color, std::span<std::uint8_t> grey);
};

Library& GetLibrary();

/// While no one uses the library. Null brings the built-in one back.
void InstallLibrary(Library* library);

}  // namespace platform::Face
