// The block of eight render textures into which one shown car is painted. Blocks go by display number: the race cars'
// first, then the menu slots'.
#pragma once

#include <atomic>
#include <cstdint>

#include "APP/System/File/LoadRequest.h"

/// A car's materials name these by the same numbers, as local textures.
enum CarColorTexture : int {
    BODY_COLOR,
    BODY_SPECULAR,
    NUBER_PLATE_COLOR,
    NUBER_PLATE_SPECULAR,
    BONNET_COLOR,
    BONNET_SPECULAR,
    NEON,
    TEAM_STICKER_COLOR,
    kCarColorTextureCount,
};

/// The global index.
constexpr std::uint32_t CAR_COLOR_TEXID(int displayNumber, CarColorTexture kind = BODY_COLOR) {
    return 0x43000000 + 10 * displayNumber + kind;
}

/// The performance counter that holds their bytes.
inline constexpr int kCarMemoryCounter = 1;

void createCarRenderTextures(int displayNumber);
void releaseCarRenderTextures(int displayNumber);

/// Owns one block. It makes it at once, or a texture at a time on the load-request worker.
class CarRenderTexRequest final : public LoadRequestExecute {
public:
    CarRenderTexRequest() : LoadRequestExecute("CarRenderTexRequest") {}
    ~CarRenderTexRequest() override { Reset(); }

    /// Both do nothing once the block is complete.
    void CreateRenderSameThread(int displayNumber);
    void SetRenderNum(int displayNumber);

    /// Once a frame: true when the worker has taken the next texture on.
    bool Offer();
    bool IsDone() const { return m_niStep == kCarColorTextureCount; }

    /// All three wait for the worker. Release keeps the number, Forget the textures, Reset neither.
    void Release();
    void Forget();
    void Reset();

    int execute() override;

private:
    void WaitForWorker();

    std::atomic<int> m_RenderNum = -1;
    std::atomic<int> m_niStep = 0;  ///< The next kind to create.
    bool m_bOffered = false;        ///< The worker may still have the request.
};
