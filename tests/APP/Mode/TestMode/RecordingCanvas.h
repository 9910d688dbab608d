// A canvas that keeps what the screens draw, with every character 20 pixels wide.
#pragma once

#include <string>
#include <vector>

#include "APP/Mode/TestMode/Menu/TestModeCanvas.h"

namespace test {

// The colour is a state: each printed text is kept with the colour set last before it, which lets
// tests check the colours of single texts later.
class RecordingCanvas final : public Mode::TestModeCanvas {
public:
    struct Text {
        int x;
        int y;
        std::string text;
        qoColor colour;
    };

    void SetColour(const qoColor& colour) override { m_colour = colour; }
    void Print(int x, int y, const char* text) override { texts.push_back({x, y, text, m_colour}); }
    int GetWidth(const char* text) override { return 20 * CountCharacters(text); }
    int GetHeight(const char*) override { return 20; }
    void DrawPicture(uint32_t texture, int, int, bool) override { pictures.push_back(texture); }
    void FillWhite(int, int, int, int) override { ++fills; }
    void DrawRectangle(int, int, int, int) override { ++rectangles; }

    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). "A１" has four bytes, of
    // which two count, so its width is 40 pixels.
    static int CountCharacters(const std::string& text) {
        int count = 0;
        for (const char byte : text) {
            count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        }
        return count;
    }

    /// The texts drawn, in order, joined by "|".
    std::string Joined() const {
        std::string joined;
        for (const Text& text : texts) {
            joined += (joined.empty() ? "" : "|") + text.text;
        }
        return joined;
    }

    // Matches the whole text and gives the first one drawn, or null. The pointer holds only until
    // the next Print or Clear changes the list.
    const Text* Find(const std::string& text) const {
        for (const Text& drawn : texts) {
            if (drawn.text == text) {
                return &drawn;
            }
        }
        return nullptr;
    }

    // The current colour is kept, so a text printed next without SetColour still has the old one.
    void Clear() {
        texts.clear();
        pictures.clear();
        rectangles = 0;
        fills = 0;
    }

    std::vector<Text> texts;
    std::vector<uint32_t> pictures;
    int rectangles = 0;
    int fills = 0;

private:
    qoColor m_colour{1, 1, 1, 1};
    // Declared last, so it is built after the lists it may be drawn into and destroyed before
    // them.
    Installed m_installed{*this};
};

}  // namespace test
