// Runs the engine on a private display and reads its pixels back. Link `graphics_fixture`.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "engine/qo.h"
#include "tests/engine/Graphics/Fixture/Picture.h"

namespace test {

struct GraphicsSettings {
    int width = 128;  ///< Of the window; 0 fills the 1360 x 768 screen.
    int height = 64;
    bool fullScreen = false;  ///< With a width: a picture of that size, scaled to the whole screen.
    std::uint32_t displayOptions = 0;
    int frameInterval = 1;
    double speed = 16.0;  ///< Of the vertical blanks, so that frames need not be sat through.
    std::size_t commandBufferSize = 4 << 20;
    std::size_t vertexRingSize = 3 << 20;
};

/// All that code which calls qoInit by itself needs beforehand, apart from qoMemoryInit.
void PrepareDisplay(const GraphicsSettings& settings = {});

/// Presents the frame and waits until it has been executed; false when it was dropped.
bool FinishFrame();

/// Ends the frame with a read-back of the RGBA8 or RGB8 target being drawn; a render texture is ended too.
Picture FinishAndRead();

/// One frame: clears to opaque black, calls `draw` inside a bracket, and reads back.
Picture Render(const std::function<void()>& draw);

/// Into bank 0. Rows run from the top.
void LoadTexture(std::uint32_t index, int width, int height, const std::vector<Pixel>& pixels);

/// From annotated GLSL (tools/Shader/ShaderWriter.h), into bank 0.
void LoadProgram(std::uint32_t index, std::string_view source);

/// Each test starts with an identity current matrix and view, a perspective whose vertical field of view is a quarter
/// turn (near 1, far 100), and a white texture. It fails when a frame raised a GL error.
class GraphicsTest : public testing::Test {
protected:
    static constexpr std::uint32_t kWhiteTexture = 0x7F000000;
    static constexpr int kWhiteTextureBank = 250;

    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    /// A fixture's constructor may change m_settings; a test may stop, change them and start again.
    void Start();
    void Stop();

    /// An opaque sprite of one colour on the screen.
    static qoSprite Patch(Area area, qoColor color, float z = 10.0f);

    GraphicsSettings m_settings;
    int m_niExpectedErrorFrames = 0;

private:
    int m_niErrorFramesAtStart = 0;
};

}  // namespace test
