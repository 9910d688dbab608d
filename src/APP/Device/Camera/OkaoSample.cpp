#include "APP/Device/Camera/OkaoSample.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "APP/Device/Camera/TrxOkao.h"
#include "APP/Device/Camera/USBCamera.h"
#include "APP/Device/Frame/Instance.h"
#include "APP/System/Log/Log.h"

namespace Sys::Device {
namespace {

namespace Face = platform::Face;

/// The library, set up for the worker's thread.
class Analyser {
public:
    struct Finding {
        std::optional<Face::Estimate> a;
        std::optional<Face::Estimate> b;
    };

    Analyser()
        : m_bReady(TrxOkaoAllocWorkMemory(&m_memory, 0, 0) == kTrxOkaoOk &&
                   TrxOkaoMemoryInitialize(m_memory) == kTrxOkaoOk &&
                   TrxOkaoParamInitialize(m_param, &m_handles, kTrxOkaoEverything) == kTrxOkaoOk) {}

    ~Analyser() {
        if (m_bReady) {
            TrxOkaoParamFinalize(m_handles);
            TrxOkaoMemoryFinalize();
        }
    }

    bool IsReady() const { return m_bReady; }

    /// Of the largest face, which is the player's; nothing when there is none that looks at the camera.
    std::optional<Finding> Analyse(const CameraFrame& frame) {
        constexpr int kFaces = TrxOkaoHistory::kMaxFaces;
        std::array<Face::Info, kFaces> faces;
        std::array<Face::Parts, kFaces> parts;
        std::array<Face::Estimate, kFaces> a;
        std::array<Face::Estimate, kFaces> b;
        TrxOkaoOutput output{0, faces, parts, a, b};
        const TrxOkaoJob job{{m_grey, frame.kWidth, frame.kHeight}, m_memory, m_param, kFaces, output};
        if (TrxOkaoConvertImage(frame.pixels, frame.kWidth, frame.kHeight, m_grey, false) != kTrxOkaoOk ||
            TrxOkaoExecuteFull(job, m_handles) < kTrxOkaoOk || output.faceCount <= 0) {
            return std::nullopt;
        }

        const std::span found = std::span(faces).first(output.faceCount);
        const auto player = std::ranges::max_element(found, {}, TrxOkaoDistance) - found.begin();
        if (TrxOkaoCheckFace(m_param, parts[player]) != 0) {
            return std::nullopt;
        }
        Finding finding;
        if (TrxOkaoCheckFaceA(m_param, parts[player], a[player].confidence) == 0) {
            finding.a = a[player];
        }
        if (TrxOkaoCheckFaceB(m_param, parts[player], b[player].confidence) == 0) {
            finding.b = b[player];
        }
        return finding;
    }

private:
    const TrxOkaoParam m_param;
    TrxOkaoMemory m_memory;
    TrxOkaoHandles m_handles;
    std::vector<std::uint8_t> m_grey = std::vector<std::uint8_t>(CameraFrame::kWidth * CameraFrame::kHeight);
    const bool m_bReady;
};

void KeepBetter(Face::Estimate& best, const std::optional<Face::Estimate>& found) {
    if (found && found->confidence > best.confidence) {
        best = *found;
    }
}

}  // namespace

class OkaoSample::impl {
public:
    enum class State { SettingUp, Ready, Failed };

    /// Hands the worker the camera's picture, if it is a new one. A picture that it has not begun is replaced.
    void Update() {
        const std::shared_ptr<const CameraFrame> frame = USBCamera::GetFrame();
        if (std::exchange(m_pLastFrame, frame) != frame && recognizing) {
            const std::lock_guard lock(m_mutex);
            m_pPending = frame;
            m_pictureArrived.notify_one();
        }
    }

    Recognition GetRecognition() {
        const std::lock_guard lock(m_mutex);
        return m_recognition;
    }

    void ResetRecognition() {
        const std::lock_guard lock(m_mutex);
        m_recognition = {};
        m_pPending.reset();
    }

    std::atomic<State> state = State::SettingUp;
    bool recognizing = false;

private:
    void Run(std::stop_token stop) {
        Analyser analyser;
        state = analyser.IsReady() ? State::Ready : State::Failed;
        if (!analyser.IsReady()) {
            Printf(kLogError, "[OKAO]the face detection could not be set up\n");
            return;
        }
        while (const std::shared_ptr<const CameraFrame> frame = AwaitPicture(stop)) {
            const std::optional<Analyser::Finding> finding = analyser.Analyse(*frame);
            const std::lock_guard lock(m_mutex);
            ++m_recognition.pictures;
            if (finding) {
                ++m_recognition.faces;
                KeepBetter(m_recognition.a, finding->a);
                KeepBetter(m_recognition.b, finding->b);
            }
        }
    }

    std::shared_ptr<const CameraFrame> AwaitPicture(std::stop_token stop) {
        std::unique_lock lock(m_mutex);
        m_pictureArrived.wait(lock, stop, [this] { return m_pPending != nullptr; });
        return std::exchange(m_pPending, nullptr);
    }

    std::shared_ptr<const CameraFrame> m_pLastFrame;
    std::mutex m_mutex;
    std::condition_variable_any m_pictureArrived;
    std::shared_ptr<const CameraFrame> m_pPending;
    Recognition m_recognition;
    std::jthread m_thread{std::bind_front(&impl::Run, this)};
};

void OkaoSample::Create() {
    EnsureInstance<impl>();
}

void OkaoSample::Finalize() {
    Instance<impl>().reset();
}

bool OkaoSample::IsCreated() {
    return Instance<impl>() != nullptr;
}

void OkaoSample::Restart() {
    if (IsCreated()) {
        Finalize();
        Create();
    }
}

void OkaoSample::Update() {
    if (IsCreated()) {
        Instance<impl>()->Update();
    }
}

bool OkaoSample::IsReady() {
    return IsCreated() && Instance<impl>()->state == impl::State::Ready;
}

bool OkaoSample::IsFailed() {
    return IsCreated() && Instance<impl>()->state == impl::State::Failed;
}

void OkaoSample::StartRecognize() {
    if (IsCreated()) {
        Instance<impl>()->recognizing = true;
        USBCamera::RequestStart();
    }
}

void OkaoSample::StopRecognize() {
    if (IsCreated()) {
        Instance<impl>()->recognizing = false;
        USBCamera::RequestStop();
    }
}

void OkaoSample::ResetRecognize() {
    if (IsCreated()) {
        Instance<impl>()->ResetRecognition();
    }
}

OkaoSample::Recognition OkaoSample::GetRecognition() {
    return IsCreated() ? Instance<impl>()->GetRecognition() : Recognition();
}

}  // namespace Sys::Device
