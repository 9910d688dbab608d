#include "APP/Mode/TestMode/Devices/CameraTest.h"

#include <cstring>

#include "APP/Device/Camera/OkaoSample.h"
#include "APP/Device/Camera/USBCamera.h"
#include "APP/Device/Camera/VideoSource.h"
#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"
#include "APP/Mode/TestMode/Resources/TestModePictures.h"
#include "APP/System/Render/Resources.h"
#include "engine/Texture/Texture.h"

namespace Mode {
namespace {

using Sys::Device::CameraFrame;
using Sys::Device::USBCamera;

constexpr int kTextTitle = 103;
constexpr int kTextPause = 136;
constexpr int kFirstBank = 251;
constexpr uint32_t kFirstTexture = kFirstTestModePicture + 14;
constexpr std::size_t kBufferBytes = CameraFrame::kWidth * CameraFrame::kHeight * 4;
constexpr std::size_t kBufferAlignment = 128;

constexpr auto kRows = [] {
    std::array<TestModeItem, 17> rows;
    rows.fill(TestModeItem::Blank());
    rows.front() = TestModeItem::Line(kTextPause);
    rows.back() = TestModeItem::Line(kTextExit);
    return rows;
}();

bool IsCameraWorking() {
    return USBCamera::IsInitialized() && !USBCamera::IsError();
}

}  // namespace

TestModeCameraTest::TestModeCameraTest() {
    SetItems(kRows);
    SetPage(kTextTitle);
    for (int buffer = 0; buffer < kBuffers; ++buffer) {
        m_buffers[buffer].reset(
            static_cast<std::uint8_t*>(qoMemoryAlloc(qoMemoryKind::Main, kBufferAlignment, kBufferBytes)));
        if (m_buffers[buffer]) {
            std::memset(m_buffers[buffer].get(), 0xFF, kBufferBytes);
            Register(buffer);
        }
    }
}

TestModeCameraTest::~TestModeCameraTest() {
    if (USBCamera::IsInitialized()) {
        USBCamera::RequestStop();
    }
    for (int buffer = 0; buffer < kBuffers; ++buffer) {
        Sys::Util::SysTextureReleaseBank(kFirstBank + buffer);
    }
}

void TestModeCameraTest::Register(int buffer) {
    if (m_buffers[buffer]) {
        qoTextureLoadFromMemoryPointer(m_buffers[buffer].get(), kFirstTexture + buffer, CameraFrame::kWidth,
                                       CameraFrame::kHeight, kFormatArgb8, 0, kFirstBank + buffer);
    }
}

void TestModeCameraTest::OnEnter(Sys::Setting::SettingData& /*settings*/) {
    m_bPaused = false;
    Sys::Device::OkaoSample::StartRecognize();
}

void TestModeCameraTest::Update() {
    TestModeStdMenu::Update();
    if (IsDecided(kTextPause)) {
        m_bPaused = !m_bPaused;
        if (USBCamera::IsInitialized()) {
            m_bPaused ? USBCamera::RequestStop() : USBCamera::RequestStart();
        }
    }
    Refresh();
}

void TestModeCameraTest::Refresh() {
    if (m_niFrame < kRefreshFrames) {
        ++m_niFrame;
        return;
    }
    const int written = (m_niShown + kBuffers - 1) % kBuffers;
    Sys::Util::SysTextureReleaseBank(kFirstBank + written);
    const std::shared_ptr<const CameraFrame> frame = USBCamera::GetFrame();
    if (frame && m_buffers[written]) {
        std::uint8_t* pixel = m_buffers[written].get();
        for (std::size_t source = 0; source < frame->pixels.size(); source += CameraFrame::kBytesPerPixel) {
            std::memcpy(pixel + 1, &frame->pixels[source], CameraFrame::kBytesPerPixel);
            pixel += 4;
        }
    }
    // The buffer now shown was written two refreshes ago; at the first refreshes its constructor's texture still
    // stands, and a second one under the same index would leak.
    m_niShown = (m_niShown + 1) % kBuffers;
    Sys::Util::SysTextureReleaseBank(kFirstBank + m_niShown);
    Register(m_niShown);
    m_niFrame = 1;
}

void TestModeCameraTest::Draw() {
    TestModeStdMenu::Draw();
    if (!IsCameraWorking()) {
        SetTextColour(TestModeColour::White);
        Print(630, m_niListY + 192, "ＥＲＲＯＲ");
        return;
    }
    TestModeCanvas::Get().DrawPicture(kFirstTexture + m_niShown, 360, m_niListY - 24, false);
}

}  // namespace Mode
