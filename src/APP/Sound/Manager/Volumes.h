// The operator's and the player's volume settings, and the bus levels that they come to.
#pragma once

enum VolumeMode { kVolumeAttract, kVolumeGame, kVolumeEvent };

struct Volumes {
    static constexpr int kMaxOperatorVolume = 15;
    static constexpr int kMaxUserVolume = 3;

    int mode = kVolumeGame;
    int attract = 10;  ///< The operator's, like the next.
    int game = 10;
    int userBGM = 2;  ///< The player's, like the next.
    int userSE = 3;
    float eventBGM = 1;  ///< 0 to 1: scales the music in kVolumeEvent.

    float MusicDecibel() const;
    float EffectDecibel() const;
    float UserEffectDecibel() const;  ///< Of the effects that a player may switch off.
};
