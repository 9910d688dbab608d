/*
 * Keeps one stream busy with a current piece, a queued one and a timed preview. Play and
 * StartPreview record what is wanted and tell the stream to end or start; Update then reports
 * stream errors, counts the preview down and starts the queued piece once the stream is idle.
 */
#include "APP/Sound/Manager/Music.h"

#include <string>
#include <utility>

#include "APP/Sound/Manager/BgmTable.h"
#include "APP/System/Log/Log.h"

using QO::Sound2::IsIndex;

namespace {

constexpr int kPreviewFrames = 180;

std::string PathOf(int id) {
    return std::string("./data/SOUND/BGM/") + kBgmRows[id].file + ".qob";
}

bool IsStreamBusy() {
    return qoSound2StreamIsBusy(Music::kStream);
}

}  // namespace

bool Music::Start(int id) {
    m_bStopping = false;
    m_niStreamed = id;
    return m_sound.playStream(kStream, PathOf(id).c_str(), 0);
}

/// Stopping silence, or fading what already fades, is nothing to write an error line about.
bool Music::Stop(int fadeMs) {
    if (!IsStreamBusy()) {
        return false;
    }
    // The flag is set even on the first call. A repeated fade answers true without reaching the
    // stream, while a fadeMs of 0 is passed on and can end a running fade at once.
    return (std::exchange(m_bStopping, true) && fadeMs > 0) || m_sound.stopStream(kStream, fadeMs);
}

bool Music::Play(int id, int fadeMs) {
    if (id == kBgmNone) {
        m_niCurrent = kNothing;
        return Stop(fadeMs);
    }
    if (!IsIndex(id, kBgmNone)) {
        Sys::Printf(Sys::kLogError, "SoundManager::playBGM():BGM_RANDOM cannot set...\n");
        return false;
    }
    if (m_niCurrent == kNothing && !IsStreamBusy()) {
        Sys::Printf(Sys::kLogInfo, "SoundManager::playBGM():set BGMPlay %d\n", id);
        m_niCurrent = id;
        m_niNext = kNothing;
        return Start(id);
    }
    // A piece that has just been stopped is not playing on, so asking for it starts it again.
    if (id == m_niCurrent && (!m_bStopping || m_niNext != kNothing)) {
        return false;
    }
    Sys::Printf(Sys::kLogInfo, "SoundManager::playBGM():set BGMNext %d\n", id);
    // The latest request replaces one that still waits. On an idle stream nothing is stopped, and
    // the next Update starts the piece.
    m_niNext = id;
    return !IsStreamBusy() || Stop(fadeMs);
}

bool Music::StartPreview(int id) {
    if (!IsIndex(id, kBgmRandom)) {
        StopPreview();
        return false;
    }
    // A preview never changes m_niCurrent, so a second preview on top of the first still returns
    // to the right piece.
    m_niAfterPreview = m_niCurrent;
    m_niPreviewFrames = kPreviewFrames;
    Stop(0);
    if (id == kBgmNone) {
        return true;
    }
    Sys::Printf(Sys::kLogInfo, "SoundManager::playPreviewBGM():start\n");
    return Start(id);
}

bool Music::StopPreview() {
    if (std::exchange(m_niPreviewFrames, 0) == 0) {
        return false;
    }
    Stop(0);
    const int previous = std::exchange(m_niAfterPreview, kNothing);
    if (previous == kNothing) {
        return true;
    }
    Sys::Printf(Sys::kLogInfo, "SoundManager::stopPreviewBGM():playBGMBack\n");
    return Start(previous);
}

void Music::Update() {
    if (const qoSound2Result error = qoSound2StreamGetLastError(kStream);
        error != QO::Sound2::kOk && m_niStreamed != kNothing) {
        Sys::Printf(Sys::kLogError, "SoundManager::update() : cannot play %s %08x\n", PathOf(m_niStreamed).c_str(),
                    error);
    }
    // From 180, the count reaches 1 after 179 updates and the 180th ends the preview.
    if (m_niPreviewFrames == 1) {
        StopPreview();
    } else if (m_niPreviewFrames > 1) {
        --m_niPreviewFrames;
    } else if (!IsStreamBusy() && (m_niNext == kNothing || Start(m_niNext))) {
        m_niCurrent = std::exchange(m_niNext, kNothing);
    }
}
