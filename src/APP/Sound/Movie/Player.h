// Plays the pictures of a movie file into textures. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "common/Clock.h"

namespace Sys::Movie {

/// Uses four textures in turn, each in a bank of its own, so that an upload never touches the one being drawn.
class Player {
public:
    Player(uint32_t firstTexture, int firstBank, common::Clock& clock = common::Clock::System());
    ~Player();

    /// Closes what was open. The picture is black until the movie plays.
    bool Open(const std::string& path);
    bool Start();  ///< From the beginning; false when it plays already.
    bool Stop();
    void Close();

    /// Once a frame. A decoded picture reaches its texture one update later.
    void Update();

    /// Each is 0 or false when nothing is open.
    bool IsPlaying() const;
    uint32_t GetTexture() const;
    int GetWidth() const;
    int GetHeight() const;

private:
    class impl;

    uint32_t m_uiFirstTexture;
    int m_niFirstBank;
    common::Clock& m_clock;
    std::unique_ptr<impl> m_pImpl;  ///< The open movie.
};

}  // namespace Sys::Movie
