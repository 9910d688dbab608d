// The game's full-screen movies, each with its music in the edition's language. Main thread only.
#pragma once

#include "APP/Sound/Movie/Player.h"

/// Open and Start; Update every frame and draw GetTexture until IsPlaying turns false; Term.
class MoviePlayer {
public:
    enum Movie { kImage, kGhost, kTakeOver, kTerminal, kNewFeatures, kEnding, kCard, kTeam, kCompetition, kNoMovie };

    MoviePlayer(uint32_t firstTexture, int firstBank, common::Clock& clock = common::Clock::System())
        : m_player(firstTexture, firstBank, clock) {}
    ~MoviePlayer() { Term(); }

    bool Open(int movie);  ///< False while another is open and has not ended.
    bool Start();
    bool Stop();  ///< Also stops whatever music plays.
    void Term();
    void Update();

    bool IsPlaying() const { return m_niMovie != kNoMovie && m_player.IsPlaying(); }
    uint32_t GetTexture() const { return m_player.GetTexture(); }
    int GetWidth() const { return m_player.GetWidth(); }
    int GetHeight() const { return m_player.GetHeight(); }

private:
    int m_niMovie = kNoMovie;
    Sys::Movie::Player m_player;
};
