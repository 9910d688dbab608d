/*
 * Brings the engine up for a test, hands frames to it and turns what was drawn into a Picture
 * whose rows run from the top. Start prepares the display, then the engine and the resource
 * buffers that the load helpers and Patch rely on; Stop releases those buffers in reverse order
 * before qoTerm. Render records one bracket and leaves presenting, waiting and reading to
 * FinishAndRead.
 */
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

#include <cstdlib>

#include "engine/Display/DrawContext.h"
#include "platform/Gl/BlankTimer.h"
#include "platform/Gl/RasterSwitch.h"
#include "tests/Support/TestSupport.h"
#include "tools/Shader/ShaderWriter.h"

namespace test {
namespace {

constexpr std::size_t kHeapSize = 64 << 20;
constexpr std::size_t kResourceBufferSize = 4 << 20;
constexpr std::size_t kResourceCount = 1024;

int CountErrorFrames() {
    return QO::System::DrawContext::Get().statistics.framesWithErrors;
}

}  // namespace

void PrepareDisplay(const GraphicsSettings& settings) {
    UsePrivateDisplay();
    // Overwrites, so that a second Start with changed settings takes effect: the default width of
    // 128 gives "1", a width of 0 or fullScreen gives "0".
    setenv("__QO_SCREEN_WINDOWED", settings.width != 0 && !settings.fullScreen ? "1" : "0", 1);
    platform::Gl::BlankTimer::SetSpeed(settings.speed);
    platform::Gl::RasterSwitch::SetOnDemand(false);
}

bool FinishFrame() {
    const bool presented = qoDrawPresent(true) == 0;
    qoDrawWaitIdle();
    return presented;
}

Picture FinishAndRead() {
    struct Argb {
        std::uint8_t a, r, g, b;
    };

    Picture picture;
    qoDisplayGetDrawableSize(&picture.width, &picture.height);
    std::vector<Argb> rows(static_cast<std::size_t>(picture.width) * picture.height);
    // rows has to outlive FinishFrame, as its contents are used only after that call has waited
    // for the frame.
    qoDrawReadPixels(rows.data(), rows.size() * sizeof(Argb), 0);
    qoRenderTextureEnd();
    EXPECT_TRUE(FinishFrame()) << "the frame was dropped";

    picture.pixels.reserve(rows.size());
    // The read-back begins with the bottom row, so the last one is copied first: at 128 x 64, y =
    // 63 starts at element 8064.
    for (int y = picture.height - 1; y >= 0; --y) {
        for (const Argb& pixel : std::span(rows).subspan(static_cast<std::size_t>(y) * picture.width, picture.width)) {
            picture.pixels.push_back({pixel.r, pixel.g, pixel.b, pixel.a});
        }
    }
    return picture;
}

Picture Render(const std::function<void()>& draw) {
    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    qoDrawClear(qoClearAll);
    qoDrawBegin();
    draw();
    qoDrawEnd();
    return FinishAndRead();
}

void LoadTexture(std::uint32_t index, int width, int height, const std::vector<Pixel>& pixels) {
    // The loader gets a bare pointer and the dimensions, so it cannot notice a vector that is too
    // short.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height);
    ASSERT_EQ(qoTextureLoadFromMemoryPointer(pixels.data(), index, width, height, kFormatRgba8, 0, 0), 1);
}

void LoadProgram(std::uint32_t index, std::string_view source) {
    const common::Bytes object = tools::WriteShaderObject(tools::ParseShader(source));
    ASSERT_EQ(qoShaderLoadBank(object, index, QO::Shader::kNumberFromFirst, 0), 1);
}

void GraphicsTest::Start() {
    PrepareDisplay(m_settings);
    qoMemoryInit({.mainSize = kHeapSize, .vertexRingSize = m_settings.vertexRingSize});
    qoInit(m_settings.width, m_settings.height, 0, m_settings.displayOptions, m_settings.frameInterval);
    // Taken anew by each Start, so that Stop judges only the frames since: 3 here and 3 at the end
    // make 0.
    m_niErrorFramesAtStart = CountErrorFrames();
    ASSERT_TRUE(qoSysCreateBuffer(m_settings.commandBufferSize));
    ASSERT_TRUE(qoTextureCreateBuffer(0, kResourceCount));
    ASSERT_TRUE(qoModelCreateBuffer(kResourceBufferSize, kResourceCount));
    ASSERT_TRUE(qoShaderCreateBuffer(kResourceBufferSize, kResourceCount));
    ASSERT_EQ(qoTextureLoadFromMemoryPointer(&kWhite, kWhiteTexture, 1, 1, kFormatRgba8, 0, kWhiteTextureBank), 1);

    int width = 0;
    int height = 0;
    // Asked for, not taken from m_settings, where a width of 0 stands for the whole screen.
    qoDisplayGetDrawableSize(&width, &height);
    qoMatrixStackInitDefault();
    qoMatrixIdentity();
    qoCameraSetViewIdentity();
    qoCameraSetPerspective(QO::kQuarterTurn, static_cast<float>(width) / static_cast<float>(height), 1.0f, 100.0f);
}

void GraphicsTest::Stop() {
    // Comes first, so that no frame is still being drawn when the errors are counted and the
    // buffers go.
    qoDrawStop();
    EXPECT_EQ(CountErrorFrames() - m_niErrorFramesAtStart, m_niExpectedErrorFrames) << "frames with GL errors";
    qoShaderReleaseBuffer();
    qoModelReleaseBuffer();
    qoTextureReleaseBuffer();
    qoTerm();
}

qoSprite GraphicsTest::Patch(Area area, qoColor color, float z) {
    return {
        .position = {static_cast<float>(area.x), static_cast<float>(area.y), z},
        .width = static_cast<float>(area.width),
        .height = static_cast<float>(area.height),
        .color = color,
        .flags = qoSpriteUseColor,
        .texture = kWhiteTexture,
    };
}

}  // namespace test
