// The adapter between the face worker and the face-analysis library. It keeps no state: every call works on records
// that the caller owns, on the caller's thread. Diagnostics go straight to standard output.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "platform/Face/FaceLibrary.h"

enum TrxOkaoResult {
    kTrxOkaoOk = 0,
    kTrxOkaoFaceFailed = 1,  ///< A step failed for some face.
    kTrxOkaoSetUpFailed = -6,
    kTrxOkaoNoMemory = -7,
    kTrxOkaoLibraryFailed = -8,
    kTrxOkaoOutOfRange = -9,
    kTrxOkaoMissingArgument = -10,
};

/// What to analyse. Detection always runs; the estimations need the parts.
enum TrxOkaoFlag : unsigned { kTrxOkaoDetect = 1, kTrxOkaoParts = 2, kTrxOkaoEstimateA = 4, kTrxOkaoEstimateB = 8 };
inline constexpr unsigned kTrxOkaoEverything = kTrxOkaoDetect | kTrxOkaoParts | kTrxOkaoEstimateA | kTrxOkaoEstimateB;

/// Reasons to reject a face.
enum TrxOkaoRejection : unsigned {
    kTrxOkaoWeakPoint0 = 0x01,
    kTrxOkaoWeakPoint1 = 0x02,
    kTrxOkaoYaw = 0x04,
    kTrxOkaoPitch = 0x08,
    kTrxOkaoRoll = 0x10,
    kTrxOkaoWeakEstimateA = 0x20,
    kTrxOkaoWeakEstimateB = 0x40,
};

struct TrxOkaoMemory {
    std::size_t workSize = 0;
    std::unique_ptr<std::byte[]> work;
    std::size_t secondSize = 0;
    std::unique_ptr<std::byte[]> second;
};

/// The initial values are the worker's.
struct TrxOkaoParam {
    int faceLimit = 4;  ///< 1 to 1023; with an estimation at most 4.
    int resultMode = 0;
    int minFaceSize = 140;  ///< 20 or more.
    int maxFaceSize = 300;  ///< 8192 or less.
    std::array<std::uint32_t, 3> angles = {0x803803, 0x803803, 0};
    int detectionSetting1 = 0;   ///< 0 to 1000.
    int detectionSetting2 = 33;  ///< 20 to 40.
    int timeLimit = 0;           ///< 0 to 1,000,000.
    int partsMode1 = 0;          ///< 0 to 2.
    int partsMode2 = 0;          ///< 0 or 1.
    int historySlots = 100;      ///< 1 to 100.
    int pointThreshold = 500;
    int yawLimit = 15;  ///< This and the next two: 0 to 180 degrees.
    int pitchLimit = 15;
    int rollLimit = 30;
    int thresholdA = 300;
    int thresholdB = 300;
};

/// One estimation's results for the last pictures. When it is full, a face's least confident result makes room.
struct TrxOkaoHistory {
    static constexpr int kMaxFaces = 4;
    static constexpr int kMaxSlots = 100;
    static constexpr int kNoKey = -1;

    struct Entry {
        platform::Face::Handle result = nullptr;
        int key = kNoKey;  ///< The result's confidence. The caller writes kNoKey to drop it.
    };

    platform::Face::Handle estimator = nullptr;
    std::array<std::array<Entry, kMaxSlots>, kMaxFaces> entries;  ///< By face, then slot.
    int faces = 0;                                                ///< Of those created.
    int slots = 0;
    int count = 0;  ///< Pictures analysed, up to `slots`.
    std::array<int, kMaxFaces> currentSlots{};
};

struct TrxOkaoHandles {
    platform::Face::Handle detector = nullptr;
    platform::Face::Handle detectionResult = nullptr;
    platform::Face::Handle parts = nullptr;
    platform::Face::Handle partsResult = nullptr;
    TrxOkaoHistory a;
    TrxOkaoHistory b;
};

/// The caller's arrays, each with an element for every face up to the limit. Those that no flag needs may be empty.
struct TrxOkaoOutput {
    int faceCount = 0;
    std::span<platform::Face::Info> faces;
    std::span<platform::Face::Parts> parts;
    std::span<platform::Face::Estimate> a;
    std::span<platform::Face::Estimate> b;
};

struct TrxOkaoJob {
    platform::Face::GreyPicture picture;
    TrxOkaoMemory& memory;
    const TrxOkaoParam& param;
    int faceLimit;
    TrxOkaoOutput& output;
};

/// A size of 0 means 2,000,000 bytes for the first buffer and 500,000 for the second.
int TrxOkaoAllocWorkMemory(TrxOkaoMemory* memory, std::size_t workSize, std::size_t secondSize);
void TrxOkaoFreeWorkMemory(TrxOkaoMemory& memory);

/// Hands the buffers to the library, and takes them back.
int TrxOkaoMemoryInitialize(TrxOkaoMemory& memory);
int TrxOkaoMemoryFinalize();

/// After a failure the library's memory is released; the handles that were made stay in the record.
int TrxOkaoParamInitialize(const TrxOkaoParam& param, TrxOkaoHandles* handles, unsigned flags);
int TrxOkaoParamFinalize(TrxOkaoHandles& handles);

int TrxOkaoDetectFaces(const platform::Face::GreyPicture& picture, int& count, TrxOkaoHandles& handles, int faceLimit);

/// The whole analysis of one picture. Without handles it sets the library up for this call alone.
int TrxOkaoExecute(const TrxOkaoJob& job, unsigned flags, TrxOkaoHandles* handles);
int TrxOkaoExecuteOnce(const TrxOkaoJob& job);
int TrxOkaoExecuteFull(const TrxOkaoJob& job, TrxOkaoHandles& handles);
int TrxOkaoExecuteEstimateB(const TrxOkaoJob& job, TrxOkaoHandles& handles);
int TrxOkaoExecuteEstimateA(const TrxOkaoJob& job, TrxOkaoHandles& handles);
int TrxOkaoExecuteParts(const TrxOkaoJob& job, TrxOkaoHandles& handles);
int TrxOkaoExecuteDetect(const TrxOkaoJob& job, TrxOkaoHandles& handles);

/// Each answers TrxOkaoRejection bits. The second and third add that of their estimation to those of the first.
unsigned TrxOkaoCheckFace(const TrxOkaoParam& param, const platform::Face::Parts& parts);
unsigned TrxOkaoCheckFaceA(const TrxOkaoParam& param, const platform::Face::Parts& parts, int confidence);
unsigned TrxOkaoCheckFaceB(const TrxOkaoParam& param, const platform::Face::Parts& parts, int confidence);

/// Between the face's first two corners: its size.
int TrxOkaoDistance(const platform::Face::Info& face);
std::int64_t TrxOkaoDistanceSquared(const platform::Face::Info& face);

/// From three bytes a pixel, in rows of TrxOkaoImageStride, to one. With `flip` the last row comes first.
int TrxOkaoConvertImage(std::span<const std::uint8_t> color, int width, int height, std::span<std::uint8_t> grey,
                        bool flip);
int TrxOkaoImageStride(int width);

/// The library's clock stands still, so its time limit never ends a search.
std::uint32_t TrxOkaoGetTime();
std::uint32_t TrxOkaoGetElapsed(std::uint32_t start);
