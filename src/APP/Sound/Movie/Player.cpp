/*
 * Streams a movie through one pixel buffer in main memory into a ring of four textures. Open
 * creates the buffer and the textures, Start rewinds, and an Update during play first uploads the
 * picture that an earlier call decoded, then decodes the next if it is due. The impl object exists
 * while a movie is open, and its playing flag turns false on Stop, after the last frame or on a
 * failed upload.
 */
#include "APP/Sound/Movie/Player.h"

#include <algorithm>
#include <utility>

#include "APP/System/Log/Log.h"
#include "engine/Memory/Memory.h"
#include "engine/Texture/Texture.h"
#include "platform/Video/Video.h"

namespace Sys::Movie {
namespace {

constexpr int kRingSize = 4;
constexpr size_t kBytesPerPixel = 4;
constexpr size_t kPixelAlignment = 128;

bool WasUploaded(int result) {
    if (result < 0) {
        Printf(kLogError, "[BINK]qoTextureLoadFromMemoryPointer() failed [%d]\n", result);
    }
    return result >= 0;
}

}  // namespace

class Player::impl {
public:
    impl(std::unique_ptr<platform::Video> video, uint32_t firstTexture, int firstBank)
        : summary(video->GetSummary()),
          m_pVideo(std::move(video)),
          m_uiFirstTexture(firstTexture),
          m_niFirstBank(firstBank) {}

    // Releases just the banks that were loaded, and does so before the members, the pixel buffer
    // among them, are destroyed.
    ~impl() {
        for (int i = 0; i < m_niTextureCount; ++i) {
            qoTextureReleaseBank(m_niFirstBank + i);
        }
    }

    bool CreateTextures() {
        m_pPixels.reset(static_cast<uint8_t*>(qoMemoryAlloc(qoMemoryKind::Main, kPixelAlignment, PixelBytes())));
        if (!m_pPixels) {
            Printf(kLogError, "[BINK]Memory allocation failed\n");
            return false;
        }
        std::fill_n(m_pPixels.get(), PixelBytes(), 0);
        // The counter is the member itself, so a failure part-way leaves the right count: if the
        // third load fails it stays 2, and the destructor releases two banks.
        for (int& i = m_niTextureCount; i < kRingSize; ++i) {
            if (!WasUploaded(qoTextureLoadFromMemoryPointer(m_pPixels.get(), m_uiFirstTexture + i, summary.width,
                                                            summary.height, kFormatRgba8, 0, m_niFirstBank + i))) {
                return false;
            }
        }
        return true;
    }

    void Rewind() {
        m_pVideo->Rewind();
        m_niFramesConsumed = 0;
        m_bFrameReady = false;
    }

    /// False when the movie is over.
    bool Poll() {
        // The exchange clears the flag, so a picture is uploaded once. The position moves on
        // before GetTexture is asked, which sends the pixels to the next slot and not to the one
        // shown so far.
        if (std::exchange(m_bFrameReady, false)) {
            m_niRingPosition = (m_niRingPosition + 1) % kRingSize;
            if (!WasUploaded(qoTextureUpdateFromMemoryPointer(m_pPixels.get(), GetTexture()))) {
                return false;
            }
        }
        // Checked after the upload so that the last picture still gets out: with 3 frames, one
        // update decodes the third, and the next uploads it and ends the movie.
        if (m_niFramesConsumed >= summary.frameCount) {
            return false;
        }
        if (m_pVideo->IsDue()) {
            m_niWaits = 0;
            ConsumeFrame();
        } else if (++m_niWaits > 1) {
            Printf(kLogWarning, "[BINK]Frame Wait[%d], count=%d\n", m_niFramesConsumed, m_niWaits);
        }
        return true;
    }

    uint32_t GetTexture() const { return m_uiFirstTexture + m_niRingPosition; }

    // Must stay declared before m_pVideo: members initialise in this order, and the constructor
    // reads the summary before it moves the video pointer away.
    const platform::Video::Summary summary;
    bool playing = false;

private:
    size_t PixelBytes() const { return kBytesPerPixel * summary.width * summary.height; }

    void ConsumeFrame() {
        m_pVideo->DecodeFrame();
        // A skipped frame is decoded and counted too, but with no copy and no upload the ring
        // stands still and the previous picture stays.
        m_bFrameReady = !m_pVideo->ShouldSkip();
        if (m_bFrameReady) {
            m_pVideo->CopyFrame({m_pPixels.get(), PixelBytes()});
        } else {
            Printf(kLogInfo, "[BINK]Frame Skip[%d]\n", m_niFramesConsumed);
        }
        m_pVideo->NextFrame();
        ++m_niFramesConsumed;
    }

    std::unique_ptr<platform::Video> m_pVideo;
    uint32_t m_uiFirstTexture;
    int m_niFirstBank;
    qoMemoryPtr<uint8_t> m_pPixels;
    int m_niTextureCount = 0;
    int m_niRingPosition = 0;    ///< The texture that was filled last.
    int m_niFramesConsumed = 0;  ///< Shown or skipped.
    int m_niWaits = 0;           ///< Updates in a row in which no frame was due.
    bool m_bFrameReady = false;  ///< The pixels wait for their upload.
};

Player::Player(uint32_t firstTexture, int firstBank, common::Clock& clock)
    : m_uiFirstTexture(firstTexture), m_niFirstBank(firstBank), m_clock(clock) {}

// Defined here because unique_ptr needs the complete impl type to delete it.
Player::~Player() = default;

bool Player::Open(const std::string& path) {
    // The old movie goes first because the new one loads into the same texture and bank numbers.
    Close();
    std::string error;
    std::unique_ptr<platform::Video> video = platform::BinkOpen(path, m_clock, error);
    if (!video) {
        Printf(kLogError, "[BINK]BinkOpen(%s) failed [%s]\n", path.c_str(), error.c_str());
        return false;
    }
    m_pImpl = std::make_unique<impl>(std::move(video), m_uiFirstTexture, m_niFirstBank);
    Printf(kLogInfo, "[BINK]open [%s]\n", path.c_str());
    Printf(kLogInfo, "[BINK]Frame %d\n", m_pImpl->summary.frameCount);
    Printf(kLogInfo, "[BINK]Size %d x %d\n", GetWidth(), GetHeight());
    if (!m_pImpl->CreateTextures()) {
        Close();
    }
    return m_pImpl != nullptr;
}

bool Player::Start() {
    if (!m_pImpl || std::exchange(m_pImpl->playing, true)) {
        return false;
    }
    m_pImpl->Rewind();
    Printf(kLogInfo, "[BINK]start\n");
    return true;
}

bool Player::Stop() {
    if (!m_pImpl || !std::exchange(m_pImpl->playing, false)) {
        return false;
    }
    Printf(kLogInfo, "[BINK]stop\n");
    return true;
}

void Player::Close() {
    Stop();
    m_pImpl.reset();
}

void Player::Update() {
    if (IsPlaying()) {
        m_pImpl->playing = m_pImpl->Poll();
    }
}

bool Player::IsPlaying() const {
    return m_pImpl && m_pImpl->playing;
}

uint32_t Player::GetTexture() const {
    return m_pImpl ? m_pImpl->GetTexture() : 0;
}

int Player::GetWidth() const {
    return m_pImpl ? m_pImpl->summary.width : 0;
}

int Player::GetHeight() const {
    return m_pImpl ? m_pImpl->summary.height : 0;
}

}  // namespace Sys::Movie
