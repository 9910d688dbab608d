// The drive cabinet's camera as it sees, refreshed every ten frames, with capture paused and resumed by one row.
// Four frame buffers take turns as textures, so that the one being written is never the one being drawn.
#pragma once

#include <array>

#include "APP/Mode/TestMode/Menu/TestModeStdMenu.h"
#include "engine/Memory/Memory.h"

namespace Mode {

class TestModeCameraTest final : public TestModeStdMenu {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kRefreshFrames = 10;

    TestModeCameraTest();
    ~TestModeCameraTest() override;

    void Update() override;
    const char* GetName() const override { return "TestModeCameraTest"; }
    void Draw() override;
    void OnEnter(Sys::Setting::SettingData& settings) override;

    bool IsPaused() const { return m_bPaused; }
    int GetShownBuffer() const { return m_niShown; }

private:
    /// Registers buffer `buffer` as its texture, in a bank of its own.
    void Register(int buffer);
    void Refresh();

    bool m_bPaused = false;
    std::array<qoMemoryPtr<std::uint8_t>, kBuffers> m_buffers;  ///< 640 x 480 pixels: alpha, red, green, blue.
    int m_niShown = 0;
    int m_niFrame = 0;
};

}  // namespace Mode
