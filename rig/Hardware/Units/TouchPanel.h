// The touch panel and its controller.
#pragma once

#include "APP/Device/Wire/TouchWire.h"
#include "rig/Hardware/Units/Unit.h"

namespace rig {

// Simulates a touch panel that sends a report, unasked, whenever Touch or Release is called, both
// working on the one stored report. Of the requests it receives, it answers only the diagnosis.
class TouchPanel final : public FramedUnit {
public:
    static constexpr int kWidth = 1360;
    static constexpr int kHeight = 768;

    /// In pixels from the top left of the screen, as the factory's calibration reads them.
    void Touch(int x, int y) {
        // Rounds up so that scaling back and rounding down finds the same pixel: with a range of
        // 4096, pixel 1 of 1360 becomes 4, while 3 would scale back to 0.
        const auto toRaw = [](int pixel, int size) {
            constexpr int kRange = Sys::Device::TouchWire::kRange;
            return static_cast<std::uint16_t>(std::clamp((pixel * kRange + size - 1) / size, 0, kRange - 1));
        };
        // The raw y counts from the bottom. The top row comes out as kRange and is clamped.
        m_report = {1, toRaw(x, kWidth), toRaw(kHeight - y, kHeight)};
        SendReport();
    }

    void Release() {
        // The last position stays in the report.
        m_report.touching = 0;
        SendReport();
    }

    bool IsTouched() const { return m_report.touching != 0; }

    /// Anything but 0 fails the self-test.
    void SetDiagnosticResult(std::uint8_t result) { m_uiDiagnosticResult = result; }

private:
    void Handle(const Sys::Device::UnitFrame& request) override {
        if (request.code == Sys::Device::TouchWire::kDiagnose) {
            Send(Sys::Device::UnitFrame{request.code, request.sequence, {m_uiDiagnosticResult}}.Encode());
        }
    }

    void SendReport() {
        const auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof(m_report)>>(m_report);
        Send(Sys::Device::UnitFrame{Sys::Device::TouchWire::kReport, 0, {bytes.begin(), bytes.end()}}.Encode());
    }

    Sys::Device::TouchWire::Report m_report;
    std::uint8_t m_uiDiagnosticResult = 0;
};

}  // namespace rig
