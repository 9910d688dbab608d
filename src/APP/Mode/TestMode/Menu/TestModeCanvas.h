// Where the operator's screens draw: texts in the 20 x 20 font, pictures of their bank and outlines, on the
// 1360 x 768 screen. The cabinet's canvas draws with the font and the engine; a test installs one that records.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/Math/Types.h"

namespace Mode {

class TestModeCanvas {
public:
    virtual ~TestModeCanvas() = default;

    virtual void SetColour(const qoColor& colour) = 0;
    virtual void Print(int x, int y, const char* text) = 0;  ///< UTF-8, in the colour set.
    virtual int GetWidth(const char* text) = 0;
    virtual int GetHeight(const char* text) = 0;

    /// At its own size, centred on (x, y) or with its top left corner there.
    virtual void DrawPicture(uint32_t texture, int x, int y, bool centred) = 0;

    /// A white rectangle, at the pictures' depth.
    virtual void FillWhite(int x, int y, int width, int height) = 0;

    /// A white outline through the corners.
    virtual void DrawRectangle(int x0, int y0, int x1, int y1) = 0;

    /// The installed one, or the cabinet's.
    static TestModeCanvas& Get();

    /// Until the returned value is destroyed, `canvas` is the one that Get answers.
    class Installed {
    public:
        explicit Installed(TestModeCanvas& canvas);
        ~Installed();
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;

    private:
        TestModeCanvas* m_pPrevious;
    };
};

/// Begins and ends the frame of a test-mode screen: the font, black, and nothing of the frame before.
void BeginTestModeFrame();
void EndTestModeFrame();

}  // namespace Mode
