/*
 * Draws the operator's texts, pictures and outlines through the font and the engine, and opens and
 * closes the frame around them. Screens reach the canvas through Get, which answers the installed
 * one or else a single screen canvas. BeginTestModeFrame has to run before the drawing, as it
 * chooses the font and character code and begins the engine's frame; EndTestModeFrame ends it.
 */
#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"

#include <algorithm>
#include <utility>

#include "APP/System/Font/Font.h"
#include "APP/System/Render/Resources.h"
#include "engine/qo.h"

namespace Mode {
namespace {

constexpr float kPictureDepth = 100.0f;

class ScreenCanvas final : public TestModeCanvas {
public:
    void SetColour(const qoColor& colour) override { Sys::Font::SetColor(colour); }

    void Print(int x, int y, const char* text) override {
        Sys::Font::SetPos(x, y);
        Sys::Font::Print(text);
    }

    int GetWidth(const char* text) override {
        const Sys::Font::TextRect rect = Sys::Font::GetTextRect(text);
        return static_cast<int>(rect.right - rect.left);
    }

    int GetHeight(const char* text) override {
        const Sys::Font::TextRect rect = Sys::Font::GetTextRect(text);
        return static_cast<int>(rect.bottom - rect.top);
    }

    void DrawPicture(uint32_t texture, int x, int y, bool centred) override {
        int width = 0;
        int height = 0;
        qoTextureGetSize(texture, &width, &height);
        qoSprite sprite;
        sprite.position = {static_cast<float>(x), static_cast<float>(y), kPictureDepth};
        sprite.width = static_cast<float>(width);
        sprite.height = static_cast<float>(height);
        sprite.pivot = centred ? qoPivotCenter : qoPivotTopLeft;
        // Pictures share one depth and neither test nor write it, so depth does not make one hide
        // another.
        sprite.flags = qoBlendAlpha | qoSpriteNoDepthWrite | qoSpriteNoDepthTest | qoSpriteMiddleList;
        sprite.texture = texture;
        qoDrawSprite(&sprite);
    }

    void FillWhite(int x, int y, int width, int height) override {
        int textureWidth = 1;
        int textureHeight = 1;
        qoTextureGetSize(Sys::Util::kWhiteTexture, &textureWidth, &textureHeight);
        qoSprite sprite;
        sprite.position = {static_cast<float>(x), static_cast<float>(y), kPictureDepth};
        // The size is kept at 1 or more because the scale divides by it. A texture 8 wide
        // stretched to 200 gets a scale of 25.
        sprite.width = static_cast<float>(std::max(textureWidth, 1));
        sprite.height = static_cast<float>(std::max(textureHeight, 1));
        sprite.scaleX = static_cast<float>(width) / sprite.width;
        sprite.scaleY = static_cast<float>(height) / sprite.height;
        sprite.flags = qoBlendAlpha | qoSpriteNoDepthWrite | qoSpriteNoDepthTest | qoSpriteMiddleList;
        sprite.texture = Sys::Util::kWhiteTexture;
        qoDrawSprite(&sprite);
    }

    void DrawRectangle(int x0, int y0, int x1, int y1) override {
        const auto point = [](int x, int y) {
            return qoLinePoint{{static_cast<float>(x), static_cast<float>(y), kPictureDepth}, 0.0f, {1, 1, 1, 1}};
        };
        // Four corners need five points: the first is repeated to close the outline.
        const qoLinePoint points[] = {point(x0, y0), point(x1, y0), point(x1, y1), point(x0, y1), point(x0, y0)};
        qoDrawLines2D(points, std::ssize(points), qoBlendAlpha);  // in the sorted list, over the pictures
    }
};

TestModeCanvas* g_pInstalled = nullptr;

}  // namespace

TestModeCanvas& TestModeCanvas::Get() {
    static ScreenCanvas screen;
    return g_pInstalled != nullptr ? *g_pInstalled : screen;
}

// The canvas is held by pointer and must outlive this object. The previous one is remembered, so
// nested installations work if they are destroyed in reverse order: A, then B inside it, goes back
// to A and then to none.
TestModeCanvas::Installed::Installed(TestModeCanvas& canvas) : m_pPrevious(std::exchange(g_pInstalled, &canvas)) {}

TestModeCanvas::Installed::~Installed() {
    g_pInstalled = m_pPrevious;
}

void BeginTestModeFrame() {
    Sys::Font::SetFont(Sys::Font::k20x20);
    Sys::Font::SetDrawMode(qoBlendAlpha);
    Sys::Font::SetCharCode(Sys::Font::kUtf8);
    qoMatrixIdentity();
    qoDrawSetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    qoDrawBegin();
    // Clearing comes after the frame has begun and uses the black set above.
    qoDrawClear(qoClearAll);
}

void EndTestModeFrame() {
    qoDrawEnd();
}

}  // namespace Mode
