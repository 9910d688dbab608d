// Replaces a texture with pixels from memory while the game runs. Main thread only.
#pragma once

#include <cstdint>

#include "engine/Memory/Memory.h"

class TextureReloader {
public:
    static constexpr int kFirstBank = 190;
    static constexpr int kLastBank = 193;

    enum class State { Empty, Ready, HandedOver, Loading, Settling, Replaced };

    /// False for a bank beyond the four. The format is a qoFormatCode.
    bool Initialize(std::uint32_t texture, int bankOffset, int width, int height, std::uint32_t format,
                    int bytesPerPixel);
    void Finalize();

    /// The buffer to fill before Acquire, top row first. Null unless it is ready, or when memory is short.
    std::byte* GetBuffer();
    /// Hands the buffer to the engine. It is freed nine updates later.
    bool Acquire();
    /// Releases the whole bank, and makes ready for the next picture.
    bool Replace();

    /// Once a frame.
    void Update();

    State GetState() const { return m_eState; }
    int GetBank() const { return m_niBank; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFF;

    void Enter(State state, int countdown = 0);

    std::uint32_t m_uiTexture = kNone;
    int m_niBank = 0;
    int m_niWidth = 0;
    int m_niHeight = 0;
    std::uint32_t m_uiFormat = 0;
    int m_niBytesPerPixel = 0;
    State m_eState = State::Empty;
    int m_niCountdown = 0;  ///< Frames.
    qoMemoryPtr<> m_pPixels;
};

namespace Game::TextureReloaderManager {

inline constexpr int kSlotCount = 28;

bool Initialize();
void Finalize();
void Update();

/// Null beyond the slots.
TextureReloader* GetTextureReloader(int slot);

/// Each acts on every slot of the bank, and answers as the last of them did.
bool AcquireTexture(int bank);
bool ReplaceTexture(int bank);

}  // namespace Game::TextureReloaderManager
