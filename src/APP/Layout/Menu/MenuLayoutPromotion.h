// The promotion panel of the attract screen: pictures from a file that the game server offers, shown one after the
// other within a fixed time. The attract screen creates it (which starts loading the file), builds it each time it
// comes in, and runs its cycle while it is shown. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "APP/Layout/Base/LayoutScreen.h"
#include "APP/Layout/Base/ScreenMovies.h"
#include "APP/Layout/Base/StepRunner.h"
#include "engine/File/Descriptor.h"

namespace Sys::Device {
class GameInput;
}

class MenuLayoutPromotion final : public LayoutScreen {
public:
    enum Step : int { kStart = 0, kEnd = 1, kIdle = 2, kCycle = 3 };
    static constexpr int kContentType = 1;  ///< The promotion pictures among the server's files.

    MenuLayoutPromotion();
    ~MenuLayoutPromotion() override;

    /// Starts loading the movie and the file of pictures, which are shown for `seconds` in all.
    void Create(std::uint32_t seconds);
    /// Also the file.
    bool IsLoading() override;
    void Reset();
    /// Puts the file's pictures into the movie; answers how many, 0 when there are none.
    int Build();

    void In() { m_movie.In(); }
    void Out() { m_movie.Out(); }
    bool IsInEnd() const { return m_movie.IsInEnd(); }
    bool IsOutEnd() const { return m_movie.IsOutEnd(); }
    void Go(int mode) { m_steps.Go(static_cast<Step>(mode)); }

    std::uint32_t GetPictureCount() const { return m_uiPictures; }
    std::uint32_t GetPictureIndex() const { return m_uiPicture; }
    std::uint32_t GetFramesPerPicture() const { return m_uiFramesPerPicture; }
    FlashCommonInOut& GetMovie() { return m_movie; }
    Sys::Qo::File::Descriptor& GetFile() { return m_file; }

private:
    using Steps = StepRunner<MenuLayoutPromotion, Step>;
    static const Steps::Row kStepRows[];

    void OnUpdate() override { m_steps.Run(); }
    void ModeStart();
    void ModeEnd();
    void ModeIdle() {}
    void ModeCycle();
    int NoPictures();

    Steps m_steps;
    std::shared_ptr<Sys::Device::GameInput> m_pInput;
    std::uint32_t m_uiSeconds = 0;
    std::uint32_t m_uiFramesPerPicture = 0;
    std::uint32_t m_uiFrames = 0;
    std::uint32_t m_uiPictures = 0;
    std::uint32_t m_uiPicture = 0;
    FlashCommonInOut m_movie;
    Sys::Qo::File::Descriptor m_file;
};
