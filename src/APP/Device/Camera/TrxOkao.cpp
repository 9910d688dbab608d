#include "APP/Device/Camera/TrxOkao.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

using namespace platform::Face;

namespace {

constexpr std::size_t kDefaultWorkSize = 2'000'000;
constexpr std::size_t kDefaultSecondSize = 500'000;
constexpr int kColorBytes = 3;
constexpr int kRowAlignment = 4;

constexpr int kMaxFaceLimit = 1023;
constexpr int kSmallestFace = 20;
constexpr int kLargestFace = 8192;
constexpr int kMaxSetting1 = 1000;
constexpr int kMinSetting2 = 20;
constexpr int kMaxSetting2 = 40;
constexpr int kSetting2Companion = 33;
constexpr int kMaxTimeLimit = 1'000'000;
constexpr int kMaxAngle = 180;
constexpr int kMaxPartsMode1 = 2;
constexpr int kMaxPartsMode2 = 1;

/// The numbers by which the diagnostic line names the steps of a face's analysis.
enum Step { kStepInfo = 633, kStepSetFace = 649, kStepDetectParts = 657, kStepPoints = 673, kStepDirection = 684 };

struct Estimation {
    TrxOkaoFlag flag;
    Kind estimator;
    Kind result;
    TrxOkaoHistory TrxOkaoHandles::*history;
    std::span<Estimate> TrxOkaoOutput::*output;
    int stepSetParts;
    int stepEstimate;
    int stepRead;
};

constexpr Estimation kEstimations[] = {
    {kTrxOkaoEstimateA, Kind::EstimatorA, Kind::ResultA, &TrxOkaoHandles::a, &TrxOkaoOutput::a, 709, 719, 731},
    {kTrxOkaoEstimateB, Kind::EstimatorB, Kind::ResultB, &TrxOkaoHandles::b, &TrxOkaoOutput::b, 788, 798, 811},
};

bool IsWithin(int value, int low, int high) {
    return value >= low && value <= high;
}

/// A row of checks and library calls, of which none runs after the first that fails.
class SetUp {
public:
    int GetResult() const { return m_niResult; }

    void Check(bool inRange, TrxOkaoResult failure = kTrxOkaoOutOfRange) {
        if (m_niResult == kTrxOkaoOk && !inRange) {
            m_niResult = failure;
        }
    }

    template <class Method, class... Arguments>
    void Call(Method method, const Arguments&... arguments) {
        if (m_niResult == kTrxOkaoOk) {
            Check((GetLibrary().*method)(arguments...), kTrxOkaoLibraryFailed);
        }
    }

    void Create(Handle& handle, Kind kind, int faceLimit = 0, int mode = 0) {
        if (m_niResult == kTrxOkaoOk) {
            handle = GetLibrary().Create(kind, faceLimit, mode);
            Check(handle != nullptr, kTrxOkaoLibraryFailed);
        }
    }

private:
    int m_niResult = kTrxOkaoOk;
};

void SetUpDetection(SetUp& setUp, const TrxOkaoParam& param, TrxOkaoHandles& handles) {
    setUp.Create(handles.detector, Kind::Detector);
    setUp.Check(IsWithin(param.faceLimit, 1, kMaxFaceLimit));
    setUp.Create(handles.detectionResult, Kind::DetectionResult, param.faceLimit, param.resultMode);

    setUp.Check(param.minFaceSize >= kSmallestFace && param.maxFaceSize <= kLargestFace);
    setUp.Call(&Library::SetFaceSizeRange, handles.detector, param.minFaceSize, param.maxFaceSize);
    setUp.Call(&Library::SetAngles, handles.detector, param.angles);

    setUp.Check(IsWithin(param.detectionSetting1, 0, kMaxSetting1));
    setUp.Call(&Library::SetDetectionSetting1, handles.detector, param.detectionSetting1, 0);
    setUp.Check(IsWithin(param.detectionSetting2, kMinSetting2, kMaxSetting2));
    setUp.Call(&Library::SetDetectionSetting2, handles.detector, param.detectionSetting2, kSetting2Companion);
    setUp.Check(IsWithin(param.timeLimit, 0, kMaxTimeLimit));
    setUp.Call(&Library::SetTimeLimit, handles.detector, param.timeLimit, 0,
               ClockHooks{TrxOkaoGetTime, TrxOkaoGetElapsed});
    for (const int limit : {param.yawLimit, param.pitchLimit, param.rollLimit}) {
        setUp.Check(IsWithin(limit, 0, kMaxAngle), kTrxOkaoLibraryFailed);
    }
}

void SetUpParts(SetUp& setUp, const TrxOkaoParam& param, TrxOkaoHandles& handles) {
    setUp.Create(handles.parts, Kind::PartsDetector);
    setUp.Create(handles.partsResult, Kind::PartsResult);
    setUp.Check(IsWithin(param.partsMode1, 0, kMaxPartsMode1));
    setUp.Call(&Library::SetPartsMode1, handles.parts, param.partsMode1);
    setUp.Check(IsWithin(param.partsMode2, 0, kMaxPartsMode2));
    setUp.Call(&Library::SetPartsMode2, handles.parts, param.partsMode2);
}

void SetUpHistory(SetUp& setUp, const TrxOkaoParam& param, const Estimation& estimation, TrxOkaoHistory& history) {
    setUp.Check(param.faceLimit <= TrxOkaoHistory::kMaxFaces);
    setUp.Check(IsWithin(param.historySlots, 1, TrxOkaoHistory::kMaxSlots));
    if (setUp.GetResult() != kTrxOkaoOk) {
        return;
    }
    history = {};
    history.faces = param.faceLimit;
    history.slots = param.historySlots;
    setUp.Create(history.estimator, estimation.estimator);
    for (int slot = 0; slot < history.slots; ++slot) {
        for (int face = 0; face < history.faces; ++face) {
            setUp.Create(history.entries[face][slot].result, estimation.result);
        }
    }
}

void Delete(SetUp& setUp, Handle& handle) {
    if (handle != nullptr) {
        setUp.Call(&Library::Delete, handle);
    }
    if (setUp.GetResult() == kTrxOkaoOk) {
        handle = nullptr;
    }
}

int ReleaseMemoryAfterFailure(int result) {
    if (result != kTrxOkaoOk) {
        TrxOkaoMemoryFinalize();
    }
    return result;
}

TrxOkaoHistory::Entry& ChooseSlot(TrxOkaoHistory& history, int face) {
    const std::span entries = std::span(history.entries[face]).first(history.slots);
    const auto chosen = history.count < history.slots
                            ? entries.begin() + history.count
                            : std::ranges::min_element(entries, {}, &TrxOkaoHistory::Entry::key);
    history.currentSlots[face] = chosen - entries.begin();
    chosen->key = TrxOkaoHistory::kNoKey;
    return *chosen;
}

/// The steps for one detected face.
class FaceAnalysis {
public:
    FaceAnalysis(const TrxOkaoJob& job, TrxOkaoHandles& handles, int face)
        : m_job(job), m_handles(handles), m_niFace(face) {}

    bool Run(unsigned flags) {
        Info& info = m_job.output.faces[m_niFace];
        if (!Passed(m_library.GetFaceInfo(m_handles.detectionResult, m_niFace, info), kStepInfo)) {
            info.confidence = kUnknown;
            return false;
        }
        if ((flags & kTrxOkaoParts) == 0) {
            return true;
        }
        if (!FindParts(m_job.output.parts[m_niFace])) {
            return false;
        }
        bool succeeded = true;
        for (const Estimation& estimation : kEstimations) {
            if ((flags & estimation.flag) != 0 && !RunEstimation(estimation)) {
                succeeded = false;
            }
        }
        return succeeded;
    }

private:
    bool Passed(bool succeeded, int step) const {
        if (!succeeded) {
            std::printf("**************** index = %d, line = %d ****************\n", m_niFace, step);
        }
        return succeeded;
    }

    bool FindParts(Parts& parts) {
        const bool hasPoints =
            Passed(m_library.SetFace(m_handles.parts, m_handles.detectionResult, m_niFace), kStepSetFace) &&
            Passed(m_library.DetectParts(m_handles.parts, m_job.picture, m_handles.partsResult), kStepDetectParts) &&
            Passed(m_library.GetPoints(m_handles.partsResult, parts), kStepPoints);
        if (!hasPoints) {
            parts.confidences.fill(kUnknown);
            return false;
        }
        return Passed(m_library.GetDirection(m_handles.partsResult, parts), kStepDirection);
    }

    bool RunEstimation(const Estimation& estimation) {
        TrxOkaoHistory& history = m_handles.*estimation.history;
        Estimate& estimate = (m_job.output.*estimation.output)[m_niFace];
        estimate = {};
        if (!Passed(m_niFace < history.faces, estimation.stepSetParts)) {
            return false;
        }
        TrxOkaoHistory::Entry& entry = ChooseSlot(history, m_niFace);
        Estimate read;
        if (!Passed(m_library.SetParts(history.estimator, m_handles.partsResult), estimation.stepSetParts) ||
            !Passed(m_library.RunEstimate(history.estimator, m_job.picture, entry.result), estimation.stepEstimate) ||
            !Passed(m_library.GetEstimate(entry.result, read), estimation.stepRead)) {
            return false;
        }
        estimate = read;
        entry.key = read.confidence;
        return true;
    }

    Library& m_library = GetLibrary();
    const TrxOkaoJob& m_job;
    TrxOkaoHandles& m_handles;
    const int m_niFace;
};

int CheckArguments(const TrxOkaoJob& job, unsigned flags) {
    const auto lacks = [&](unsigned flag, auto array) {
        return (flags & flag) != 0 && std::ssize(array) < std::max(job.faceLimit, 1);
    };
    flags |= kTrxOkaoDetect;
    const GreyPicture& picture = job.picture;
    if (picture.pixels.empty() || !job.memory.work || !job.memory.second || lacks(kTrxOkaoDetect, job.output.faces) ||
        lacks(kTrxOkaoParts, job.output.parts) || lacks(kTrxOkaoEstimateA, job.output.a) ||
        lacks(kTrxOkaoEstimateB, job.output.b)) {
        return kTrxOkaoMissingArgument;
    }
    const bool inRange = picture.width > 0 && picture.height > 0 && job.faceLimit > 0 &&
                         std::ssize(picture.pixels) / picture.width >= picture.height;
    return inRange ? kTrxOkaoOk : kTrxOkaoOutOfRange;
}

int Analyse(const TrxOkaoJob& job, unsigned flags, TrxOkaoHandles& handles) {
    if (TrxOkaoDetectFaces(job.picture, job.output.faceCount, handles, job.faceLimit) != kTrxOkaoOk) {
        return kTrxOkaoSetUpFailed;
    }
    int result = kTrxOkaoOk;
    for (int face = 0; face < job.output.faceCount; ++face) {
        if (!FaceAnalysis(job, handles, face).Run(flags)) {
            result = kTrxOkaoFaceFailed;
        }
    }
    for (const Estimation& estimation : kEstimations) {
        TrxOkaoHistory& history = handles.*estimation.history;
        if ((flags & estimation.flag) != 0 && history.count < history.slots) {
            ++history.count;
        }
    }
    return result;
}

int AnalyseOnce(const TrxOkaoJob& job, unsigned flags) {
    TrxOkaoHandles handles;
    int result = TrxOkaoMemoryInitialize(job.memory);
    if (result == kTrxOkaoOk) {
        result = TrxOkaoParamInitialize(job.param, &handles, flags);
    }
    if (result != kTrxOkaoOk) {
        std::printf("ParamInitialize failed.ret=%d\n", result);
        return kTrxOkaoSetUpFailed;
    }
    result = Analyse(job, flags, handles);
    TrxOkaoParamFinalize(handles);
    TrxOkaoMemoryFinalize();
    return result;
}

unsigned If(bool condition, TrxOkaoRejection reason) {
    return condition ? unsigned{reason} : 0;
}

}  // namespace

int TrxOkaoAllocWorkMemory(TrxOkaoMemory* memory, std::size_t workSize, std::size_t secondSize) {
    if (memory == nullptr) {
        return kTrxOkaoMissingArgument;
    }
    memory->workSize = workSize != 0 ? workSize : kDefaultWorkSize;
    memory->secondSize = secondSize != 0 ? secondSize : kDefaultSecondSize;
    memory->work.reset(new (std::nothrow) std::byte[memory->workSize]);
    memory->second.reset(new (std::nothrow) std::byte[memory->secondSize]);
    if (!memory->work || !memory->second) {
        TrxOkaoFreeWorkMemory(*memory);
        return kTrxOkaoNoMemory;
    }
    return kTrxOkaoOk;
}

void TrxOkaoFreeWorkMemory(TrxOkaoMemory& memory) {
    memory = {};
}

int TrxOkaoMemoryInitialize(TrxOkaoMemory& memory) {
    if (!memory.work || !memory.second) {
        return kTrxOkaoMissingArgument;
    }
    if (!GetLibrary().SetWorkMemory({memory.work.get(), memory.workSize})) {
        return kTrxOkaoLibraryFailed;
    }
    if (!GetLibrary().SetSecondMemory({memory.second.get(), memory.secondSize})) {
        GetLibrary().ReleaseWorkMemory();
        return kTrxOkaoLibraryFailed;
    }
    return kTrxOkaoOk;
}

int TrxOkaoMemoryFinalize() {
    GetLibrary().ReleaseSecondMemory();
    GetLibrary().ReleaseWorkMemory();
    return kTrxOkaoOk;
}

int TrxOkaoParamInitialize(const TrxOkaoParam& param, TrxOkaoHandles* handles, unsigned flags) {
    if (handles == nullptr) {
        return ReleaseMemoryAfterFailure(kTrxOkaoMissingArgument);
    }
    SetUp setUp;
    SetUpDetection(setUp, param, *handles);
    if ((flags & kTrxOkaoParts) != 0) {
        SetUpParts(setUp, param, *handles);
    }
    for (const Estimation& estimation : kEstimations) {
        if ((flags & estimation.flag) != 0) {
            SetUpHistory(setUp, param, estimation, handles->*estimation.history);
        }
    }
    return ReleaseMemoryAfterFailure(setUp.GetResult());
}

int TrxOkaoParamFinalize(TrxOkaoHandles& handles) {
    SetUp setUp;
    for (Handle* handle : {&handles.detector, &handles.detectionResult, &handles.parts, &handles.partsResult}) {
        Delete(setUp, *handle);
    }
    for (TrxOkaoHistory* history : {&handles.a, &handles.b}) {
        Delete(setUp, history->estimator);
        for (int slot = 0; slot < history->slots; ++slot) {
            for (int face = 0; face < history->faces; ++face) {
                Delete(setUp, history->entries[face][slot].result);
            }
        }
    }
    return ReleaseMemoryAfterFailure(setUp.GetResult());
}

int TrxOkaoDetectFaces(const GreyPicture& picture, int& count, TrxOkaoHandles& handles, int faceLimit) {
    if (!GetLibrary().Detect(handles.detector, picture, handles.detectionResult) ||
        !GetLibrary().GetFaceCount(handles.detectionResult, count)) {
        return kTrxOkaoLibraryFailed;
    }
    count = std::min(count, faceLimit);
    return kTrxOkaoOk;
}

int TrxOkaoExecute(const TrxOkaoJob& job, unsigned flags, TrxOkaoHandles* handles) {
    if (const int result = CheckArguments(job, flags); result != kTrxOkaoOk) {
        return result;
    }
    return handles != nullptr ? Analyse(job, flags, *handles) : AnalyseOnce(job, flags);
}

int TrxOkaoExecuteOnce(const TrxOkaoJob& job) {
    return TrxOkaoExecute(job, kTrxOkaoEverything, nullptr);
}

int TrxOkaoExecuteFull(const TrxOkaoJob& job, TrxOkaoHandles& handles) {
    return TrxOkaoExecute(job, kTrxOkaoEverything, &handles);
}

int TrxOkaoExecuteEstimateB(const TrxOkaoJob& job, TrxOkaoHandles& handles) {
    return TrxOkaoExecute(job, kTrxOkaoDetect | kTrxOkaoParts | kTrxOkaoEstimateB, &handles);
}

int TrxOkaoExecuteEstimateA(const TrxOkaoJob& job, TrxOkaoHandles& handles) {
    return TrxOkaoExecute(job, kTrxOkaoDetect | kTrxOkaoParts | kTrxOkaoEstimateA, &handles);
}

int TrxOkaoExecuteParts(const TrxOkaoJob& job, TrxOkaoHandles& handles) {
    return TrxOkaoExecute(job, kTrxOkaoDetect | kTrxOkaoParts, &handles);
}

int TrxOkaoExecuteDetect(const TrxOkaoJob& job, TrxOkaoHandles& handles) {
    return TrxOkaoExecute(job, kTrxOkaoDetect, &handles);
}

unsigned TrxOkaoCheckFace(const TrxOkaoParam& param, const Parts& parts) {
    return If(parts.confidences[0] < param.pointThreshold, kTrxOkaoWeakPoint0) |
           If(parts.confidences[1] < param.pointThreshold, kTrxOkaoWeakPoint1) |
           If(std::abs(parts.yaw) > param.yawLimit, kTrxOkaoYaw) |
           If(std::abs(parts.pitch) > param.pitchLimit, kTrxOkaoPitch) |
           If(std::abs(parts.roll) > param.rollLimit, kTrxOkaoRoll);
}

unsigned TrxOkaoCheckFaceA(const TrxOkaoParam& param, const Parts& parts, int confidence) {
    return TrxOkaoCheckFace(param, parts) | If(confidence < param.thresholdA, kTrxOkaoWeakEstimateA);
}

unsigned TrxOkaoCheckFaceB(const TrxOkaoParam& param, const Parts& parts, int confidence) {
    return TrxOkaoCheckFace(param, parts) | If(confidence < param.thresholdB, kTrxOkaoWeakEstimateB);
}

int TrxOkaoDistance(const Info& face) {
    return static_cast<int>(std::sqrt(TrxOkaoDistanceSquared(face)));
}

std::int64_t TrxOkaoDistanceSquared(const Info& face) {
    const std::int64_t x = face.corners[0].x - face.corners[1].x;
    const std::int64_t y = face.corners[0].y - face.corners[1].y;
    return x * x + y * y;
}

int TrxOkaoConvertImage(std::span<const std::uint8_t> color, int width, int height, std::span<std::uint8_t> grey,
                        bool flip) {
    if (color.empty() || grey.empty()) {
        return kTrxOkaoMissingArgument;
    }
    if (width <= 0 || height <= 0 || std::ssize(grey) / width < height ||
        std::ssize(color) / TrxOkaoImageStride(width) < height) {
        return kTrxOkaoOutOfRange;
    }
    const std::size_t stride = TrxOkaoImageStride(width);
    const std::size_t rowSize = width * kColorBytes;
    const std::unique_ptr<std::uint8_t[]> packed(new (std::nothrow) std::uint8_t[rowSize * height]);
    if (!packed) {
        return kTrxOkaoNoMemory;
    }
    for (int row = 0; row < height; ++row) {
        std::ranges::copy(color.subspan((flip ? height - 1 - row : row) * stride, rowSize), &packed[row * rowSize]);
    }
    return GetLibrary().ConvertToGrey({packed.get(), rowSize * height}, grey) ? kTrxOkaoOk : kTrxOkaoLibraryFailed;
}

int TrxOkaoImageStride(int width) {
    return (width * kColorBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

std::uint32_t TrxOkaoGetTime() {
    return 0;
}

std::uint32_t TrxOkaoGetElapsed(std::uint32_t) {
    return 0;
}
