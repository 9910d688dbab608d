// One picture file that a race screen loads beside its movies and registers as textures on the loading worker: the
// course's background, the episode's tips, an environment map. Main thread only, but for execute.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "APP/System/File/File.h"
#include "APP/System/File/LoadRequest.h"

class RacePicture final : public LoadRequestExecute {
public:
    RacePicture();
    ~RacePicture() override;

    /// Starts loading the file; its pictures take consecutive ids from `firstTexture` in `bank`.
    void Load(const std::string& path, std::uint32_t firstTexture, int bank);

    /// One step: true until the file is read and its pictures are registered. A file that cannot be read registers
    /// nothing, and the screen goes on without it.
    bool IsLoading();

    /// Registers the file's pictures, on the worker or, without a loading service, on the caller's thread.
    int execute() override;

    int GetRegisteredCount() const { return m_nRegistered; }

private:
    enum LoadState : int { kNothing, kRequested, kRegistered };

    void FreeData();

    std::unique_ptr<Sys::File::Handle> m_pHandle;  ///< Never null; left behind when destroyed while loading.
    std::uint32_t m_uiFirstTexture = 0;
    int m_nBank = 0;
    bool m_bLoading = false;
    std::atomic<int> m_nLoadState = kNothing;  ///< Written last by execute.
    int m_nRegistered = 0;
};
