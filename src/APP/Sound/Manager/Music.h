// The one piece of music that plays, the one that waits for it to fade, and a short preview of another.
#pragma once

#include "APP/System/Sound/Sound.h"

class Music {
public:
    static constexpr int kStream = 0;

    explicit Music(Sys::Sound& sound) : m_sound(sound) {}

    bool Play(int id, int fadeMs);
    bool Stop(int fadeMs);
    bool StartPreview(int id);
    bool StopPreview();
    bool IsRequested(int id) const { return id != kNothing && (id == m_niCurrent || id == m_niNext); }

    void Update();

private:
    static constexpr int kNothing = -1;

    bool Start(int id);

    Sys::Sound& m_sound;
    int m_niCurrent = kNothing;
    int m_niNext = kNothing;
    int m_niStreamed = kNothing;  ///< What the stream was last started on.
    int m_niAfterPreview = kNothing;
    int m_niPreviewFrames = 0;  ///< Left; 0: no preview.
    bool m_bStopping = false;   ///< The stream has been told to end.
};
