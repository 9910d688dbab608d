// For tests of screens: the renderer, fonts, shaders, messages and movie player, as the cabinet starts them.
// Link `layout_fixture`.
#pragma once

#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/Picture.h"
#include "tools/Movie/Writer/MovieWriter.h"

namespace test {

/// The build's data tree is linked into the working directory. A test's own movies and scripts need names of their own.
class LayoutFixture : public SystemFixture {
protected:
    LayoutFixture();
    ~LayoutFixture() override;

    /// Adds the scene that draws into the glyph cache. Until then, texts are not cached.
    static void UseGlyphCache();
    /// A glyph cache with depth and stencil, whose depth is cleared to the nearest value before every print.
    static void UseGlyphCacheWithNearDepth();
    static void DropGlyphCache();

    /// One frame: `control`, then the layer manager's draws. Answers what the screen shows.
    static Picture DrawFrame(const std::function<void()>& control = [] {});

    /// Saves the picture as NAME.ppm in the folder that CABINET_SHOTS names, if it does.
    static void Keep(const Picture& picture, const std::string& name);

    void SaveMovie(tools::movie::MovieWriter& writer, const tools::movie::Timeline& root, const std::string& name);

    /// A box that answers the in/out protocol after three frames, with `text` as a static text on it.
    void SaveInOutMovie(const std::string& name, const ostrel::Rectangle& box = {0, 0, 10, 10},
                        ostrel::Color color = tools::movie::kWhite, const std::string& text = "",
                        const std::string& script = "");

private:
    std::uint32_t m_uiMovies = 0;
};

}  // namespace test
