// The renderer, the shaders and the loading worker over the starter data, for tests of the race picture.
#pragma once

#include "APP/Game/PlayState/GameInfo.h"
#include "APP/Game/Scene/SceneManager.h"
#include "tests/APP/System/Fixture/SystemFixture.h"
#include "tests/engine/Graphics/Fixture/GraphicsTest.h"

namespace test {

/// The working directory's data/ is a tree of links, so a test may remove a file or put its own in its place.
class CourseFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Creates scenes, course and post effects with a fixed camera, and runs the set-up. No section is loaded yet.
    void Open(Mode::MapIndex map, bool night);
    void Close();

    /// Stands the camera there, and runs frames without a picture until its sections are loaded.
    static void MoveTo(const qoVector3& eye, const qoVector3& target);

    /// One whole frame; `before` may request effects or push draws.
    static void DrawFrame(const std::function<void()>& before = [] {});
    /// The same, answering the finished picture.
    static Picture Look(const std::function<void()>& before = [] {});

    /// Adds a further folder of the starter data, such as "data/Car".
    static void LinkData(const std::string& folder);
    static void Replace(const std::string& path, const std::string& content);

    /// Of the vertical blanks, as in GraphicsSettings; a constructor may set 1 to run frames at the real rate.
    double m_blankSpeed = GraphicsSettings{}.speed;

private:
    ScratchDirectory m_directory;
    bool m_bOpen = false;
};

}  // namespace test
