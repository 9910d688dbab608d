#include "APP/Device/Camera/USBCamera.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "APP/Device/Frame/Instance.h"
#include "APP/System/Log/Log.h"
#include "platform/Site/SiteSettings.h"

namespace Sys::Device {

class USBCamera::impl {
public:
    enum class State { Opening, Open, NotOpened, Lost };

    struct View {
        State state = State::Opening;
        std::shared_ptr<const CameraFrame> frame;
    };

    explicit impl(std::unique_ptr<VideoSource> source) : m_pSource(std::move(source)) { Restart(); }

    void Restart() {
        m_thread = {};
        m_shared = {};
        m_bCapture = false;
        view = {};
        m_thread = std::jthread(std::bind_front(&impl::Run, this));
    }

    void Update() {
        const std::lock_guard lock(m_mutex);
        view = m_shared;
    }

    void RequestCapture(bool capture) {
        const std::lock_guard lock(m_mutex);
        m_bCapture = capture;
        m_requested.notify_one();
    }

    View view;  ///< The main thread's copy, for this frame.

private:
    void Run(std::stop_token stop) {
        if (!m_pSource->Open()) {
            Printf(kLogWarning, "[UVCC]the camera does not open\n");
            return Publish(State::NotOpened);
        }
        Publish(State::Open);
        while (AwaitCaptureRequest(stop)) {
            const bool sound = m_pSource->Start() && Capture(stop);
            m_pSource->Stop();
            if (!sound) {
                Printf(kLogError, "[UVCC]the camera has stopped delivering\n");
                return Publish(State::Lost);
            }
        }
    }

    bool AwaitCaptureRequest(std::stop_token stop) {
        std::unique_lock lock(m_mutex);
        return m_requested.wait(lock, stop, [this] { return m_bCapture; }) && !stop.stop_requested();
    }

    /// Until it is told to stop; false when the source fails first.
    bool Capture(std::stop_token stop) {
        while (!stop.stop_requested()) {
            const auto frame = std::make_shared<CameraFrame>();
            const VideoSource::Capture result = m_pSource->Read(*frame);
            if (result == VideoSource::Capture::Failed) {
                return false;
            }
            const std::lock_guard lock(m_mutex);
            if (!m_bCapture) {
                break;
            }
            if (result == VideoSource::Capture::Frame) {
                m_shared.frame = frame;
            }
        }
        return true;
    }

    void Publish(State state) {
        const std::lock_guard lock(m_mutex);
        m_shared.state = state;
    }

    const std::unique_ptr<VideoSource> m_pSource;
    std::mutex m_mutex;
    std::condition_variable_any m_requested;
    View m_shared;
    bool m_bCapture = false;
    std::jthread m_thread;
};

void USBCamera::Create(std::unique_ptr<VideoSource> source) {
    EnsureInstance<impl>(source ? std::move(source)
                                : MakeV4l2Source(platform::SiteSetting("camera.device", "/dev/video0")));
}

void USBCamera::Finalize() {
    Instance<impl>().reset();
}

void USBCamera::Restart() {
    if (Instance<impl>()) {
        Instance<impl>()->Restart();
    }
}

void USBCamera::Update() {
    if (Instance<impl>()) {
        Instance<impl>()->Update();
    }
}

bool USBCamera::IsInitialized() {
    return Instance<impl>() && Instance<impl>()->view.state != impl::State::Opening && !IsFailed();
}

bool USBCamera::IsFailed() {
    return Instance<impl>() && Instance<impl>()->view.state == impl::State::NotOpened;
}

bool USBCamera::IsError() {
    return IsFailed() || (Instance<impl>() && Instance<impl>()->view.state == impl::State::Lost);
}

void USBCamera::RequestStart() {
    if (Instance<impl>()) {
        Instance<impl>()->RequestCapture(true);
    }
}

void USBCamera::RequestStop() {
    if (Instance<impl>()) {
        Instance<impl>()->RequestCapture(false);
    }
}

std::shared_ptr<const CameraFrame> USBCamera::GetFrame() {
    return Instance<impl>() ? Instance<impl>()->view.frame : nullptr;
}

}  // namespace Sys::Device
